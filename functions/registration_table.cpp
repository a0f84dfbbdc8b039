// Merges the families' registration entries into the one table the shell registers, in ascending id order.
#include "functions/registration_table.h"

#include <algorithm>
#include <vector>

#include "functions/family_tables.h"

namespace hq {
namespace {

std::vector<FunctionEntry> MergeFamilyTables() {
    const std::span<const FunctionEntry> families[] = {
        ShellFunctionEntries(),  CreationFunctionEntries(), BookFunctionEntries(),
        SheetFunctionEntries(),  FormatFunctionEntries(),   FontFunctionEntries(),
        FilterFunctionEntries(), PictureFunctionEntries(),  ConstantFunctionEntries(),
    };
    std::vector<FunctionEntry> table;
    for (const auto& family : families) table.insert(table.end(), family.begin(), family.end());
    std::stable_sort(table.begin(), table.end(),
                     [](const FunctionEntry& a, const FunctionEntry& b) { return a.id < b.id; });
    return table;
}

}  // namespace

std::span<const FunctionEntry> RegistrationTable() {
    static const std::vector<FunctionEntry> table = MergeFamilyTables();
    return table;
}

}  // namespace hq
