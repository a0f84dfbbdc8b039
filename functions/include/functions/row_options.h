// What a forwarding row (functions/forward.h) may say about its operation's parameters, numbered
// from 1 in the operation's order:
//   Default<N, value>    the default when the argument is absent or unreadable
//   Fixed<N, value>      the parameter gets value and reads no argument (also none for a pointer)
//   From<N, position>    the parameter reads FileMaker argument `position` instead of argument N
//   OutsOnly             a value list holds the out values alone, without the operation's answer
#pragma once

#include <cstddef>

namespace hq {

struct DefaultTag {};
struct FixedTag {};
struct FromTag {};
struct OutsOnlyTag {};

template <int N, auto Value>
struct Default {
    using Tag = DefaultTag;
    static constexpr int param = N;
    static constexpr auto value = Value;
};

template <int N, auto Value>
struct Fixed {
    using Tag = FixedTag;
    static constexpr int param = N;
    static constexpr auto value = Value;
};

template <int N, int Position>
struct From {
    using Tag = FromTag;
    static constexpr int param = N;
    static constexpr int position = Position;
};

struct OutsOnly {
    using Tag = OutsOnlyTag;
    static constexpr int param = 0;
};

// A UTF-8 text as a row's default: Default<1, Utf8Text{"Unknown.xls"}>.
template <size_t Size>
struct Utf8Text {
    char text[Size]{};
    constexpr Utf8Text(const char (&chars)[Size]) {
        for (size_t i = 0; i < Size; ++i) text[i] = chars[i];
    }
};

}  // namespace hq
