// Stands in for the Filter family's registration entries until its source exists; delete this file
// when adding that source's FilterFunctionEntries().
#include "functions/family_tables.h"

namespace hq {

std::span<const FunctionEntry> FilterFunctionEntries() {
    return {};
}

}  // namespace hq
