// The workbook part's <definedNames>: every defined name of the workbook, reserved ones included, with
// its scope (localSheetId, the sheet's index) and hidden flag, in the model's order.
#pragma once

namespace kit {
class Book;
}

namespace pugi {
class xml_node;
}

namespace kit::xlsx {

class XmlWriter;

// Writes nothing when the workbook has no names.
void WriteDefinedNames(XmlWriter& xml, const Book& book);

// Reads the names of a parsed <workbook> element into a book whose sheets are already there. A name
// without text, scoped to a sheet the workbook does not have, or defined twice in one scope is dropped,
// as spreadsheet programs repair such files; a definition is kept exactly as the file gives it.
void ReadDefinedNames(const pugi::xml_node& workbook, Book& book);

}  // namespace kit::xlsx
