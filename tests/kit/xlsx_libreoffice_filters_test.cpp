// Our ApplyFilter hides the rows LibreOffice hides for the same filter. scripts/record-libreoffice-filters
// wrote fixtures/libreoffice/filters.xlsx with our writer (one sheet per filter case, every row visible),
// let LibreOffice apply each sheet's auto-filter as it read it from the file, and recorded the rows it
// hid in filters.json. Loading the sample and applying the filters with our model must hide the same
// rows, sheet by sheet.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "json_fixture.h"
#include "kit/autofilter.h"
#include "xlsx/zip_archive.h"
#include "xlsx_test_support.h"

namespace kit::xlsx::testing {
namespace {

using kit::testing::Json;

const std::string kFolder = std::string(HQ_FIXTURES_DIR) + "/libreoffice/";

class LibreOfficeFilters : public ::testing::Test {
  protected:
    void SetUp() override {
        answers_ = Json::Parse(ReadText(kFolder + "filters.json"));
        ASSERT_TRUE(book_->Load(ToUtf16(kFolder + answers_["sample"].Text()).c_str(), nullptr))
            << book_->ErrorMessage();
    }

    ISheetT* SheetNamed(const std::string& name) {
        for (int32_t i = 0; i < book_->SheetCount(); ++i)
            if (Utf8(book_->GetSheetName(i)) == name) return book_->GetSheet(i);
        return nullptr;
    }

    // The hidden rows of the filter's range below its header row.
    static std::vector<int32_t> HiddenRows(ISheetT& sheet) {
        int32_t rowFirst = 0, rowLast = 0, colFirst = 0, colLast = 0;
        EXPECT_TRUE(sheet.AutoFilter()->GetRef(&rowFirst, &rowLast, &colFirst, &colLast));
        std::vector<int32_t> hidden;
        for (int32_t row = rowFirst + 1; row <= rowLast; ++row)
            if (sheet.RowHidden(row)) hidden.push_back(row);
        return hidden;
    }

    Json answers_;
    BookPtr book_ = NewXlsxBook();
};

// The sample hides nothing: the rows LibreOffice hid are the ones its filter fails, not flags it kept.
TEST_F(LibreOfficeFilters, SampleHidesNoRowBeforeTheFilterIsApplied) {
    for (const Json& entry : answers_["sheets"].Items()) {
        ISheetT* sheet = SheetNamed(entry[0].Text());
        ASSERT_NE(sheet, nullptr) << entry[0].Text();
        EXPECT_TRUE(HiddenRows(*sheet).empty()) << entry[0].Text();
    }
}

// LibreOffice understood a filter on every sheet, so each case is compared on a filter it applied.
TEST_F(LibreOfficeFilters, LibreOfficeReadAFilterOnEverySheet) {
    ASSERT_EQ(static_cast<int32_t>(answers_["sheets"].size()), book_->SheetCount());
    for (const Json& entry : answers_["sheets"].Items()) {
        EXPECT_GT(entry[2].size(), 0u) << entry[0].Text();
        ISheetT* sheet = SheetNamed(entry[0].Text());
        ASSERT_NE(sheet, nullptr) << entry[0].Text();
        EXPECT_GT(sheet->AutoFilter()->ColumnSize(), 0) << entry[0].Text();
    }
}

TEST_F(LibreOfficeFilters, ApplyFilterHidesTheRowsLibreOfficeHides) {
    for (const Json& entry : answers_["sheets"].Items()) {
        const std::string name = entry[0].Text();
        ISheetT* sheet = SheetNamed(name);
        ASSERT_NE(sheet, nullptr) << name;
        sheet->ApplyFilter();
        ASSERT_STREQ(book_->ErrorMessage(), "ok") << name;
        std::vector<int32_t> expected;
        for (const Json& row : entry[1].Items()) expected.push_back(row.Int());
        EXPECT_EQ(HiddenRows(*sheet), expected) << "sheet " << name;
    }
}

// The hidden rows survive our writer and reader: what LibreOffice would load keeps the filtered view.
TEST_F(LibreOfficeFilters, AppliedFiltersSurviveSaveAndLoad) {
    for (int32_t i = 0; i < book_->SheetCount(); ++i) book_->GetSheet(i)->ApplyFilter();
    const uint8_t* data = nullptr;
    uint32_t size = 0;
    ASSERT_TRUE(book_->SaveRaw(&data, &size)) << book_->ErrorMessage();
    BookPtr copy = NewXlsxBook();
    ASSERT_TRUE(copy->LoadRaw(data, size, -1, -1, -1)) << copy->ErrorMessage();
    for (const Json& entry : answers_["sheets"].Items()) {
        ISheetT* sheet = nullptr;
        for (int32_t i = 0; i < copy->SheetCount(); ++i)
            if (Utf8(copy->GetSheetName(i)) == entry[0].Text()) sheet = copy->GetSheet(i);
        ASSERT_NE(sheet, nullptr) << entry[0].Text();
        std::vector<int32_t> expected;
        for (const Json& row : entry[1].Items()) expected.push_back(row.Int());
        EXPECT_EQ(HiddenRows(*sheet), expected) << "sheet " << entry[0].Text();
    }
}

// LibreOffice takes an auto-filter's conditions only with the hidden _xlnm._FilterDatabase name over the
// filter's range (without it, it applies no filter at all), so our writer gives every filtered sheet one.
TEST_F(LibreOfficeFilters, OurFileNamesEachSheetsFilterRange) {
    const uint8_t* data = nullptr;
    uint32_t size = 0;
    ASSERT_TRUE(book_->SaveRaw(&data, &size)) << book_->ErrorMessage();
    const std::vector<uint8_t> bytes(data, data + size);
    ZipReader zip(bytes);
    const std::string workbook = *zip.Read("xl/workbook.xml");
    for (int32_t i = 0; i < book_->SheetCount(); ++i) {
        // A sheet name that reads as a cell reference ("Top3") is quoted.
        const std::string sheet = Utf8(book_->GetSheetName(i));
        const std::string prefix = "<definedName name=\"_xlnm._FilterDatabase\" localSheetId=\"" +
                                   std::to_string(i) + "\" hidden=\"1\">";
        const std::string suffix = "!$A$1:$D$17</definedName>";
        EXPECT_TRUE(workbook.find(prefix + sheet + suffix) != std::string::npos ||
                    workbook.find(prefix + "'" + sheet + "'" + suffix) != std::string::npos)
            << sheet;
    }
    // A loaded file's own name for the range is replaced, not doubled.
    size_t count = 0;
    for (size_t at = 0; (at = workbook.find("_xlnm._FilterDatabase", at)) != std::string::npos; ++at) ++count;
    EXPECT_EQ(count, static_cast<size_t>(book_->SheetCount()));
}

}  // namespace
}  // namespace kit::xlsx::testing
