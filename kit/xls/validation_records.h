// A sheet's data validations as BIFF8 stores them: a DVAL record that counts them, then one DV record per
// rule (type, operator, error style and flags in one field, the prompt and error titles and texts, the
// two formulas as tokens, and the cell ranges).
#pragma once

#include <cstdint>
#include <vector>

#include "model/data_validation.h"

namespace kit {
class Book;
}

namespace kit::xls {

class LinkTables;
class RecordWriter;
struct Record;

// The DV records of every sheet of a workbook, made before the globals are written: their formulas
// may add sheet references and hidden function names to the links. Raises XlsError naming the sheet and
// range of a validation the format cannot hold.
class ValidationRecords {
  public:
    ValidationRecords(const Book& book, LinkTables& links);

    // DVAL and the DV records of sheet `sheet`; nothing when it has no validations.
    void Write(size_t sheet, RecordWriter& out) const;

  private:
    std::vector<std::vector<std::vector<uint8_t>>> records_;  // by sheet, the data of each DV record
};

// Reads a sheet's DV records into its validations; a rule over several ranges gives one entry per range.
class ValidationReader {
  public:
    ValidationReader(std::vector<DataValidation>& rules, LinkTables& links) : rules_(rules), links_(links) {}
    // True when the record was a DVAL or DV record and has been taken.
    bool OnRecord(const Record& record);

  private:
    std::vector<DataValidation>& rules_;
    LinkTables& links_;
};

}  // namespace kit::xls
