// The kit's workbook: its sheets in order, the shared string table, the style tables and the settings,
// plus the error message of the last operation.
//
// The IBookT operations are implemented in three places: the error message and the file operations
// (which go to the workbook's FileOperations) in book.cpp, the sheet operations in book_sheets.cpp, and
// the formats, fonts, dates, colours and settings in book_styles.cpp. The plain methods below the
// interface are for the rest of the kit (codecs, sheets, formats) and are not part of the interface the
// plug-in sees.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "kit/book.h"
#include "model/defined_names.h"
#include "model/file_kind.h"
#include "model/file_operations.h"
#include "model/pictures.h"
#include "model/shared_strings.h"
#include "model/style_tables.h"

namespace kit {

class Sheet;
class Format;
class Font;

struct BookSettings {
    bool rgbMode = false;
    bool refR1C1 = false;
    bool date1904 = false;
    bool isTemplate = false;
    std::string locale;
};

class Book final : public IBookT {
  public:
    // `files` carries out the file operations; without it they are refused.
    explicit Book(FileKind kind, std::unique_ptr<FileOperations> files = nullptr);
    ~Book() override;
    Book(const Book&) = delete;
    Book& operator=(const Book&) = delete;

    // IBookT: files (book.cpp).
    bool Load(const char16_t* filename, const char16_t* tempFile) override;
    bool Save(const char16_t* filename, bool useTemp) override;
    bool LoadRaw(const uint8_t* data, uint32_t size, int32_t sheetIndex, int32_t firstRow,
                 int32_t lastRow) override;
    bool SaveRaw(const uint8_t** data, uint32_t* size) override;
    bool LoadSheet(const char16_t* filename, int32_t sheetIndex, const char16_t* tempFile) override;
    bool LoadPartially(const char16_t* filename, int32_t sheetIndex, int32_t firstRow, int32_t lastRow,
                       const char16_t* tempFile) override;
    bool LoadInfo(const char16_t* filename) override;

    // IBookT: sheets (book_sheets.cpp).
    ISheetT* AddSheet(const char16_t* name, ISheetT* initSheet) override;
    ISheetT* InsertSheet(int32_t index, const char16_t* name, ISheetT* initSheet) override;
    ISheetT* GetSheet(int32_t index) override;
    kit::SheetType SheetType(int32_t index) override;
    bool DelSheet(int32_t index) override;
    int32_t SheetCount() override;
    int32_t ActiveSheet() override;
    void SetActiveSheet(int32_t index) override;
    const char16_t* GetSheetName(int32_t index) override;
    bool MoveSheet(int32_t srcIndex, int32_t dstIndex) override;

    // IBookT: formats, fonts, dates, colours, settings (book_styles.cpp).
    IFormatT* AddFormat(IFormatT* initFormat) override;
    IFontT* AddFont(IFontT* initFont) override;
    int32_t AddCustomNumFormat(const char16_t* customNumFormat) override;
    const char16_t* CustomNumFormat(int32_t fmt) override;
    IFormatT* Format(int32_t index) override;
    int32_t FormatSize() override;
    IFontT* Font(int32_t index) override;
    int32_t FontSize() override;
    double DatePack(int32_t year, int32_t month, int32_t day, int32_t hour, int32_t min, int32_t sec,
                    int32_t msec) override;
    bool DateUnpack(double value, int32_t* year, int32_t* month, int32_t* day, int32_t* hour, int32_t* min,
                    int32_t* sec, int32_t* msec) override;
    kit::Color ColorPack(int32_t red, int32_t green, int32_t blue) override;
    void ColorUnpack(kit::Color color, int32_t* red, int32_t* green, int32_t* blue) override;
    const char16_t* DefaultFont(int32_t* fontSize) override;
    void SetDefaultFont(const char16_t* fontName, int32_t fontSize) override;
    bool RgbMode() override;
    void SetRgbMode(bool rgbMode) override;
    bool RefR1C1() override;
    void SetRefR1C1(bool refR1C1) override;
    int32_t BiffVersion() override;
    bool IsDate1904() override;
    void SetDate1904(bool date1904) override;
    bool IsTemplate() override;
    void SetTemplate(bool tmpl) override;
    bool SetLocale(const char* locale) override;

    // IBookT: pictures (book_pictures.cpp).
    int32_t PictureSize() override;
    kit::PictureType GetPicture(int32_t index, const uint8_t** data, uint32_t* size) override;
    int32_t AddPicture(const char16_t* filename) override;
    int32_t AddPicture2(const uint8_t* data, uint32_t size) override;
    int32_t AddPictureAsLink(const char16_t* filename, bool insert) override;

    // IBookT: error message and end (book.cpp).
    const char* ErrorMessage() const override { return error_.c_str(); }
    void Release() override;

    // ---- For the rest of the kit ----

    FileKind fileKind() const { return kind_; }
    GridLimits limits() const { return LimitsOf(kind_); }

