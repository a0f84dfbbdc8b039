// Number texts of worksheet cells: the general shortest round-trip formatting against the quick way for
// whole numbers and short decimals, on the numbers the numeric benchmarks write and on whole numbers.
#include <benchmark/benchmark.h>

#include "bench_support.h"
#include "xlsx/number_text.h"
#include "xlsx/xml_writer.h"

namespace hqbench {
namespace {

template <char* (*kWrite)(char*, double)>
void BM_NumberText(benchmark::State& state) {
    const bool whole = state.range(0) != 0;
    char buffer[kit::xlsx::kMaxDoubleText];
    size_t length = 0;
    for (auto _ : state) {
        for (int32_t row = 0; row < kNumberRows; ++row) {
            for (int32_t col = 0; col < kNumberCols; ++col) {
                const double value = whole ? row * kNumberCols + col : NumberAt(row, col);
                length += static_cast<size_t>(kWrite(buffer, value) - buffer);
            }
        }
        benchmark::DoNotOptimize(length);
    }
    state.SetItemsProcessed(state.iterations() * kNumberCells);
}

BENCHMARK_TEMPLATE(BM_NumberText, kit::xlsx::WriteDouble)
    ->Name("BM_NumberTextGeneral")
    ->ArgName("whole")
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_TEMPLATE(BM_NumberText, kit::xlsx::WriteNumberText)
    ->Name("BM_NumberTextQuick")
    ->ArgName("whole")
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace hqbench
