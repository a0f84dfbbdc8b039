// One million numeric cells through the kit: writing them into a sheet, saving them as XLSX, loading
// the file back, and the memory a book needs to hold them.
#include <benchmark/benchmark.h>

#include <filesystem>

#include "bench_support.h"
#include "kit_book.h"

namespace hqbench {
namespace {

// Loaded numbers are compared at a spread of cells: the corners and a diagonal through the grid.
bool NumbersMatch(kit::ISheetT& sheet) {
    for (int32_t step = 0; step <= 100; ++step) {
        const int32_t row = static_cast<int32_t>(int64_t{kNumberRows - 1} * step / 100);
        const int32_t col = step % kNumberCols;
        if (sheet.ReadNum(row, col, nullptr) != NumberAt(row, col)) return false;
    }
    return sheet.ReadNum(kNumberRows - 1, kNumberCols - 1, nullptr) ==
           NumberAt(kNumberRows - 1, kNumberCols - 1);
}

void ReportCells(benchmark::State& state, const PeakMemoryProbe& probe) {
    state.SetItemsProcessed(state.iterations() * kNumberCells);
    probe.Report(state);
}

void BM_KitWriteNumbers(benchmark::State& state) {
    PeakMemoryProbe probe;
    for (auto _ : state) {
        BookWithSheet made = NewXmlBookWithSheet(u"Numbers");
        if (made.sheet == nullptr || !WriteNumbers(*made.sheet)) {
            state.SkipWithError(Failure("write", made.book.get()).c_str());
            break;
        }
        state.PauseTiming();
        made.book.reset();
        state.ResumeTiming();
    }
    ReportCells(state, probe);
}
BENCHMARK(BM_KitWriteNumbers)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_KitSaveNumbers(benchmark::State& state) {
    ScratchDir scratch;
    const std::u16string path = PathText(scratch.File("numbers.xlsx"));
    BookWithSheet made = NewXmlBookWithSheet(u"Numbers");
    if (made.sheet == nullptr || !WriteNumbers(*made.sheet)) {
        state.SkipWithError(Failure("write", made.book.get()).c_str());
        return;
    }
    PeakMemoryProbe probe;
    for (auto _ : state) {
        if (!made.book->Save(path.c_str(), false)) {
            state.SkipWithError(Failure("save", made.book.get()).c_str());
            break;
        }
    }
    ReportCells(state, probe);
    state.counters["file_MB"] = FileMegabytes(scratch.File("numbers.xlsx"));
}
BENCHMARK(BM_KitSaveNumbers)->Unit(benchmark::kMillisecond)->UseRealTime();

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
    ReportCells(state, probe);
}
BENCHMARK(BM_KitWriteAndSaveNumbers)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_KitLoadNumbers(benchmark::State& state) {
    ScratchDir scratch;
    const std::u16string path = PathText(scratch.File("numbers.xlsx"));
    {
        BookWithSheet made = NewXmlBookWithSheet(u"Numbers");
        if (made.sheet == nullptr || !WriteNumbers(*made.sheet) || !made.book->Save(path.c_str(), false)) {
            state.SkipWithError(Failure("prepare the file", made.book.get()).c_str());
            return;
        }
    }
    PeakMemoryProbe probe;
    for (auto _ : state) {
        BookPtr book(kit::CreateXmlBook());
        if (!book || !book->Load(path.c_str(), nullptr)) {
            state.SkipWithError(Failure("load", book.get()).c_str());
            break;
        }
        state.PauseTiming();
        kit::ISheetT* sheet = book->GetSheet(0);
        const bool intact = sheet != nullptr && NumbersMatch(*sheet);
        book.reset();
        state.ResumeTiming();
        if (!intact) {
            state.SkipWithError("the loaded numbers differ from the saved ones");
            break;
        }
    }
    ReportCells(state, probe);
}
BENCHMARK(BM_KitLoadNumbers)->Unit(benchmark::kMillisecond)->UseRealTime();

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
