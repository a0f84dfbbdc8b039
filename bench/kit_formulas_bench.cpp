// Formulas through the kit: writing 100,000 formula cells with their cached values and saving them as
// XLSX (the cost each formula's parse check and the writer's function-name pass add), and loading a
// sheet whose one long shared formula covers 100,000 cells.
#include <benchmark/benchmark.h>

#include <string>

#include "bench_support.h"
#include "kit_book.h"
#include "xlsx/zip_archive.h"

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

// A package whose one sheet holds a shared formula of 8,192 characters used by 100,000 cells: the file is
// small, and loading it must not cost cells times formula length.
std::vector<uint8_t> LongSharedFormulaPackage() {
    constexpr int kCells = 100000;
    BookWithSheet made = NewXmlBookWithSheet(u"Data");
    made.sheet->WriteNum(0, 0, 1, nullptr);
    const uint8_t* data = nullptr;
    uint32_t size = 0;
    if (!made.book->SaveRaw(&data, &size)) return {};
    const std::vector<uint8_t> saved(data, data + size);
    std::string formula;
    while (formula.size() + 3 < 8192) formula += "B1+";
    formula.resize(8192, '1');
    std::string rows = "<sheetData><row r=\"1\"><c r=\"A1\"><f t=\"shared\" ref=\"A1:A" +
                       std::to_string(kCells) + "\" si=\"0\">" + formula + "</f></c></row>";
    for (int r = 2; r <= kCells; ++r)
        rows += "<row r=\"" + std::to_string(r) + "\"><c r=\"A" + std::to_string(r) +
                "\"><f t=\"shared\" si=\"0\"/></c></row>";
    rows += "</sheetData>";
    kit::xlsx::ZipReader reader(saved);
    std::vector<kit::xlsx::ZipEntry> entries;
    for (const std::string& name : reader.Names()) {
        std::string part = *reader.Read(name);
        if (name == "xl/worksheets/sheet1.xml") {
            const size_t begin = part.find("<sheetData>");
            const size_t end = part.find("</sheetData>") + std::string("</sheetData>").size();
            part.replace(begin, end - begin, rows);
        }
        entries.push_back({name, std::move(part)});
    }
    return kit::xlsx::WriteZip(entries);
}

void BM_KitLoadLongSharedFormula(benchmark::State& state) {
    const std::vector<uint8_t> package = LongSharedFormulaPackage();
    PeakMemoryProbe probe;
    for (auto _ : state) {
        BookPtr book(kit::CreateXmlBook());
        if (!book->LoadRaw(package.data(), static_cast<uint32_t>(package.size()), -1, -1, -1)) {
            state.SkipWithError(Failure("load", book.get()).c_str());
            break;
        }
    }
    state.counters["package_bytes"] = static_cast<double>(package.size());
    state.SetItemsProcessed(state.iterations() * 100000);
    probe.Report(state);
}
BENCHMARK(BM_KitLoadLongSharedFormula)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
}  // namespace hqbench
