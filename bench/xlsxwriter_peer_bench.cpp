// The peer: libxlsxwriter writing the same million numeric cells in its constant-memory mode (each row
// goes to a temporary file as soon as the next row starts), from a new workbook to the closed file.
#include <benchmark/benchmark.h>
#include <xlsxwriter.h>

#include <filesystem>
#include <string>

#include "bench_support.h"

namespace hqbench {
namespace {

void BM_XlsxwriterConstantMemoryNumbers(benchmark::State& state) {
    ScratchDir scratch;
    const std::string path = scratch.File("numbers.xlsx").string();
    std::string tmpdir = scratch.File("").string();
    PeakMemoryProbe probe;
    for (auto _ : state) {
        lxw_workbook_options options{};
        options.constant_memory = LXW_TRUE;
        options.tmpdir = tmpdir.data();
        lxw_workbook* workbook = workbook_new_opt(path.c_str(), &options);
        lxw_worksheet* worksheet =
            workbook != nullptr ? workbook_add_worksheet(workbook, "Numbers") : nullptr;
        if (worksheet == nullptr) {
            state.SkipWithError("libxlsxwriter could not start the workbook");
            break;
        }
        lxw_error failure = LXW_NO_ERROR;
        for (int32_t row = 0; row < kNumberRows && failure == LXW_NO_ERROR; ++row) {
            for (int32_t col = 0; col < kNumberCols && failure == LXW_NO_ERROR; ++col) {
                failure = worksheet_write_number(worksheet, static_cast<lxw_row_t>(row),
                                                 static_cast<lxw_col_t>(col), NumberAt(row, col), nullptr);
            }
        }
        const lxw_error closed = workbook_close(workbook);
        if (failure != LXW_NO_ERROR || closed != LXW_NO_ERROR) {
            state.SkipWithError(lxw_strerror(failure != LXW_NO_ERROR ? failure : closed));
            break;
        }
    }
    state.SetItemsProcessed(state.iterations() * kNumberCells);
    probe.Report(state);
    state.counters["file_MB"] = FileMegabytes(path);
}
BENCHMARK(BM_XlsxwriterConstantMemoryNumbers)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
}  // namespace hqbench
