// The token codes of BIFF8 formulas and the small conversions the token reader and writer share.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace kit::xls::ptg {

// Tokens without a class.
inline constexpr uint8_t kExp = 0x01;
inline constexpr uint8_t kTbl = 0x02;
inline constexpr uint8_t kAdd = 0x03;
inline constexpr uint8_t kSub = 0x04;
inline constexpr uint8_t kMul = 0x05;
inline constexpr uint8_t kDiv = 0x06;
inline constexpr uint8_t kPower = 0x07;
inline constexpr uint8_t kConcat = 0x08;
inline constexpr uint8_t kLt = 0x09;
inline constexpr uint8_t kLe = 0x0A;
inline constexpr uint8_t kEq = 0x0B;
inline constexpr uint8_t kGe = 0x0C;
inline constexpr uint8_t kGt = 0x0D;
inline constexpr uint8_t kNe = 0x0E;
inline constexpr uint8_t kIsect = 0x0F;
inline constexpr uint8_t kUnion = 0x10;
inline constexpr uint8_t kRange = 0x11;
inline constexpr uint8_t kUplus = 0x12;
inline constexpr uint8_t kUminus = 0x13;
inline constexpr uint8_t kPercent = 0x14;
inline constexpr uint8_t kParen = 0x15;
inline constexpr uint8_t kMissArg = 0x16;
inline constexpr uint8_t kStr = 0x17;
inline constexpr uint8_t kAttr = 0x19;
inline constexpr uint8_t kErr = 0x1C;
inline constexpr uint8_t kBool = 0x1D;
inline constexpr uint8_t kInt = 0x1E;
inline constexpr uint8_t kNum = 0x1F;

// Tokens with a class: the base code carries the reference class (0x20); OR the class bits.
inline constexpr uint8_t kArray = 0x20;
inline constexpr uint8_t kFunc = 0x21;
inline constexpr uint8_t kFuncVar = 0x22;
inline constexpr uint8_t kName = 0x23;
inline constexpr uint8_t kRef = 0x24;
inline constexpr uint8_t kArea = 0x25;
inline constexpr uint8_t kMemArea = 0x26;
inline constexpr uint8_t kMemErr = 0x27;
inline constexpr uint8_t kMemNoMem = 0x28;
inline constexpr uint8_t kMemFunc = 0x29;
inline constexpr uint8_t kRefErr = 0x2A;
inline constexpr uint8_t kAreaErr = 0x2B;
inline constexpr uint8_t kRefN = 0x2C;
inline constexpr uint8_t kAreaN = 0x2D;
inline constexpr uint8_t kMemAreaN = 0x2E;
inline constexpr uint8_t kMemNoMemN = 0x2F;
inline constexpr uint8_t kNameX = 0x39;
inline constexpr uint8_t kRef3d = 0x3A;
inline constexpr uint8_t kArea3d = 0x3B;
inline constexpr uint8_t kRefErr3d = 0x3C;
inline constexpr uint8_t kAreaErr3d = 0x3D;

// Class bits of the classed tokens.
enum class TokenClass : uint8_t { Reference = 0x20, Value = 0x40, Array = 0x60 };

inline uint8_t WithClass(uint8_t base, TokenClass cls) {
    return static_cast<uint8_t>((base & 0x1F) | static_cast<uint8_t>(cls));
}
// The base code (reference class) of a classed token; other tokens stay as they are.
inline uint8_t BaseCode(uint8_t code) {
    return code >= 0x20 ? static_cast<uint8_t>((code & 0x1F) | 0x20) : code;
}

// tAttr options.
inline constexpr uint8_t kAttrVolatile = 0x01;
inline constexpr uint8_t kAttrIf = 0x02;
inline constexpr uint8_t kAttrChoose = 0x04;
inline constexpr uint8_t kAttrSkip = 0x08;
inline constexpr uint8_t kAttrSum = 0x10;
inline constexpr uint8_t kAttrAssign = 0x20;
inline constexpr uint8_t kAttrSpace = 0x40;

// tAttrSpace kinds: spaces or line breaks before the next token, its "(" or its ")".
inline constexpr uint8_t kSpaceBefore = 0;
inline constexpr uint8_t kBreakBefore = 1;
inline constexpr uint8_t kSpaceBeforeOpen = 2;
inline constexpr uint8_t kBreakBeforeOpen = 3;
inline constexpr uint8_t kSpaceBeforeClose = 4;
inline constexpr uint8_t kBreakBeforeClose = 5;
inline constexpr uint8_t kSpaceBeforeEquals = 6;

// Reference column fields: the column in the low bits, the relative flags on top.
inline constexpr uint16_t kColumnRelative = 0x4000;
inline constexpr uint16_t kRowRelative = 0x8000;
inline constexpr uint16_t kColumnMask = 0x3FFF;

// The index of the function an add-in or hidden name stands for.
inline constexpr uint16_t kNamedFunction = 0xFF;

// Error values: code <-> text.
std::optional<uint8_t> ErrorCode(std::u16string_view text);
std::u16string_view ErrorText(uint8_t code);  // empty for an unknown code

}  // namespace kit::xls::ptg

namespace kit::xls {

// The number as formula text: integers without a fraction, other values in the shortest form that reads back
// the same ("0.1", "1.5E+300").
std::u16string FormatFormulaNumber(double value);

// A formula string literal: "say ""hi""" <-> say "hi".
std::u16string QuoteFormulaText(std::u16string_view value);
std::u16string UnquoteFormulaText(std::u16string_view literal);

}  // namespace kit::xls
