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

}  // namespace
}  // namespace hqbench
