// fmhost script lines for the benchmarks: the numeric grid written one cell per line.
#pragma once

#include <charconv>
#include <cstdint>
#include <string>
#include <vector>

#include "bench_support.h"

namespace hqbench {

// `QT_Sheet_WriteNum ( $sheet ; row ; col ; value )` for cell `index` of the numeric grid (row by row),
// the value written as the shortest text that reads back as NumberAt's double.
inline std::string WriteNumScriptLine(int64_t index) {
    const auto row = static_cast<int32_t>(index / kNumberCols);
    const auto col = static_cast<int32_t>(index % kNumberCols);
    char value[32];
    const auto written = std::to_chars(value, value + sizeof value, NumberAt(row, col));
    return "QT_Sheet_WriteNum ( $sheet ; " + std::to_string(row) + " ; " + std::to_string(col) + " ; " +
           std::string(value, written.ptr) + " )";
}

// The lines of the first `count` cells.
inline std::vector<std::string> WriteNumScriptLines(int64_t count) {
    std::vector<std::string> lines;
    lines.reserve(static_cast<size_t>(count));
    for (int64_t i = 0; i < count; ++i) lines.push_back(WriteNumScriptLine(i));
    return lines;
}

}  // namespace hqbench
