// Stands in for the Picture family's registration entries until its source exists; delete this file
// when adding that source's PictureFunctionEntries().
#include "functions/family_tables.h"

namespace hq {

std::span<const FunctionEntry> PictureFunctionEntries() {
    return {};
}

}  // namespace hq
