// The workbook-level settings that the workbook part and the content types carry: the 1904 date system
// (workbookPr date1904), the R1C1 reference style (calcPr refMode) and the template flag (the content
// type of the workbook part).
#pragma once

#include <string_view>

namespace kit {
class Book;
}

namespace pugi {
class xml_node;
}

namespace kit::xlsx {

class XmlWriter;

// The content type of xl/workbook.xml: the template type for a template book, else the worksheet type.
std::string_view WorkbookContentType(const Book& book);

// True for the content type of a template workbook part (.xltx), false for every other.
bool IsTemplateContentType(std::string_view contentType);

// Writes <workbookPr/> (with date1904="1" for a book in the 1904 date system). In the workbook part it
// comes after <fileVersion> and before <bookViews>.
void WriteWorkbookProperties(const Book& book, XmlWriter& out);

// Writes <calcPr/> (calcId, and refMode="R1C1" for a book in the R1C1 reference style). In the workbook
// part it comes after <definedNames>.
void WriteCalculationProperties(const Book& book, XmlWriter& out);

// Reads the date system from <workbookPr> and the reference style from <calcPr> of the <workbook>
// element into the book (both off when absent).
void ReadWorkbookSettings(const pugi::xml_node& workbook, Book& book);

}  // namespace kit::xlsx
