// One million numeric cells through the kit: writing them into a sheet, saving them as XLSX, loading
// the file back, and the memory a book needs to hold them.
#include <benchmark/benchmark.h>

#include <filesystem>

#include "bench_support.h"
#include "kit_book.h"
#include "kit_workload_bench.h"

namespace hqbench {
namespace {

// Loaded numbers are compared at a spread of cells: the corners and a diagonal through the grid.
struct Numbers {
    static constexpr const char16_t* kSheet = u"Numbers";
    static constexpr const char* kFile = "numbers.xlsx";
    static constexpr int64_t kItems = kNumberCells;
    static bool Write(kit::ISheetT& sheet) { return WriteNumbers(sheet); }
    static bool Matches(kit::ISheetT& sheet) {
        for (int32_t step = 0; step <= 100; ++step) {
            const int32_t row = static_cast<int32_t>(int64_t{kNumberRows - 1} * step / 100);
            const int32_t col = step % kNumberCols;
            if (sheet.ReadNum(row, col, nullptr) != NumberAt(row, col)) return false;
        }
        return sheet.ReadNum(kNumberRows - 1, kNumberCols - 1, nullptr) ==
               NumberAt(kNumberRows - 1, kNumberCols - 1);
    }
};

BENCHMARK_TEMPLATE(BM_KitWrite, Numbers)
    ->Name("BM_KitWriteNumbers")
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK_TEMPLATE(BM_KitSave, Numbers)
    ->Name("BM_KitSaveNumbers")
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

// What libxlsxwriter's constant-memory mode does in one go: a new book, every cell, the file, and the
// memory given back.
void BM_KitWriteAndSaveNumbers(benchmark::State& state) {
    ScratchDir scratch;
    const std::u16string path = PathText(scratch.File("numbers.xlsx"));
    PeakMemoryProbe probe;
    for (auto _ : state) {
        BookWithSheet made = NewXmlBookWithSheet(u"Numbers");
        if (made.sheet == nullptr || !WriteNumbers(*made.sheet) || !made.book->Save(path.c_str(), false)) {
            state.SkipWithError(Failure("write and save", made.book.get()).c_str());
            break;
        }
    }
    ReportItems<Numbers>(state, probe);
}
BENCHMARK(BM_KitWriteAndSaveNumbers)->Unit(benchmark::kMillisecond)->UseRealTime();

BENCHMARK_TEMPLATE(BM_KitLoad, Numbers)
    ->Name("BM_KitLoadNumbers")
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

// Reading every cell of a loaded sheet back, row by row and column by column within a row, as a
// script that walks a sheet does. The load is not timed.
void BM_KitReadBackNumbers(benchmark::State& state) {
    ScratchDir scratch;
    const std::u16string path = PathText(scratch.File(Numbers::kFile));
    {
        BookWithSheet made = NewXmlBookWithSheet(Numbers::kSheet);
        if (made.sheet == nullptr || !Numbers::Write(*made.sheet) || !made.book->Save(path.c_str(), false)) {
            state.SkipWithError(Failure("prepare the file", made.book.get()).c_str());
            return;
        }
    }
    BookPtr book(kit::CreateXmlBook());
    if (!book || !book->Load(path.c_str(), nullptr)) {
        state.SkipWithError(Failure("load", book.get()).c_str());
        return;
    }
    kit::ISheetT& sheet = *book->GetSheet(0);
    for (auto _ : state) {
        bool intact = true;
        for (int32_t row = 0; row < kNumberRows; ++row) {
            for (int32_t col = 0; col < kNumberCols; ++col) {
                intact &= sheet.ReadNum(row, col, nullptr) == NumberAt(row, col);
            }
        }
        if (!intact) {
            state.SkipWithError("the cells read back differ from the saved ones");
            break;
        }
    }
    state.SetItemsProcessed(state.iterations() * kNumberCells);
}
BENCHMARK(BM_KitReadBackNumbers)->Unit(benchmark::kMillisecond)->UseRealTime();

// The memory one numeric cell costs in a book: resident size and heap in use after writing the grid,
// minus the same before creating the book, divided by the cell count. One iteration: the figure is
// about memory, and a second pass would reuse what the first gave back.
void BM_KitBytesPerNumericCell(benchmark::State& state) {
    for (auto _ : state) {
        ResetPeakRss();
        const size_t rssBefore = CurrentRssBytes();
        const size_t heapBefore = HeapInUseBytes();
        BookWithSheet made = NewXmlBookWithSheet(u"Numbers");
        if (made.sheet == nullptr || !WriteNumbers(*made.sheet)) {
            state.SkipWithError(Failure("write", made.book.get()).c_str());
            break;
        }
        const size_t rssAfter = CurrentRssBytes();
        const size_t heapAfter = HeapInUseBytes();
        const auto cells = static_cast<double>(kNumberCells);
        state.counters["bytes_per_cell_rss"] =
            static_cast<double>(rssAfter > rssBefore ? rssAfter - rssBefore : 0) / cells;
        state.counters["bytes_per_cell_heap"] =
            static_cast<double>(heapAfter > heapBefore ? heapAfter - heapBefore : 0) / cells;
        state.counters["peak_rss_MB"] = static_cast<double>(PeakRssBytes()) / kMegabyte;
    }
}
BENCHMARK(BM_KitBytesPerNumericCell)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);

}  // namespace
}  // namespace hqbench
