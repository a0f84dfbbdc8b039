// The string table as data, and its lookup by id.
#include "resources/string_table.h"

#include <algorithm>
#include <iterator>

namespace hq {
namespace {

struct StringEntry {
    uint32_t id;
    const char16_t* text;
};

constexpr StringEntry kEntries[] = {
#include "string_table_data.inc"
};

// Runs at compile time; an equal pair of ids also fails the check, so duplicate ids are rejected.
constexpr bool IdsStrictlyAscending() {
    for (size_t i = 1; i < std::size(kEntries); ++i) {
        if (kEntries[i - 1].id >= kEntries[i].id) return false;
    }
    return true;
}
static_assert(IdsStrictlyAscending(), "the lookup below is a binary search: keep the entries sorted by id");

}  // namespace

const char16_t* FindStringResource(uint32_t id) {
    const auto* end = std::end(kEntries);
    // lower_bound returns the first entry whose id is not below the key. It is a hit only if that
    // id equals the key; a miss between ids or past the end gives nullptr.
    const auto* it = std::lower_bound(std::begin(kEntries), end, id,
                                      [](const StringEntry& entry, uint32_t key) { return entry.id < key; });
    return (it != end && it->id == id) ? it->text : nullptr;
}

}  // namespace hq
