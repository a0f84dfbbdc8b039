// The defined names of a workbook as NAME records: the user's names with their scope and hidden flag,
// and the built-in names (print area, print titles, filter database, ...) by their one-character codes.
// Definitions are name formulas whose 3-D references go through the EXTERNSHEET entries of the link
// tables.
#pragma once

#include "xls/formula_links.h"

namespace kit {
class Book;
}

namespace kit::xls {

class RecordWriter;
struct Record;

// One NAME record from its fields; a built-in name is named by its reserved text ("_xlnm.Print_Area").
LinkName ReadNameRecord(const Record& record);
// Writes one NAME record. Raises XlsError when the record would pass the size of one record.
void WriteNameRecord(const LinkName& name, RecordWriter& out);

// Writing: puts every defined name of the book into the link tables, in the book's order, then encodes
// their definitions. Runs before any cell formula is encoded, so the formulas' name tokens count the
// book's names first. Raises XlsError naming a name whose definition the format cannot hold.
void AddBookNames(const Book& book, LinkTables& links);

// Reading: the names of the file's NAME records become the book's defined names, once the sheets exist:
// each with its scope, hidden flag and definition text. The hidden names through which formulas call
// functions stay in the link tables only; a name whose scope names no sheet, or that repeats a name of
// its scope, is skipped.
void ReadBookNames(LinkTables& links, Book& book);

}  // namespace kit::xls
