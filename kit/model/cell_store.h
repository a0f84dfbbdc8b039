// The cells of one sheet: rows in ascending order, each with its cells in ascending column order, plus
// the formula texts and comments kept beside them, keyed by position. The store knows nothing of grid
// limits, strings or formats: it keeps indexes, and the sheet checks what goes in.
#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "model/cell.h"
#include "model/comment.h"
#include "model/formula_groups.h"

namespace kit {

struct RowCells {
    uint32_t row = 0;
    std::vector<Cell> cells;  // ascending by col, never empty while the row is in the store
};

// Orders positions row first, then column.
constexpr uint64_t CellKey(uint32_t row, uint32_t col) {
    return (uint64_t{row} << 32) | col;
}
constexpr uint32_t KeyRow(uint64_t key) {
    return static_cast<uint32_t>(key >> 32);
}
constexpr uint32_t KeyCol(uint64_t key) {
    return static_cast<uint32_t>(key & 0xFFFFFFFFu);
}

class CellStore {
  public:
    const Cell* Find(uint32_t row, uint32_t col) const;
    // The same lookup through the store's read cursor: a walk row by row, or column by column within a
    // row, finds each next cell next to the one before, without a search.
    Cell* Find(uint32_t row, uint32_t col);
    // Stores `cell` at (row, col), replacing what was there; the formula beside it is dropped unless the
    // new cell carries the formula flag (then SetFormula must follow). col must fit 16 bits.
    Cell& Put(uint32_t row, uint32_t col, Cell cell);
    // Put, except that the stored cell takes the format of the cell it replaces (format 0 where there
    // was none, or where the old index is not below formatCount): a write without a format, in one
    // lookup.
    Cell& PutKeepingFormat(uint32_t row, uint32_t col, Cell cell, uint32_t formatCount);
    // Fast path for readers that deliver cells in row and column order; falls back to Put otherwise.
    Cell& Append(uint32_t row, uint32_t col, Cell cell);
    // Stores a formula cell: `cached` (its cached value and format) with the formula flag, and its text.
    Cell& PutFormula(uint32_t row, uint32_t col, Cell cached, std::u16string formula);
    // Removes the cell and its formula; false when there was none. Comments stay.
    bool Erase(uint32_t row, uint32_t col);
    void Clear();

    const std::vector<RowCells>& rows() const { return rows_; }
    size_t CellCount() const;

    // The cell's own formula text; null for none and for a member of a shared group (FormulaText gives
    // both).
    const std::u16string* Formula(uint32_t row, uint32_t col) const;
    // Sets the formula text and the cell's formula flag; the cell must exist.
    void SetFormula(uint32_t row, uint32_t col, std::u16string formula);
    const std::map<uint64_t, std::u16string>& formulas() const { return formulas_; }

    const Comment* CommentAt(uint32_t row, uint32_t col) const;
    void SetComment(uint32_t row, uint32_t col, Comment comment);
    bool EraseComment(uint32_t row, uint32_t col);
    // Comments in row, then column order.
    const std::map<uint64_t, Comment>& comments() const { return comments_; }

    // Grid edits (cell_store_grid.cpp): cells, their formulas and comments move together, keeping their
    // order, in one pass over the rows. The callers check that nothing passes the grid.
    // Removes the cells, formulas and comments of rows rowFirst..rowLast, columns colFirst..colLast.
    void EraseRange(uint32_t rowFirst, uint32_t rowLast, uint32_t colFirst, uint32_t colLast);
    // Moves rows from `at` on down by `count`.
    void InsertRows(uint32_t at, uint32_t count);
    // Drops rows first..last and moves the rows after them up.
    void RemoveRows(uint32_t first, uint32_t last);
    // Moves columns from `at` on right by `count` (the last column then must fit 16 bits).
    void InsertCols(uint32_t at, uint32_t count);
    // Drops columns first..last and moves the columns after them left.
    void RemoveCols(uint32_t first, uint32_t last);
    // The last row and the last column holding a cell or a comment; nothing on an empty store.
    std::optional<uint32_t> LastRowWithContent() const;
    std::optional<uint32_t> LastColWithContent() const;
    // Every formula text, to be rewritten in place (shared groups are dissolved first, so every formula
    // cell has its own text here).
    std::map<uint64_t, std::u16string>& formulaTexts() {
        DissolveSharedFormulas();
        return formulas_;
    }

