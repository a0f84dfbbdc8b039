// Loads a file's cells into a sheet's store in whatever order the file lists them, in linear time.
//
// Cells that come in row and column order go straight to the end of the store. From the first cell
// that comes out of order on, the cells are gathered instead; Finish sorts them once together with
// what the store already holds and stores the lot in order. Of two cells at one position the later
// one in the file wins, with its formula (or none), as when the cells were stored one after another.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "model/cell.h"
#include "model/cell_store.h"

namespace kit {

class CellLoader {
  public:
    explicit CellLoader(CellStore& store) : store_(store) {}

    // Adds a cell (with its formula text when it has one). col must fit 16 bits.
    void Add(uint32_t row, uint32_t col, Cell cell, std::optional<std::u16string> formula);
    // Stores the gathered cells; the store is complete only after this call.
    void Finish();

  private:
    struct Pending {
        uint64_t key;
        Cell cell;
        uint32_t formula;  // index into formulas_, or kNoFormula
    };
    static constexpr uint32_t kNoFormula = UINT32_MAX;

    void Gather(uint64_t key, Cell cell, std::optional<std::u16string> formula);

    CellStore& store_;
    std::optional<uint64_t> lastKey_;  // position of the last cell stored straight away
    std::vector<Pending> pending_;
    std::vector<std::u16string> formulas_;
};

}  // namespace kit
