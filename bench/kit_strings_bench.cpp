// One hundred thousand distinct strings through the kit: writing them, saving them as XLSX (shared
// strings), and loading the file back.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "bench_support.h"
#include "kit_book.h"

namespace hqbench {
namespace {

const std::vector<std::u16string>& Strings() {
    static const std::vector<std::u16string> strings = DistinctStrings(kStringCount);
    return strings;
}

// Loaded strings are compared at a spread of cells, the last one included.
bool StringsMatch(kit::ISheetT& sheet) {
    const std::vector<std::u16string>& strings = Strings();
    for (int32_t i = 0; i < kStringCount; i += 997) {
        const char16_t* text = sheet.ReadStr(i / kStringCols, i % kStringCols, nullptr);
        if (text == nullptr || strings[static_cast<size_t>(i)] != text) return false;
    }
    const char16_t* last = sheet.ReadStr(kStringRows - 1, kStringCols - 1, nullptr);
    return last != nullptr && strings.back() == last;
}

void ReportStrings(benchmark::State& state, const PeakMemoryProbe& probe) {
    state.SetItemsProcessed(state.iterations() * kStringCount);
    probe.Report(state);
}

void BM_KitWriteStrings(benchmark::State& state) {
    const std::vector<std::u16string>& strings = Strings();
    PeakMemoryProbe probe;
    for (auto _ : state) {
        BookWithSheet made = NewXmlBookWithSheet(u"Strings");
        if (made.sheet == nullptr || !WriteStrings(*made.sheet, strings)) {
            state.SkipWithError(Failure("write", made.book.get()).c_str());
            break;
        }
        state.PauseTiming();
        made.book.reset();
        state.ResumeTiming();
    }
    ReportStrings(state, probe);
}
BENCHMARK(BM_KitWriteStrings)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_KitSaveStrings(benchmark::State& state) {
    ScratchDir scratch;
    const std::u16string path = PathText(scratch.File("strings.xlsx"));
    BookWithSheet made = NewXmlBookWithSheet(u"Strings");
    if (made.sheet == nullptr || !WriteStrings(*made.sheet, Strings())) {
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
    ReportStrings(state, probe);
}
BENCHMARK(BM_KitSaveStrings)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_KitLoadStrings(benchmark::State& state) {
    ScratchDir scratch;
    const std::u16string path = PathText(scratch.File("strings.xlsx"));
    {
        BookWithSheet made = NewXmlBookWithSheet(u"Strings");
        if (made.sheet == nullptr || !WriteStrings(*made.sheet, Strings()) ||
            !made.book->Save(path.c_str(), false)) {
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
        const bool intact = sheet != nullptr && StringsMatch(*sheet);
        book.reset();
        state.ResumeTiming();
        if (!intact) {
            state.SkipWithError("the loaded strings differ from the saved ones");
            break;
        }
    }
    ReportStrings(state, probe);
}
BENCHMARK(BM_KitLoadStrings)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
}  // namespace hqbench
