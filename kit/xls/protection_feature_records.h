// FEATHEADR of the enhanced protection kind: what users may still do on a protected sheet (format cells,
// insert rows, sort, ...), beyond what PROTECT and PASSWORD say. Its flags are the model's allowed-action
// flags bit for bit, a set bit allowing the action.
#pragma once

namespace kit {
class Sheet;
}

namespace kit::xls {

class RecordWriter;
struct Record;

// Writes the record when the sheet is protected and allows other actions than the default ones.
void WriteProtectionFeature(const Sheet& sheet, RecordWriter& out);
// Reads the record into the protection of a sheet that PROTECT protected; false for a record of another
// kind. Another feature kind, or a record too short for its fields, is ignored.
bool ReadProtectionFeature(const Record& record, Sheet& sheet);

}  // namespace kit::xls
