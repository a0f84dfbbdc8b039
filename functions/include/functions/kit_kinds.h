// The handle kind under which objects of each kit interface are registered and looked up. A type
// without a kind is no object a handle can name.
#pragma once

#include <shell/handle_kind.h>

#include <concepts>

namespace kit {
class IBookT;
class ISheetT;
class IFormatT;
class IFontT;
class IAutoFilterT;
class IFilterColumnT;
}  // namespace kit

namespace hq {

template <class T>
struct KindOf {};
template <>
struct KindOf<kit::IBookT> {
    static constexpr HandleKind value = HandleKind::Book;
};
template <>
struct KindOf<kit::ISheetT> {
    static constexpr HandleKind value = HandleKind::Sheet;
};
template <>
struct KindOf<kit::IFormatT> {
    static constexpr HandleKind value = HandleKind::Format;
};
template <>
struct KindOf<kit::IFontT> {
    static constexpr HandleKind value = HandleKind::Font;
};
template <>
struct KindOf<kit::IAutoFilterT> {
    static constexpr HandleKind value = HandleKind::AutoFilter;
};
template <>
struct KindOf<kit::IFilterColumnT> {
    static constexpr HandleKind value = HandleKind::FilterColumn;
};

// An object that a handle names: one whose type has a kind.
template <class T>
concept HandleObject = requires {
    { KindOf<T>::value } -> std::convertible_to<HandleKind>;
};

}  // namespace hq
