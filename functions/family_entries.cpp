// The entries of the families whose functions are spread over several sources, joined once.
#include <initializer_list>
#include <vector>

#include "functions/family_parts.h"
#include "functions/family_tables.h"

namespace hq {

namespace {

std::vector<FunctionEntry> Join(std::initializer_list<std::span<const FunctionEntry>> parts) {
    std::vector<FunctionEntry> entries;
    for (const auto& part : parts) entries.insert(entries.end(), part.begin(), part.end());
    return entries;
}

}  // namespace

std::span<const FunctionEntry> BookFunctionEntries() {
    static const std::vector<FunctionEntry> entries =
        Join({BookFileAndSheetEntries(), BookFormatAndSettingEntries()});
    return entries;
}

std::span<const FunctionEntry> SheetFunctionEntries() {
    static const std::vector<FunctionEntry> entries = Join({SheetCellEntries()});
    return entries;
}

}  // namespace hq
