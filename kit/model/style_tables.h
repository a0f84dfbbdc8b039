// The style tables of a workbook: its cell formats, its fonts and its custom number formats, and the
// Format and Font objects that view their entries (one object per entry, made when first asked for,
// so a cell's format reads as the same object every time).
//
// Entry 0 of the format table is the default cell format, entry 0 of the font table the default font;
// a new table holds at least those.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "model/file_kind.h"
#include "model/font_record.h"
#include "model/format_record.h"
#include "model/number_formats.h"

namespace kit {

class Book;
class Format;
class Font;

class StyleTables {
  public:
    // The tables of a new workbook of that kind (default format and font, built-in number formats).
    explicit StyleTables(FileKind kind);
    ~StyleTables();
    StyleTables(StyleTables&&) noexcept;
    StyleTables& operator=(StyleTables&&) noexcept;
    StyleTables(const StyleTables&) = delete;
    StyleTables& operator=(const StyleTables&) = delete;

    size_t FormatCount() const;
    const FormatRecord& FormatAt(uint32_t index) const;
    FormatRecord& FormatAt(uint32_t index);
    uint32_t AddFormatRecord(const FormatRecord& record);

    size_t FontCount() const;
    const FontRecord& FontAt(uint32_t index) const;
    FontRecord& FontAt(uint32_t index);
    uint32_t AddFontRecord(const FontRecord& record);

    // The custom number formats (ids from kFirstCustomNumFormatId up).
    CustomNumFormats& numFormats() { return numFormats_; }
    const CustomNumFormats& numFormats() const { return numFormats_; }

    // Replaces every table at once (readers of a file). An empty font or format table gets the default
    // entry 0. Views made so far keep their index; one past the new end refuses every operation.
    void ReplaceTables(std::vector<FormatRecord> formats, std::vector<FontRecord> fonts,
                       CustomNumFormats numFormats);

    // Whether the format entry `index` shows numbers as dates or times.
    bool IsDateFormat(uint32_t index) const;

    // The object viewing entry `index` (index below the count), made on first use.
    Format* FormatView(Book& book, uint32_t index);
    Font* FontView(Book& book, uint32_t index);
    // Marks every view made so far as detached and hands them over (the book keeps them alive until it
    // is released); used when a load replaces the tables.
    void DetachViews(std::vector<std::unique_ptr<Format>>& formats,
                     std::vector<std::unique_ptr<Font>>& fonts);
    // Points every view made so far at `book` (after the tables moved to another book).
    void RebindViews(Book& book);

  private:
    std::vector<FormatRecord> formats_;
    std::vector<FontRecord> fonts_;
    CustomNumFormats numFormats_;
    std::vector<std::unique_ptr<Format>> formatViews_;  // index-aligned with formats_, null until asked for
    std::vector<std::unique_ptr<Font>> fontViews_;      // index-aligned with fonts_, null until asked for
};

}  // namespace kit
