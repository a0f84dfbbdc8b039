#include "model/cell_store.h"

#include <algorithm>
#include <iterator>
#include <utility>

namespace kit {

namespace {

auto RowLess = [](const RowCells& rowCells, uint32_t row) { return rowCells.row < row; };
auto ColLess = [](const Cell& cell, uint32_t col) { return cell.col < col; };

}  // namespace

const RowCells* CellStore::FindRow(uint32_t row) const {
    auto it = std::lower_bound(rows_.begin(), rows_.end(), row, RowLess);
    return it != rows_.end() && it->row == row ? &*it : nullptr;
}

RowCells* CellStore::FindRow(uint32_t row) {
    return const_cast<RowCells*>(static_cast<const CellStore*>(this)->FindRow(row));
}

const Cell* CellStore::Find(uint32_t row, uint32_t col) const {
    const RowCells* rowCells = FindRow(row);
    if (!rowCells) return nullptr;
    auto it = std::lower_bound(rowCells->cells.begin(), rowCells->cells.end(), col, ColLess);
    return it != rowCells->cells.end() && it->col == col ? &*it : nullptr;
}

Cell* CellStore::Find(uint32_t row, uint32_t col) {
    RowCells* rowCells = SeekRow(row);
    return rowCells ? SeekCell(rowCells->cells, col) : nullptr;
}

// The cursor's row, the one after it (the next row of a walk) and a row between the two (a row without
// cells) are answered without a search; anything else is searched for and becomes the cursor's row.
RowCells* CellStore::SeekRow(uint32_t row) {
    const size_t at = cursor_.row;
    if (at < rows_.size()) {
        if (rows_[at].row == row) return &rows_[at];
        if (rows_[at].row < row) {
            if (at + 1 == rows_.size()) return nullptr;
            if (rows_[at + 1].row == row) {
                cursor_.row = at + 1;
                return &rows_[at + 1];
            }
            if (rows_[at + 1].row > row) return nullptr;
        }
    }
    auto it = std::lower_bound(rows_.begin(), rows_.end(), row, RowLess);
    if (it == rows_.end() || it->row != row) return nullptr;
    cursor_.row = static_cast<size_t>(it - rows_.begin());
    return &*it;
}

// Tried before a search: the cursor's cell and the one after it (the next column of a walk), the
// first cell (the start of the next row of a walk), and, for a column between the cursor's cell and
// the next, nothing.
Cell* CellStore::SeekCell(std::vector<Cell>& cells, uint32_t col) {
    const size_t at = cursor_.cell;
    if (at < cells.size()) {
        if (cells[at].col == col) return &cells[at];
        if (cells[at].col < col) {
            if (at + 1 == cells.size()) return nullptr;
            if (cells[at + 1].col == col) {
                cursor_.cell = at + 1;
                return &cells[at + 1];
            }
            if (cells[at + 1].col > col) return nullptr;
        }
    }
    if (!cells.empty() && cells.front().col == col) {
        cursor_.cell = 0;
        return &cells.front();
    }
    auto it = std::lower_bound(cells.begin(), cells.end(), col, ColLess);
    if (it == cells.end() || it->col != col) return nullptr;
    cursor_.cell = static_cast<size_t>(it - cells.begin());
    return &*it;
}

// Rows are usually written one after another with about as many cells as the row before, so a new row
// starts with room for that many cells instead of growing 1, 2, 4, 8, 16. When a new last row begins,
// the row before it is finished as far as in-order writing goes, and room it did not use is given back
// (bounding what a wrong guess costs).
Cell& CellStore::StartRow(std::vector<RowCells>::iterator at, uint32_t row, const Cell& cell) {
    size_t expected = 1;
    if (at != rows_.begin()) {
        std::vector<Cell>& before = std::prev(at)->cells;
        expected = before.size();
        if (at == rows_.end() && before.capacity() - before.size() > before.size() / 8)
            before.shrink_to_fit();
    }
    std::vector<Cell> cells;
    cells.reserve(expected);
    cells.push_back(cell);
    return rows_.insert(at, RowCells{row, std::move(cells)})->cells.front();
}

Cell& CellStore::Store(uint32_t row, uint32_t col, Cell cell, bool keepFormat, uint32_t formatCount) {
    cell.col = static_cast<uint16_t>(col);
    if (!cell.HasFormula() && !formulas_.empty()) formulas_.erase(CellKey(row, col));
    // A stored cell starts as an ordinary one: a shared group or array range it anchored is left behind.
    if (!sharedMembers_.empty()) sharedMembers_.erase(CellKey(row, col));
    if (!arrays_.empty()) arrays_.erase(CellKey(row, col));
    if (keepFormat) cell.format = 0;  // unless a cell is found below

    // In-order writing adds at the end: the last row and its last cell are tested before any search.
    if (rows_.empty() || rows_.back().row < row) return StartRow(rows_.end(), row, cell);
    // Any other row is found through the cursor, so writing over a sheet row by row needs no search.
    RowCells* rowCells = rows_.back().row == row ? &rows_.back() : SeekRow(row);
    if (rowCells == nullptr) {
        return StartRow(std::lower_bound(rows_.begin(), rows_.end(), row, RowLess), row, cell);
    }

    auto& cells = rowCells->cells;
    if (cells.back().col < col) {
        cells.push_back(cell);
        return cells.back();
    }
    if (Cell* found = SeekCell(cells, col)) {
        if (keepFormat && found->format < formatCount) cell.format = found->format;
        *found = cell;
        return *found;
    }
    return *cells.insert(std::lower_bound(cells.begin(), cells.end(), col, ColLess), cell);
}

Cell& CellStore::Put(uint32_t row, uint32_t col, Cell cell) {
    return Store(row, col, cell, false, 0);
}

Cell& CellStore::PutKeepingFormat(uint32_t row, uint32_t col, Cell cell, uint32_t formatCount) {
    return Store(row, col, cell, true, formatCount);
}

Cell& CellStore::Append(uint32_t row, uint32_t col, Cell cell) {
    if (!rows_.empty()) {
        RowCells& last = rows_.back();
        if (last.row > row || (last.row == row && last.cells.back().col >= col)) return Put(row, col, cell);
        if (last.row == row) {
            cell.col = static_cast<uint16_t>(col);
            last.cells.push_back(cell);
            return last.cells.back();
        }
    }
    // A new last row: nothing can be stored at this position yet, so no formula needs dropping.
    cell.col = static_cast<uint16_t>(col);
    return StartRow(rows_.end(), row, cell);
}

Cell& CellStore::PutFormula(uint32_t row, uint32_t col, Cell cached, std::u16string formula) {
    // The text goes in first; should storing the cell fail, the position's formula is put back as it was.
    std::u16string displaced;
    auto [it, inserted] = formulas_.try_emplace(CellKey(row, col));
    if (!inserted) displaced = std::move(it->second);
    it->second = std::move(formula);
    cached.flags |= Cell::kFormula;
    try {
        return Put(row, col, cached);
    } catch (...) {
        if (inserted)
            formulas_.erase(it);
        else
            it->second = std::move(displaced);
        throw;
    }
}

bool CellStore::Erase(uint32_t row, uint32_t col) {
    auto rowIt = std::lower_bound(rows_.begin(), rows_.end(), row, RowLess);
    if (rowIt == rows_.end() || rowIt->row != row) return false;
    auto& cells = rowIt->cells;
    auto cellIt = std::lower_bound(cells.begin(), cells.end(), col, ColLess);
    if (cellIt == cells.end() || cellIt->col != col) return false;
    cells.erase(cellIt);
    if (cells.empty()) rows_.erase(rowIt);
    formulas_.erase(CellKey(row, col));
    sharedMembers_.erase(CellKey(row, col));
    arrays_.erase(CellKey(row, col));
    return true;
}

void CellStore::Clear() {
    rows_.clear();
    formulas_.clear();
    comments_.clear();
    shared_.clear();
    sharedMembers_.clear();
    arrays_.clear();
}

void CellStore::ClearCells() {
    rows_.clear();
    formulas_.clear();
}

size_t CellStore::CellCount() const {
    size_t count = 0;
    for (const RowCells& rowCells : rows_) count += rowCells.cells.size();
    return count;
}

const std::u16string* CellStore::Formula(uint32_t row, uint32_t col) const {
    auto it = formulas_.find(CellKey(row, col));
    return it != formulas_.end() ? &it->second : nullptr;
}

void CellStore::SetFormula(uint32_t row, uint32_t col, std::u16string formula) {
    Cell* cell = Find(row, col);
    if (!cell) return;
    formulas_.insert_or_assign(CellKey(row, col), std::move(formula));
    sharedMembers_.erase(CellKey(row, col));
    cell->flags |= Cell::kFormula;
}

const Comment* CellStore::CommentAt(uint32_t row, uint32_t col) const {
    auto it = comments_.find(CellKey(row, col));
    return it != comments_.end() ? &it->second : nullptr;
}

void CellStore::SetComment(uint32_t row, uint32_t col, Comment comment) {
    comments_.insert_or_assign(CellKey(row, col), std::move(comment));
}

bool CellStore::EraseComment(uint32_t row, uint32_t col) {
    return comments_.erase(CellKey(row, col)) != 0;
}

namespace {

bool SameCell(const Cell& a, const Cell& b) {
    if (a.col != b.col || a.kind != b.kind || a.flags != b.flags || a.format != b.format) return false;
    switch (a.kind) {
        case CellKind::Blank:
            return true;
        case CellKind::Number:
            return a.value.number == b.value.number;
        case CellKind::String:
            return a.value.string == b.value.string;
        case CellKind::Boolean:
            return a.value.boolean == b.value.boolean;
        case CellKind::Error:
            return a.value.error == b.value.error;
    }
    return false;
}

}  // namespace

bool operator==(const CellStore& a, const CellStore& b) {
    if (a.rows_.size() != b.rows_.size() || a.formulas_ != b.formulas_ || a.comments_ != b.comments_ ||
        a.shared_ != b.shared_ || a.sharedMembers_ != b.sharedMembers_ || a.arrays_ != b.arrays_)
        return false;
    for (size_t r = 0; r < a.rows_.size(); ++r) {
        const RowCells& ra = a.rows_[r];
        const RowCells& rb = b.rows_[r];
        if (ra.row != rb.row || ra.cells.size() != rb.cells.size()) return false;
        for (size_t c = 0; c < ra.cells.size(); ++c)
            if (!SameCell(ra.cells[c], rb.cells[c])) return false;
    }
    return true;
}

}  // namespace kit
