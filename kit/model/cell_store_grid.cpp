// The cell store's grid edits: clearing a range, and moving cells, formulas and comments as rows or
// columns are inserted or removed. Each edit keeps the order of rows, cells and keys, so rows move by
// changing their numbers in place and the keyed maps are rebuilt in order without allocating.
#include <algorithm>
#include <iterator>
#include <utility>

#include "model/cell_store.h"

namespace kit {

namespace {

auto RowLess = [](const RowCells& rowCells, uint32_t row) { return rowCells.row < row; };

// Rebuilds a map whose keys change order-preservingly: newKey(key) gives the new key, or false to drop
// the entry. The nodes move over, so nothing is allocated.
template <typename Value, typename NewKey>
void RekeyInOrder(std::map<uint64_t, Value>& map, NewKey&& newKey) {
    std::map<uint64_t, Value> rekeyed;
    while (!map.empty()) {
        auto node = map.extract(map.begin());
        uint64_t key = node.key();
        if (!newKey(key)) continue;
        node.key() = key;
        rekeyed.insert(rekeyed.end(), std::move(node));
    }
    map.swap(rekeyed);
}

// Array formulas move with their anchors, each range keeping its size; one whose anchor goes goes too.
template <typename NewKey>
void MoveArrayRanges(std::map<uint64_t, ArrayRange>& arrays, NewKey&& newKey) {
    if (arrays.empty()) return;
    std::map<uint64_t, ArrayRange> moved;
    for (const auto& [key, range] : arrays) {
        uint64_t to = key;
        if (!newKey(to)) continue;
        moved.emplace(to, ArrayRange{range.rowLast - KeyRow(key) + KeyRow(to),
                                     range.colLast - KeyCol(key) + KeyCol(to)});
    }
    arrays.swap(moved);
}

// Drops the cells with columns first..last of a row and moves those after them left by `shift`.
void CutColumns(std::vector<Cell>& cells, uint32_t first, uint32_t last, uint32_t shift) {
    auto begin = std::lower_bound(cells.begin(), cells.end(), first,
                                  [](const Cell& cell, uint32_t col) { return cell.col < col; });
    auto end = std::find_if(begin, cells.end(), [&](const Cell& cell) { return cell.col > last; });
    for (auto it = end; it != cells.end(); ++it) it->col = static_cast<uint16_t>(it->col - shift);
    cells.erase(begin, end);
}

}  // namespace

void CellStore::EraseRange(uint32_t rowFirst, uint32_t rowLast, uint32_t colFirst, uint32_t colLast) {
    auto begin = std::lower_bound(rows_.begin(), rows_.end(), rowFirst, RowLess);
    auto end = std::find_if(begin, rows_.end(), [&](const RowCells& row) { return row.row > rowLast; });
    for (auto it = begin; it != end; ++it) CutColumns(it->cells, colFirst, colLast, 0);
    rows_.erase(std::remove_if(begin, end, [](const RowCells& row) { return row.cells.empty(); }), end);

    auto inRange = [&](uint64_t key) {
        return KeyRow(key) >= rowFirst && KeyRow(key) <= rowLast && KeyCol(key) >= colFirst &&
               KeyCol(key) <= colLast;
    };
    DissolveSharedFormulas();
    std::erase_if(formulas_, [&](const auto& entry) { return inRange(entry.first); });
    std::erase_if(arrays_, [&](const auto& entry) { return inRange(entry.first); });
    std::erase_if(comments_, [&](const auto& entry) { return inRange(entry.first); });
}

void CellStore::InsertRows(uint32_t at, uint32_t count) {
    for (auto it = std::lower_bound(rows_.begin(), rows_.end(), at, RowLess); it != rows_.end(); ++it)
        it->row += count;
    auto move = [&](uint64_t& key) {
        if (KeyRow(key) >= at) key = CellKey(KeyRow(key) + count, KeyCol(key));
        return true;
    };
    DissolveSharedFormulas();
    RekeyInOrder(formulas_, move);
    MoveArrayRanges(arrays_, move);
    RekeyInOrder(comments_, move);
}

void CellStore::RemoveRows(uint32_t first, uint32_t last) {
    const uint32_t count = last - first + 1;
    auto begin = std::lower_bound(rows_.begin(), rows_.end(), first, RowLess);
    auto end = std::find_if(begin, rows_.end(), [&](const RowCells& row) { return row.row > last; });
    for (auto it = end; it != rows_.end(); ++it) it->row -= count;
    rows_.erase(begin, end);
    auto move = [&](uint64_t& key) {
        const uint32_t row = KeyRow(key);
        if (row < first) return true;
        if (row <= last) return false;
        key = CellKey(row - count, KeyCol(key));
        return true;
    };
    DissolveSharedFormulas();
    RekeyInOrder(formulas_, move);
    MoveArrayRanges(arrays_, move);
    RekeyInOrder(comments_, move);
}

void CellStore::InsertCols(uint32_t at, uint32_t count) {
    for (RowCells& row : rows_) {
        auto it = std::lower_bound(row.cells.begin(), row.cells.end(), at,
                                   [](const Cell& cell, uint32_t col) { return cell.col < col; });
        for (; it != row.cells.end(); ++it) it->col = static_cast<uint16_t>(it->col + count);
    }
    auto move = [&](uint64_t& key) {
        if (KeyCol(key) >= at) key = CellKey(KeyRow(key), KeyCol(key) + count);
        return true;
    };
    DissolveSharedFormulas();
    RekeyInOrder(formulas_, move);
    MoveArrayRanges(arrays_, move);
    RekeyInOrder(comments_, move);
}

void CellStore::RemoveCols(uint32_t first, uint32_t last) {
    const uint32_t count = last - first + 1;
    for (RowCells& row : rows_) CutColumns(row.cells, first, last, count);
    std::erase_if(rows_, [](const RowCells& row) { return row.cells.empty(); });
    auto move = [&](uint64_t& key) {
        const uint32_t col = KeyCol(key);
        if (col < first) return true;
        if (col <= last) return false;
        key = CellKey(KeyRow(key), col - count);
        return true;
    };
    DissolveSharedFormulas();
    RekeyInOrder(formulas_, move);
    MoveArrayRanges(arrays_, move);
    RekeyInOrder(comments_, move);
}

std::optional<uint32_t> CellStore::LastRowWithContent() const {
    std::optional<uint32_t> last;
    if (!rows_.empty()) last = rows_.back().row;
    if (!comments_.empty()) last = std::max(last.value_or(0), KeyRow(comments_.rbegin()->first));
    return last;
}

std::optional<uint32_t> CellStore::LastColWithContent() const {
    std::optional<uint32_t> last;
    for (const RowCells& row : rows_) last = std::max<uint32_t>(last.value_or(0), row.cells.back().col);
    for (const auto& entry : comments_) last = std::max(last.value_or(0), KeyCol(entry.first));
    return last;
}

}  // namespace kit
