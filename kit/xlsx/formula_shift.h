// Moving a formula to another cell: the relative references in its text shift with it.
//
// Files share one formula among a range of cells ("shared formulas"): the first cell holds the text and
// the others refer to it. Each cell gets its own text here by shifting the relative parts of every cell
// reference, column range (A:C) and row range (2:5) by the distance from the first cell, as spreadsheet
// programs do. Absolute parts ($A$1) stay; texts in quotes, quoted sheet names and bracketed parts are
// copied unchanged. A reference that would leave the grid becomes #REF!.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace kit::xlsx {

std::string ShiftFormula(std::string_view formula, int32_t rowDelta, int32_t colDelta);

}  // namespace kit::xlsx
