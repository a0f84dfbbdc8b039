// The one list of the sources of external functions, and their rows merged into the table the shell
// registers, in ascending id order.
#include "functions/registration_table.h"

#include <algorithm>
#include <vector>

#include "functions/family_rows.h"

namespace hq {
namespace {

// The position of a family here decides the order of rows that share an id, because the merge
// below sorts stably.
constexpr FunctionFamily kFamilies[] = {
    {"shell", ShellFunctionRows},
    {"creation", CreationRows},
    {"book files and sheets", BookFileAndSheetRows},
    {"book formats and settings", BookFormatAndSettingRows},
    {"sheet cells", SheetCellRows},
    {"sheet grid", SheetGridRows},
    {"book pictures", BookPictureRows},
    {"sheet pictures", SheetPictureRows},
    {"sheet page setup and view", SheetPageAndViewRows},
    {"sheet names, links, tables and addresses", SheetNameAndLinkRows},
    {"format", FormatRows},
    {"font", FontRows},
    {"sheet filters", SheetFilterRows},
    {"auto-filter and filter column", FilterRows},
    {"constant", ConstantRows},
};

std::vector<FunctionEntry> MergeFamilies() {
    std::vector<FunctionEntry> table;
    for (const FunctionFamily& family : kFamilies) {
        const std::span<const FunctionEntry> rows = family.rows();
        table.insert(table.end(), rows.begin(), rows.end());
    }
    // stable_sort keeps rows with equal ids in their list order: a row with id 2004 from "format"
    // stays ahead of one with id 2004 from "font".
    std::stable_sort(table.begin(), table.end(),
                     [](const FunctionEntry& a, const FunctionEntry& b) { return a.id < b.id; });
    return table;
}

}  // namespace

// The span views the static array, so it stays valid for the whole run and holds its 15 families.
std::span<const FunctionFamily> FunctionFamilies() {
    return kFamilies;
}

std::span<const FunctionEntry> RegistrationTable() {
    // The local static is built once, on the first call, with initialization the language makes
    // thread-safe; later calls return views of the same vector.
    static const std::vector<FunctionEntry> table = MergeFamilies();
    return table;
}

}  // namespace hq
