// One hundred thousand distinct strings through the kit: writing them, saving them as XLSX (shared
// strings), and loading the file back.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "bench_support.h"
#include "kit_book.h"
#include "kit_workload_bench.h"

namespace hqbench {
namespace {

const std::vector<std::u16string>& Strings() {
    static const std::vector<std::u16string> strings = DistinctStrings(kStringCount);
    return strings;
}

// Loaded strings are compared at a spread of cells, the last one included.
struct StringsWorkload {
    static constexpr const char16_t* kSheet = u"Strings";
    static constexpr const char* kFile = "strings.xlsx";
    static constexpr int64_t kItems = kStringCount;
    static bool Write(kit::ISheetT& sheet) { return WriteStrings(sheet, Strings()); }
    static bool Matches(kit::ISheetT& sheet) {
        const std::vector<std::u16string>& strings = Strings();
        for (int32_t i = 0; i < kStringCount; i += 997) {
            const char16_t* text = sheet.ReadStr(i / kStringCols, i % kStringCols, nullptr);
            if (text == nullptr || strings[static_cast<size_t>(i)] != text) return false;
        }
        const char16_t* last = sheet.ReadStr(kStringRows - 1, kStringCols - 1, nullptr);
        return last != nullptr && strings.back() == last;
    }
};

BENCHMARK_TEMPLATE(BM_KitWrite, StringsWorkload)
    ->Name("BM_KitWriteStrings")
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK_TEMPLATE(BM_KitSave, StringsWorkload)
    ->Name("BM_KitSaveStrings")
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK_TEMPLATE(BM_KitLoad, StringsWorkload)
    ->Name("BM_KitLoadStrings")
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

}  // namespace
}  // namespace hqbench
