// Writes the styles part (xl/styles.xml) of an XLSX package from a book's style tables.
#pragma once

namespace kit {
class Book;
}

namespace kit::xlsx {

class XmlWriter;

// Writes the whole <styleSheet> document (declaration included): number formats, fonts, fills, borders,
// one cell style format, the cell formats and the "Normal" cell style.
//
// The book's format index N is written as the cellXfs entry N, so a worksheet writer puts a cell's format
// index as it is into the cell's s attribute; format 0 is the default format and needs no s attribute.
void WriteStylesPart(const Book& book, XmlWriter& out);

}  // namespace kit::xlsx
