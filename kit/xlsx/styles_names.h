// The names the styles part gives the kit's style enumerations, both ways.
#pragma once

#include <optional>
#include <string_view>

#include "kit/enums.h"

namespace kit::xlsx {

// patternType of <patternFill>: "none", "solid", "mediumGray", ...
std::string_view FillPatternName(FillPattern pattern);
std::optional<FillPattern> FillPatternFromName(std::string_view name);

// style of a border side: "thin", "medium", ... (None has no name: the attribute is left out).
std::string_view BorderStyleName(BorderStyle style);
std::optional<BorderStyle> BorderStyleFromName(std::string_view name);

// horizontal and vertical of <alignment>.
std::string_view AlignHName(AlignH align);
std::optional<AlignH> AlignHFromName(std::string_view name);
std::string_view AlignVName(AlignV align);
std::optional<AlignV> AlignVFromName(std::string_view name);

// val of <u>: "single", "double", "singleAccounting", "doubleAccounting", "none".
std::string_view UnderlineName(Underline underline);
std::optional<Underline> UnderlineFromName(std::string_view name);

}  // namespace kit::xlsx
