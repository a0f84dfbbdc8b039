// The read cursor of the cell store: a lookup through it (the store's non-const Find) finds exactly what
// the searching lookup finds, in every order of access, and stays right when the store changes under it
// between two reads: writes, erasures, inserted and removed rows and columns, a cleared store.
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "model/cell_store.h"

namespace kit {
namespace {

constexpr uint32_t kRows = 40;
constexpr uint32_t kCols = 12;

// The value a cell at (row, col) gets, so a found cell tells where it was stored.
double ValueAt(uint32_t row, uint32_t col) {
    return row * 1000.0 + col;
}

// A store with gaps: some rows empty, some cells missing, so walks meet absent rows and cells.
CellStore GappedStore() {
    CellStore store;
    for (uint32_t row = 0; row < kRows; ++row) {
        if (row % 7 == 3) continue;
        for (uint32_t col = 0; col < kCols; ++col) {
            if ((row + col) % 5 == 0) continue;
            store.Put(row, col, Cell::Number(ValueAt(row, col), 0));
        }
    }
    return store;
}

// Compares the cursor's answer at (row, col) with the searching lookup's.
void ExpectSameAnswer(CellStore& store, uint32_t row, uint32_t col, const std::string& when) {
    const Cell* searched = static_cast<const CellStore&>(store).Find(row, col);
    const Cell* viaCursor = store.Find(row, col);
    EXPECT_EQ(viaCursor, searched) << when << ": (" << row << ", " << col << ")";
}

// Positions in the orders a script reads a sheet in, each also past the last row and column.
std::vector<std::pair<uint32_t, uint32_t>> Walk(const std::string& order) {
    std::vector<std::pair<uint32_t, uint32_t>> positions;
    if (order == "row by row") {
        for (uint32_t row = 0; row <= kRows; ++row)
            for (uint32_t col = 0; col <= kCols; ++col) positions.emplace_back(row, col);
    } else if (order == "column by column") {
        for (uint32_t col = 0; col <= kCols; ++col)
            for (uint32_t row = 0; row <= kRows; ++row) positions.emplace_back(row, col);
    } else if (order == "backwards") {
        for (uint32_t row = kRows + 1; row-- > 0;)
            for (uint32_t col = kCols + 1; col-- > 0;) positions.emplace_back(row, col);
    } else {  // random
        std::mt19937 random(7);
        for (int i = 0; i < 2000; ++i) positions.emplace_back(random() % (kRows + 1), random() % (kCols + 1));
    }
    return positions;
}

TEST(CellStoreCursor, FindsWhatTheSearchFindsInEveryOrder) {
    for (const char* order : {"row by row", "column by column", "backwards", "random"}) {
        CellStore store = GappedStore();
        for (auto [row, col] : Walk(order)) ExpectSameAnswer(store, row, col, order);
    }
    CellStore empty;
    EXPECT_EQ(empty.Find(0, 0), nullptr);
    EXPECT_EQ(empty.Find(5, 5), nullptr);
}

// Every change is made with the cursor standing on a cell the change moves, removes or shifts; the
// reads after it must not take the old place for the cell.
TEST(CellStoreCursor, StaysRightAfterTheStoreChanges) {
    struct Change {
        const char* what;
        uint32_t row;  // where the cursor stands before the change
        uint32_t col;
        std::function<void(CellStore&)> apply;
    };
    const Change changes[] = {
        {"a cell put before the cursor's cell", 11, 6,
         [](CellStore& s) { s.Put(11, 0, Cell::Boolean(true, 0)); }},
        {"a row put before the cursor's row", 11, 6,
         [](CellStore& s) { s.Put(3, 4, Cell::Boolean(true, 0)); }},
        {"the cursor's cell erased", 11, 6, [](CellStore& s) { s.Erase(11, 6); }},
        {"the cursor's row erased", 11, 6,
         [](CellStore& s) {
             for (uint32_t col = 0; col < kCols; ++col) s.Erase(11, col);
         }},
        {"a cell before it erased", 11, 6, [](CellStore& s) { s.Erase(11, 1); }},
        {"rows inserted above", 11, 6, [](CellStore& s) { s.InsertRows(2, 3); }},
        {"rows removed above", 11, 6, [](CellStore& s) { s.RemoveRows(1, 4); }},
        {"columns inserted left", 11, 6, [](CellStore& s) { s.InsertCols(1, 2); }},
        {"columns removed left", 11, 6, [](CellStore& s) { s.RemoveCols(0, 2); }},
        {"a range cleared", 11, 6, [](CellStore& s) { s.EraseRange(8, 12, 4, 8); }},
        {"an appended row", 39, 10, [](CellStore& s) { s.Append(50, 0, Cell::Number(1, 0)); }},
        {"the store cleared", 11, 6, [](CellStore& s) { s.Clear(); }},
        {"the store cleared and refilled", 11, 6,
         [](CellStore& s) {
             s.Clear();
             s.Put(11, 6, Cell::Number(-1, 0));
             s.Put(11, 7, Cell::Number(-2, 0));
         }},
    };
    for (const Change& change : changes) {
        for (const char* order : {"row by row", "column by column", "random"}) {
            CellStore store = GappedStore();
            ASSERT_NE(store.Find(change.row, change.col), nullptr) << change.what;
            change.apply(store);
            const std::string when = std::string(change.what) + ", then " + order;
            for (auto [row, col] : Walk(order)) ExpectSameAnswer(store, row, col, when);
            for (uint32_t row = 0; row <= 51; ++row) ExpectSameAnswer(store, row, 0, when);
        }
    }
}

// Reads and writes taking turns, as a script that reads a cell and writes the next does: each read
// finds the value just written and nothing where nothing is.
TEST(CellStoreCursor, ReadsBetweenWritesSeeEachWrite) {
    CellStore store;
    std::mt19937 random(11);
    for (int i = 0; i < 3000; ++i) {
        const uint32_t row = random() % 30;
        const uint32_t col = random() % 20;
        if (random() % 4 == 0) {
            store.Erase(row, col);
            EXPECT_EQ(store.Find(row, col), nullptr);
        } else {
            store.Put(row, col, Cell::Number(i, 0));
            const Cell* cell = store.Find(row, col);
            ASSERT_NE(cell, nullptr);
            EXPECT_EQ(cell->value.number, i);
        }
        const uint32_t readRow = random() % 31;
        const uint32_t readCol = random() % 21;
        ExpectSameAnswer(store, readRow, readCol, "between writes");
    }
}

// A copy carries the cursor's place; it must answer for its own cells, and the original for its own.
TEST(CellStoreCursor, ACopyAnswersForItsOwnCells) {
    CellStore original = GappedStore();
    ASSERT_NE(original.Find(20, 6), nullptr);
    CellStore copy = original;
    copy.RemoveRows(0, 9);
    Cell* moved = copy.Find(10, 6);
    ASSERT_NE(moved, nullptr);
    EXPECT_EQ(moved->value.number, ValueAt(20, 6));
    Cell* stayed = original.Find(20, 6);
    ASSERT_NE(stayed, nullptr);
    EXPECT_EQ(stayed->value.number, ValueAt(20, 6));
}

}  // namespace
}  // namespace kit
