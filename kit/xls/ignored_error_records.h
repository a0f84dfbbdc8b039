// The ranges whose formula errors a spreadsheet program does not flag: a FEATHEADR of the ignored-errors
// kind, then one FEAT record per set of flags with every range that has that set. The record's flag
// field holds the model's ignored-error flags bit for bit.
#pragma once

namespace kit {
class Sheet;
}

namespace kit::xls {

class RecordWriter;
struct Record;

// Writes the header and the FEAT records when the sheet has ignored errors; ranges with the same flags
// share a record, in the order their flags first appear.
void WriteIgnoredErrors(const Sheet& sheet, RecordWriter& out);
// Reads a FEAT record of the ignored-errors kind into the sheet, one entry per range; false for a record
// of another type. A record of another feature kind, or one whose lengths or ranges do not hold, is
// skipped whole.
bool ReadIgnoredErrors(const Record& record, Sheet& sheet);

}  // namespace kit::xls
