// The fill and border entries of the styles part. A cell format refers to one of each by index; the
// writer keeps one entry per distinct value (compared by Key) and the reader builds formats from them.
#pragma once

#include <tuple>
#include <utility>

#include "kit/enums.h"
#include "model/format_record.h"

namespace kit::xlsx {

struct Fill {
    FillPattern pattern = FillPattern::None;
    Color foreground = Color::DefaultForeground;
    Color background = Color::DefaultBackground;
    auto Key() const { return std::make_tuple(pattern, foreground, background); }
};

struct Border {
    BorderLine left, right, top, bottom, diagonalLine;
    BorderDiagonal diagonal = BorderDiagonal::None;
    auto Key() const {
        auto line = [](const BorderLine& l) { return std::make_pair(l.style, l.color); };
        return std::make_tuple(line(left), line(right), line(top), line(bottom), line(diagonalLine),
                               diagonal);
    }
};

}  // namespace kit::xlsx
