// A sheet's hyperlinks as BIFF8 stores them: one HLINK record per link (its cell range and a hyperlink
// object naming a URL, a file or a place in the workbook), and an HLINKTOOLTIP record after it when the
// link has a tooltip.
#pragma once

#include "model/hyperlinks.h"

namespace kit::xls {

class RecordWriter;
struct Record;

// The HLINK and HLINKTOOLTIP records of every link of the sheet, in the sheet's order.
void WriteHyperlinks(const Hyperlinks& links, RecordWriter& out);

// Collects a sheet's hyperlinks while its records are read.
class HyperlinkReader {
  public:
    explicit HyperlinkReader(Hyperlinks& links) : links_(links) {}
    // True when the record was an HLINK or HLINKTOOLTIP record and has been taken.
    bool OnRecord(const Record& record);

  private:
    Hyperlinks& links_;
    bool lastWasLink_ = false;  // a tooltip belongs to the link just before it
};

}  // namespace kit::xls
