// Ranges whose formula errors are not flagged, in XLS sheets: the FEATHEADR and FEAT records our writer
// makes, read back by our reader beside the protection flags' FEATHEADR of the same sheet, and FEAT
// records that do not hold together skipped without harm to the rest of the sheet.
#include <algorithm>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "model/sheet.h"
#include "model/sheet_protection.h"
#include "xls/byte_writer.h"
#include "xls/ignored_error_records.h"
#include "xls/record_ids.h"
#include "xls/record_reader.h"
#include "xls/record_writer.h"
#include "xls_test_support.h"

namespace kit::xls::testing {
namespace {

Sheet& ModelSheet(ISheetT* sheet) {
    return *static_cast<Sheet*>(sheet);
}

constexpr int32_t kEval = 1, kEmptyRef = 2, kNumberAsText = 4, kRange = 8, kFormula = 16, kTextYear = 32,
                  kUnlocked = 64, kValidation = 128;

struct IgnoredCase {
    const char* what;
    std::vector<IgnoredErrorRange> written;
    std::vector<IgnoredErrorRange> readBack;  // grouped by flags, in the order the flags first appear
};

const CellRange kA1{0, 0, 0, 0};
const CellRange kB2C9{1, 8, 1, 2};
const CellRange kD4{3, 3, 3, 3};
const CellRange kWholeColumnE{0, 0xFFFF, 4, 4};
const CellRange kLastCell{0xFFFF, 0xFFFF, 0xFF, 0xFF};

const IgnoredCase kIgnoredCases[] = {
    {"one flag on one cell", {{kA1, kEval}}, {{kA1, kEval}}},
    {"each flag on a range of its own",
     {{kA1, kEmptyRef},
      {kB2C9, kNumberAsText},
      {kD4, kRange},
      {kWholeColumnE, kFormula},
      {kLastCell, kTextYear}},
     {{kA1, kEmptyRef},
      {kB2C9, kNumberAsText},
      {kD4, kRange},
      {kWholeColumnE, kFormula},
      {kLastCell, kTextYear}}},
    {"the high flags", {{kB2C9, kUnlocked}, {kD4, kValidation}}, {{kB2C9, kUnlocked}, {kD4, kValidation}}},
    {"every flag together", {{kB2C9, kAllIgnoredErrorFlags}}, {{kB2C9, kAllIgnoredErrorFlags}}},
    {"ranges of one flag set share a group",
     {{kA1, kNumberAsText | kEval}, {kD4, kFormula}, {kB2C9, kNumberAsText | kEval}, {kLastCell, kFormula}},
     {{kA1, kNumberAsText | kEval}, {kB2C9, kNumberAsText | kEval}, {kD4, kFormula}, {kLastCell, kFormula}}},
    {"ranges past the grid end at its edge, ranges outside it go",
     {{{2, 70000, 0, 300}, kTextYear}, {{70000, 70001, 0, 0}, kTextYear}, {{0, 0, 256, 256}, kEval}},
     {{{2, 0xFFFF, 0, 0xFF}, kTextYear}}},
};

// Sheets of one book, each with its case's entries, all protected with flags besides the defaults so
// that both kinds of FEATHEADR share the sheet.
TEST(XlsIgnoredErrors, FlagSetsAndRangesRoundTripBesideProtectionFlags) {
    BookPtr book = NewXlsBook();
    const int32_t allowed = 4 | 64 | 1024 | 16384;
    for (size_t i = 0; i < std::size(kIgnoredCases); ++i) {
        ISheetT* sheet =
            book->AddSheet((u"S" + std::u16string(1, static_cast<char16_t>(u'a' + i))).c_str(), nullptr);
        ASSERT_TRUE(sheet->WriteNum(0, 0, static_cast<double>(i), nullptr));
        ModelSheet(sheet).content().filters.ignoredErrors = kIgnoredCases[i].written;
        SheetProtection& protection = ModelSheet(sheet).content().protection;
        protection.on = true;
        protection.allowed = allowed;
    }
    BookPtr loaded = RoundTrip(book.get());
    for (size_t i = 0; i < std::size(kIgnoredCases); ++i) {
        Sheet& sheet = ModelSheet(loaded->GetSheet(static_cast<int32_t>(i)));
        EXPECT_EQ(sheet.content().filters.ignoredErrors, kIgnoredCases[i].readBack) << kIgnoredCases[i].what;
        EXPECT_TRUE(sheet.content().protection.on) << kIgnoredCases[i].what;
        EXPECT_EQ(sheet.content().protection.allowed, allowed) << kIgnoredCases[i].what;
        EXPECT_EQ(sheet.cells().Find(0, 0)->value.number, static_cast<double>(i)) << kIgnoredCases[i].what;
    }
}

TEST(XlsIgnoredErrors, ManyRangesOfOneFlagSetSpreadOverRecordsThatFitTheLimit) {
    BookPtr book = NewXlsBook();
    Sheet& sheet = ModelSheet(book->AddSheet(u"Many", nullptr));
    std::vector<IgnoredErrorRange> entries;
    for (uint32_t row = 0; row < 2500; ++row)
        entries.push_back({CellRange{row, row, row % 7, row % 7 + 1}, kEval});
    sheet.content().filters.ignoredErrors = entries;
    std::vector<uint8_t> stream;
    RecordWriter out(stream);
    WriteIgnoredErrors(sheet, out);
    RecordReader records(stream, 0);
    Record record;
    size_t feats = 0;
    while (records.Next(record)) {
        EXPECT_TRUE(record.continues.empty());
        if (record.type == rec::kFeat) ++feats;
    }
    EXPECT_EQ(feats, 3u);
    EXPECT_EQ(ModelSheet(RoundTrip(book.get())->GetSheet(0)).content().filters.ignoredErrors, entries);
}

TEST(XlsIgnoredErrors, ASheetWithoutEntriesWritesNoRecords) {
    BookPtr book = NewXlsBook();
    Sheet& sheet = ModelSheet(book->AddSheet(u"Plain", nullptr));
    std::vector<uint8_t> stream;
    RecordWriter out(stream);
    WriteIgnoredErrors(sheet, out);
    EXPECT_TRUE(stream.empty());
}

uint16_t U16At(const std::vector<uint8_t>& bytes, size_t at) {
    return static_cast<uint16_t>(bytes[at] | bytes[at + 1] << 8);
}

// The header and one FEAT record, byte by byte as the format lays them out.
TEST(XlsIgnoredErrors, RecordsHaveTheFormatsLayout) {
    BookPtr book = NewXlsBook();
    Sheet& sheet = ModelSheet(book->AddSheet(u"Layout", nullptr));
    sheet.content().filters.ignoredErrors = {
        {CellRange{1, 8, 1, 2}, kNumberAsText | kValidation},
        {CellRange{0x1234, 0xFFFF, 0x10, 0xFF}, kNumberAsText | kValidation}};
    std::vector<uint8_t> stream;
    RecordWriter out(stream);
    WriteIgnoredErrors(sheet, out);
    const std::vector<uint8_t> header = {
        0x67, 0x08, 19, 0,              // FEATHEADR, 19 bytes
        0x67, 0x08, 0,  0,              // future record header: type, flags
        0,    0,    0,  0, 0, 0, 0, 0,  // reserved
        3,    0,                        // ignored formula errors
        1,                              // reserved
        0,    0,    0,  0,              // no header data
    };
    const std::vector<uint8_t> feat = {
        0x68, 0x08, 47,   0,                       // FEAT, 27 + 2 * 8 + 4 bytes
        0x68, 0x08, 0,    0,                       // future record header: type, flags
        0,    0,    0,    0,    0,    0, 0,    0,  // reserved
        3,    0,                                   // ignored formula errors
        0,                                         // reserved
        0,    0,    0,    0,                       // reserved
        2,    0,                                   // two ranges
        0,    0,    0,    0,                       // feature data size from the record's
        0,    0,                                   // reserved
        1,    0,    8,    0,    1,    0, 2,    0,  // B2:C9: first row, last row, first column, last column
        0x34, 0x12, 0xFF, 0xFF, 0x10, 0, 0xFF, 0,
        0x84, 0,    0,    0,  // number stored as text (bit 2) and data validation (bit 7)
    };
    std::vector<uint8_t> expected = header;
    expected.insert(expected.end(), feat.begin(), feat.end());
    EXPECT_EQ(stream, expected);
}

// A FEAT record of the ignored-errors kind with `count` ranges (the first `held` of them present) and
// the flags after them.
std::vector<uint8_t> FeatData(uint16_t kind, uint16_t count, const std::vector<CellRange>& held,
                              uint32_t flags) {
    std::vector<uint8_t> data;
    ByteWriter b(data);
    b.U16(rec::kFeat);
    b.U16(0);
    b.U32(0);
    b.U32(0);
    b.U16(kind);
    b.U8(0);
    b.U32(0);
    b.U16(count);
    b.U32(0);
    b.U16(0);
    for (const CellRange& r : held) {
        b.U16(static_cast<uint16_t>(r.rowFirst));
        b.U16(static_cast<uint16_t>(r.rowLast));
        b.U16(static_cast<uint16_t>(r.colFirst));
        b.U16(static_cast<uint16_t>(r.colLast));
    }
    b.U32(flags);
    return data;
}

struct DamagedCase {
    const char* what;
    std::vector<uint8_t> data;
};

const DamagedCase kDamaged[] = {
    {"empty", {}},
    {"cut inside its header",
     [] {
         std::vector<uint8_t> d = FeatData(3, 1, {kA1}, kEval);
         d.resize(20);
         return d;
     }()},
    {"more ranges counted than held", FeatData(3, 3, {kA1, kD4}, kEval)},
    {"the flags cut off",
     [] {
         std::vector<uint8_t> d = FeatData(3, 1, {kA1}, kEval);
         d.resize(d.size() - 2);
         return d;
     }()},
    {"no flag set", FeatData(3, 1, {kA1}, 0)},
    {"rows inverted", FeatData(3, 2, {kA1, CellRange{5, 4, 0, 0}}, kEval)},
    {"columns inverted", FeatData(3, 1, {CellRange{0, 0, 3, 2}}, kEval)},
    {"a column past the grid", FeatData(3, 1, {CellRange{0, 0, 0, 256}}, kEval)},
    {"another feature kind", FeatData(2, 1, {kA1}, kEval)},
    {"the largest count with nothing behind it", FeatData(3, 0xFFFF, {}, kEval)},
};

TEST(XlsIgnoredErrors, FeatRecordsThatDoNotHoldTogetherAreSkipped) {
    BookPtr book = NewXlsBook();
    Sheet& sheet = ModelSheet(book->AddSheet(u"Data", nullptr));
    for (const DamagedCase& c : kDamaged) {
        Record record;
        record.type = rec::kFeat;
        record.data = c.data;
        EXPECT_TRUE(ReadIgnoredErrors(record, sheet)) << c.what;
        EXPECT_TRUE(sheet.content().filters.ignoredErrors.empty()) << c.what;
    }
    // High bits the format reserves are dropped; a sound record after the bad ones still reads.
    const std::vector<uint8_t> good = FeatData(3, 1, {kD4}, 0xFFFFFF00u | kRange);
    Record record;
    record.type = rec::kFeat;
    record.data = good;
    EXPECT_TRUE(ReadIgnoredErrors(record, sheet));
    EXPECT_EQ(sheet.content().filters.ignoredErrors, (std::vector<IgnoredErrorRange>{{kD4, kRange}}));
    record.type = rec::kFeatHeadr;
    EXPECT_FALSE(ReadIgnoredErrors(record, sheet));
}

// A saved file whose FEAT record counts more ranges than it holds still loads with its cells, its
// protection flags and the sound FEAT record of the sheet.
TEST(XlsIgnoredErrors, ADamagedFeatRecordInAFileLeavesTheRestOfTheSheet) {
    BookPtr book = NewXlsBook();
    ISheetT* sheet = book->AddSheet(u"Data", nullptr);
    ASSERT_TRUE(sheet->WriteNum(2, 3, 42, nullptr));
    ModelSheet(sheet).content().filters.ignoredErrors = {{kA1, kEval}, {kD4, kFormula}};
    ModelSheet(sheet).content().protection.on = true;
    ModelSheet(sheet).content().protection.allowed = 4 | 1024 | 16384;
    std::vector<uint8_t> bytes = Save(book.get());
    // The first FEAT record: its header (type 0x0868, 27 + 8 + 4 bytes) and its own type in the future
    // header.
    const uint8_t firstFeat[] = {0x68, 0x08, 39, 0, 0x68, 0x08};
    const auto at = std::search(bytes.begin(), bytes.end(), std::begin(firstFeat), std::end(firstFeat));
    ASSERT_NE(at, bytes.end());
    const size_t count = static_cast<size_t>(at - bytes.begin()) + 4 + 19;
    ASSERT_EQ(U16At(bytes, count), 1);
    bytes[count] = 9;
    BookPtr loaded = Load(bytes);
    Sheet& read = ModelSheet(loaded->GetSheet(0));
    EXPECT_EQ(read.content().filters.ignoredErrors, (std::vector<IgnoredErrorRange>{{kD4, kFormula}}));
    EXPECT_EQ(read.cells().Find(2, 3)->value.number, 42);
    EXPECT_EQ(read.content().protection.allowed, 4 | 1024 | 16384);
}

// Ignored errors, protection flags and a sorted auto-filter on one sheet. Saves the sample the fuzz corpus
// and the LibreOffice check start from when HQ_XLS_SAMPLE_OUT names a file
// (scripts/libreoffice-xls-ignored-errors-check), and checks that it loads back.
TEST(XlsIgnoredErrors, SampleBookLoadsBack) {
    BookPtr book = NewXlsBook();
    ISheetT* sheet = book->AddSheet(u"Data", nullptr);
    for (int32_t row = 0; row < 4; ++row) {
        ASSERT_TRUE(sheet->WriteStr(row, 0, u"12", nullptr, CellType::String));
        ASSERT_TRUE(sheet->WriteFormula(row, 1, u"A1/0", nullptr));
    }
    ModelSheet(sheet).content().filters.ignoredErrors = {{CellRange{0, 3, 0, 0}, kNumberAsText},
                                                         {CellRange{0, 3, 1, 1}, kEval | kFormula},
                                                         {kLastCell, kNumberAsText}};
    ModelSheet(sheet).content().protection.on = true;
    ModelSheet(sheet).content().protection.allowed = 4 | 1024 | 16384;
    sheet->AutoFilter()->SetRef(0, 3, 0, 1);
    ASSERT_TRUE(sheet->AutoFilter()->SetSort(1, true));
    const std::vector<uint8_t> bytes = Save(book.get());
    if (const char* path = std::getenv("HQ_XLS_SAMPLE_OUT")) WriteBytes(path, bytes);
    BookPtr loaded = Load(bytes);
    EXPECT_EQ(ModelSheet(loaded->GetSheet(0)).content().filters.ignoredErrors,
              (std::vector<IgnoredErrorRange>{{CellRange{0, 3, 0, 0}, kNumberAsText},
                                              {kLastCell, kNumberAsText},
                                              {CellRange{0, 3, 1, 1}, kEval | kFormula}}));
    const std::optional<AutoFilterData>& filter =
        ModelSheet(loaded->GetSheet(0)).content().filters.autoFilter;
    ASSERT_TRUE(filter.has_value());
    EXPECT_EQ(filter->sort, (SortState{true, 1, true}));
}

}  // namespace
}  // namespace kit::xls::testing
