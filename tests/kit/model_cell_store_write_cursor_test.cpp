// Writes over a store that already holds cells find their place through the read cursor. After any
// change of the store under the cursor, a run of writes in every order must leave exactly the cells a
// plain sorted map of positions would hold, rows and columns in ascending order, and a write without a
// format must keep the format of the cell it replaces.
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <map>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "model/cell_store.h"

namespace kit {
namespace {

// The walks reach up to kRows + 2 and kCols + 1, past the filled area, so writes also add new last
// rows and columns.
constexpr uint32_t kRows = 30;
constexpr uint32_t kCols = 10;
// kFormats is both the range of the store's formats (0 to 7) and the format count passed to
// PutKeepingFormat. So every old format, and format 3, is below the count and kept.
constexpr uint32_t kFormats = 8;

// Expected holds what a position must contain: the number and the format index.
struct Expected {
    double number;
    uint32_t format;
};
using Model = std::map<std::pair<uint32_t, uint32_t>, Expected>;

// A store with empty rows and missing cells, each cell with a format of its own.
CellStore GappedStore() {
    CellStore store;
    for (uint32_t row = 0; row < kRows; ++row) {
        // Rows 2, 8, 14, 20 and 26 stay empty. Cells with (row + col) % 4 == 0 are missing. For
        // example, (13, 5) holds 1305 with format 18 % 8 = 2.
        if (row % 6 == 2) continue;
        for (uint32_t col = 0; col < kCols; ++col) {
            if ((row + col) % 4 == 0) continue;
            store.Put(row, col, Cell::Number(row * 100.0 + col, (row + col) % kFormats));
        }
    }
    return store;
}

// The model is taken after the change, so only the writes that follow are predicted by the map.
// The change itself is not.
Model ModelOf(const CellStore& store) {
    Model model;
    for (const RowCells& rowCells : store.rows())
        for (const Cell& cell : rowCells.cells)
            model[{rowCells.row, cell.col}] = Expected{cell.value.number, cell.format};
    return model;
}

// The store's rows and the model are walked in step. The count check catches model entries the
// walk would not reach, and an empty row means the store kept a row without cells.
void ExpectMatches(const CellStore& store, const Model& model, const std::string& when) {
    EXPECT_EQ(store.CellCount(), model.size()) << when;
    auto expected = model.begin();
    for (const RowCells& rowCells : store.rows()) {
        ASSERT_FALSE(rowCells.cells.empty()) << when;
        for (const Cell& cell : rowCells.cells) {
            ASSERT_NE(expected, model.end()) << when;
            EXPECT_EQ(rowCells.row, expected->first.first) << when;
            EXPECT_EQ(cell.col, expected->first.second) << when;
            EXPECT_EQ(cell.value.number, expected->second.number) << when;
            EXPECT_EQ(cell.format, expected->second.format) << when;
            ++expected;
        }
    }
}

std::vector<std::pair<uint32_t, uint32_t>> Walk(const std::string& order) {
    std::vector<std::pair<uint32_t, uint32_t>> positions;
    if (order == "row by row") {
        for (uint32_t row = 0; row <= kRows + 2; ++row)
            for (uint32_t col = 0; col <= kCols + 1; ++col) positions.emplace_back(row, col);
    } else if (order == "column by column") {
        for (uint32_t col = 0; col <= kCols + 1; ++col)
            for (uint32_t row = 0; row <= kRows + 2; ++row) positions.emplace_back(row, col);
    } else if (order == "backwards") {
        // The unsigned counter tests row-- > 0, so the loop runs from kRows + 2 down to 0 without
        // wrapping.
        for (uint32_t row = kRows + 3; row-- > 0;)
            for (uint32_t col = kCols + 2; col-- > 0;) positions.emplace_back(row, col);
    } else {  // random
        std::mt19937 random(5);
        for (int i = 0; i < 1500; ++i) positions.emplace_back(random() % (kRows + 3), random() % (kCols + 2));
    }
    return positions;
}

TEST(CellStoreWriteCursor, WritesAfterAChangeLandWhereTheyBelong) {
    struct Change {
        const char* what;
        std::function<void(CellStore&)> apply;
    };
    const Change changes[] = {
        {"nothing", [](CellStore&) {}},
        {"rows inserted above the cursor", [](CellStore& s) { s.InsertRows(3, 4); }},
        {"rows removed above the cursor", [](CellStore& s) { s.RemoveRows(1, 5); }},
        {"columns inserted left of the cursor", [](CellStore& s) { s.InsertCols(0, 3); }},
        {"columns removed left of the cursor", [](CellStore& s) { s.RemoveCols(1, 3); }},
        {"the cursor's row erased",
         [](CellStore& s) {
             // Every cell of row 13 is erased, including the cell at (13, 5) where the cursor
             // stands, so the row disappears.
             for (uint32_t col = 0; col < kCols; ++col) s.Erase(13, col);
         }},
        {"a range cleared", [](CellStore& s) { s.EraseRange(10, 16, 2, 7); }},
        {"the store cleared", [](CellStore& s) { s.Clear(); }},
    };
    for (const Change& change : changes) {
        for (const char* order : {"row by row", "column by column", "backwards", "random"}) {
            CellStore store = GappedStore();
            ASSERT_NE(store.Find(13, 5), nullptr);  // the cursor stands on (13, 5)
            change.apply(store);
            Model model = ModelOf(store);
            const std::string when = std::string(change.what) + ", then writes " + order;
            double value = 0;
            bool withFormat = false;
            for (auto [row, col] : Walk(order)) {
                value += 1;
                // Writes alternate between Put with format 3 and PutKeepingFormat. The model gives
                // the latter the replaced cell's format, or 0 for a new position.
                withFormat = !withFormat;
                if (withFormat) {
                    store.Put(row, col, Cell::Number(value, 3));
                    model[{row, col}] = Expected{value, 3};
                } else {
                    store.PutKeepingFormat(row, col, Cell::Number(value, 0), kFormats);
                    auto old = model.find({row, col});
                    model[{row, col}] = Expected{value, old == model.end() ? 0u : old->second.format};
                }
            }
            ExpectMatches(store, model, when);
        }
    }
}

}  // namespace
}  // namespace kit
