// Distinct strings through the kit, one hundred thousand and one million: writing them, saving them as
// XLSX (shared strings), and loading the file back.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "bench_support.h"
#include "kit_book.h"
#include "kit_workload_bench.h"

namespace hqbench {
namespace {

template <int32_t kCount>
const std::vector<std::u16string>& Strings() {
    static const std::vector<std::u16string> strings = DistinctStrings(kCount);
    return strings;
}

// kCount distinct strings in rows of kStringCols cells. Loaded strings are compared at a spread of
// cells, the last one included.
template <int32_t kCount>
struct StringsWorkload {
    static constexpr const char16_t* kSheet = u"Strings";
    static constexpr const char* kFile = "strings.xlsx";
    static constexpr int64_t kItems = kCount;
    static bool Write(kit::ISheetT& sheet) { return WriteStrings(sheet, Strings<kCount>()); }
    static bool Matches(kit::ISheetT& sheet) {
        const std::vector<std::u16string>& strings = Strings<kCount>();
        for (int32_t i = 0; i < kCount; i += 997) {
            const char16_t* text = sheet.ReadStr(i / kStringCols, i % kStringCols, nullptr);
            if (text == nullptr || strings[static_cast<size_t>(i)] != text) return false;
        }
        const char16_t* last = sheet.ReadStr((kCount - 1) / kStringCols, (kCount - 1) % kStringCols, nullptr);
        return last != nullptr && strings.back() == last;
    }
};

using Strings100k = StringsWorkload<kStringCount>;
using Strings1M = StringsWorkload<1000000>;
using Strings5M = StringsWorkload<5000000>;

// One million string cells over 500,000 distinct texts: each text twice, the second time half a sheet
// later. Loaded cells are checked at a spread of cells in both halves.
struct StringsHalfRepeated {
    static constexpr int32_t kDistinct = 500000;
    static constexpr const char16_t* kSheet = u"Strings";
    static constexpr const char* kFile = "strings.xlsx";
    static constexpr int64_t kItems = 2 * kDistinct;
    static bool Write(kit::ISheetT& sheet) {
        const std::vector<std::u16string>& texts = Strings<kDistinct>();
        for (int32_t i = 0; i < 2 * kDistinct; ++i) {
            const std::u16string& text = texts[static_cast<size_t>(i % kDistinct)];
            if (!sheet.WriteStr(i / kStringCols, i % kStringCols, text.c_str(), nullptr,
                                kit::CellType::String))
                return false;
        }
        return true;
    }
    static bool Matches(kit::ISheetT& sheet) {
        const std::vector<std::u16string>& texts = Strings<kDistinct>();
        for (int32_t i = 0; i < 2 * kDistinct; i += 997) {
            const char16_t* text = sheet.ReadStr(i / kStringCols, i % kStringCols, nullptr);
            if (text == nullptr || texts[static_cast<size_t>(i % kDistinct)] != text) return false;
        }
        return true;
    }
};

BENCHMARK_TEMPLATE(BM_KitWrite, Strings100k)
    ->Name("BM_KitWriteStrings")
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK_TEMPLATE(BM_KitSave, Strings100k)
    ->Name("BM_KitSaveStrings")
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK_TEMPLATE(BM_KitLoad, Strings100k)
    ->Name("BM_KitLoadStrings")
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

BENCHMARK_TEMPLATE(BM_KitWrite, Strings1M)
    ->Name("BM_KitWriteStrings1M")
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK_TEMPLATE(BM_KitSave, Strings1M)
    ->Name("BM_KitSaveStrings1M")
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK_TEMPLATE(BM_KitLoad, Strings1M)
    ->Name("BM_KitLoadStrings1M")
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

// Loading the file and reading every cell back, row by row: what a reader of the whole sheet does.
void BM_KitLoadAndReadStringsHalfRepeated(benchmark::State& state) {
    using Workload = StringsHalfRepeated;
    ScratchDir scratch;
    const std::u16string path = PathText(scratch.File(Workload::kFile));
    {
        BookWithSheet made = NewXmlBookWithSheet(Workload::kSheet);
        if (made.sheet == nullptr || !Workload::Write(*made.sheet) || !made.book->Save(path.c_str(), false)) {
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
        kit::ISheetT& sheet = *book->GetSheet(0);
        size_t units = 0;
        for (int32_t i = 0; i < Workload::kItems; ++i) {
            const char16_t* text = sheet.ReadStr(i / kStringCols, i % kStringCols, nullptr);
            if (text == nullptr) {
                state.SkipWithError(Failure("read", book.get()).c_str());
                break;
            }
            units += text[0];
        }
        benchmark::DoNotOptimize(units);
        state.PauseTiming();
        const bool intact = Workload::Matches(sheet);
        book.reset();
        state.ResumeTiming();
        if (!intact) {
            state.SkipWithError("the loaded cells differ from the saved ones");
            break;
        }
    }
    ReportItems<Workload>(state, probe);
}
BENCHMARK(BM_KitLoadAndReadStringsHalfRepeated)->Unit(benchmark::kMillisecond)->UseRealTime();

// Five million distinct strings: a load of a shared string table far past the sizes above.
BENCHMARK_TEMPLATE(BM_KitLoad, Strings5M)
    ->Name("BM_KitLoadStrings5M")
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(1);

}  // namespace
}  // namespace hqbench
