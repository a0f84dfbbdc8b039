// Structured changes to a package's entries that byte flips rarely find: more sheets, rows in reverse
// order, shared formulas, extra relationships and extra entries. The XLSX fuzz target applies them to
// its inputs (as stored archives, stored_zip.h) besides libFuzzer's own byte changes.
#pragma once

#include <cstdint>
#include <vector>

#include "stored_zip.h"

namespace kit::fuzz {

// Applies one structured change chosen by `seed` to `entries`; false when the package has nothing the
// change applies to.
bool MutatePackage(std::vector<StoredEntry>& entries, uint32_t seed);

}  // namespace kit::fuzz
