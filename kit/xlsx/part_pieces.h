// A part handed on in pieces as it is written, so a large part is never held whole: the receiver gets
// each piece in order, and a piece is valid during the call only.
#pragma once

#include <functional>
#include <string_view>

namespace kit::xlsx {

using PartPieces = std::function<void(std::string_view piece)>;

}  // namespace kit::xlsx
