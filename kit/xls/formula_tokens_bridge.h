// The codec's one door to the formula token form (text to BIFF8 tokens and back), over the link tables
// that 3-D references and names resolve against.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace kit::xls {

class LinkTables;

struct FormulaTokens {
    std::vector<uint8_t> rgce;
    std::vector<uint8_t> extra;
};

// The tokens of the formula of cell (row, col), which places relative R1C1 references; nothing with
// *error set when the text cannot be stored. Functions newer than the format get hidden names in `links`.
std::optional<FormulaTokens> EncodeCellFormula(std::u16string_view text, LinkTables& links, bool r1c1,
                                               uint32_t row, uint32_t col, std::string* error);
// The tokens of a data validation's formula over a range whose first cell is (row, col): references
// are of the reference class, relative ones placed from that cell.
std::optional<FormulaTokens> EncodeValidationFormula(std::u16string_view text, LinkTables& links,
                                                     uint32_t row, uint32_t col, std::string* error);
// The text of a cell formula's tokens standing at (row, col); nothing with *error set when the tokens
// cannot be read.
std::optional<std::u16string> DecodeCellFormula(std::span<const uint8_t> rgce, std::span<const uint8_t> extra,
                                                LinkTables& links, uint32_t row, uint32_t col,
                                                std::string* error);

// The tokens of a defined name's definition (references as the name formula keeps them, 3-D where they
// name a sheet); nothing with *error set when the text cannot be stored.
std::optional<FormulaTokens> EncodeNameFormula(std::u16string_view text, LinkTables& links,
                                               std::string* error);
// The text of a defined name's tokens; nothing with *error set when they cannot be read.
std::optional<std::u16string> DecodeNameFormula(std::span<const uint8_t> rgce, std::span<const uint8_t> extra,
                                                LinkTables& links, std::string* error);

}  // namespace kit::xls
