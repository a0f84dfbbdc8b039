// The module's version block: file and product version 1.5.0.1.
#pragma once

#include <cstdint>

namespace hq {

struct VersionNumber {
    uint16_t major;
    uint16_t minor;
    uint16_t patch;
    uint16_t build;
};

inline constexpr VersionNumber kFileVersion{1, 5, 0, 1};
inline constexpr VersionNumber kProductVersion{1, 5, 0, 1};
inline constexpr const char* kFileVersionText = "1.5.0.1";
inline constexpr const char* kProductVersionText = "1.5.0.1";

}  // namespace hq
