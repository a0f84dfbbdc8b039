// The kinds of object a handle names. A kind's name is what the registry's messages show
// ("Sheet object  #0 not found", "Book expected. Found Sheet").
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

namespace hq {

enum class HandleKind : uint8_t { Book, Sheet, Format, Font, AutoFilter, FilterColumn };

// The names, in the order of the enumeration.
inline constexpr std::array<std::string_view, 6> kHandleKindNames = {
    "Book", "Sheet", "Format", "Font", "AutoFilter", "FilterColumn",
};

constexpr std::string_view KindName(HandleKind kind) {
    return kHandleKindNames[static_cast<size_t>(kind)];
}

}  // namespace hq
