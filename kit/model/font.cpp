/*
 * Implements the font view's getters and setters over one entry of the workbook's font table.
 * Every call goes through Record, which checks that the view is attached and its index is still
 * inside the table, and sets the workbook's message either to ok or to the detached text. Getters
 * go through Read. Setters go through Write, which takes a problem text (empty when the value is
 * accepted) and runs the change only when it is empty. Colours read back through the palette
 * unless the workbook is in RGB mode.
 */
#include "model/font.h"

#include <string>

#include "model/book.h"
#include "model/colors.h"
#include "model/style_values.h"

namespace kit {
namespace {

constexpr const char* kDetached =
    "this font is no longer part of its workbook: the workbook was loaded again since it was obtained";

// The record the font views, with the workbook's message set to "ok"; null (message set) when the font
// is detached.
FontRecord* Record(Font& font) {
    // The index test also catches a table that shrank since the view was made, so FontAt below
    // only ever gets an index inside the table.
    if (font.detached() || font.index() >= font.book().styles().FontCount()) {
        font.book().Fail(kDetached);
        return nullptr;
    }
    font.book().Ok();
    return &font.book().styles().FontAt(font.index());
}

template <typename Get>
auto Read(Font& font, Get get) {
    // A refused read answers the value of a default-constructed FontRecord (11 points, not bold
    // and so on) instead of failing; the message Record set tells the caller.
    static const FontRecord kDefaults;
    const FontRecord* record = Record(font);
    return get(record ? *record : kDefaults);
}

template <typename Set>
bool Write(Font& font, const std::string& problem, Set set) {
    FontRecord* record = Record(font);
    if (!record) return false;
    // A rejected value leaves the record untouched, and whatever Fail returns becomes the result.
    // The problem is tested after Record, so a detached font reports being detached, not the
    // value's problem.
    if (!problem.empty()) return font.book().Fail(problem);
    set(*record);
    return true;
}

}  // namespace

Font::~Font() = default;

int32_t Font::Size() {
    return Read(*this, [](const FontRecord& r) { return r.size; });
}
void Font::SetSize(int32_t size) {
    Write(*this, CheckFontSize(size), [&](FontRecord& r) { r.size = size; });
}

bool Font::Italic() {
    return Read(*this, [](const FontRecord& r) { return r.italic; });
}
void Font::SetItalic(bool italic) {
    Write(*this, "", [&](FontRecord& r) { r.italic = italic; });
}

bool Font::StrikeOut() {
    return Read(*this, [](const FontRecord& r) { return r.strikeOut; });
}
void Font::SetStrikeOut(bool strikeOut) {
    Write(*this, "", [&](FontRecord& r) { r.strikeOut = strikeOut; });
}

kit::Color Font::Color() {
    const kit::Color color = Read(*this, [](const FontRecord& r) { return r.color; });
    // RGB mode shows colours as stored; otherwise an RGB colour reads as its nearest palette colour.
    if (book_->settings().rgbMode) return color;
    // The conversion runs after Read, so a detached font's default black is converted too.
    return static_cast<kit::Color>(ToPaletteColor(static_cast<int32_t>(color)));
}
void Font::SetColor(kit::Color color) {
    Write(*this, CheckColor(color), [&](FontRecord& r) { r.color = color; });
}

bool Font::Bold() {
    return Read(*this, [](const FontRecord& r) { return r.bold; });
}
void Font::SetBold(bool bold) {
    Write(*this, "", [&](FontRecord& r) { r.bold = bold; });
}

kit::Script Font::Script() {
    return Read(*this, [](const FontRecord& r) { return r.script; });
}
void Font::SetScript(kit::Script script) {
    Write(*this, CheckScript(script), [&](FontRecord& r) { r.script = script; });
}

kit::Underline Font::Underline() {
    return Read(*this, [](const FontRecord& r) { return r.underline; });
}
void Font::SetUnderline(kit::Underline underline) {
    Write(*this, CheckUnderline(underline), [&](FontRecord& r) { r.underline = underline; });
}

const char16_t* Font::Name() {
    const FontRecord* record = Record(*this);
    if (!record) return nullptr;
    return book_->KeepText(record->name);
}

bool Font::SetName(const char16_t* name) {
    return Write(*this, CheckFontName(name), [&](FontRecord& r) { r.name = name; });
}

}  // namespace kit
