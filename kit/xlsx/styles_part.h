// The styles part (xl/styles.xml) of an XLSX package: written from a book's style tables
// (styles_writer.cpp) and read into them (styles_reader.cpp).
#pragma once

#include <cstdint>
#include <vector>

namespace kit {
class Book;
}

namespace pugi {
class xml_node;
}

namespace kit::xlsx {

class XmlWriter;

// Writes the whole <styleSheet> document (declaration included): number formats, fonts, fills, borders,
// one cell style format, the cell formats and the "Normal" cell style.
//
// The book's format index N is written as the cellXfs entry N, so a worksheet writer puts a cell's format
// index as it is into the cell's s attribute; format 0 is the default format and needs no s attribute.
void WriteStylesPart(const Book& book, XmlWriter& out);

// Replaces the book's fonts, formats and custom number formats with those of the <styleSheet> element
// (elements are matched by local name, so a prefixed namespace is fine). The book's date system and other
// settings are left alone.
//
// xfMap receives one entry per cellXfs entry of the file, in order: the book's format index that stands for
// it. A worksheet reader maps a cell's s="N" through xfMap[N]; an N past the end of xfMap means format 0.
//
// The part is read leniently, as spreadsheet programs do: a missing or malformed entry falls back to the
// default (font 0, no fill, no border, General), an index past the end of its table means entry 0, and what
// the model cannot hold is mapped to the nearest it can (theme colours to RGB, gradient fills to a solid
// fill of their first colour, unknown number format ids to General). Raises PackageError (package_error.h)
// only when the part holds more formats or fonts than the book's format allows.
void ReadStylesPart(const pugi::xml_node& styleSheet, Book& book, std::vector<uint32_t>& xfMap);

}  // namespace kit::xlsx
