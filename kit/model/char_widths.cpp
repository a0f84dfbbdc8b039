/*
 * Estimates how much room text takes for a font without asking the platform. MetricsOf maps the
 * font's name, ignoring ASCII case, to one of five built-in width tables, and uses the Arial table
 * for any name it does not know. TextWidthPixels adds up per-character widths in thousandths of an
 * em and scales the sum once by the em size in pixels. MaxDigitWidthPixels and LineHeightPixels
 * scale a single table value the same way. All three read only constant tables, so they keep no
 * state and may be called in any order.
 */
#include "model/char_widths.h"

#include <array>
#include <cmath>

namespace kit {

namespace {

// Advance widths in thousandths of an em of U+0020 to U+007E, and the line spacing (ascent plus
// descent) in thousandths of an em.
struct FontMetrics {
    uint16_t lineSpacing;
    // Indexed by character code minus 0x20, so entry 0 is the space and entry 94 is '~'.
    std::array<uint16_t, 95> ascii;
};

constexpr FontMetrics kCalibri = {
    1221,
    {
        226, 266, 401, 498, 507, 714, 682, 222, 303, 303, 498, 498, 250, 306, 252, 386, 507, 507, 507,
        507, 507, 507, 507, 507, 507, 507, 268, 268, 498, 498, 498, 459, 894, 579, 544, 533, 615, 488,
        459, 631, 623, 252, 319, 520, 420, 855, 646, 662, 517, 673, 543, 459, 487, 642, 567, 890, 519,
        487, 468, 306, 386, 306, 498, 498, 292, 479, 525, 423, 525, 498, 305, 471, 525, 229, 239, 455,
        229, 799, 525, 527, 525, 525, 349, 391, 335, 525, 452, 715, 433, 453, 395, 313, 460, 313, 498,
    }};

constexpr FontMetrics kArial = {
    1117,
    {
        278, 278, 355, 556, 556, 889, 667, 191, 333, 333, 389, 584, 278, 333,  278, 278, 556, 556, 556,
        556, 556, 556, 556, 556, 556, 556, 278, 278, 584, 584, 584, 556, 1015, 667, 667, 722, 722, 667,
        611, 778, 722, 278, 500, 667, 556, 833, 722, 778, 667, 778, 722, 667,  611, 722, 667, 944, 667,
        667, 611, 278, 278, 278, 469, 556, 333, 556, 556, 500, 556, 556, 278,  556, 556, 222, 222, 500,
        222, 833, 556, 556, 556, 556, 333, 500, 278, 556, 500, 722, 500, 500,  500, 334, 260, 334, 584,
    }};

constexpr FontMetrics kTimesNewRoman = {
    1107,
    {
        250, 333, 408, 500, 500, 833, 778, 180, 333, 333, 500, 564, 250, 333, 250, 278, 500, 500, 500,
        500, 500, 500, 500, 500, 500, 500, 278, 278, 564, 564, 564, 444, 921, 722, 667, 667, 722, 611,
        556, 722, 722, 333, 389, 722, 611, 889, 722, 722, 556, 722, 667, 556, 611, 722, 722, 944, 722,
        722, 611, 333, 278, 333, 469, 500, 333, 444, 500, 444, 500, 444, 333, 500, 500, 278, 278, 500,
        278, 778, 500, 500, 500, 500, 333, 389, 278, 500, 500, 722, 500, 500, 444, 480, 200, 480, 541,
    }};

constexpr FontMetrics kCourierNew = {
    1133,
    {
        600, 600, 600, 600, 600, 600, 600, 600, 600, 600, 600, 600, 600, 600, 600, 600, 600, 600, 600,
        600, 600, 600, 600, 600, 600, 600, 600, 600, 600, 600, 600, 600, 600, 600, 600, 600, 600, 600,
        600, 600, 600, 600, 600, 600, 600, 600, 600, 600, 600, 600, 600, 600, 600, 600, 600, 600, 600,
        600, 600, 600, 600, 600, 600, 600, 600, 600, 600, 600, 600, 600, 600, 600, 600, 600, 600, 600,
        600, 600, 600, 600, 600, 600, 600, 600, 600, 600, 600, 600, 600, 600, 600, 600, 600, 600, 600,
    }};

constexpr FontMetrics kVerdana = {
    1215,
    {
        352, 394, 459, 818, 636, 1076, 727, 269, 454, 454, 636, 818, 364, 454,  364, 454, 636, 636, 636,
        636, 636, 636, 636, 636, 636,  636, 454, 454, 818, 818, 818, 545, 1000, 684, 686, 698, 771, 632,
        575, 775, 751, 421, 455, 693,  557, 843, 748, 787, 603, 787, 695, 684,  616, 732, 684, 989, 685,
        615, 685, 454, 454, 454, 818,  636, 636, 601, 623, 521, 623, 596, 352,  623, 633, 274, 344, 592,
        274, 973, 633, 607, 623, 623,  427, 521, 394, 633, 592, 818, 592, 592,  525, 635, 454, 635, 818,
    }};

// Bold faces are about this much wider, except for their digits, which keep the regular width so
// that columns of numbers line up in either weight.
constexpr double kBoldFactor = 1.06;
// 96 pixels per inch over 72 points per inch: an 11-point em is 11 × 4/3 ≈ 14.667 pixels.
constexpr double kPixelsPerPoint = 96.0 / 72.0;

// Lowers only A-Z. Every other code unit passes through unchanged, so names that differ only in
// the case of non-ASCII letters do not match.
char16_t FoldAscii(char16_t c) {
    return c >= u'A' && c <= u'Z' ? static_cast<char16_t>(c + 0x20) : c;
}

// The length check comes first so the loop can index both views alike. Each code unit is compared
// after folding, so "ARIAL" matches "Arial".
bool SameNameIgnoringCase(std::u16string_view a, std::u16string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (FoldAscii(a[i]) != FoldAscii(b[i])) return false;
    return true;
}

struct FontFamily {
    std::u16string_view name;
    const FontMetrics* metrics;
};

// Each font, and the fonts made to take the same room.
constexpr std::array<FontFamily, 19> kFamilies = {{
    {u"Calibri", &kCalibri},
    {u"Carlito", &kCalibri},
    {u"Arial", &kArial},
    {u"Helvetica", &kArial},
    {u"Liberation Sans", &kArial},
    {u"Arimo", &kArial},
    {u"Times New Roman", &kTimesNewRoman},
    {u"Times", &kTimesNewRoman},
    {u"Liberation Serif", &kTimesNewRoman},
    {u"Tinos", &kTimesNewRoman},
    {u"Courier New", &kCourierNew},
    {u"Courier", &kCourierNew},
    {u"Liberation Mono", &kCourierNew},
    {u"Cousine", &kCourierNew},
    {u"Consolas", &kCourierNew},
    {u"Lucida Console", &kCourierNew},
    {u"Verdana", &kVerdana},
    {u"DejaVu Sans", &kVerdana},
    {u"Bitstream Vera Sans", &kVerdana},
}};

// Searches kFamilies in order, and the first name equal to the font's name, ignoring ASCII case,
// wins. Any name not found, including one with extra spaces, is measured with the Arial table.
const FontMetrics& MetricsOf(const FontRecord& font) {
    for (const FontFamily& family : kFamilies)
        if (SameNameIgnoringCase(family.name, font.name)) return *family.metrics;
    return kArial;
}

// East Asian wide and full-width characters take a whole em in every font.
bool IsWide(char16_t c) {
    // Tests single code units only. A supplementary ideograph arrives as a surrogate pair, which
    // the caller counts before reaching this test.
    return (c >= 0x1100 && c <= 0x115F) || (c >= 0x2E80 && c <= 0xA4CF) || (c >= 0xAC00 && c <= 0xD7A3) ||
           (c >= 0xF900 && c <= 0xFAFF) || (c >= 0xFE30 && c <= 0xFE4F) || (c >= 0xFF00 && c <= 0xFF60) ||
           (c >= 0xFFE0 && c <= 0xFFE6);
}

// Only the basic combining diacritical block is covered. Marks in it add no width, since they draw
// over the character before them.
bool IsCombiningMark(char16_t c) {
    return c >= 0x0300 && c <= 0x036F;
}

// The size is in points, and the result is pixels per em: the factor every thousandths value is
// multiplied by.
double EmPixels(const FontRecord& font) {
    return font.size * kPixelsPerPoint;
}

// Precondition: c is in 0x20..0x7E. Any other code would index outside the 95 entries.
uint16_t AsciiWidth(const FontMetrics& metrics, char16_t c) {
    return metrics.ascii[static_cast<size_t>(c - 0x20)];
}

}  // namespace

double TextWidthPixels(std::u16string_view text, const FontRecord& font) {
    const FontMetrics& metrics = MetricsOf(font);
    // The factor is applied per character, not to the total, because digits must keep their
    // regular width.
    const double boldFactor = font.bold ? kBoldFactor : 1.0;
    double thousandths = 0;
    // Walks UTF-16 code units one at a time. Control characters below 0x20 fall through every
    // branch and add nothing.
    for (char16_t c : text) {
        if (c >= 0x20 && c <= 0x7E) {
            const double width = AsciiWidth(metrics, c);
            // For example, "10" in 11-point Calibri, bold or not, sums 507 + 507 = 1014 and ends
            // as 1.014 × 14.667 ≈ 14.87 pixels.
            thousandths += c >= u'0' && c <= u'9' ? width : width * boldFactor;
        } else if (c >= 0xD800 && c <= 0xDBFF) {
            // Only the high surrogate carries the em and the low one adds nothing, so a pair
            // counts once. Neither is scaled for bold.
            thousandths += 1000;  // a character beyond the basic plane (ideographs, emoji)
        } else if (c >= 0xDC00 && c <= 0xDFFF) {
            // the second half of that character
        } else if (IsWide(c)) {
            // A full em whatever the table or weight.
            thousandths += 1000;
        } else if (c >= 0x20 && !IsCombiningMark(c)) {
            // Every other character from 0x7F up borrows the table's 'n' width, scaled for bold
            // like an ASCII letter.
            thousandths += AsciiWidth(metrics, u'n') * boldFactor;
        }
    }
    // The sum stays in table units until this one multiplication, and the result is not rounded.
    return thousandths / 1000.0 * EmPixels(font);
}

int MaxDigitWidthPixels(const FontRecord& font) {
    const FontMetrics& metrics = MetricsOf(font);
    uint16_t widest = 0;
    // All ten digits are compared, so a font whose digits differ still gets its widest. For
    // 11-point Calibri every digit is 507, giving 0.507 × 14.667 ≈ 7.44, which rounds to 7.
    for (char16_t digit = u'0'; digit <= u'9'; ++digit)
        if (AsciiWidth(metrics, digit) > widest) widest = AsciiWidth(metrics, digit);
    const long pixels = std::lround(widest / 1000.0 * EmPixels(font));
    // A size of 0, or one small enough to round to 0, still returns 1.
    return pixels < 1 ? 1 : static_cast<int>(pixels);
}

double LineHeightPixels(const FontRecord& font) {
    // Bold is ignored here: weight does not change the line height.
    return MetricsOf(font).lineSpacing / 1000.0 * EmPixels(font);
}

}  // namespace kit
