// Writes the seed packages of the XLSX package fuzz target into a folder, all stored (uncompressed):
// workbooks our writer makes, variants of them that other writers produce (no fills or borders in the
// styles, no package relationships), and the packages given on the command line (files of other
// programs), repacked.
//
//   xlsx_package_seeds OUTDIR [PACKAGE.xlsx...]
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "kit/book.h"
#include "kit/factory.h"
#include "kit/font.h"
#include "kit/format.h"
#include "kit/sheet.h"
#include "stored_zip.h"
#include "xlsx/zip_archive.h"

namespace {

using kit::fuzz::StoredEntry;

// Splits a package's bytes into one entry per part, in the order the reader's Names() lists them,
// each holding that part's content from Read.
std::vector<StoredEntry> EntriesOf(const std::vector<uint8_t>& package) {
    kit::xlsx::ZipReader reader(package);
    std::vector<StoredEntry> entries;
    for (const std::string& name : reader.Names()) entries.push_back({name, *reader.Read(name)});
    return entries;
}

// Saves the workbook to memory and copies the saved bytes into a vector while the book is still
// alive, then releases the book. A failed save throws with the book's own error message, which
// main prints.
std::vector<StoredEntry> EntriesOf(kit::IBookT* book) {
    const uint8_t* data = nullptr;
    uint32_t size = 0;
    if (!book->SaveRaw(&data, &size)) throw std::runtime_error(book->ErrorMessage());
    std::vector<StoredEntry> entries = EntriesOf(std::vector<uint8_t>(data, data + size));
    book->Release();
    return entries;
}

// Every kind of cell, formats with fonts, fills and borders, comments, and a second sheet that is active.
kit::IBookT* CellsBook() {
    // CreateXmlBook makes the workbook kind whose save is a ZIP package, which is what EntriesOf
    // unpacks.
    kit::IBookT* book = kit::CreateXmlBook();
    kit::ISheetT* sheet = book->AddSheet(u"Cells", nullptr);
    kit::IFormatT* format = book->AddFormat(nullptr);
    kit::IFontT* font = book->AddFont(nullptr);
    font->SetBold(true);
    font->SetColor(kit::Color::Red);
    format->SetFont(font);
    format->SetFillPattern(kit::FillPattern::Solid);
    format->SetPatternForegroundColor(kit::Color::Yellow);
    format->SetBorder(kit::BorderStyle::Thin);
    // The custom format code carries quoted literal text, so the styles part must hold escaped
    // quotes.
    format->SetNumFormat(book->AddCustomNumFormat(u"0.00\" kg\""));
    kit::IFormatT* date = book->AddFormat(nullptr);
    date->SetNumFormat(static_cast<int32_t>(kit::NumFormat::Date));
    sheet->WriteNum(0, 0, 1.5, format);
    // The & and < in the text must come out escaped in the shared strings or sheet XML.
    sheet->WriteStr(0, 1, u"text & <markup>", nullptr, kit::CellType::String);
    sheet->WriteBool(0, 2, true, nullptr, kit::ErrorType::NoError);
    sheet->WriteBlank(0, 3, format);
    sheet->WriteError(0, 4, kit::ErrorType::Ref, nullptr);
    // The date is stored as the number DatePack returns. Only the date format marks the cell as a
    // date.
    sheet->WriteNum(1, 0, book->DatePack(2024, 2, 29, 12, 0, 0, 0), date);
    // The three typed formula writes store a cached result beside the formula (3, "text!" and
    // false); WriteFormula below stores the formula alone.
    sheet->WriteFormulaNum(1, 1, u"A1*2", 3, nullptr);
    sheet->WriteFormulaStr(1, 2, u"B1&\"!\"", u"text!", nullptr);
    sheet->WriteFormulaBool(1, 3, u"NOT(C1)", false, nullptr);
    sheet->WriteFormula(1, 4, u"SUM(A1:A2)", nullptr);
    sheet->WriteComment(0, 0, u"note", u"author", 129, 75);
    book->AddSheet(u"Second", nullptr)->WriteStr(2, 2, u"\u65e5\u672c", nullptr, kit::CellType::String);
    // Index 1 is the sheet "Second", so the package records an active sheet other than the first.
    book->SetActiveSheet(1);
    return book;
}

// The workbook settings a package carries: template, 1904 dates, R1C1 references.
kit::IBookT* SettingsBook() {
    kit::IBookT* book = kit::CreateXmlBook();
    book->AddSheet(u"Settings", nullptr)->WriteNum(0, 0, 1, nullptr);
    book->SetTemplate(true);
    book->SetDate1904(true);
    book->SetRefR1C1(true);
    return book;
}

// Takes the list by value and returns the changed copy, so main can derive several seeds from one
// cells list. Every entry of that name gets the new data; a name not present leaves the list as it
// was.
std::vector<StoredEntry> Replaced(std::vector<StoredEntry> entries, const std::string& name,
                                  const std::string& data) {
    for (StoredEntry& entry : entries) {
        if (entry.name == name) entry.data = data;
    }
    return entries;
}

// erase_if drops every entry with that exact name. An absent name returns the list unchanged.
std::vector<StoredEntry> Without(std::vector<StoredEntry> entries, const std::string& name) {
    std::erase_if(entries, [&](const StoredEntry& entry) { return entry.name == name; });
    return entries;
}

// A styles part with fonts and cell formats that name fills and borders the part does not have.
const char* const kStylesWithoutFillsAndBorders =
    "<styleSheet xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\">"
    "<fonts count=\"1\"><font><sz val=\"11\"/><name val=\"Calibri\"/></font></fonts>"
    "<cellXfs count=\"2\"><xf numFmtId=\"0\" fontId=\"0\"/>"
    "<xf numFmtId=\"0\" fontId=\"0\" fillId=\"1\" borderId=\"1\"/></cellXfs></styleSheet>";

// Packs the entries into a stored ZIP and writes it as NAME.xlsx in the folder. The stream is
// checked once after the write, so a failed open or a failed write both throw.
void WriteSeed(const std::filesystem::path& folder, const std::string& name,
               const std::vector<StoredEntry>& entries) {
    const std::vector<uint8_t> bytes = kit::fuzz::WriteStoredZip(entries);
    std::ofstream out(folder / (name + ".xlsx"), std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    if (!out) throw std::runtime_error("cannot write the seed " + name);
}

}  // namespace

int main(int argc, char** argv) {
    // Without an output folder the usage line goes to stderr and the exit code is 2.
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s OUTDIR [PACKAGE.xlsx...]\n", argv[0]);
        return 2;
    }
    try {
        const std::filesystem::path folder(argv[1]);
        // create_directories also makes missing parent folders, and does nothing if the folder
        // already exists.
        std::filesystem::create_directories(folder);
        // The cells workbook is saved once; the same entries feed three seeds.
        const std::vector<StoredEntry> cells = EntriesOf(CellsBook());
        WriteSeed(folder, "cells", cells);
        WriteSeed(folder, "settings", EntriesOf(SettingsBook()));
        WriteSeed(folder, "styles-without-fills-and-borders",
                  Replaced(cells, "xl/styles.xml", kStylesWithoutFillsAndBorders));
        WriteSeed(folder, "without-package-relationships", Without(cells, "_rels/.rels"));
        // Packages start at the third argument. Each one is read whole and repacked under its file
        // stem, so in/book.xlsx becomes book.xlsx in OUTDIR, and a stem equal to an earlier seed's
        // name overwrites that file.
        for (int i = 2; i < argc; ++i) {
            const std::filesystem::path path(argv[i]);
            std::ifstream in(path, std::ios::binary);
            const std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)),
                                             std::istreambuf_iterator<char>());
            WriteSeed(folder, path.stem().string(), EntriesOf(bytes));
        }
    } catch (const std::exception& e) {
        // Any exception from the building, saving, reading or writing ends the run with its
        // message and exit code 1.
        std::fprintf(stderr, "%s\n", e.what());
        return 1;
    }
    return 0;
}
