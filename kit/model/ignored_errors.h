// Ignored-error entries: a range of cells and the kit::IgnoredError flags (a sum) whose warnings the
// spreadsheet program does not show there.
#pragma once

#include <cstdint>

#include "model/auto_filter.h"

namespace kit {

struct IgnoredErrorRange {
    CellRange range;
    int32_t flags = 0;

    friend bool operator==(const IgnoredErrorRange&, const IgnoredErrorRange&) = default;
};

// Every flag of kit::IgnoredError together.
inline constexpr int32_t kAllIgnoredErrorFlags = 255;

}  // namespace kit
