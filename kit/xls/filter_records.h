// A sheet's auto-filter as BIFF8 stores it: FILTERMODE when rows of the filter are hidden,
// AUTOFILTERINFO with the number of columns of the filter's range, and one AUTOFILTER record per filter
// column (two conditions with their operators and values, the simple "equals" form of values picked
// from a list, or a top 10 filter in its flags). The range itself is the sheet's hidden filter
// database name, which the workbook's NAME records carry.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "model/filter_column.h"
#include "xls/sort_records.h"

namespace kit {
class Book;
class Sheet;
}  // namespace kit

namespace kit::xls {

class RecordWriter;
struct Record;

// FILTERMODE, AUTOFILTERINFO and the AUTOFILTER records of the sheet's auto-filter; nothing when it has
// none. Raises XlsError for a filter column the format cannot hold (more than two values, a fractional
// top 10 count, a text over 255 characters).
void WriteFilterRecords(const Sheet& sheet, RecordWriter& out);

// Collects a sheet's AUTOFILTERINFO and AUTOFILTER records while its records are read.
class FilterRecordReader {
  public:
    // True when the record was one of the auto-filter's and has been taken.
    bool OnRecord(const Record& record);
    // Puts what was read on the sheet as an auto-filter still without its range (see ResolveFilterRanges);
    // its sort column is the sheet's column until the range is known.
    void Finish(Sheet& sheet);

  private:
    bool hasInfo_ = false;
    std::vector<FilterColumnData> columns_;
    std::optional<SortKey> sort_;
};

// Once a workbook's sheets and names are read: each auto-filter read takes its range from its sheet's
// filter database name, dropping the filter columns outside it and counting its sort column from the
// range's first column (a sort column outside it is dropped); one without that name is dropped, as
// spreadsheet programs show no filter without it.
void ResolveFilterRanges(Book& book);

}  // namespace kit::xls
