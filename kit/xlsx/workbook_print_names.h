// The print areas and print titles of the sheets as the workbook part keeps them: defined names
// _xlnm.Print_Area and _xlnm.Print_Titles, each scoped to its sheet by localSheetId.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "model/page_setup.h"

namespace kit {
class Book;
}

namespace pugi {
class xml_node;
}

namespace kit::xlsx {

class XmlWriter;

// <definedNames> with the print names of every sheet; nothing when no sheet has any.
void WritePrintNames(XmlWriter& xml, const Book& book);

// Gives the book's sheets (already appended in file order) the print names of a parsed <workbook>.
// A name whose text is not a plain reference, or whose sheet is missing, is ignored.
void ReadPrintNames(const pugi::xml_node& workbook, Book& book);

// The reference texts, for the tests: "'My Sheet'!$A$1:$C$10", "Sheet1!$A:$B,Sheet1!$1:$2".
std::u16string PrintAreaText(std::u16string_view sheetName, const CellRange& area);
std::u16string PrintTitlesText(std::u16string_view sheetName, const SheetPrintRanges& ranges);
// Fills `ranges` from a Print_Area (area) or Print_Titles text; false when the text is not understood.
bool ParsePrintNameText(std::string_view text, bool titles, SheetPrintRanges& ranges);

}  // namespace kit::xlsx
