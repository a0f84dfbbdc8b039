// The records of a sheet's print settings, view and protection: PRINTHEADERS, PRINTGRIDLINES, the WSBOOL
// fit flag, HORIZONTALPAGEBREAKS, VERTICALPAGEBREAKS, HEADER, FOOTER, HCENTER, VCENTER, the four margin
// records, SETUP, PROTECT, PASSWORD, WINDOW2, SCL and PANE.
#pragma once

#include <cstdint>

namespace kit {
class Sheet;
}

namespace kit::xls {

class RecordWriter;
struct Record;

// PRINTHEADERS and PRINTGRIDLINES, in their place before GRIDSET.
void WritePrintFlagRecords(const Sheet& sheet, RecordWriter& out);
// The WSBOOL value with the sheet's fit-to-page flag.
uint16_t WsBoolWithFit(const Sheet& sheet, uint16_t wsBool);
// The page breaks to SETUP, then PROTECT and PASSWORD, in their place after WSBOOL.
void WritePageRecords(const Sheet& sheet, RecordWriter& out);
// WINDOW2, SCL and PANE (with its SELECTION), in their place after the cells.
void WriteViewRecords(const Sheet& sheet, bool selected, RecordWriter& out);

// Reads one of those records into the sheet; false for a record of another kind. A record too short for
// its fields is ignored.
bool ReadPageOrViewRecord(const Record& record, Sheet& sheet);

}  // namespace kit::xls
