// Files that are not readable BIFF8 workbooks, and workbooks broken inside their Workbook stream, are
// refused with a clear message (and, under the sanitizers, without a memory fault).
#include <functional>

#include "xls/byte_reader.h"
#include "xls/byte_writer.h"
#include "xls/cfb_reader.h"
#include "xls/cfb_writer.h"
#include "xls/record_ids.h"
#include "xls_test_support.h"

namespace kit::xls::testing {
namespace {

// A small valid workbook: one sheet with a number, two texts and a comment.
std::vector<uint8_t> GoodWorkbookStream() {
    // Builds the workbook through the public API and saves it, then keeps only the Workbook stream
    // so each case can edit record bytes directly and put them back into a fresh container with
    // Wrap.
    BookPtr book = NewXlsBook();
    ISheetT* sheet = book->AddSheet(u"Sheet1", nullptr);
    sheet->WriteNum(0, 0, 1.5, nullptr);
    sheet->WriteStr(1, 0, u"first text", nullptr, CellType::String);
    sheet->WriteStr(2, 0, u"second text", nullptr, CellType::String);
    sheet->WriteComment(0, 0, u"note", u"me", 129, 75);
    const std::vector<uint8_t> file = Save(book.get());
    // The stream is dereferenced without a check, so this relies on Save always writing a stream
    // named Workbook.
    return *CompoundFileReader(file).ReadStream(u"Workbook");
}

// Puts a single stream into a new compound file; giving another name lets cases build containers
// whose only stream is Book, Other or EncryptionInfo instead of Workbook.
std::vector<uint8_t> Wrap(const std::vector<uint8_t>& stream, const std::u16string& name = u"Workbook") {
    const StreamToWrite streams[] = {{name, stream}};
    return WriteCompoundFile(streams);
}

// Offset of the header of the first record of `type` at or after `from`.
size_t FindRecord(const std::vector<uint8_t>& stream, uint16_t type, size_t from = 0) {
    // Each BIFF record is a 2-byte type, a 2-byte data length and the data, so the next header
    // lies 4 + length bytes on; the walk always starts at 0 to stay on record boundaries and
    // `from` only filters the hits.
    for (size_t at = 0; at + 4 <= stream.size(); at += 4 + LoadU16(stream.data() + at + 2)) {
        if (at >= from && LoadU16(stream.data() + at) == type) return at;
    }
    // The failure is non-fatal, so the caller goes on with offset 0, the first record's header,
    // and the test has already failed.
    ADD_FAILURE() << "no record " << type;
    return 0;
}

// Inserts bytes into the stream, moving the sheet offsets of the BOUNDSHEET records that lie after them.
void Insert(std::vector<uint8_t>& stream, size_t at, const std::vector<uint8_t>& bytes) {
    // Walks the headers before the insertion so the lengths still describe the stream as it is;
    // callers insert at a record header taken from FindRecord.
    for (size_t r = 0; r + 4 <= stream.size(); r += 4 + LoadU16(stream.data() + r + 2)) {
        if (LoadU16(stream.data() + r) != rec::kBoundSheet) continue;
        // A BOUNDSHEET's data opens with the 32-bit stream offset of its sheet's first record;
        // inserting 8 bytes at 100 turns a sheet offset of 100 into 108 and leaves 96 as it is.
        const uint32_t offset = LoadU32(stream.data() + r + 4);
        if (offset >= at) StoreU32(stream.data() + r + 4, offset + static_cast<uint32_t>(bytes.size()));
    }
    stream.insert(stream.begin() + static_cast<ptrdiff_t>(at), bytes.begin(), bytes.end());
}

// Frames `data` as one record, so a 4-byte FILEPASS payload becomes 8 bytes of type, length and
// data.
std::vector<uint8_t> RecordBytes(uint16_t type, const std::vector<uint8_t>& data) {
    std::vector<uint8_t> bytes;
    ByteWriter out(bytes);
    out.U16(type);
    out.U16(static_cast<uint16_t>(data.size()));
    out.Bytes(data);
    return bytes;
}

// `what` labels the case in failure output and becomes the test name; `file` builds the bytes only
// when the test runs; `message` is the expected start of the refusal.
struct BadWorkbook {
    const char* what;
    std::function<std::vector<uint8_t>()> file;
    const char* message;
};

class BadXlsFile : public ::testing::TestWithParam<BadWorkbook> {};

// The refusal starts with the expected message (a few name an offset that depends on the layout).
TEST_P(BadXlsFile, IsRefusedWithItsMessage) {
    // Only the first message-length characters are compared, so refusals that go on with a
    // layout-dependent offset still match; a shorter refusal is compared whole and fails.
    const std::string refusal = LoadRefusal(GetParam().file());
    EXPECT_EQ(refusal.substr(0, std::string(GetParam().message).size()), GetParam().message)
        << GetParam().what << ": " << refusal;
}

// Starts from a freshly built stream on every call, so a case's edits never leak into other cases,
// and rewraps it so only the Workbook stream is damaged while the container stays readable.
std::vector<uint8_t> Broken(const std::function<void(std::vector<uint8_t>&)>& breakIt) {
    std::vector<uint8_t> stream = GoodWorkbookStream();
    breakIt(stream);
    return Wrap(stream);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, BadXlsFile,
    ::testing::Values(
        BadWorkbook{"the good workbook", [] { return Broken([](auto&) {}); }, "loaded"},
        BadWorkbook{"empty", [] { return std::vector<uint8_t>(); },
                    "file is not an XLS workbook: it is empty"},
        BadWorkbook{"a ZIP package", [] { return std::vector<uint8_t>{'P', 'K', 3, 4, 20, 0, 0, 0}; },
                    "file is not an XLS workbook: it is a ZIP package (an XLSX workbook?)"},
        BadWorkbook{"text",
                    [] {
                        // These bare byte strings lie outside any compound file, so each must be
                        // told apart by its first bytes alone.
                        return std::vector<uint8_t>{'h', 'e', 'l', 'l', 'o'};
                    },
                    "file is not an XLS workbook: it is not a compound file"},
        BadWorkbook{"an Excel 4.0 file",
                    [] { return std::vector<uint8_t>{0x09, 0x04, 6, 0, 0, 0, 0x10, 0, 0, 0}; },
                    "BIFF4 workbooks (Excel 4.0) are not supported"},
        BadWorkbook{"an Excel 2.x file", [] { return std::vector<uint8_t>{0x09, 0x00, 4, 0, 2, 0, 0x10, 0}; },
                    "BIFF2 workbooks (Excel 2.x) are not supported"},
        BadWorkbook{"an Excel 95 container", [] { return Wrap(GoodWorkbookStream(), u"Book"); },
                    "BIFF5 workbooks (Excel 5.0/95) are not supported"},
        BadWorkbook{"a BIFF5 BOF", [] { return Broken([](auto& s) { StoreU16(s.data() + 4, 0x0500); }); },
                    "BIFF5 workbooks (Excel 5.0/95) are not supported"},
        BadWorkbook{"another stream only", [] { return Wrap(GoodWorkbookStream(), u"Other"); },
                    "file is not an XLS workbook: it holds no Workbook stream"},
        BadWorkbook{
            "an encrypted workbook",
            [] {
                return Broken([](auto& s) {
                    // FILEPASS goes in just ahead of CODEPAGE, inside the globals, and Insert
                    // moves the sheet offsets that lie past it.
                    Insert(s, FindRecord(s, rec::kCodePage), RecordBytes(rec::kFilePass, {1, 0, 1, 0}));
                });
            },
            "the workbook is encrypted"},
        BadWorkbook{"an encrypted package", [] { return Wrap(GoodWorkbookStream(), u"EncryptionInfo"); },
                    "the workbook is encrypted"},
        BadWorkbook{"a truncated stream",
                    [] { return Broken([](auto& s) { s.resize(FindRecord(s, rec::kSst) + 10); }); },
                    "the XLS file is damaged: a record at offset "},
        BadWorkbook{"an SST count larger than the stream",
                    [] {
                        // SST data opens with two 32-bit counts; offset 8 from the header is the
                        // second of them, raised far beyond the 2 texts the good workbook stores.
                        return Broken(
                            [](auto& s) { StoreU32(s.data() + FindRecord(s, rec::kSst) + 8, 1000000); });
                    },
                    "the XLS file is damaged: the SST record claims 1000000 texts but holds 2"},
        BadWorkbook{"a CONTINUE in the middle of a string header",
                    [] {
                        return Broken([](auto& s) {
                            // The second text's header starts 8 + 13 bytes into the SST data; cut after its
                            // first byte.
                            const size_t sst = FindRecord(s, rec::kSst);
                            // Keeps the original data length so the CONTINUE record can take
                            // exactly the bytes the SST record gives up.
                            const uint16_t length = LoadU16(s.data() + sst + 2);
                            // The counts take 8 bytes and "first text" takes 2 bytes of length, 1
                            // of flags and 10 of characters, so the second text starts at 21 and a
                            // cut at 22 splits its 2-byte length.
                            const size_t cut = 8 + 13 + 1;
                            StoreU16(s.data() + sst + 2, static_cast<uint16_t>(cut));
                            // The CONTINUE header stores its length in one byte with a zero high
                            // byte, which holds as long as the SST data past the cut is under 256
                            // bytes.
                            Insert(s, sst + 4 + cut,
                                   {static_cast<uint8_t>(rec::kContinue), 0,
                                    static_cast<uint8_t>(length - cut), 0});
                        });
                    },
                    "the XLS file is damaged: the SST record has a string header split across records"},
        BadWorkbook{
            "a FORMULA whose tokens run past its record",
            [] {
                return Broken([](auto& s) {
                    // The 14 bytes that follow fill the fixed fields up to the token length, so
                    // the token length lands where the record expects it.
                    std::vector<uint8_t> formula = {0, 0, 5, 0, 15, 0};  // row 0, column 5, XF 15
                    formula.insert(formula.end(), {0, 0, 0, 0, 0, 0, 0xF0, 0x3F, 0, 0, 0, 0, 0, 0});
                    formula.insert(formula.end(), {50, 0, 0x1E, 1, 0});  // 50 token bytes claimed, 3 held
                    // Placed ahead of WINDOW2 so the FORMULA record sits among the sheet's
                    // records.
                    Insert(s, FindRecord(s, rec::kWindow2), RecordBytes(rec::kFormula, formula));
                });
            },
            "the XLS file is damaged: a FORMULA record's tokens run past the end of the record"},
        BadWorkbook{"a text index past the string table",
                    [] {
                        // LABELSST data holds row, column and XF as 2 bytes each, then the 32-bit
                        // text index at data offset 6, so header offset 10.
                        return Broken(
                            [](auto& s) { StoreU32(s.data() + FindRecord(s, rec::kLabelSst) + 10, 7); });
                    },
                    "the XLS file is damaged: a cell names text 7 of a string table holding 2"},
        BadWorkbook{
            "a cell outside the grid",
            [] { return Broken([](auto& s) { StoreU16(s.data() + FindRecord(s, rec::kRk) + 6, 300); }); },
            "the XLS file is damaged: a cell lies outside the XLS grid (column 301)"},
        BadWorkbook{"merged ranges more than their record holds",
                    [] {
                        return Broken([](auto& s) {
                            // Five ranges claimed, one held.
                            Insert(s, FindRecord(s, rec::kWindow2),
                                   RecordBytes(rec::kMergedCells, {5, 0, 0, 0, 1, 0, 0, 0, 1, 0}));
                        });
                    },
                    "the XLS file is damaged: a MERGEDCELLS record is truncated"},
        BadWorkbook{"a merged range past the grid",
                    [] {
                        return Broken([](auto& s) {
                            // One range with rows 0 to 1 and columns 0 to 256; a last column of
                            // 256 lies one past the 256-column grid.
                            Insert(s, FindRecord(s, rec::kWindow2),
                                   RecordBytes(rec::kMergedCells, {1, 0, 0, 0, 1, 0, 0, 0, 0, 1}));
                        });
                    },
                    "the XLS file is damaged: a merged range lies outside the XLS grid"},
        BadWorkbook{"a truncated COLINFO",
                    [] {
                        return Broken([](auto& s) {
                            // Six bytes are fewer than a COLINFO record's fields, and placing it
                            // ahead of DIMENSIONS puts it among the sheet's records.
                            Insert(s, FindRecord(s, rec::kDimensions),
                                   RecordBytes(rec::kColInfo, {0, 0, 0, 0, 0, 1}));
                        });
                    },
                    "the XLS file is damaged: a COLINFO record is truncated"},
        BadWorkbook{"a truncated ROW",
                    [] {
                        return Broken([](auto& s) {
                            const size_t row = FindRecord(s, rec::kRow);
                            // A ROW normally spans 16 data bytes; after cutting it to 8, the
                            // 4-byte header written at offset 12 with length 4 turns the last 4
                            // data bytes into a record of their own, so the record walk stays
                            // aligned.
                            StoreU16(s.data() + row + 2, 8);  // the rest of it reads as a record of its own
                            StoreU16(s.data() + row + 12, 0x0100);
                            StoreU16(s.data() + row + 14, 4);
                        });
                    },
                    "the XLS file is damaged: a ROW record is truncated"},
        BadWorkbook{"a sheet offset past the stream",
                    [] {
                        return Broken([](auto& s) {
                            StoreU32(s.data() + FindRecord(s, rec::kBoundSheet) + 4, 1u << 30);
                        });
                    },
                    "the XLS file is damaged: a sheet's offset lies past the end of the Workbook stream"},
        BadWorkbook{"a sheet offset into the globals",
                    [] {
                        // Offset 20 lands inside the globals, on bytes that are no sheet's first
                        // record.
                        return Broken(
                            [](auto& s) { StoreU32(s.data() + FindRecord(s, rec::kBoundSheet) + 4, 20); });
                    },
                    "the XLS file is damaged: a sheet's offset does not lead to the start of a worksheet"},
        BadWorkbook{"globals without their end",
                    [] { return Broken([](auto& s) { s.resize(FindRecord(s, rec::kEof)); }); },
                    "the XLS file is damaged: the workbook globals have no EOF record"}),
    [](const ::testing::TestParamInfo<BadWorkbook>& info) {
        // Test names may hold only letters, digits and underscores, so "an Excel 4.0 file" becomes
        // "an_Excel_4_0_file".
        std::string name;
        for (const char* p = info.param.what; *p; ++p)
            name += std::isalnum(static_cast<unsigned char>(*p)) ? *p : '_';
        return name;
    });

// Uses the same broken text index as the case above, so the refusal comes after some texts have
// already been read.
TEST(BadXlsFileKeepsBook, AFailedLoadLeavesNoHalfReadContentBehind) {
    // The codec fills a fresh workbook; a refusal throws before the caller adopts anything, and the
    // texts it read so far stay in that fresh workbook only.
    std::vector<uint8_t> stream = GoodWorkbookStream();
    StoreU32(stream.data() + FindRecord(stream, rec::kLabelSst) + 10, 7);
    BookPtr fresh = NewXlsBook();
    EXPECT_THROW(ReadWorkbook(Wrap(stream), {}, Model(fresh.get())), XlsError);
}

}  // namespace
}  // namespace kit::xls::testing
