/*
 * Writes one formula cell as a FORMULA record (position, format index, 8 cached value bytes,
 * flags, token list, array data), followed by a STRING record when the cached text is not empty.
 * ReadFormulaResult turns those 8 bytes and the flags back into a result kind. Numbers fill the 8
 * bytes as a double. Every other kind goes through SpecialResult, whose last two bytes are 0xFFFF,
 * and that is how the reader tells the two apart.
 */
#include "xls/formula_records.h"

#include "xls/byte_reader.h"
#include "xls/record_ids.h"
#include "xls/record_writer.h"

namespace kit::xls {

namespace {

enum ResultType : uint8_t { kString = 0, kBoolean = 1, kError = 2, kEmptyString = 3 };

void SpecialResult(ByteWriter& b, ResultType type, uint8_t code) {
    b.U8(type);
    b.U8(0);
    b.U8(code);
    b.U8(0);
    b.U16(0);
    b.U16(0xFFFF);  // marks the value as not a number
}

}  // namespace

void WriteFormulaRecord(uint32_t row, uint32_t col, uint16_t xf, const Cell& cell, std::u16string_view text,
                        std::span<const uint8_t> rgce, std::span<const uint8_t> extra, RecordWriter& out) {
    ByteWriter& b = out.bytes();
    const bool noValue = (cell.flags & Cell::kNoCachedValue) != 0;
    // Only this case writes a STRING record after the FORMULA record. An empty text is stored as
    // kEmptyString alone, with nothing following.
    const bool stringValue = !noValue && cell.kind == CellKind::String && !text.empty();
    out.Begin(rec::kFormula);
    b.U16(static_cast<uint16_t>(row));
    b.U16(static_cast<uint16_t>(col));
    b.U16(xf);
    if (noValue) {
        SpecialResult(b, kEmptyString, 0);
    } else {
        switch (cell.kind) {
            case CellKind::Number:
                b.F64(cell.value.number);
                break;
            case CellKind::String:
                SpecialResult(b, text.empty() ? kEmptyString : kString, 0);
                break;
            case CellKind::Boolean:
                SpecialResult(b, kBoolean, cell.value.boolean ? 1 : 0);
                break;
            case CellKind::Error:
                SpecialResult(b, kError, static_cast<uint8_t>(cell.value.error));
                break;
            case CellKind::Blank:
                SpecialResult(b, kEmptyString, 0);
                break;
        }
    }
    // A cell without a cached value gets the always-calculate flag, so ReadFormulaResult reports
    // Kind::None for it rather than an empty text.
    b.U16(noValue ? kFormulaAlwaysCalc : 0);
    b.U32(0);
    b.U16(static_cast<uint16_t>(rgce.size()));
    b.Bytes(rgce);
    b.Bytes(extra);
    out.End();
    if (stringValue) {
        ContinuedRecord string(out, rec::kString);
        string.String16(text);
    }
}

FormulaResult ReadFormulaResult(std::span<const uint8_t> value, uint16_t flags) {
    FormulaResult result;
    // A value whose bytes 6-7 are not 0xFFFF is a number, and all 8 bytes are then the double.
    if (LoadU16(value.data() + 6) != 0xFFFF) {
        result.kind = FormulaResult::Kind::Number;
        result.number = LoadF64(value.data());
        return result;
    }
    result.code = value[2];
    switch (value[0]) {
        case kString:
            result.kind = FormulaResult::Kind::String;
            break;
        case kBoolean:
            result.kind = FormulaResult::Kind::Boolean;
            break;
        case kError:
            result.kind = FormulaResult::Kind::Error;
            break;
        case kEmptyString:
            // An empty text with kFormulaAlwaysCalc is exactly what WriteFormulaRecord writes for
            // a cell without a value, so that pair reads back as None.
            result.kind =
                (flags & kFormulaAlwaysCalc) ? FormulaResult::Kind::None : FormulaResult::Kind::EmptyString;
            break;
        default:
            result.kind = FormulaResult::Kind::None;
    }
    return result;
}

}  // namespace kit::xls
