// Defined names in XLS files: NAME records with their scope, hidden flag and definition, the built-in
// names of the print area, print titles and filter database, and names that cell formulas call. Round
// trips through our writer and reader, and xlrd, an independent reader, reads our names; names of a file
// LibreOffice wrote load.
#include <algorithm>
#include <string>
#include <vector>

#include "model/defined_names.h"
#include "model/sheet.h"
#include "peer_support.h"
#include "xls_test_support.h"

namespace kit::xls::testing {
namespace {

struct NameCase {
    const char16_t* name;
    int scope;  // -1 the workbook, else the sheet index
    bool hidden;
    const char16_t* definition;
};

// Sheets: 0 "Data", 1 "Other", 2 "My Sheet".
const NameCase kNames[] = {
    {u"Total", -1, false, u"Data!$A$1:$B$3"},
    {u"Total", 1, false, u"Other!$C$1:$C$9"},  // the same text in a sheet's scope
    {u"Local", 1, false, u"Other!$B$2"},
    {u"Secret", -1, true, u"Data!$D$4"},
    {u"Elsewhere", 0, false, u"Other!$A$1:$A$4"},  // a sheet's name refers to another sheet
    {u"Spaced", -1, false, u"'My Sheet'!$A$1:$A$5"},
    {u"Rate", -1, false, u"0.07"},
    {u"Twice", -1, false, u"Data!$A$1*2"},
    {u"Pieces", -1, false, u"Data!$A$1,Data!$C$3:$D$4"},
    {u"Whole", -1, false, u"Data!$A:$A"},
    {u"_xlnm.Print_Area", 0, false, u"Data!$A$1:$D$10"},
    {u"_xlnm.Print_Titles", 0, false, u"Data!$1:$2"},                         // rows only
    {u"_xlnm.Print_Titles", 1, false, u"Other!$A:$B"},                        // columns only
    {u"_xlnm.Print_Titles", 2, false, u"'My Sheet'!$A:$A,'My Sheet'!$1:$1"},  // both
    {u"_xlnm._FilterDatabase", 0, true, u"Data!$A$1:$B$20"},
};

std::vector<NameCase> ReadCases(IBookT* book) {
    std::vector<NameCase> cases;
    const Book& model = Model(book);
    for (const DefinedName& name : model.names().all()) {
        int scope = -1;
        for (size_t i = 0; i < model.sheets().size(); ++i) {
            if (model.sheets()[i].get() == name.scope) scope = static_cast<int>(i);
        }
        cases.push_back({name.name.c_str(), scope, name.hidden, name.definition.c_str()});
    }
    return cases;
}

BookPtr BookWithNames() {
    BookPtr book = NewXlsBook();
    book->AddSheet(u"Data", nullptr);
    book->AddSheet(u"Other", nullptr);
    book->AddSheet(u"My Sheet", nullptr);
    Book& model = Model(book.get());
    for (const NameCase& c : kNames) {
        const Sheet* scope = c.scope < 0 ? nullptr : model.sheets()[static_cast<size_t>(c.scope)].get();
        model.names().Add({c.name, scope, c.hidden, c.definition});
    }
    return book;
}

TEST(XlsNames, EveryScopeHiddenFlagAndDefinitionRoundTrips) {
    BookPtr book = BookWithNames();
    BookPtr loaded = RoundTrip(book.get());
    const std::vector<NameCase> read = ReadCases(loaded.get());
    ASSERT_EQ(read.size(), std::size(kNames));
    for (size_t i = 0; i < read.size(); ++i) {
        EXPECT_EQ(Utf8(read[i].name), Utf8(kNames[i].name)) << i;
        EXPECT_EQ(read[i].scope, kNames[i].scope) << i;
        EXPECT_EQ(read[i].hidden, kNames[i].hidden) << i;
        EXPECT_EQ(Utf8(read[i].definition), Utf8(kNames[i].definition)) << i;
    }
    // A second save writes the same bytes: nothing drifts from load to load.
    EXPECT_EQ(Save(loaded.get()), Save(book.get()));
}

TEST(XlsNames, PrintTitlesOfRowsAndColumnsAreOneUnionInsideMemFunc) {
    BookPtr book = BookWithNames();
    const std::vector<uint8_t> bytes = Save(book.get());
    // The NAME record of the titles of "My Sheet" (sheet 3): built-in code 7, then tMemFunc holding
    // two tArea3d tokens and the union.
    const uint8_t header[] = {0x18, 0x00};
    bool found = false;
    for (auto at = bytes.begin();
         (at = std::search(at, bytes.end(), std::begin(header), std::end(header))) != bytes.end(); ++at) {
        if (bytes.end() - at < 4 + 16) continue;
        const uint8_t* d = &*at + 4;
        const bool builtIn = (d[0] & 0x20) != 0 && d[3] == 1 && d[15] == 0x07;
        if (!builtIn || d[8] != 3) continue;
        const uint16_t cce = static_cast<uint16_t>(d[4] | (d[5] << 8));
        ASSERT_EQ(cce, 3u + 11u + 11u + 1u);
        EXPECT_EQ(d[16], 0x29);  // tMemFunc
        EXPECT_EQ(d[17] | (d[18] << 8), 23);
        EXPECT_EQ(d[19], 0x3B);  // tArea3d, columns
        EXPECT_EQ(d[30], 0x3B);  // tArea3d, rows
        EXPECT_EQ(d[41], 0x10);  // the union
        found = true;
        break;
    }
    EXPECT_TRUE(found);
}

TEST(XlsNames, CellFormulasCallNamesOfTheirOwnSheetFirst) {
    BookPtr book = BookWithNames();
    ISheetT* data = book->GetSheet(0);
    ISheetT* other = book->GetSheet(1);
    for (int32_t row = 0; row < 3; ++row) ASSERT_TRUE(data->WriteNum(row, 0, row + 1.0, nullptr));
    ASSERT_TRUE(data->WriteFormulaNum(5, 5, u"SUM(Total)*2", 12, nullptr)) << book->ErrorMessage();
    ASSERT_TRUE(data->WriteFormulaNum(6, 5, u"SUM(Other!Total)", 7, nullptr)) << book->ErrorMessage();
    ASSERT_TRUE(other->WriteFormulaNum(0, 5, u"SUM(Total)+Local", 9, nullptr)) << book->ErrorMessage();
    ASSERT_TRUE(other->WriteFormulaNum(1, 5, u"Secret+Rate", 1.5, nullptr)) << book->ErrorMessage();
    // A newer function adds its hidden name after the book's names.
    ASSERT_TRUE(other->WriteFormulaStr(2, 5, u"CONCAT(\"a\",\"b\")", u"ab", nullptr)) << book->ErrorMessage();
    BookPtr loaded = RoundTrip(book.get());
    struct Expected {
        int sheet;
        int32_t row;
        const char16_t* formula;
    };
    const Expected expected[] = {{0, 5, u"SUM(Total)*2"},
                                 {0, 6, u"SUM(Other!Total)"},
                                 {1, 0, u"SUM(Total)+Local"},
                                 {1, 1, u"Secret+Rate"},
                                 {1, 2, u"CONCAT(\"a\",\"b\")"}};
    for (const Expected& e : expected) {
        ISheetT* sheet = loaded->GetSheet(e.sheet);
        EXPECT_EQ(Utf8(sheet->ReadFormula(e.row, 5, nullptr)), Utf8(e.formula)) << Utf8(e.formula);
    }
    EXPECT_EQ(loaded->GetSheet(0)->ReadNum(5, 5, nullptr), 12);
    EXPECT_EQ(loaded->GetSheet(1)->ReadNum(1, 5, nullptr), 1.5);
    // The function's hidden name is not one of the book's names.
    EXPECT_EQ(Model(loaded.get()).names().size(), std::size(kNames));
}

TEST(XlsNames, ManyNamesKeepTheirOrderAndIndexes) {
    BookPtr book = NewXlsBook();
    ISheetT* sheet = book->AddSheet(u"Grid", nullptr);
    Book& model = Model(book.get());
    constexpr int kCount = 600;
    for (int i = 0; i < kCount; ++i) {
        std::string name = "Range_" + std::to_string(i);
        std::string definition = "Grid!$A$" + std::to_string(i + 1);
        model.names().Add({std::u16string(name.begin(), name.end()), nullptr, false,
                           std::u16string(definition.begin(), definition.end())});
    }
    ASSERT_TRUE(sheet->WriteFormulaNum(0, 3, u"Range_599+Range_0", 0, nullptr)) << book->ErrorMessage();
    BookPtr loaded = RoundTrip(book.get());
    const DefinedNames& read = Model(loaded.get()).names();
    ASSERT_EQ(read.size(), static_cast<size_t>(kCount));
    EXPECT_EQ(Utf8(read[599].name.c_str()), "Range_599");
    EXPECT_EQ(Utf8(read[599].definition.c_str()), "Grid!$A$600");
    EXPECT_EQ(Utf8(loaded->GetSheet(0)->ReadFormula(0, 3, nullptr)), "Range_599+Range_0");
}

TEST(XlsNames, DefinitionTheFormatCannotHoldRefusesTheSaveNamingTheName) {
    BookPtr book = NewXlsBook();
    book->AddSheet(u"Data", nullptr);
    Model(book.get()).names().Add({u"Linked", nullptr, false, u"[1]Sheet1!$A$1"});
    try {
        Save(book.get());
        ADD_FAILURE() << "saved";
    } catch (const XlsError& e) {
        EXPECT_NE(std::string(e.what()).find("Linked"), std::string::npos) << e.what();
    }
}

// The data of the NAME record of `name` in a saved workbook: its text follows the 14 bytes of fixed
// fields and the option byte.
uint8_t* NameRecordData(std::vector<uint8_t>& bytes, const std::string& name) {
    const auto at = std::search(bytes.begin(), bytes.end(), name.begin(), name.end());
    if (at == bytes.end() || at - bytes.begin() < 15) return nullptr;
    return &*at - 15;
}

TEST(XlsNames, UnreadableDefinitionOrScopeDoesNotStopTheLoad) {
    BookPtr book = BookWithNames();
    std::vector<uint8_t> bytes = Save(book.get());
    uint8_t* rate = NameRecordData(bytes, "Rate");
    uint8_t* elsewhere = NameRecordData(bytes, "Elsewhere");
    ASSERT_TRUE(rate && elsewhere);
    rate[15 + 4] = 0xFF;  // the first token of 0.07: a token code that does not exist
    elsewhere[8] = 9;     // the scope: a ninth sheet the workbook does not have
    BookPtr loaded = Load(bytes);
    const std::vector<NameCase> read = ReadCases(loaded.get());
    ASSERT_EQ(read.size(), std::size(kNames) - 1);
    for (const NameCase& c : read) {
        EXPECT_NE(Utf8(c.name), "Elsewhere");
        if (Utf8(c.name) == "Rate") {
            EXPECT_EQ(Utf8(c.definition), "#REF!");
        }
    }
}

TEST(XlsNames, TruncatedNameRecordIsRefusedAsDamaged) {
    BookPtr book = BookWithNames();
    std::vector<uint8_t> bytes = Save(book.get());
    uint8_t* secret = NameRecordData(bytes, "Secret");
    ASSERT_TRUE(secret);
    secret[3] = 200;  // the name's length, past the end of the record
    EXPECT_NE(LoadRefusal(bytes), "loaded");
}

TEST(XlsNames, NamesOfAFileLibreOfficeWroteLoad) {
    // fixtures/libreoffice-names.xls: made by scripts/make-name-fixtures from an openpyxl workbook that
    // LibreOffice converted; LibreOffice adds the built-in print area beside the names openpyxl wrote.
    BookPtr book = Load(ReadBytes(std::string(HQ_XLS_TEST_DIR) + "/fixtures/libreoffice-names.xls"));
    const std::vector<NameCase> read = ReadCases(book.get());
    auto find = [&](const char* name, int scope) -> const NameCase* {
        for (const NameCase& c : read) {
            if (Utf8(c.name) == name && c.scope == scope) return &c;
        }
        return nullptr;
    };
    const NameCase* total = find("Total", -1);
    ASSERT_NE(total, nullptr);
    EXPECT_EQ(Utf8(total->definition), "Data!$A$1:$B$3");
    const NameCase* local = find("Local", 1);
    ASSERT_NE(local, nullptr);
    EXPECT_EQ(Utf8(local->definition), "Other!$B$2");
    const NameCase* area = find("_xlnm.Print_Area", 0);
    ASSERT_NE(area, nullptr);
    EXPECT_EQ(Utf8(area->definition), "Data!$A$1:$D$10");
    const NameCase* titles = find("_xlnm.Print_Titles", 0);
    ASSERT_NE(titles, nullptr);
    EXPECT_NE(Utf8(titles->definition).find("Data!"), std::string::npos) << Utf8(titles->definition);
}

TEST(XlrdReadsOurFiles, DefinedNamesWithScopeHiddenFlagAndAreas) {
    BookPtr book = BookWithNames();
    ISheetT* other = book->GetSheet(1);
    ASSERT_TRUE(other->WriteFormulaStr(2, 5, u"_xlfn.CONCAT(\"a\",\"b\")", u"ab", nullptr))
        << book->ErrorMessage();
    TempDir dir;
    const std::string path = dir.File("names.xls");
    WriteBytes(path, Save(book.get()));
    std::string output;
    ASSERT_EQ(RunPython("xlrd_names.py", {path}, &output, dir), 0) << output;
    // Each line: name, scope, hidden, built-in, the definition as xlrd evaluates it ("?" for none).
    const std::vector<std::vector<std::string>> expected = {
        {"Total", "-1", "0", "0", "Data!$A$1:$B$3"},
        {"Total", "1", "0", "0", "Other!$C$1:$C$9"},
        {"Local", "1", "0", "0", "Other!$B$2"},
        {"Secret", "-1", "1", "0", "Data!$D$4"},
        {"Elsewhere", "0", "0", "0", "Other!$A$1:$A$4"},
        {"Spaced", "-1", "0", "0", "'My Sheet'!$A$1:$A$5"},
        {"Rate", "-1", "0", "0", "0.07"},
        {"Twice", "-1", "0", "0", "Data!$A$1*2.0"},
        {"Pieces", "-1", "0", "0", "Data!$A$1,Data!$C$3:$D$4"},
        {"Whole", "-1", "0", "0", "Data!$A$1:$A$65536"},
        {"Print_Area", "0", "0", "1", "Data!$A$1:$D$10"},
        {"Print_Titles", "0", "0", "1", "Data!$A$1:$IV$2"},
        {"Print_Titles", "1", "0", "1", "Other!$A$1:$B$65536"},
        {"Print_Titles", "2", "0", "1", "'My Sheet'!$A$1:$A$65536,'My Sheet'!$A$1:$IV$1"},
        {"_FilterDatabase", "0", "1", "1", "Data!$A$1:$B$20"},
        {"_xlfn.CONCAT", "-1", "1", "0", "?"},
    };
    EXPECT_EQ(ParseLines(output), expected) << output;
}

}  // namespace
}  // namespace kit::xls::testing
