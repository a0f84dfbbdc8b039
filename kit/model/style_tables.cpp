/*
 * Holds a workbook's format and font records in index-addressed vectors and hands out one lazily
 * made view object per entry. The constructor and ReplaceTables both keep entry 0 present in each
 * table. Views live in vectors parallel to the records and are grown on demand. DetachViews
 * empties them when a load replaces the tables, and RebindViews points them at a new book after a
 * move.
 */
#include "model/style_tables.h"

#include <utility>

#include "model/font.h"
#include "model/format.h"

namespace kit {
namespace {

// The default font of a new workbook: Calibri 11 for XLSX, Arial 10 for XLS (what each format's
// spreadsheet programs start from).
FontRecord DefaultFontRecord(FileKind kind) {
    FontRecord font;
    // Only XLS changes the record; for XLSX the FontRecord defaults stand.
    if (kind == FileKind::Xls) {
        font.name = u"Arial";
        font.size = 10;
    }
    return font;
}

}  // namespace

StyleTables::StyleTables(FileKind kind) {
    fonts_.push_back(DefaultFontRecord(kind));
    formats_.push_back(FormatRecord{});
}

StyleTables::~StyleTables() = default;
StyleTables::StyleTables(StyleTables&&) noexcept = default;
StyleTables& StyleTables::operator=(StyleTables&&) noexcept = default;

size_t StyleTables::FormatCount() const {
    return formats_.size();
}
const FormatRecord& StyleTables::FormatAt(uint32_t index) const {
    // at() raises std::out_of_range for an index past the end instead of reading beyond the table.
    return formats_.at(index);
}
FormatRecord& StyleTables::FormatAt(uint32_t index) {
    return formats_.at(index);
}

uint32_t StyleTables::AddFormatRecord(const FormatRecord& record) {
    // The new entry's index is the table size before the push, e.g. 3 for a table that held
    // entries 0..2.
    formats_.push_back(record);
    return static_cast<uint32_t>(formats_.size() - 1);
}

size_t StyleTables::FontCount() const {
    return fonts_.size();
}
const FontRecord& StyleTables::FontAt(uint32_t index) const {
    return fonts_.at(index);
}
FontRecord& StyleTables::FontAt(uint32_t index) {
    return fonts_.at(index);
}

uint32_t StyleTables::AddFontRecord(const FontRecord& record) {
    fonts_.push_back(record);
    return static_cast<uint32_t>(fonts_.size() - 1);
}

void StyleTables::ReplaceTables(std::vector<FormatRecord> formats, std::vector<FontRecord> fonts,
                                CustomNumFormats numFormats) {
    // The entry supplied here is a plain FontRecord{}, not the kind-specific one the constructor
    // uses.
    if (fonts.empty()) fonts.push_back(FontRecord{});
    if (formats.empty()) formats.push_back(FormatRecord{});
    formats_ = std::move(formats);
    fonts_ = std::move(fonts);
    numFormats_ = std::move(numFormats);
}

// An index past the table gives false rather than failing.
bool StyleTables::IsDateFormat(uint32_t index) const {
    return index < formats_.size() && numFormats_.IsDate(formats_[index].numFormat);
}

Format* StyleTables::FormatView(Book& book, uint32_t index) {
    if (index >= formats_.size()) return nullptr;
    // Records can be added after views were made, so the view table is grown to the record count
    // before indexing; slots not yet asked for stay null.
    if (formatViews_.size() < formats_.size()) formatViews_.resize(formats_.size());
    // Later calls return the same object, so pointers already handed out stay valid and equal.
    if (!formatViews_[index]) formatViews_[index] = std::make_unique<Format>(book, index);
    return formatViews_[index].get();
}

Font* StyleTables::FontView(Book& book, uint32_t index) {
    if (index >= fonts_.size()) return nullptr;
    if (fontViews_.size() < fonts_.size()) fontViews_.resize(fonts_.size());
    if (!fontViews_[index]) fontViews_[index] = std::make_unique<Font>(book, index);
    return fontViews_[index].get();
}

void StyleTables::DetachViews(std::vector<std::unique_ptr<Format>>& formats,
                              std::vector<std::unique_ptr<Font>>& fonts) {
    // Room first, so that running out of memory leaves every view as it was.
    size_t formatViews = 0, fontViews = 0;
    for (const auto& view : formatViews_) formatViews += view ? 1 : 0;
    for (const auto& view : fontViews_) fontViews += view ? 1 : 0;
    // With room reserved, the push_backs below cannot throw, so no view is detached without
    // reaching the caller.
    formats.reserve(formats.size() + formatViews);
    fonts.reserve(fonts.size() + fontViews);
    for (auto& view : formatViews_) {
        if (!view) continue;
        view->Detach();
        // Ownership moves to the caller; the emptied slots are then cleared.
        formats.push_back(std::move(view));
    }
    for (auto& view : fontViews_) {
        if (!view) continue;
        view->Detach();
        fonts.push_back(std::move(view));
    }
    formatViews_.clear();
    fontViews_.clear();
}

void StyleTables::RebindViews(Book& book) {
    for (auto& view : formatViews_) {
        // Null slots are views never asked for and are skipped.
        if (view) view->Rebind(book);
    }
    for (auto& view : fontViews_) {
        if (view) view->Rebind(book);
    }
}

}  // namespace kit