    // Shared and array formulas (cell_store_formulas.cpp). A cell of a shared group has the formula flag
    // and no text of its own until it is written again; the group's text is kept once.
    // Adds a group and returns its number, for JoinSharedFormula.
    uint32_t AddSharedFormula(SharedFormula group);
    // Makes the existing cell at (row, col) a member of `group`: it takes the formula flag and drops any
    // text of its own.
    void JoinSharedFormula(uint32_t row, uint32_t col, uint32_t group);
    // The group of the cell, or null when the cell has a formula of its own (or none).
    const SharedFormula* SharedFormulaOf(uint32_t row, uint32_t col) const;
    // Number of the cell's group, or nothing.
    std::optional<uint32_t> SharedGroupOf(uint32_t row, uint32_t col) const;
    const std::vector<SharedFormula>& sharedFormulas() const { return shared_; }
    // Whether the group's anchor cell still belongs to it: then the group can be written as shared.
    bool SharedAnchorIntact(uint32_t group) const;
    // The cell's formula text: its own, or derived from its shared group; nothing without a formula.
    std::optional<std::u16string> FormulaText(uint32_t row, uint32_t col) const;
    // Calls fn(key, text) for every formula cell, own texts and shared members alike (in no set order
    // between the two).
    template <typename Fn>
    void ForEachFormula(Fn&& fn) const {
        for (const auto& [key, text] : formulas_) fn(key, std::u16string_view(text));
        for (const auto& [key, group] : sharedMembers_) {
            if (auto text = FormulaText(KeyRow(key), KeyCol(key))) fn(key, std::u16string_view(*text));
        }
    }
    // Gives every member of a shared group its own derived text and forgets the groups (before edits
    // that move cells or rewrite references).
    void DissolveSharedFormulas();
    // Marks the formula at (row, col) as an array formula over anchor..(rowLast, colLast); the cell must
    // hold a formula of its own.
    void SetArrayRange(uint32_t row, uint32_t col, ArrayRange range);
    const ArrayRange* ArrayRangeOf(uint32_t row, uint32_t col) const;
    const std::map<uint64_t, ArrayRange>& arrayFormulas() const { return arrays_; }
    // What the store keeps for formulas: own texts plus one text per shared group.
    size_t StoredFormulaTextCount() const { return formulas_.size() + shared_.size(); }
    // Their total length in UTF-16 units.
    size_t StoredFormulaTextUnits() const;

    friend bool operator==(const CellStore&, const CellStore&);

    // Bulk loading (cell_loader.h): drops every cell and formula and keeps the comments.
    void ClearCells();

  private:
    // Where the last lookup through the cursor ended: positions in rows_ and in that row's cells. It is
    // only a hint: every use checks that the positions still hold the row and the column looked for, so
    // edits of the store never leave it pointing wrong and need not reset it.
    struct ReadCursor {
        size_t row = 0;
        size_t cell = 0;
    };

    RowCells* FindRow(uint32_t row);
    const RowCells* FindRow(uint32_t row) const;
    // The row through the cursor; moves the cursor to it when found.
    RowCells* SeekRow(uint32_t row);
    // The cell of `cells` (the cursor's row) at col through the cursor; moves the cursor to it.
    Cell* SeekCell(std::vector<Cell>& cells, uint32_t col);
    // Put with the format rule of PutKeepingFormat when keepFormat is set.
    Cell& Store(uint32_t row, uint32_t col, Cell cell, bool keepFormat, uint32_t formatCount);
    // Inserts a row holding only `cell` before `at`.
    Cell& StartRow(std::vector<RowCells>::iterator at, uint32_t row, const Cell& cell);

    std::vector<RowCells> rows_;
    std::map<uint64_t, std::u16string> formulas_;
    std::map<uint64_t, Comment> comments_;
    std::vector<SharedFormula> shared_;
    std::map<uint64_t, uint32_t> sharedMembers_;  // cell -> its group in shared_
    std::map<uint64_t, ArrayRange> arrays_;       // anchor cell -> the range its result fills
    ReadCursor cursor_;
};

}  // namespace kit
