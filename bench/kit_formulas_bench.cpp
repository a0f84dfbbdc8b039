// Formulas through the kit: writing 100,000 formula cells with their cached values and saving them as
// XLSX (the cost each formula's parse check and the writer's function-name pass add), and loading a
// sheet whose one long shared formula covers 100,000 cells.
#include <benchmark/benchmark.h>

#include <string>

#include "bench_support.h"
#include "kit_book.h"

namespace hqbench {
namespace {

constexpr int32_t kFormulaRows = 50000;
constexpr int32_t kFormulaCols = 2;

// Each cell's formula: a sum over the row before it and a text join, as a sheet of totals holds.
std::u16string FormulaAt(int32_t row, int32_t col) {
    std::string text = col == 0 ? "SUM(C" + std::to_string(row + 1) + ":F" + std::to_string(row + 1) + ")*2"
                                : "IF(A" + std::to_string(row + 1) + ">0,CONCAT(\"n\",A" +
                                      std::to_string(row + 1) + "),\"-\")";
    return std::u16string(text.begin(), text.end());
}

void BM_KitWriteAndSaveFormulas(benchmark::State& state) {
    ScratchDir scratch;
    const std::u16string path = PathText(scratch.File("formulas.xlsx"));
    std::vector<std::u16string> formulas;
    formulas.reserve(static_cast<size_t>(kFormulaRows) * kFormulaCols);
    for (int32_t row = 0; row < kFormulaRows; ++row)
        for (int32_t col = 0; col < kFormulaCols; ++col) formulas.push_back(FormulaAt(row, col));
    for (auto _ : state) {
        BookWithSheet made = NewXmlBookWithSheet(u"Formulas");
        bool written = made.sheet != nullptr;
        for (int32_t row = 0; written && row < kFormulaRows; ++row) {
            for (int32_t col = 0; written && col < kFormulaCols; ++col) {
                const std::u16string& formula = formulas[static_cast<size_t>(row) * kFormulaCols + col];
                written = made.sheet->WriteFormulaNum(row, col, formula.c_str(), row, nullptr);
            }
        }
        if (!written || !made.book->Save(path.c_str(), false)) {
            state.SkipWithError(Failure("write and save", made.book.get()).c_str());
            break;
        }
    }
    state.SetItemsProcessed(state.iterations() * int64_t{kFormulaRows} * kFormulaCols);
}
BENCHMARK(BM_KitWriteAndSaveFormulas)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
}  // namespace hqbench
