// The compact cell store and the shared string table: order, lookups, removal, formulas and comments
// beside the cells, and the memory a cell takes.
#include <gtest/gtest.h>

#include <memory>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "model/cell_store.h"
#include "model/shared_strings.h"

namespace kit {
namespace {

std::vector<std::pair<uint32_t, uint32_t>> Positions(const CellStore& store) {
    std::vector<std::pair<uint32_t, uint32_t>> positions;
    for (const RowCells& row : store.rows()) {
        EXPECT_FALSE(row.cells.empty()) << "row " << row.row << " is kept without cells";
        for (const Cell& cell : row.cells) positions.emplace_back(row.row, cell.col);
    }
    return positions;
}

TEST(CellStore, CellsStayInRowAndColumnOrderWhateverTheWriteOrder) {
    std::vector<std::pair<uint32_t, uint32_t>> wanted;
    for (uint32_t row = 0; row < 30; ++row)
        for (uint32_t col = 0; col < 30; col += 3) wanted.emplace_back(row * 7, col);
    std::vector<std::pair<uint32_t, uint32_t>> shuffled = wanted;
    std::shuffle(shuffled.begin(), shuffled.end(), std::mt19937(7));

    CellStore store;
    for (auto [row, col] : shuffled) store.Put(row, col, Cell::Number(row * 1000.0 + col, 0));
    EXPECT_EQ(Positions(store), wanted);
    EXPECT_EQ(store.CellCount(), wanted.size());
    for (auto [row, col] : wanted) {
        const Cell* cell = store.Find(row, col);
        ASSERT_NE(cell, nullptr);
        EXPECT_EQ(cell->value.number, row * 1000.0 + col);
    }
    EXPECT_EQ(store.Find(1, 0), nullptr);
    EXPECT_EQ(store.Find(7, 1), nullptr);
}

TEST(CellStore, AppendInOrderAndOutOfOrderGivesTheSameStore) {
    CellStore appended;
    CellStore put;
    const std::pair<uint32_t, uint32_t> sequence[] = {{0, 0},
                                                      {0, 5},
                                                      {3, 1},
                                                      {3, 2},
                                                      {9, 0},
                                                      // out of order: the reader's fast path must fall back
                                                      {3, 0},
                                                      {0, 5},
                                                      {1, 16383},
                                                      {9, 0}};
    double value = 0;
    for (auto [row, col] : sequence) {
        appended.Append(row, col, Cell::Number(value, 0));
        put.Put(row, col, Cell::Number(value, 0));
        ++value;
    }
    EXPECT_TRUE(appended == put);
    EXPECT_EQ(Positions(appended), (std::vector<std::pair<uint32_t, uint32_t>>{
                                       {0, 0}, {0, 5}, {1, 16383}, {3, 0}, {3, 1}, {3, 2}, {9, 0}}));
    EXPECT_EQ(appended.Find(0, 5)->value.number, 6.0) << "a second append to a position replaces";
}

TEST(CellStore, EraseDropsTheFormulaAndEmptyRowsButNotTheComment) {
    CellStore store;
    store.PutFormula(2, 3, Cell::Number(5, 0), u"A1+4");
    store.SetComment(2, 3, Comment{u"note", u"me", 100, 60});
    store.Put(2, 4, Cell::Boolean(true, 0));
    ASSERT_NE(store.Formula(2, 3), nullptr);
    EXPECT_TRUE(store.Find(2, 3)->HasFormula());

    EXPECT_TRUE(store.Erase(2, 3));
    EXPECT_FALSE(store.Erase(2, 3));
    EXPECT_EQ(store.Formula(2, 3), nullptr);
    EXPECT_NE(store.CommentAt(2, 3), nullptr);
    EXPECT_TRUE(store.Erase(2, 4));
    EXPECT_TRUE(store.rows().empty());

    // A formula comes back only with a new formula cell; a plain value at its place drops it.
    store.PutFormula(0, 0, Cell::Number(1, 0), u"1");
    store.Put(0, 0, Cell::Number(2, 0));
    EXPECT_EQ(store.Formula(0, 0), nullptr);
    EXPECT_FALSE(store.Find(0, 0)->HasFormula());
    EXPECT_TRUE(store.formulas().empty());
}

// A write without a format keeps the format of the cell it replaces, wherever the cell lies: at the end
// the in-order path finds it, elsewhere the search does. A new cell, or an old index the book no longer
// has, gives format 0.
TEST(CellStore, PutKeepingFormatTakesTheReplacedCellsFormat) {
    CellStore store;
    for (uint32_t row = 0; row < 3; ++row)
        for (uint32_t col = 0; col < 3; ++col)
            store.Put(row * 2, col * 2, Cell::Number(0, 10 + row * 3 + col));
    store.PutFormula(4, 6, Cell::Number(1, 7), u"A1");
    struct Case {
        uint32_t row;
        uint32_t col;
        uint32_t formatCount;
        uint32_t wanted;
    };
    const Case cases[] = {
        {4, 6, 20, 7},   // the last cell, a formula that the plain value replaces
        {0, 0, 20, 10},  // first row, first cell
        {2, 2, 20, 14},  // a middle row
        {2, 3, 20, 0},   // a new cell inside a row
        {3, 0, 20, 0},   // a new row between rows
        {9, 0, 20, 0},   // a new last row
        {0, 4, 12, 0},   // an index at or past the format count
    };
    for (const Case& c : cases) {
        const Cell& stored = store.PutKeepingFormat(c.row, c.col, Cell::Number(42, 99), c.formatCount);
        EXPECT_EQ(stored.format, c.wanted) << c.row << "," << c.col;
        EXPECT_EQ(stored.value.number, 42.0);
        EXPECT_FALSE(stored.HasFormula());
        EXPECT_EQ(store.Find(c.row, c.col), &stored);
    }
    EXPECT_EQ(store.Formula(4, 6), nullptr);
    EXPECT_EQ(store.CellCount(), 13u);
}

TEST(CellStore, CommentsIterateInPositionOrder) {
    CellStore store;
    store.SetComment(5, 0, Comment{u"c", u"", 1, 1});
    store.SetComment(0, 9, Comment{u"a", u"", 1, 1});
    store.SetComment(0, 10, Comment{u"b", u"", 1, 1});
    std::u16string order;
    for (const auto& [key, comment] : store.comments()) order += comment.text;
    EXPECT_EQ(order, u"abc");
    EXPECT_TRUE(store.EraseComment(0, 9));
    EXPECT_FALSE(store.EraseComment(0, 9));
}

// What the store spends per cell, rows and spare capacity included, for sheets of numbers written row by
// row: the 16-byte record (checked where it is declared) plus at most two row records per row (the row
// table grows by doubling). Rows that grow 1, 2, 4, 8, 16 cells, or short rows that keep the room a
// long row before them needed, go over.
TEST(CellStore, RowsKeepLittleSpareRoomWhenWrittenInOrder) {
    struct Shape {
        const char* name;
        uint32_t rows;
        uint32_t (*colsInRow)(uint32_t row);
        bool useAppend;
    };
    const Shape shapes[] = {
        {"50 columns, appended", 2000, [](uint32_t) { return 50u; }, true},
        {"10 columns", 20000, [](uint32_t) { return 10u; }, false},
        {"a 3-cell heading, then 10 columns", 20000, [](uint32_t row) { return row == 0 ? 3u : 10u; }, false},
        {"long and short rows by turns", 2000, [](uint32_t row) { return row % 2 == 0 ? 200u : 2u; }, false},
    };
    for (const Shape& shape : shapes) {
        CellStore store;
        size_t cells = 0;
        for (uint32_t row = 0; row < shape.rows; ++row) {
            const uint32_t cols = shape.colsInRow(row);
            for (uint32_t col = 0; col < cols; ++col) {
                const Cell cell = Cell::Number(row + col, 0);
                shape.useAppend ? store.Append(row, col, cell) : store.Put(row, col, cell);
            }
            cells += cols;
        }
        ASSERT_EQ(store.CellCount(), cells) << shape.name;
        size_t bytes = store.rows().capacity() * sizeof(RowCells);
        for (const RowCells& row : store.rows()) bytes += row.cells.capacity() * sizeof(Cell);
        const double perCell = static_cast<double>(bytes) / static_cast<double>(cells);
        const double bound = sizeof(Cell) + 2.0 * sizeof(RowCells) * shape.rows / static_cast<double>(cells);
        EXPECT_LE(perCell, bound) << shape.name;
    }
}

TEST(SharedStrings, InternsEachTextOnce) {
    SharedStrings strings;
    const uint32_t a = strings.Intern(u"alpha");
    const uint32_t b = strings.Intern(u"beta");
    EXPECT_NE(a, b);
    EXPECT_EQ(strings.Intern(u"alpha"), a);
    EXPECT_EQ(strings.Intern(std::u16string(u"beta")), b);
    EXPECT_EQ(strings.Count(), 2u);
    EXPECT_EQ(strings.At(a), u"alpha");
    // Many short texts (stored inline in their string objects) keep their indexes as the table grows.
    for (int i = 0; i < 5000; ++i)
        strings.Intern(std::u16string(1, static_cast<char16_t>(u'a' + i % 26)) + u"#" +
                       std::u16string(1, static_cast<char16_t>(0x100 + i)));
    EXPECT_EQ(strings.Intern(u"alpha"), a);
    EXPECT_EQ(strings.Intern(u"a#\u0100"), 2u);
}

TEST(SharedStrings, ACopyIsIndependentOfTheOriginal) {
    auto original = std::make_unique<SharedStrings>();
    original->Intern(u"one");
    original->Intern(u"two");
    SharedStrings copy(*original);
    original.reset();  // the copy must not look texts up in the original's storage
    EXPECT_EQ(copy.Intern(u"two"), 1u);
    EXPECT_EQ(copy.Intern(u"three"), 2u);
    SharedStrings assigned;
    assigned.Intern(u"x");
    assigned = copy;
    EXPECT_EQ(assigned.Intern(u"three"), 2u);
    EXPECT_EQ(assigned.Count(), 3u);
}

}  // namespace
}  // namespace kit
