// Worksheets are saved as a stream: the rows go to the ZIP entry in pieces as they are written, parts
// that are made late (the sheets, the shared strings) are declared before the package is written, and
// what is saved is the same workbook, to this reader and to openpyxl, whatever the number of pieces.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "model/book.h"
#include "model/sheet.h"
#include "xlsx/content_types_part.h"
#include "xlsx/package_builder.h"
#include "xlsx/package_error.h"
#include "xlsx/relationships_part.h"
#include "xlsx/shared_strings_part.h"
#include "xlsx/worksheet_part.h"
#include "xlsx/worksheet_stream.h"
#include "xlsx/xml_writer.h"
#include "xlsx/zip_archive.h"
#include "xlsx/zip_sink.h"
#include "xlsx/zip_writer.h"
#include "xlsx_test_support.h"

namespace kit::xlsx::testing {
namespace {

// A sheet part of several MiB: a number, a text (1,500 texts, each used many times) and a boolean in
// every row, and in every eighth row a formula with its cached number.
constexpr int32_t kBigRows = 30000;

double NumberAt(int32_t row) {
    return row * 1.25 + 0.5;
}

std::string TextAt(int32_t row) {
    return "Item " + std::to_string(row % 1500) + " \xc3\xa9t\xc3\xa9";
}

bool HasFormula(int32_t row) {
    return row % 8 == 0;
}

std::string FormulaAt(int32_t row) {
    return "A" + std::to_string(row + 1) + "*2";
}

// "Big" with kBigRows rows, "Empty" without cells, and "Tail" with texts of its own and texts of Big.
BookPtr StreamedWorkbook() {
    BookPtr book = NewXlsxBook();
    ISheetT* big = book->AddSheet(u"Big", nullptr);
    book->AddSheet(u"Empty", nullptr);
    ISheetT* tail = book->AddSheet(u"Tail", nullptr);
    for (int32_t row = 0; row < kBigRows; ++row) {
        EXPECT_TRUE(big->WriteNum(row, 0, NumberAt(row), nullptr));
        EXPECT_TRUE(big->WriteStr(row, 1, ToUtf16(TextAt(row)).c_str(), nullptr, CellType::String));
        if (HasFormula(row)) {
            EXPECT_TRUE(
                big->WriteFormulaNum(row, 2, ToUtf16(FormulaAt(row)).c_str(), NumberAt(row) * 2, nullptr));
        }
        EXPECT_TRUE(big->WriteBool(row, 3, row % 3 == 0, nullptr, ErrorType::NoError));
    }
    EXPECT_TRUE(tail->WriteStr(0, 0, u"only in the tail", nullptr, CellType::String));
    EXPECT_TRUE(tail->WriteStr(1, 0, ToUtf16(TextAt(7)).c_str(), nullptr, CellType::String));
    return book;
}

std::vector<uint8_t> SavedBytes(IBookT& book) {
    const uint8_t* data = nullptr;
    uint32_t size = 0;
    EXPECT_TRUE(book.SaveRaw(&data, &size)) << book.ErrorMessage();
    return std::vector<uint8_t>(data, data + size);
}

TEST(XlsxSheetStreamWrite, RowsGoOutInPiecesOfAboutOneMebibyte) {
    BookPtr book = StreamedWorkbook();
    const Book& model = static_cast<const Book&>(*book);
    SharedStringsCollector strings(model.strings());
    WorksheetWriteContext context{strings, true, std::string(), {}, {}, std::string()};
    std::vector<std::string> pieces;
    WriteWorksheet(*model.sheets()[0], context, [&](std::string_view piece) { pieces.emplace_back(piece); });

    size_t total = 0;
    for (const std::string& piece : pieces) {
        total += piece.size();
        // A piece is handed on at the end of the row that takes it past the piece size.
        EXPECT_LE(piece.size(), kWorksheetPieceSize + 1024);
    }
    EXPECT_GT(total, 3 * kWorksheetPieceSize);
    EXPECT_GE(pieces.size(), total / (kWorksheetPieceSize + 1024) + 1);
    ASSERT_FALSE(pieces.empty());
    EXPECT_TRUE(pieces.front().starts_with("<?xml")) << pieces.front().substr(0, 100);
    EXPECT_TRUE(pieces.back().ends_with("</worksheet>")) << pieces.back();
    EXPECT_NE(pieces.back().find("</sheetData>"), std::string::npos) << pieces.back();
    EXPECT_FALSE(strings.empty());
}

// The sheetData element of a sheet without rows is written empty, as before the rows were streamed.
TEST(XlsxSheetStreamWrite, SheetWithoutRowsHasAnEmptySheetData) {
    BookPtr book = StreamedWorkbook();
    const Book& model = static_cast<const Book&>(*book);
    SharedStringsCollector strings(model.strings());
    WorksheetWriteContext context{strings, false, std::string(), {}, {}, std::string()};
    const std::string part = WriteWorksheet(*model.sheets()[1], context);
    EXPECT_NE(part.find("<sheetData/>"), std::string::npos) << part;
    EXPECT_EQ(part.find("</sheetData>"), std::string::npos) << part;
    EXPECT_TRUE(part.ends_with("</worksheet>")) << part;
}

// The file a save writes and the data SaveRaw gives are the same bytes, again on a second save; the
// kit reads back every sampled cell.
TEST(XlsxSheetStreamWrite, FileAndDataSavesGiveTheSameWorkbook) {
    TempDir dir;
    BookPtr book = StreamedWorkbook();
    const std::string path = dir.File("streamed.xlsx");
    ASSERT_TRUE(book->Save(ToUtf16(path).c_str(), false)) << book->ErrorMessage();
    const std::vector<uint8_t> file = ReadBytes(path);
    const std::vector<uint8_t> data = SavedBytes(*book);
    EXPECT_EQ(file, data);
    EXPECT_EQ(SavedBytes(*book), data);

    BookPtr loaded = NewXlsxBook();
    ASSERT_TRUE(loaded->Load(ToUtf16(path).c_str(), nullptr)) << loaded->ErrorMessage();
    ASSERT_EQ(loaded->SheetCount(), 3);
    ISheetT* big = loaded->GetSheet(0);
    for (int32_t row = 0; row < kBigRows; row += 613) {
        EXPECT_EQ(big->ReadNum(row, 0, nullptr), NumberAt(row)) << row;
        EXPECT_EQ(Utf8(big->ReadStr(row, 1, nullptr)), TextAt(row)) << row;
        if (HasFormula(row)) {
            EXPECT_EQ(Utf8(big->ReadFormula(row, 2, nullptr)), FormulaAt(row)) << row;
            EXPECT_EQ(big->ReadNum(row, 2, nullptr), NumberAt(row) * 2) << row;
        } else {
            EXPECT_EQ(big->CellType(row, 2), CellType::Empty) << row;
        }
        EXPECT_EQ(big->ReadBool(row, 3, nullptr), row % 3 == 0) << row;
    }
    EXPECT_EQ(big->ReadNum(kBigRows - 1, 0, nullptr), NumberAt(kBigRows - 1));
    EXPECT_EQ(big->CellType(kBigRows, 0), CellType::Empty);
    EXPECT_EQ(loaded->GetSheet(1)->CellType(0, 0), CellType::Empty);
    EXPECT_EQ(Utf8(loaded->GetSheet(2)->ReadStr(0, 0, nullptr)), "only in the tail");
    EXPECT_EQ(Utf8(loaded->GetSheet(2)->ReadStr(1, 0, nullptr)), TextAt(7));
}

TEST(XlsxSheetStreamWrite, OpenpyxlReadsTheStreamedSheets) {
    constexpr int32_t kStep = 997;
    TempDir dir;
    BookPtr book = StreamedWorkbook();
    const std::string path = dir.File("streamed.xlsx");
    ASSERT_TRUE(book->Save(ToUtf16(path).c_str(), false)) << book->ErrorMessage();
    std::string output;
    ASSERT_EQ(RunPeerScript("sheet_sample_peer.py", {path, std::to_string(kStep)}, &output, dir), 0)
        << output;

    // What openpyxl saw, by sheet and cell; numbers compared as numbers.
    std::map<std::string, std::string> sheets;
    std::map<std::string, std::pair<std::string, std::string>> cells;
    std::istringstream lines(output);
    for (std::string line; std::getline(lines, line);) {
        std::vector<std::string> fields;
        std::istringstream split(line);
        for (std::string field; std::getline(split, field, '\t');) fields.push_back(field);
        if (fields.size() == 4 && fields[0] == "sheet") sheets[fields[1]] = fields[2] + " " + fields[3];
        if (fields.size() == 5 && fields[0] == "cell")
            cells[fields[1] + "!" + fields[2]] = {fields[3], fields[4]};
    }
    EXPECT_EQ(sheets["Big"], std::to_string(kBigRows) + " " + std::to_string(kBigRows * 3 + kBigRows / 8));
    EXPECT_EQ(sheets["Empty"], "0 0");
    EXPECT_EQ(sheets["Tail"], "2 2");

    std::vector<int32_t> sampledRows;
    for (int32_t row = 0; row < kBigRows; row += kStep) sampledRows.push_back(row);
    sampledRows.push_back(kBigRows - 1);
    size_t expectedCells = 2;
    for (int32_t row : sampledRows) {
        const std::string r = std::to_string(row + 1);
        const auto number = cells["Big!A" + r];
        EXPECT_EQ(number.first, "num") << r;
        EXPECT_EQ(std::stod(number.second.empty() ? "nan" : number.second), NumberAt(row)) << r;
        EXPECT_EQ(cells["Big!B" + r], std::make_pair(std::string("str"), TextAt(row))) << r;
        if (HasFormula(row)) {
            EXPECT_EQ(cells["Big!C" + r], std::make_pair(std::string("formula"), FormulaAt(row))) << r;
            ++expectedCells;
        }
        EXPECT_EQ(cells["Big!D" + r],
                  std::make_pair(std::string("bool"), std::string(row % 3 == 0 ? "1" : "0")))
            << r;
        expectedCells += 3;
    }
    EXPECT_EQ(cells["Tail!A1"], std::make_pair(std::string("str"), std::string("only in the tail")));
    EXPECT_EQ(cells["Tail!A2"], std::make_pair(std::string("str"), TextAt(7)));
    EXPECT_EQ(cells.size(), expectedCells);
}

// Whether a book gets a shared strings part is decided before its sheets are written; the part, its
// relationship from the workbook and its content type are there exactly when a cell writes a shared
// string.
TEST(XlsxSheetStreamWrite, SharedStringsPartOnlyWhenACellUsesIt) {
    const struct {
        const char* name;
        std::function<void(IBookT&)> fill;
        bool sharedStrings;
    } cases[] = {
        {"numbers only", [](IBookT& b) { b.AddSheet(u"A", nullptr)->WriteNum(0, 0, 1, nullptr); }, false},
        {"a string cell",
         [](IBookT& b) { b.AddSheet(u"A", nullptr)->WriteStr(3, 2, u"x", nullptr, CellType::String); }, true},
        {"a formula's string value only",
         [](IBookT& b) { b.AddSheet(u"A", nullptr)->WriteFormulaStr(0, 0, u"\"x\"", u"x", nullptr); }, false},
        {"a string overwritten by a number",
         [](IBookT& b) {
             ISheetT* sheet = b.AddSheet(u"A", nullptr);
             sheet->WriteStr(0, 0, u"gone", nullptr, CellType::String);
             sheet->WriteNum(0, 0, 2, nullptr);
         },
         false},
        {"a string on the last sheet only",
         [](IBookT& b) {
             b.AddSheet(u"A", nullptr)->WriteNum(0, 0, 1, nullptr);
             b.AddSheet(u"B", nullptr);
             b.AddSheet(u"C", nullptr)->WriteStr(9, 9, u"late", nullptr, CellType::String);
         },
         true},
    };
    for (const auto& c : cases) {
        BookPtr book = NewXlsxBook();
        c.fill(*book);
        EXPECT_EQ(BookWritesSharedStrings(static_cast<const Book&>(*book)), c.sharedStrings) << c.name;
        const std::vector<uint8_t> bytes = SavedBytes(*book);
        ZipReader package(bytes);
        EXPECT_EQ(package.Has("xl/sharedStrings.xml"), c.sharedStrings) << c.name;
        const ContentTypes types = ParseContentTypes(package.Read("[Content_Types].xml").value_or(""));
        EXPECT_EQ(types.TypeOf("xl/sharedStrings.xml").value_or("") == ctype::kSharedStrings, c.sharedStrings)
            << c.name;
        const std::vector<Relationship> rels = ParseRelationships(
            package.Read("xl/_rels/workbook.xml.rels").value_or(""), "xl/_rels/workbook.xml.rels");
        const bool related = std::any_of(
            rels.begin(), rels.end(), [](const Relationship& r) { return r.target == "sharedStrings.xml"; });
        EXPECT_EQ(related, c.sharedStrings) << c.name;

        BookPtr loaded = NewXlsxBook();
        EXPECT_TRUE(loaded->LoadRaw(bytes.data(), static_cast<uint32_t>(bytes.size()), -1, -1, -1))
            << c.name << ": " << loaded->ErrorMessage();
    }
}

// Parts made when the package is written: each writer runs once, in its part's turn (after the
// writers of the parts before it), its pieces join into one entry, and its content type is declared
// up front like any other part's.
TEST(PackageBuilder, StreamedPartsAreMadeInTheirTurn) {
    std::vector<std::string> made;
    auto fill = [&made](PackageBuilder& package) {
        package.RelationshipsOf("").Add(rel::kOfficeDocument, "xl/workbook.xml");
        package.AddPart("xl/workbook.xml", ctype::kWorkbook, "<workbook/>");
        package.AddStreamedPart("xl/worksheets/sheet1.xml", ctype::kWorksheet,
                                [&made](const PartPieces& out) {
                                    made.push_back("sheet1");
                                    out("<worksheet>");
                                    out("");
                                    out(std::string(3 << 20, 'x'));
                                    out("</worksheet>");
                                });
        package.RelationshipsOf("xl/worksheets/sheet1.xml").Add(rel::kComments, "xl/comments1.xml");
        package.AddPart("xl/comments1.xml", ctype::kComments, "<comments/>");
        package.AddStreamedPart("xl/sharedStrings.xml", ctype::kSharedStrings,
                                [&made](const PartPieces& out) {
                                    out(made.size() == 1 ? "<sst after=\"sheet1\"/>" : "<sst/>");
                                    made.push_back("sst");
                                });
        EXPECT_THROW(package.AddStreamedPart("xl/comments1.xml", ctype::kComments, [](const PartPieces&) {}),
                     PackageError);
    };
    const std::string sheet = "<worksheet>" + std::string(3 << 20, 'x') + "</worksheet>";

    PackageBuilder listed;
    fill(listed);
    EXPECT_TRUE(made.empty());
    const std::vector<ZipEntry> entries = listed.TakeEntries();
    EXPECT_EQ(made, (std::vector<std::string>{"sheet1", "sst"}));
    std::vector<std::string> names;
    for (const ZipEntry& entry : entries) names.push_back(entry.name);
    EXPECT_EQ(names, (std::vector<std::string>{
                         "[Content_Types].xml", "_rels/.rels", "xl/workbook.xml", "xl/worksheets/sheet1.xml",
                         "xl/worksheets/_rels/sheet1.xml.rels", "xl/comments1.xml", "xl/sharedStrings.xml"}));
    ASSERT_EQ(entries.size(), 7u);
    EXPECT_EQ(entries[3].data, sheet);
    EXPECT_EQ(entries[6].data, "<sst after=\"sheet1\"/>");
    const ContentTypes types = ParseContentTypes(entries[0].data);
    EXPECT_EQ(types.TypeOf("xl/worksheets/sheet1.xml").value_or(""), ctype::kWorksheet);
    EXPECT_EQ(types.TypeOf("xl/sharedStrings.xml").value_or(""), ctype::kSharedStrings);

    made.clear();
    PackageBuilder streamed;
    fill(streamed);
    MemorySink sink;
    ZipWriter zip(sink);
    streamed.WriteTo(zip);
    zip.Finish();
    EXPECT_EQ(made, (std::vector<std::string>{"sheet1", "sst"}));
    ZipReader reader(sink.bytes());
    EXPECT_EQ(reader.Names(), names);
    for (const ZipEntry& entry : entries)
        EXPECT_EQ(reader.Read(entry.name).value_or("(missing)"), entry.data) << entry.name;
}

// The buffer between the ZIP writer and a workbook file's sink passes every byte on, in order, in
// writes of at most its buffer's size except for pieces larger than that, and counts what it took.
TEST(ForwardingSink, PassesEveryByteOnInOrder) {
    struct Recorder final : kit::ByteSink {
        void Write(std::span<const uint8_t> bytes) override {
            writes.push_back(bytes.size());
            all.insert(all.end(), bytes.begin(), bytes.end());
        }
        std::vector<size_t> writes;
        std::vector<uint8_t> all;
    } out;
    std::vector<uint8_t> expected;
    {
        ForwardingSink sink(out);
        const size_t sizes[] = {0, 10, ForwardingSink::kBufferSize - 5, 7, 3 * ForwardingSink::kBufferSize,
                                1, 2};
        uint8_t next = 0;
        for (size_t size : sizes) {
            std::vector<uint8_t> piece(size);
            for (uint8_t& byte : piece) byte = next++;
            sink.Write(piece);
            expected.insert(expected.end(), piece.begin(), piece.end());
            EXPECT_EQ(sink.size(), expected.size());
        }
        sink.Flush();
        sink.Flush();
    }
    EXPECT_EQ(out.all, expected);
    for (size_t size : out.writes) {
        EXPECT_GT(size, 0u);
        EXPECT_TRUE(size <= ForwardingSink::kBufferSize || size == 3 * ForwardingSink::kBufferSize) << size;
    }
}

}  // namespace
}  // namespace kit::xlsx::testing
