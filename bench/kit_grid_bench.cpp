// The sheet grid's costs: saving a million numeric cells with 1,000 column records and 10,000 row
// records (against the same cells without them, BM_KitSaveNumbers), and inserting or removing one row
// at the top of a million-cell sheet.
#include <benchmark/benchmark.h>

#include "bench_support.h"
#include "kit_book.h"
#include "kit_workload_bench.h"

namespace hqbench {
namespace {

constexpr int32_t kColumnRecords = 1000;
constexpr int32_t kRowRecords = 10000;

// The numeric grid with column and row records of differing sizes, so no two records join.
struct NumbersWithGrid {
    static constexpr const char16_t* kSheet = u"Numbers";
    static constexpr const char* kFile = "numbers-grid.xlsx";
    static constexpr int64_t kItems = kNumberCells;
    static bool Write(kit::ISheetT& sheet) {
        if (!WriteNumbers(sheet)) return false;
        for (int32_t col = 0; col < kColumnRecords; ++col)
            if (!sheet.SetCol(col, col, 8 + (col % 2) + col * 0.01, nullptr, col % 7 == 0)) return false;
        for (int32_t i = 0; i < kRowRecords; ++i)
            if (!sheet.SetRow(i * (kNumberRows / kRowRecords), 15 + (i % 3), nullptr, i % 5 == 0))
                return false;
        return true;
    }
};

BENCHMARK_TEMPLATE(BM_KitSave, NumbersWithGrid)
    ->Name("BM_KitSaveNumbersWithGrid")
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

// One row inserted at the top of the numeric grid per iteration (the sheet grows by a row each time),
// and one removed from the top; cells, row records and the store's keys all move.
void BM_KitInsertRowAtTop(benchmark::State& state) {
    BookWithSheet made = NewXmlBookWithSheet(u"Numbers");
    if (made.sheet == nullptr || !WriteNumbers(*made.sheet)) {
        state.SkipWithError(Failure("write", made.book.get()).c_str());
        return;
    }
    for (auto _ : state) {
        if (!made.sheet->InsertRow(0, 0, true)) {
            state.SkipWithError(Failure("insert", made.book.get()).c_str());
            break;
        }
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_KitInsertRowAtTop)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_KitRemoveRowAtTop(benchmark::State& state) {
    BookWithSheet made = NewXmlBookWithSheet(u"Numbers");
    if (made.sheet == nullptr || !WriteNumbers(*made.sheet)) {
        state.SkipWithError(Failure("write", made.book.get()).c_str());
        return;
    }
    for (auto _ : state) {
        if (!made.sheet->RemoveRow(0, 0, true)) {
            state.SkipWithError(Failure("remove", made.book.get()).c_str());
            break;
        }
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_KitRemoveRowAtTop)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(2000);

}  // namespace
}  // namespace hqbench
