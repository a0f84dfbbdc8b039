// FORMULA records (a formula cell's tokens and cached value) and the STRING record that holds a cached
// text. A formula written without a value is marked as spreadsheet programs mark one that must be
// calculated on opening: an empty text result with the "calculate always" flag.
#pragma once

#include <cstdint>
#include <span>
#include <string>

#include "model/cell.h"

namespace kit::xls {

class RecordWriter;

// The cached value of `cell` (its kind and value; kNoCachedValue marks none). text: the cached text of a
// string result.
void WriteFormulaRecord(uint32_t row, uint32_t col, uint16_t xf, const Cell& cell, std::u16string_view text,
                        std::span<const uint8_t> rgce, std::span<const uint8_t> extra, RecordWriter& out);

// A FORMULA record's cached value as read.
struct FormulaResult {
    enum class Kind { Number, String, Boolean, Error, EmptyString, None } kind = Kind::None;
    double number = 0;
    uint8_t code = 0;  // the boolean or error code
};
// Reads the 8 value bytes and the flags of a FORMULA record.
FormulaResult ReadFormulaResult(std::span<const uint8_t> value, uint16_t flags);

inline constexpr uint16_t kFormulaAlwaysCalc = 0x0001;
inline constexpr uint16_t kFormulaShared = 0x0008;

}  // namespace kit::xls
