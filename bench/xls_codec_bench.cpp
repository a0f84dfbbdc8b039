// Our XLS codec over the XLS workloads: saving a written workbook as an .xls file, writing and saving a
// new one in one go, and loading the file into a new workbook. Each figure is the median of five
// repetitions, as the peer's (bench/xls_peer_bench.cpp) are.
#include <benchmark/benchmark.h>

#include <exception>
#include <string>

#include "bench_support.h"
#include "kit_book.h"
#include "xls_workloads.h"

namespace hqbench {
namespace {

constexpr int kRepetitions = 5;

std::string FileName(XlsWorkload workload) {
    return std::string(ShapeOf(workload).name) + ".xls";
}

void Report(benchmark::State& state, XlsWorkload workload, const PeakMemoryProbe& probe) {
    state.SetItemsProcessed(state.iterations() * ShapeOf(workload).items);
    probe.Report(state);
}

// Saving one written workbook again and again: the codec's bytes and the file.
void BM_XlsSave(benchmark::State& state, XlsWorkload workload) {
    ScratchDir scratch;
    const std::filesystem::path path = scratch.File(FileName(workload));
    BookWithSheet made = NewXlsBookWith(workload);
    if (made.sheet == nullptr) {
        state.SkipWithError(Failure("write", made.book.get()).c_str());
        return;
    }
    PeakMemoryProbe probe;
    try {
        for (auto _ : state) SaveXlsFile(*made.book, path);
    } catch (const std::exception& e) {
        state.SkipWithError(e.what());
        return;
    }
    Report(state, workload, probe);
    state.counters["file_MB"] = FileMegabytes(path);
}

// A new workbook, every cell, the file; the workbook's release is not timed.
void BM_XlsWriteAndSave(benchmark::State& state, XlsWorkload workload) {
    ScratchDir scratch;
    const std::filesystem::path path = scratch.File(FileName(workload));
    PeakMemoryProbe probe;
    try {
        for (auto _ : state) {
            BookWithSheet made = NewXlsBookWith(workload);
            if (made.sheet == nullptr) {
                state.SkipWithError(Failure("write", made.book.get()).c_str());
                return;
            }
            SaveXlsFile(*made.book, path);
            state.PauseTiming();
            made.book.reset();
            state.ResumeTiming();
        }
    } catch (const std::exception& e) {
        state.SkipWithError(e.what());
        return;
    }
    Report(state, workload, probe);
}

// Loading the saved file into a new workbook; checking the loaded cells and the release are not timed.
void BM_XlsLoad(benchmark::State& state, XlsWorkload workload) {
    ScratchDir scratch;
    const std::filesystem::path path = scratch.File(FileName(workload));
    try {
        BookWithSheet made = NewXlsBookWith(workload);
        if (made.sheet == nullptr) {
            state.SkipWithError(Failure("write", made.book.get()).c_str());
            return;
        }
        SaveXlsFile(*made.book, path);
    } catch (const std::exception& e) {
        state.SkipWithError(e.what());
        return;
    }
    PeakMemoryProbe probe;
    try {
        for (auto _ : state) {
            BookPtr book = LoadXlsFile(path);
            state.PauseTiming();
            kit::ISheetT* sheet = book->GetSheet(0);
            const bool intact = sheet != nullptr && XlsSheetMatches(*sheet, workload);
            book.reset();
            state.ResumeTiming();
            if (!intact) {
                state.SkipWithError("the loaded cells differ from the saved ones");
                return;
            }
        }
    } catch (const std::exception& e) {
        state.SkipWithError(e.what());
        return;
    }
    Report(state, workload, probe);
}

#define HQ_XLS_BENCHMARK(function, name, workload) \
    BENCHMARK_CAPTURE(function, name, workload)    \
        ->Name(#name)                              \
        ->Unit(benchmark::kMillisecond)            \
        ->UseRealTime()                            \
        ->Repetitions(kRepetitions)                \
        ->DisplayAggregatesOnly(true)

HQ_XLS_BENCHMARK(BM_XlsSave, BM_XlsSaveNumbers, XlsWorkload::Numbers);
HQ_XLS_BENCHMARK(BM_XlsWriteAndSave, BM_XlsWriteAndSaveNumbers, XlsWorkload::Numbers);
HQ_XLS_BENCHMARK(BM_XlsLoad, BM_XlsLoadNumbers, XlsWorkload::Numbers);
HQ_XLS_BENCHMARK(BM_XlsSave, BM_XlsSaveStrings, XlsWorkload::Strings);
HQ_XLS_BENCHMARK(BM_XlsWriteAndSave, BM_XlsWriteAndSaveStrings, XlsWorkload::Strings);
HQ_XLS_BENCHMARK(BM_XlsLoad, BM_XlsLoadStrings, XlsWorkload::Strings);

}  // namespace
}  // namespace hqbench
