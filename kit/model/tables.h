// The tables (list objects) of a sheet as files define them: a named range with a header row, an
// optional totals row, named columns, a style and an auto-filter. Kept in file order and saved back.
// A table's name is unique in its workbook, so a copied sheet takes no tables.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "model/merged_ranges.h"

namespace kit {

struct TableColumn {
    std::u16string name;
    std::u16string totalsRowLabel;     // text of the column's totals-row cell; may be empty
    std::u16string totalsRowFunction;  // "sum", "average", ... as the file gives it; may be empty

    friend bool operator==(const TableColumn&, const TableColumn&) = default;
};

struct TableStyle {
    std::u16string name;  // "TableStyleMedium9"; empty for none
    bool showFirstColumn = false;
    bool showLastColumn = false;
    bool showRowStripes = true;
    bool showColumnStripes = false;

    friend bool operator==(const TableStyle&, const TableStyle&) = default;
};

struct Table {
    uint32_t id = 0;  // the file's table id, unique in the workbook
    std::u16string name;
    std::u16string displayName;
    CellRange range;
    uint32_t headerRowCount = 1;
    uint32_t totalsRowCount = 0;
    std::vector<TableColumn> columns;
    std::optional<TableStyle> style;
    std::optional<CellRange> autoFilter;  // the filter's range, usually the table without its totals row

    friend bool operator==(const Table&, const Table&) = default;
};

class Tables {
  public:
    size_t size() const { return tables_.size(); }
    bool empty() const { return tables_.empty(); }
    const Table& operator[](size_t index) const { return tables_[index]; }
    const std::vector<Table>& all() const { return tables_; }
    void Add(Table table) { tables_.push_back(std::move(table)); }
    void Clear() { tables_.clear(); }

    // Rows or columns inserted before `at` or removed (first..last): tables move with their cells and
    // grow or shrink; a column inserted inside a table becomes a new table column ("Column2", ...), a
    // removed one takes its table column along. A table that loses every row or column, or is pushed
    // off the grid (`limit`), goes.
    void Insert(bool rows, uint32_t at, uint32_t count, uint32_t limit);
    void Remove(bool rows, uint32_t first, uint32_t last);

    friend bool operator==(const Tables&, const Tables&) = default;

  private:
    std::vector<Table> tables_;
};

}  // namespace kit
