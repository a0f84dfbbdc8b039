// Formulas in BIFF8 files: formula text to parsed tokens (rgce, in reverse Polish order) and back.
//
// The writer emits operators, numbers (tInt for integers 0-65535, else tNum), strings, booleans, errors,
// missing arguments, parentheses, references (tRef/tArea; tRef3d/tArea3d for sheet references through the
// context; tRefN/tAreaN for relative references of validation formulas), names, built-in functions (tFunc
// for a fixed argument count, tFuncVar otherwise), array constants (tArray, values in `extra`), whitespace
// (tAttrSpace) and the volatile mark. Functions BIFF8 has no index for are called as tFuncVar 255 with their
// name as first operand: an add-in name (tNameX) for the Analysis ToolPak, a hidden name "_xlfn.<NAME>"
// (tName) for newer functions. Token classes: a cell formula asks for a value, a name or validation formula
// for a reference; operators take values, reference operators references, function arguments the classes
// of the function table. The reader also understands what other writers add: tAttrSum, tAttrIf,
// tAttrChoose, tAttrSkip, the tMem tokens, tRefN/tAreaN of shared formulas and error references.
//
// Whitespace goes into tAttrSpace where BIFF8 can hold it: before operands, operators, function names and
// closing parentheses; spaces before a comma and after the last token are not kept.
//
// Refusals throw FormulaError: "formula: <what> at <position>", counting characters of the text from 1 when
// writing and bytes of the token list from 1 when reading.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "formula/formula_error.h"

namespace kit::xls {

using FormulaError = kit::formula::FormulaError;

// What names and sheets resolve against; the workbook reader/writer implements it (SUPBOOK/EXTERNSHEET/NAME).
class FormulaContext {
  public:
    virtual ~FormulaContext() = default;
    // Index into EXTERNSHEET for a sheet range of this workbook (create the entry when writing); -1 when
    // unknown.
    virtual int32_t ExternSheetIndex(std::u16string_view firstSheet, std::u16string_view lastSheet) = 0;
    // The sheet text for an EXTERNSHEET index ("Sheet1" or "Sheet1:Sheet3", unquoted), empty when unknown.
    virtual std::u16string ExternSheetText(uint16_t ixti) = 0;
    // 1-based NAME record index for a defined name, 0 when none. A sheet-scoped name comes as it stands in
    // the formula ("Sheet1!Total"). Functions of Excel 2007 and later are called through a hidden name
    // "_xlfn.<NAME>" ("_xlfn.IFERROR"): the writer asks for that name and refuses the function when it is 0.
    virtual uint16_t NameIndex(std::u16string_view name) = 0;
    virtual std::u16string NameText(uint16_t index) = 0;
    // The name an EXTERNNAME record holds (an add-in function such as "EDATE"), for tNameX tokens; empty
    // when unknown. The reader then tries NameText(index).
    virtual std::u16string ExternalNameText(uint16_t ixti, uint16_t index) {
        (void)ixti;
        (void)index;
        return {};
    }
    // The EXTERNSHEET index and 1-based EXTERNNAME index of an Analysis ToolPak function ("EDATE") in the
    // add-in SUPBOOK (create them when writing); nullopt when the workbook has none, and the writer refuses.
    virtual std::optional<std::pair<uint16_t, uint16_t>> AddInFunction(std::u16string_view name) {
        (void)name;
        return std::nullopt;
    }
};

enum class FormulaUse { Cell, Name, Validation };

struct EncodedFormula {
    std::vector<uint8_t> rgce;
    std::vector<uint8_t> extra;  // array constants
};

// `text` is A1 style unless `r1c1`. The host cell (the formula's cell; for validation the first cell of the
// validated range) places relative R1C1 references and the relative references of validation formulas.
EncodedFormula EncodeFormula(std::u16string_view text, FormulaContext& context, FormulaUse use, bool r1c1,
                             int32_t hostRow = 0, int32_t hostCol = 0);

// The A1 text of a token list; (hostRow, hostCol) places tRefN/tAreaN (shared formulas, validation).
// A token list that points at a shared or array formula (tExp, tTbl) is refused: the caller resolves those.
std::u16string DecodeFormula(std::span<const uint8_t> rgce, std::span<const uint8_t> extra,
                             FormulaContext& context, int32_t hostRow, int32_t hostCol);

}  // namespace kit::xls
