// One cell of the compact cell store: 16 bytes, no heap allocation. Strings are indexes into the
// workbook's shared string table; a formula's text and a comment are kept beside the cells.
#pragma once

#include <cstdint>

namespace kit {

enum class CellKind : uint8_t { Blank, Number, String, Boolean, Error };

struct Cell {
    // Flag bits.
    static constexpr uint8_t kFormula = 1;        // the cell's formula is in the store's formula map
    static constexpr uint8_t kNoCachedValue = 2;  // a formula written without a value (reads as 0)

    uint16_t col = 0;
    CellKind kind = CellKind::Blank;
    uint8_t flags = 0;
    uint32_t format = 0;  // index into the workbook's format table
    union Value {
        double number;
        uint32_t string;  // index into the workbook's shared string table
        bool boolean;
        int32_t error;  // an ErrorType value
    } value{0.0};

    bool HasFormula() const { return (flags & kFormula) != 0; }

    static Cell Blank(uint32_t format) { return Cell{0, CellKind::Blank, 0, format, {0.0}}; }
    static Cell Number(double number, uint32_t format) {
        return Cell{0, CellKind::Number, 0, format, {number}};
    }
    static Cell String(uint32_t stringIndex, uint32_t format) {
        Cell cell{0, CellKind::String, 0, format, {0.0}};
        cell.value.string = stringIndex;
        return cell;
    }
    static Cell Boolean(bool boolean, uint32_t format) {
        Cell cell{0, CellKind::Boolean, 0, format, {0.0}};
        cell.value.boolean = boolean;
        return cell;
    }
    static Cell Error(int32_t error, uint32_t format) {
        Cell cell{0, CellKind::Error, 0, format, {0.0}};
        cell.value.error = error;
        return cell;
    }
};

static_assert(sizeof(Cell) == 16, "a cell record must stay compact");

}  // namespace kit
