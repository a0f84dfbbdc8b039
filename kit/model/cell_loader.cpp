/*
 * Feeds cells to a CellStore in one of two ways. While they arrive in strictly rising position
 * they go straight in through Append; once one arrives out of order, it and all later cells go
 * into a pending list instead. Finish merges the store's cells with the pending ones by a stable
 * sort and rewrites the store, so Finish must follow the last Add.
 */
#include "model/cell_loader.h"

#include <algorithm>
#include <utility>

namespace kit {

void CellLoader::Add(uint32_t row, uint32_t col, Cell cell, std::optional<std::u16string> formula) {
    const uint64_t key = CellKey(row, col);
    // Once anything is pending, even an in-order cell is gathered, since it may sort before a
    // pending one. An equal key also goes to Gather, so that Finish keeps the later cell.
    if (pending_.empty() && (!lastKey_ || *lastKey_ < key)) {
        if (formula) cell.flags |= Cell::kFormula;
        store_.Append(row, col, cell);
        // The cell must be appended first, because SetFormula does nothing where no cell is
        // stored.
        if (formula) store_.SetFormula(row, col, std::move(*formula));
        lastKey_ = key;
        return;
    }
    Gather(key, cell, std::move(formula));
}

void CellLoader::Gather(uint64_t key, Cell cell, std::optional<std::u16string> formula) {
    uint32_t formulaIndex = kNoFormula;
    if (formula) {
        formulaIndex = static_cast<uint32_t>(formulas_.size());
        formulas_.push_back(std::move(*formula));
        cell.flags |= Cell::kFormula;
    } else {
        // A cell without formula text must not carry the flag, since Finish stores no text for it.
        cell.flags &= static_cast<uint8_t>(~Cell::kFormula);
    }
    pending_.push_back(Pending{key, cell, formulaIndex});
}

void CellLoader::Finish() {
    if (pending_.empty()) return;
    // What the store holds came before every gathered cell, so it goes first and loses to them.
    std::vector<Pending> all;
    all.reserve(store_.CellCount() + pending_.size());
    for (const RowCells& rowCells : store_.rows()) {
        for (const Cell& cell : rowCells.cells) {
            uint32_t formulaIndex = kNoFormula;
            // The texts are copied into formulas_ because ClearCells below drops the store's own.
            if (const std::u16string* text = store_.Formula(rowCells.row, cell.col)) {
                formulaIndex = static_cast<uint32_t>(formulas_.size());
                formulas_.push_back(*text);
            }
            all.push_back(Pending{CellKey(rowCells.row, cell.col), cell, formulaIndex});
        }
    }
    all.insert(all.end(), pending_.begin(), pending_.end());
    pending_.clear();
    pending_.shrink_to_fit();
    // Equal keys keep arrival order with the store's cells first. Store (2,1) with pending (1,0)
    // and (2,1) sorts to (1,0), old (2,1), new (2,1), and the loop below skips the old one.
    std::stable_sort(all.begin(), all.end(),
                     [](const Pending& a, const Pending& b) { return a.key < b.key; });

    store_.ClearCells();
    for (size_t i = 0; i < all.size(); ++i) {
        // Of a run of cells at one position only the last is stored.
        if (i + 1 < all.size() && all[i + 1].key == all[i].key) continue;
        const Pending& entry = all[i];
        const uint32_t row = KeyRow(entry.key), col = KeyCol(entry.key);
        store_.Append(row, col, entry.cell);
        if (entry.formula != kNoFormula) store_.SetFormula(row, col, std::move(formulas_[entry.formula]));
    }
    formulas_.clear();
    // Later Adds with a higher key go straight to the store again.
    lastKey_ = all.empty() ? std::nullopt : std::optional<uint64_t>(all.back().key);
}

}  // namespace kit
