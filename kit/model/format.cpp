/*
 * Implements the cell format view over one entry of the workbook's format table, in the same
 * pattern as the font view. Record checks that the view is attached and in range and sets the
 * workbook's message. Read answers default values when it is not, and Write applies a change only
 * when its problem text is empty. Colour getters pass their result through Shown, so outside RGB
 * mode callers see palette colours. The font is stored as an index into the font table: Font turns
 * it into a font object and SetFont turns a given font object back into an index.
 */
#include "model/format.h"

#include <string>

#include "model/book.h"
#include "model/colors.h"
#include "model/font.h"
#include "model/style_values.h"

namespace kit {
namespace {

constexpr const char* kDetached =
    "this format is no longer part of its workbook: the workbook was loaded again since it was obtained";

// The record the format views, with the workbook's message set to "ok"; null (message set) when the
// format is detached.
FormatRecord* Record(Format& format) {
    // Checking against FormatCount stops a view whose table was replaced by a shorter one from
    // reaching past the end, even before it is marked detached.
    if (format.detached() || format.index() >= format.book().styles().FormatCount()) {
        format.book().Fail(kDetached);
        return nullptr;
    }
    format.book().Ok();
    return &format.book().styles().FormatAt(format.index());
}

// Reads one property; a detached format answers the default format's value.
template <typename Get>
auto Read(Format& format, Get get) {
    // A function-local static, so the defaults are built once; a detached view reads, for example,
    // AlignV::Bottom and locked true from it.
    static const FormatRecord kDefaults;
    const FormatRecord* record = Record(format);
    return get(record ? *record : kDefaults);
}

// Writes one property when `problem` is empty; otherwise leaves the record and reports the problem.
template <typename Set>
bool Write(Format& format, const std::string& problem, Set set) {
    FormatRecord* record = Record(format);
    if (!record) return false;
    // The problem is checked only after Record succeeds, so a detached view reports being
    // detached, not the value's problem.
    if (!problem.empty()) return format.book().Fail(problem);
    set(*record);
    return true;
}

// Colours read back as stored in RGB mode, as their nearest palette colour otherwise.
Color Shown(Format& format, Color color) {
    // Only reads are converted; the setters store colours unconverted.
    if (format.book().settings().rgbMode) return color;
    return static_cast<Color>(ToPaletteColor(static_cast<int32_t>(color)));
}

}  // namespace

Format::~Format() = default;

IFontT* Format::Font() {
    FormatRecord* record = Record(*this);
    if (!record) return nullptr;
    // The stored index is turned into a font object by the style tables, so callers never handle
    // raw font indices.
    return book_->styles().FontView(*book_, record->font);
}

bool Format::SetFont(IFontT* font) {
    FormatRecord* record = Record(*this);
    if (!record) return false;
    // A null font is refused with its own message before ResolveFont is reached, and the record
    // keeps its font.
    if (font == nullptr) return book_->Fail("no font given: pass a font of this format's workbook");
    uint32_t fontIndex = 0;
    // ResolveFont maps the font object to its index in this workbook's font table. On a false
    // return the record's font is left as it was.
    if (!book_->ResolveFont(font, "font", &fontIndex)) return false;
    record->font = fontIndex;
    // Ok is set again here so the call ends reporting success, whatever message the lookup above
    // left.
    book_->Ok();
    return true;
}

int32_t Format::NumFormat() {
    return Read(*this, [](const FormatRecord& r) { return r.numFormat; });
}

void Format::SetNumFormat(int32_t numFormat) {
    // Ids are checked against this workbook's own number-format table, so a custom id is accepted
    // only once that table knows it. Otherwise UnknownNumFormatMessage supplies the problem text.
    const bool known = book_->styles().numFormats().IsKnown(numFormat);
    Write(*this, known ? "" : UnknownNumFormatMessage(numFormat),
          [&](FormatRecord& r) { r.numFormat = numFormat; });
}

kit::AlignH Format::AlignH() {
    return Read(*this, [](const FormatRecord& r) { return r.alignH; });
}
void Format::SetAlignH(kit::AlignH align) {
    Write(*this, CheckAlignH(align), [&](FormatRecord& r) { r.alignH = align; });
}

kit::AlignV Format::AlignV() {
    return Read(*this, [](const FormatRecord& r) { return r.alignV; });
}
void Format::SetAlignV(kit::AlignV align) {
    Write(*this, CheckAlignV(align), [&](FormatRecord& r) { r.alignV = align; });
}

bool Format::Wrap() {
    return Read(*this, [](const FormatRecord& r) { return r.wrap; });
}
void Format::SetWrap(bool wrap) {
    Write(*this, "", [&](FormatRecord& r) { r.wrap = wrap; });
}

int32_t Format::Rotation() {
    return Read(*this, [](const FormatRecord& r) { return r.rotation; });
}
bool Format::SetRotation(int32_t rotation) {
    // Unlike most setters here, this one returns Write's result, so the caller learns whether the
    // rotation was stored.
    return Write(*this, CheckRotation(rotation), [&](FormatRecord& r) { r.rotation = rotation; });
}

int32_t Format::Indent() {
    return Read(*this, [](const FormatRecord& r) { return r.indent; });
}
void Format::SetIndent(int32_t indent) {
    // The accepted indent range depends on the workbook's file kind, which is why CheckIndent gets
    // fileKind.
    Write(*this, CheckIndent(indent, book_->fileKind()), [&](FormatRecord& r) { r.indent = indent; });
}

bool Format::ShrinkToFit() {
    return Read(*this, [](const FormatRecord& r) { return r.shrinkToFit; });
}
void Format::SetShrinkToFit(bool shrinkToFit) {
    Write(*this, "", [&](FormatRecord& r) { r.shrinkToFit = shrinkToFit; });
}

void Format::SetBorder(BorderStyle style) {
    // One check covers all four sides, and on success they all get the same style. The diagonal
    // line is not touched.
    Write(*this, CheckBorderStyle(style),
          [&](FormatRecord& r) { r.left.style = r.right.style = r.top.style = r.bottom.style = style; });
}

void Format::SetBorderColor(kit::Color color) {
    // As with SetBorder, either all four side colours change or none does, and the diagonal colour
    // stays as it was.
    Write(*this, CheckColor(color),
          [&](FormatRecord& r) { r.left.color = r.right.color = r.top.color = r.bottom.color = color; });
}

BorderStyle Format::BorderLeft() {
    return Read(*this, [](const FormatRecord& r) { return r.left.style; });
}
void Format::SetBorderLeft(BorderStyle style) {
    Write(*this, CheckBorderStyle(style), [&](FormatRecord& r) { r.left.style = style; });
}
BorderStyle Format::BorderRight() {
    return Read(*this, [](const FormatRecord& r) { return r.right.style; });
}
void Format::SetBorderRight(BorderStyle style) {
    Write(*this, CheckBorderStyle(style), [&](FormatRecord& r) { r.right.style = style; });
}
BorderStyle Format::BorderTop() {
    return Read(*this, [](const FormatRecord& r) { return r.top.style; });
}
void Format::SetBorderTop(BorderStyle style) {
    Write(*this, CheckBorderStyle(style), [&](FormatRecord& r) { r.top.style = style; });
}
BorderStyle Format::BorderBottom() {
    return Read(*this, [](const FormatRecord& r) { return r.bottom.style; });
}
void Format::SetBorderBottom(BorderStyle style) {
    Write(*this, CheckBorderStyle(style), [&](FormatRecord& r) { r.bottom.style = style; });
}

kit::Color Format::BorderLeftColor() {
    // Shown is applied to the value Read returns, so a detached view's default black goes through
    // the palette conversion as well.
    return Shown(*this, Read(*this, [](const FormatRecord& r) { return r.left.color; }));
}
void Format::SetBorderLeftColor(kit::Color color) {
    Write(*this, CheckColor(color), [&](FormatRecord& r) { r.left.color = color; });
}
kit::Color Format::BorderRightColor() {
    return Shown(*this, Read(*this, [](const FormatRecord& r) { return r.right.color; }));
}
void Format::SetBorderRightColor(kit::Color color) {
    Write(*this, CheckColor(color), [&](FormatRecord& r) { r.right.color = color; });
}
kit::Color Format::BorderTopColor() {
    return Shown(*this, Read(*this, [](const FormatRecord& r) { return r.top.color; }));
}
void Format::SetBorderTopColor(kit::Color color) {
    Write(*this, CheckColor(color), [&](FormatRecord& r) { r.top.color = color; });
}
kit::Color Format::BorderBottomColor() {
    return Shown(*this, Read(*this, [](const FormatRecord& r) { return r.bottom.color; }));
}
void Format::SetBorderBottomColor(kit::Color color) {
    Write(*this, CheckColor(color), [&](FormatRecord& r) { r.bottom.color = color; });
}

kit::BorderDiagonal Format::BorderDiagonal() {
    // Which diagonals are drawn is kept apart from their style and colour, which live in
    // diagonalLine.
    return Read(*this, [](const FormatRecord& r) { return r.diagonal; });
}
void Format::SetBorderDiagonal(kit::BorderDiagonal border) {
    Write(*this, CheckBorderDiagonal(border), [&](FormatRecord& r) { r.diagonal = border; });
}
BorderStyle Format::BorderDiagonalStyle() {
    return Read(*this, [](const FormatRecord& r) { return r.diagonalLine.style; });
}
void Format::SetBorderDiagonalStyle(BorderStyle style) {
    Write(*this, CheckBorderStyle(style), [&](FormatRecord& r) { r.diagonalLine.style = style; });
}
kit::Color Format::BorderDiagonalColor() {
    return Shown(*this, Read(*this, [](const FormatRecord& r) { return r.diagonalLine.color; }));
}
void Format::SetBorderDiagonalColor(kit::Color color) {
    Write(*this, CheckColor(color), [&](FormatRecord& r) { r.diagonalLine.color = color; });
}

kit::FillPattern Format::FillPattern() {
    return Read(*this, [](const FormatRecord& r) { return r.fillPattern; });
}
void Format::SetFillPattern(kit::FillPattern pattern) {
    Write(*this, CheckFillPattern(pattern), [&](FormatRecord& r) { r.fillPattern = pattern; });
}
kit::Color Format::PatternForegroundColor() {
    // The pattern colours start at DefaultForeground and DefaultBackground and go through Shown
    // like the border colours.
    return Shown(*this, Read(*this, [](const FormatRecord& r) { return r.patternForeground; }));
}
void Format::SetPatternForegroundColor(kit::Color color) {
    Write(*this, CheckColor(color), [&](FormatRecord& r) { r.patternForeground = color; });
}
kit::Color Format::PatternBackgroundColor() {
    return Shown(*this, Read(*this, [](const FormatRecord& r) { return r.patternBackground; }));
}
void Format::SetPatternBackgroundColor(kit::Color color) {
    Write(*this, CheckColor(color), [&](FormatRecord& r) { r.patternBackground = color; });
}

bool Format::Locked() {
    // Locked defaults to true, so a detached view reads as locked.
    return Read(*this, [](const FormatRecord& r) { return r.locked; });
}
void Format::SetLocked(bool locked) {
    Write(*this, "", [&](FormatRecord& r) { r.locked = locked; });
}
bool Format::Hidden() {
    return Read(*this, [](const FormatRecord& r) { return r.hidden; });
}
void Format::SetHidden(bool hidden) {
    Write(*this, "", [&](FormatRecord& r) { r.hidden = hidden; });
}

}  // namespace kit
