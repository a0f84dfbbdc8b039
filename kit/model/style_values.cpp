/*
 * Validates style property values and words the refusal. Each IsValid test checks a raw enum or
 * integer against its allowed set. The matching Check wraps it, giving an empty string on success
 * or a message built by OutOfRange. Limits that differ by file kind come from MaxIndent,
 * MaxFormats and MaxFonts.
 */
#include "model/style_values.h"

#include "model/colors.h"

namespace kit {
namespace {

// Example: OutOfRange("rotation", 200, "0 to 180 ...") gives "invalid rotation 200: use 0 to 180
// ...".
std::string OutOfRange(const char* what, int32_t value, const char* allowed) {
    return std::string("invalid ") + what + " " + std::to_string(value) + ": use " + allowed;
}

template <typename E>
int32_t Raw(E value) {
    return static_cast<int32_t>(value);
}

}  // namespace

int32_t MaxIndent(FileKind kind) {
    // XLS keeps the indent in 4 bits, hence 15.
    return kind == FileKind::Xls ? 15 : 250;
}

size_t MaxFormats(FileKind kind) {
    return kind == FileKind::Xls ? 4000 : 64000;
}

size_t MaxFonts(FileKind kind) {
    return kind == FileKind::Xls ? 512 : 64000;
}

bool IsValidAlignH(AlignH v) {
    // Range tests like this one hold only because the enumerators run without gaps from 0 to the
    // last one named.
    return Raw(v) >= 0 && Raw(v) <= Raw(AlignH::Distributed);
}
bool IsValidAlignV(AlignV v) {
    return Raw(v) >= 0 && Raw(v) <= Raw(AlignV::Distributed);
}
bool IsValidBorderStyle(BorderStyle v) {
    return Raw(v) >= 0 && Raw(v) <= Raw(BorderStyle::SlantDashDot);
}
bool IsValidBorderDiagonal(BorderDiagonal v) {
    return Raw(v) >= 0 && Raw(v) <= Raw(BorderDiagonal::Both);
}
bool IsValidFillPattern(FillPattern v) {
    return Raw(v) >= 0 && Raw(v) <= Raw(FillPattern::Gray6P25);
}
bool IsValidScript(Script v) {
    return Raw(v) >= 0 && Raw(v) <= Raw(Script::Sub);
}

bool IsValidUnderline(Underline v) {
    // A switch rather than a range, since the underline values are not contiguous (the message
    // lists 0, 1, 2, 33 and 34); any other value falls through to false.
    switch (v) {
        case Underline::None:
        case Underline::Single:
        case Underline::Double:
        case Underline::SingleAcc:
        case Underline::DoubleAcc:
            return true;
    }
    return false;
}

bool IsValidRotation(int32_t r) {
    // Example: 90 and 255 pass, while 181 and -1 fail.
    return (r >= 0 && r <= 180) || r == 255;
}

std::string CheckAlignH(AlignH v) {
    return IsValidAlignH(v) ? ""
                            : OutOfRange("horizontal alignment", Raw(v), "0 to 7 (the ALIGNH constants)");
}
std::string CheckAlignV(AlignV v) {
    return IsValidAlignV(v) ? "" : OutOfRange("vertical alignment", Raw(v), "0 to 4 (the ALIGNV constants)");
}
std::string CheckBorderStyle(BorderStyle v) {
    return IsValidBorderStyle(v) ? ""
                                 : OutOfRange("border style", Raw(v), "0 to 13 (the BORDERSTYLE constants)");
}
std::string CheckBorderDiagonal(BorderDiagonal v) {
    return IsValidBorderDiagonal(v)
               ? ""
               : OutOfRange("diagonal border", Raw(v), "0 to 3 (the BORDERDIAGONAL constants)");
}
std::string CheckFillPattern(FillPattern v) {
    return IsValidFillPattern(v) ? ""
                                 : OutOfRange("fill pattern", Raw(v), "0 to 18 (the FILLPATTERN constants)");
}
std::string CheckScript(Script v) {
    return IsValidScript(v) ? "" : OutOfRange("script", Raw(v), "0 to 2 (the SCRIPT constants)");
}
std::string CheckUnderline(Underline v) {
    return IsValidUnderline(v)
               ? ""
               : OutOfRange("underline", Raw(v), "0, 1, 2, 33 or 34 (the UNDERLINE constants)");
}
std::string CheckRotation(int32_t r) {
    return IsValidRotation(r) ? "" : OutOfRange("rotation", r, "0 to 180 degrees, or 255 for vertical text");
}

std::string CheckIndent(int32_t indent, FileKind kind) {
    if (indent >= 0 && indent <= MaxIndent(kind)) return "";
    // The temporary string lives until the end of the full expression, so its c_str() stays valid
    // inside OutOfRange.
    return OutOfRange("indent", indent,
                      (std::string("0 to ") + std::to_string(MaxIndent(kind)) + " in an " +
                       FileKindName(kind) + " workbook")
                          .c_str());
}

std::string CheckColor(Color color) {
    // Colour validity and its message both come from colors.h.
    return IsValidColor(Raw(color)) ? "" : InvalidColorMessage(Raw(color));
}

std::string CheckFontSize(int32_t size) {
    if (size >= kMinFontSize && size <= kMaxFontSize) return "";
    return OutOfRange("font size", size, "1 to 409 points");
}

std::string CheckFontName(const char16_t* name) {
    // Null and empty names share one refusal.
    if (name == nullptr || *name == 0) return "a font needs a name";
    size_t length = 0;
    while (name[length] != 0 && length <= kMaxFontNameLength) ++length;
    // The scan above stops once length passes kMaxFontNameLength, so a long name is never read to
    // its end. A 31-unit name ends with length 31 and passes; a 40-unit one stops at 32 and is
    // refused.
    if (length > kMaxFontNameLength) return "font name is too long: at most 31 characters";
    return "";
}

}  // namespace kit
