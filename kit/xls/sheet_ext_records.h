// SHEETEXT: the colour of a sheet's tab. A palette colour is its colour index; an RGB colour is written
// as its nearest palette colour and, in the record's longer form, as the RGB colour itself, which later
// spreadsheet programs prefer.
#pragma once

namespace kit {
class Sheet;
}

namespace kit::xls {

class FilePalette;
class RecordWriter;
struct Record;

// Writes SHEETEXT when the sheet has a tab colour.
void WriteSheetExt(const Sheet& sheet, RecordWriter& out);
// Reads a SHEETEXT record into the sheet's tab colour (an index through the file's palette when given);
// false for a record of another kind. A record too short for its fields is ignored.
bool ReadSheetExt(const Record& record, const FilePalette* palette, Sheet& sheet);

}  // namespace kit::xls
