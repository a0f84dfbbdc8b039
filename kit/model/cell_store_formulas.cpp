// The cell store's shared and array formulas: a shared group keeps one text, and each member's own text
// is made from it when asked for, so memory follows the file rather than cells times formula length.
#include <utility>

#include "formula/formula.h"
#include "model/cell_store.h"

namespace kit {

uint32_t CellStore::AddSharedFormula(SharedFormula group) {
    shared_.push_back(std::move(group));
    return static_cast<uint32_t>(shared_.size() - 1);
}

void CellStore::JoinSharedFormula(uint32_t row, uint32_t col, uint32_t group) {
    Cell* cell = Find(row, col);
    if (!cell || group >= shared_.size()) return;
    formulas_.erase(CellKey(row, col));
    sharedMembers_.insert_or_assign(CellKey(row, col), group);
    cell->flags |= Cell::kFormula;
}

std::optional<uint32_t> CellStore::SharedGroupOf(uint32_t row, uint32_t col) const {
    if (sharedMembers_.empty()) return std::nullopt;
    auto it = sharedMembers_.find(CellKey(row, col));
    if (it == sharedMembers_.end()) return std::nullopt;
    return it->second;
}

const SharedFormula* CellStore::SharedFormulaOf(uint32_t row, uint32_t col) const {
    auto group = SharedGroupOf(row, col);
    return group ? &shared_[*group] : nullptr;
}

bool CellStore::SharedAnchorIntact(uint32_t group) const {
    if (group >= shared_.size()) return false;
    const SharedFormula& shared = shared_[group];
    return SharedGroupOf(shared.anchorRow, shared.anchorCol) == group;
}

std::optional<std::u16string> CellStore::FormulaText(uint32_t row, uint32_t col) const {
    if (const std::u16string* own = Formula(row, col)) return *own;
    const SharedFormula* group = SharedFormulaOf(row, col);
    if (!group) return std::nullopt;
    const auto rowDelta = static_cast<int32_t>(static_cast<int64_t>(row) - group->anchorRow);
    const auto colDelta = static_cast<int32_t>(static_cast<int64_t>(col) - group->anchorCol);
    if (rowDelta == 0 && colDelta == 0) return group->text;
    return formula::ShiftRelative(group->text, rowDelta, colDelta, group->rowLimit, group->colLimit);
}

void CellStore::DissolveSharedFormulas() {
    if (shared_.empty() && sharedMembers_.empty()) return;
    // Every text is made before the store changes, so running out of memory leaves the groups as they were.
    std::map<uint64_t, std::u16string> own;
    for (const auto& [key, group] : sharedMembers_) {
        if (auto text = FormulaText(KeyRow(key), KeyCol(key))) own.emplace(key, std::move(*text));
    }
    formulas_.merge(own);
    sharedMembers_.clear();
    shared_.clear();
}

void CellStore::SetArrayRange(uint32_t row, uint32_t col, ArrayRange range) {
    if (!Formula(row, col)) return;
    arrays_.insert_or_assign(CellKey(row, col), range);
}

const ArrayRange* CellStore::ArrayRangeOf(uint32_t row, uint32_t col) const {
    if (arrays_.empty()) return nullptr;
    auto it = arrays_.find(CellKey(row, col));
    return it != arrays_.end() ? &it->second : nullptr;
}

size_t CellStore::StoredFormulaTextUnits() const {
    size_t units = 0;
    for (const auto& [key, text] : formulas_) units += text.size();
    for (const SharedFormula& group : shared_) units += group.text.size();
    return units;
}

}  // namespace kit
