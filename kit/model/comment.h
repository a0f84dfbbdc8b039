// A cell comment (a note): its text, its author and the size of its box in pixels.
#pragma once

#include <cstdint>
#include <string>

namespace kit {

struct Comment {
    std::u16string text;
    std::u16string author;
    int32_t width = 129;
    int32_t height = 75;

    friend bool operator==(const Comment&, const Comment&) = default;
};

}  // namespace kit
