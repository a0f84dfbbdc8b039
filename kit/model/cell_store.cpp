#include "model/cell_store.h"

#include <algorithm>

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
    return const_cast<Cell*>(static_cast<const CellStore*>(this)->Find(row, col));
}

Cell& CellStore::Put(uint32_t row, uint32_t col, Cell cell) {
    cell.col = static_cast<uint16_t>(col);
    if (!cell.HasFormula()) formulas_.erase(CellKey(row, col));

    auto rowIt = std::lower_bound(rows_.begin(), rows_.end(), row, RowLess);
    if (rowIt == rows_.end() || rowIt->row != row) {
        rowIt = rows_.insert(rowIt, RowCells{row, {}});
        try {
            rowIt->cells.push_back(cell);
        } catch (...) {
            rows_.erase(rowIt);  // never leave an empty row behind
            throw;
        }
        return rowIt->cells.back();
    }
    auto& cells = rowIt->cells;
    auto cellIt = std::lower_bound(cells.begin(), cells.end(), col, ColLess);
    if (cellIt != cells.end() && cellIt->col == col) {
        *cellIt = cell;
        return *cellIt;
    }
    return *cells.insert(cellIt, cell);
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
    rows_.push_back(RowCells{row, {}});
    try {
        rows_.back().cells.push_back(cell);
    } catch (...) {
        rows_.pop_back();
        throw;
    }
    return rows_.back().cells.back();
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
    return true;
}

void CellStore::Clear() {
    rows_.clear();
    formulas_.clear();
    comments_.clear();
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
    if (a.rows_.size() != b.rows_.size() || a.formulas_ != b.formulas_ || a.comments_ != b.comments_)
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
