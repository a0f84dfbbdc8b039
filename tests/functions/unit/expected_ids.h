// What the tables must hold, written down independently of them: the function ids grouped as the
// module registers them, and the name prefix of each group.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace hq::test {

struct IdRange {
    uint16_t first;
    uint16_t last;  // inclusive
    const char* prefix;
};

// The 278 external functions (not the constants), in ascending id order.
inline const std::vector<IdRange>& FunctionIdRanges() {
    static const std::vector<IdRange> ranges = {
        {10, 10, "QT_Version"},
        {20, 20, "QT_VersionAutoUpdate"},
        {30, 30, "QT_GetLastErrorMessage"},
        {40, 40, "QT_GetLastError"},
        {1200, 1200, "QT_XlCreateBook"},
        {1400, 1400, "QT_XlCreateXMLBook"},
        {1600, 1638, "QT_Book_"},
        {1640, 1642, "QT_Book_"},
        {1800, 1919, "QT_Sheet_"},
        {2000, 2049, "QT_Format_"},
        {2200, 2215, "QT_Font_"},
        {2216, 2221, "QT_Book_"},
        {2223, 2237, "QT_Sheet_"},
        {2239, 2242, "QT_Sheet_"},
        {2243, 2250, "QT_AutoFilter_"},
        {2251, 2260, "QT_FilterColumn_"},
        {3000, 3000, "QT_Sheet_"},
    };
    return ranges;
}

inline std::vector<uint16_t> FunctionIds() {
    std::vector<uint16_t> ids;
    for (const IdRange& range : FunctionIdRanges()) {
        for (uint32_t id = range.first; id <= range.last; ++id) ids.push_back(static_cast<uint16_t>(id));
    }
    return ids;
}

// The prefix a function's name must start with; empty for an id that is no external function.
inline std::string ExpectedPrefix(uint16_t id) {
    for (const IdRange& range : FunctionIdRanges()) {
        if (id >= range.first && id <= range.last) return range.prefix;
    }
    return {};
}

inline constexpr uint16_t kFirstConstant = 5000;
inline constexpr uint16_t kLastConstant = 5361;
inline constexpr uint16_t kSortProtectionConstant = 5331;  // has a name and a value, never registered

}  // namespace hq::test