    // The error message: Ok() after success; Fail() records why and returns false.
    void Ok() { error_.assign("ok"); }
    bool Fail(std::string message) {
        error_ = std::move(message);
        return false;
    }

    // Keeps a copy of `text` and returns it NUL-terminated; valid until the next KeepText.
    const char16_t* KeepText(std::u16string_view text);
    // A buffer for SaveRaw's bytes, owned by the workbook.
    std::vector<uint8_t>& rawBuffer() { return rawBuffer_; }

    // Sheets in order.
    const std::vector<std::unique_ptr<Sheet>>& sheets() const { return sheets_; }
    // Adds a sheet at the end without checking its name (readers check with CheckSheetName).
    Sheet& AppendSheet(std::u16string name, kit::SheetType type);
    // Whether `name` may name a sheet: not empty, at most 31 units, none of []:*?/\, no apostrophe at
    // either end, not the reserved "History" (any case) and no other sheet (than `renamed`, which may be
    // null) of the same name ignoring case. Sets *why when not. Adding, inserting and renaming all use it.
    bool CheckSheetName(std::u16string_view name, const Sheet* renamed, std::string* why) const;
    int32_t activeSheetIndex() const { return active_; }
    // index must be below the sheet count (or 0 without sheets).
    void SetActiveSheetIndex(int32_t index) { active_ = index; }

    SharedStrings& strings() { return strings_; }
    const SharedStrings& strings() const { return strings_; }
    StyleTables& styles() { return styles_; }
    const StyleTables& styles() const { return styles_; }
    // Defined names, reserved ones included (defined_names.h).
    DefinedNames& names() { return names_; }
    const DefinedNames& names() const { return names_; }
    // The index of a sheet of this workbook, -1 for none.
    int32_t SheetIndexOf(const Sheet* sheet) const;
    BookPictures& pictures() { return pictures_; }
    const BookPictures& pictures() const { return pictures_; }
    BookSettings& settings() { return settings_; }
    const BookSettings& settings() const { return settings_; }

    // Object arguments: true with the entry's index when the object is a live object of this workbook;
    // otherwise false with the refusal message set (a null object is refused too; callers that accept
    // none test for null first). `what` names the argument in the message, e.g. "format".
    bool ResolveFormat(const IFormatT* format, const char* what, uint32_t* index);
    bool ResolveFont(const IFontT* font, const char* what, uint32_t* index);
    bool ResolveSheet(const ISheetT* sheet, const char* what, Sheet** resolved);
    // The object viewing format entry `index` (below the format count).
    IFormatT* FormatObject(uint32_t index);

    // Rows or columns inserted into or removed from `sheet` (book_grid_edit.cpp): `count` > 0 inserts
    // that many before `first`, < 0 removes -count from `first`. ShiftFormulas makes the formulas of every
    // sheet follow the cells they name; ShiftBookReferences does the same for what the workbook itself
    // refers to (named ranges, print areas and titles), when the caller asks for it.
    void ShiftFormulas(const Sheet& sheet, bool rows, int32_t first, int32_t count);
    void ShiftBookReferences(const Sheet& sheet, bool rows, int32_t first, int32_t count);

    // Gives every column waiting for an automatic width its width (auto_fit.cpp); codecs call it before
    // they write the workbook.
    void ResolveAutoFitWidths();

    // Makes the content of `loaded` (a workbook of the same kind that a reader filled) this workbook's
    // content: the sheets, strings, style tables and settings move over; the objects this workbook had
    // handed out are detached and kept alive until Release. `loaded` is left empty.
    void AdoptContent(Book& loaded);

    // Partial loads: why a save must be refused because it would lose what the load skipped; empty
    // when a save keeps everything. A load sets it; AdoptContent takes it over.
    std::string& saveRefusal() { return saveRefusal_; }
    const std::string& saveRefusal() const { return saveRefusal_; }

  private:
    // Shared steps of AddSheet and InsertSheet.
    ISheetT* NewSheet(size_t position, const char16_t* name, ISheetT* initSheet);
    bool CheckSheetIndex(int32_t index);

    FileKind kind_;
    std::unique_ptr<FileOperations> files_;
    std::string error_ = "ok";
    std::u16string text_;
    std::vector<uint8_t> rawBuffer_;
    std::vector<std::unique_ptr<Sheet>> sheets_;
    int32_t active_ = 0;
    SharedStrings strings_;
    StyleTables styles_;
    BookSettings settings_;
    BookPictures pictures_;
    std::string saveRefusal_;
    DefinedNames names_;
    // Objects handed out and since detached, alive until Release.
    std::vector<std::unique_ptr<Sheet>> detachedSheets_;
    std::vector<std::unique_ptr<kit::Format>> detachedFormats_;
    std::vector<std::unique_ptr<kit::Font>> detachedFonts_;
};

}  // namespace kit
