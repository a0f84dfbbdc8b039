// A workbook package whose parts go through the streaming ZIP writer opens in the kit's own loader and in
// openpyxl with every cell as written: the container the writer makes is one an XLSX reader accepts.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "xlsx/xml_writer.h"
#include "xlsx/zip_archive.h"
#include "xlsx/zip_writer.h"
#include "xlsx_test_support.h"

namespace kit::xlsx::testing {
namespace {

double NumberAt(int32_t row) {
    return row * 1.25 - 7.5;
}

std::u16string TextAt(int32_t row) {
    const std::string text = "Item " + std::to_string(row % 1500) + " \xc3\xa9t\xc3\xa9";
    return ToUtf16(text);
}

// The package the kit saves, with its parts written again by the streaming writer.
std::vector<uint8_t> RezippedPackage(IBookT& book) {
    const uint8_t* data = nullptr;
    uint32_t size = 0;
    EXPECT_TRUE(book.SaveRaw(&data, &size)) << book.ErrorMessage();
    const std::vector<uint8_t> saved(data, data + size);
    ZipReader reader(saved);
    MemorySink sink;
    ZipWriter zip(sink);
    for (const std::string& name : reader.Names()) zip.AddEntry(name, *reader.Read(name));
    zip.Finish();
    return sink.Take();
}

// A workbook of `rows` rows (a number and a text each), and the lines openpyxl_check.py expects of it.
BookPtr WorkbookOf(int32_t rows, std::string& expected) {
    BookPtr book = NewXlsxBook();
    ISheetT* sheet = book->AddSheet(u"Data", nullptr);
    expected = "sheets\tData\nactive\t0\n";
    for (int32_t row = 0; sheet != nullptr && row < rows; ++row) {
        EXPECT_TRUE(sheet->WriteNum(row, 0, NumberAt(row), nullptr));
        EXPECT_TRUE(sheet->WriteStr(row, 1, TextAt(row).c_str(), nullptr, CellType::String));
        const std::string r = std::to_string(row + 1);
        expected += "cell\tData\tA" + r + "\tnum\t" + FormatDouble(NumberAt(row)) + "\n";
        expected += "cell\tData\tB" + r + "\tstr\t" + ToUtf8(TextAt(row)) + "\n";
    }
    return book;
}

TEST(ZipWriterPackage, KitLoadsTheRezippedWorkbook) {
    constexpr int32_t kRows = 20000;  // a sheet part of more than one deflate chunk
    std::string expected;
    BookPtr book = WorkbookOf(kRows, expected);
    const std::vector<uint8_t> package = RezippedPackage(*book);

    BookPtr loaded = NewXlsxBook();
    ASSERT_TRUE(loaded->LoadRaw(package.data(), static_cast<uint32_t>(package.size()), -1, -1, -1))
        << loaded->ErrorMessage();
    ISheetT* back = loaded->GetSheet(0);
    ASSERT_NE(back, nullptr);
    for (int32_t row = 0; row < kRows; row += 997) {
        EXPECT_EQ(back->ReadNum(row, 0, nullptr), NumberAt(row)) << row;
        EXPECT_EQ(Utf8(back->ReadStr(row, 1, nullptr)), ToUtf8(TextAt(row))) << row;
    }
    EXPECT_EQ(back->ReadNum(kRows - 1, 0, nullptr), NumberAt(kRows - 1));
}

TEST(ZipWriterPackage, OpenpyxlReadsTheRezippedWorkbook) {
    std::string expected;
    BookPtr book = WorkbookOf(1500, expected);
    const std::vector<uint8_t> package = RezippedPackage(*book);
    TempDir dir;
    const std::string path = dir.File("rezipped.xlsx");
    WriteBytes(path, package);
    const std::string expectedPath = dir.File("expected.txt");
    WriteBytes(expectedPath, std::vector<uint8_t>(expected.begin(), expected.end()));
    std::string output;
    EXPECT_EQ(RunPeerScript("openpyxl_check.py", {path, expectedPath}, &output, dir), 0)
        << output.substr(0, 2000);
}

}  // namespace
}  // namespace kit::xlsx::testing
