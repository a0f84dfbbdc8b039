// The workbook interface of the spreadsheet kit.
//
// Every operation leaves the workbook's error message: "ok" after success, a short English sentence
// after a refusal. Texts cross as UTF-16; a text the kit returns stays valid until the next call on the
// same workbook. Objects the workbook hands out (sheets, formats, fonts, filters) belong to it and stay
// allocated until Release; an object of another workbook given as an argument is refused.
// Out of memory is raised as std::bad_alloc; nothing else leaves an operation as an exception.
#pragma once

#include <cstdint>

#include "kit/enums.h"

namespace kit {

class ISheetT;
class IFormatT;
class IFontT;

class IBookT {
  public:
    // Files. A load replaces the workbook's content only when it succeeds. tempFile may be null.
    virtual bool Load(const char16_t* filename, const char16_t* tempFile) = 0;
    virtual bool Save(const char16_t* filename, bool useTemp) = 0;
    // sheetIndex, firstRow and lastRow of -1 load every sheet and every row.
    virtual bool LoadRaw(const uint8_t* data, uint32_t size, int32_t sheetIndex, int32_t firstRow,
                         int32_t lastRow) = 0;
    // The bytes stay owned by the workbook, valid until the next call on it.
    virtual bool SaveRaw(const uint8_t** data, uint32_t* size) = 0;
    virtual bool LoadSheet(const char16_t* filename, int32_t sheetIndex, const char16_t* tempFile) = 0;
    virtual bool LoadPartially(const char16_t* filename, int32_t sheetIndex, int32_t firstRow,
                               int32_t lastRow, const char16_t* tempFile) = 0;
    virtual bool LoadInfo(const char16_t* filename) = 0;

    // Sheets, counted from 0. initSheet (may be null) is a sheet of this workbook whose content the new
    // sheet copies.
    virtual ISheetT* AddSheet(const char16_t* name, ISheetT* initSheet) = 0;
    virtual ISheetT* InsertSheet(int32_t index, const char16_t* name, ISheetT* initSheet) = 0;
    virtual ISheetT* GetSheet(int32_t index) = 0;
    virtual kit::SheetType SheetType(int32_t index) = 0;
    virtual bool DelSheet(int32_t index) = 0;
    virtual int32_t SheetCount() = 0;
    virtual int32_t ActiveSheet() = 0;
    virtual void SetActiveSheet(int32_t index) = 0;
    virtual const char16_t* GetSheetName(int32_t index) = 0;
    virtual bool MoveSheet(int32_t srcIndex, int32_t dstIndex) = 0;

    // Formats and fonts (book-level tables, counted from 0); init* (may be null) is copied.
    virtual IFormatT* AddFormat(IFormatT* initFormat) = 0;
    virtual IFontT* AddFont(IFontT* initFont) = 0;
    virtual int32_t AddCustomNumFormat(const char16_t* customNumFormat) = 0;
    virtual const char16_t* CustomNumFormat(int32_t fmt) = 0;
    virtual IFormatT* Format(int32_t index) = 0;
    virtual int32_t FormatSize() = 0;
    virtual IFontT* Font(int32_t index) = 0;
    virtual int32_t FontSize() = 0;

    // Dates as serial numbers of the workbook's date system; out pointers may be null.
    virtual double DatePack(int32_t year, int32_t month, int32_t day, int32_t hour, int32_t min, int32_t sec,
                            int32_t msec) = 0;
    virtual bool DateUnpack(double value, int32_t* year, int32_t* month, int32_t* day, int32_t* hour,
                            int32_t* min, int32_t* sec, int32_t* msec) = 0;

    // Colours: palette indices, or packed RGB values in RGB mode; out pointers may be null.
    virtual kit::Color ColorPack(int32_t red, int32_t green, int32_t blue) = 0;
    virtual void ColorUnpack(kit::Color color, int32_t* red, int32_t* green, int32_t* blue) = 0;

    // The default font's name; its size goes to fontSize (may be null).
    virtual const char16_t* DefaultFont(int32_t* fontSize) = 0;
    virtual void SetDefaultFont(const char16_t* fontName, int32_t fontSize) = 0;

    // Settings.
    virtual bool RgbMode() = 0;
    virtual void SetRgbMode(bool rgbMode) = 0;
    virtual bool RefR1C1() = 0;
    virtual void SetRefR1C1(bool refR1C1) = 0;
    virtual int32_t BiffVersion() = 0;
    virtual bool IsDate1904() = 0;
    virtual void SetDate1904(bool date1904) = 0;
    virtual bool IsTemplate() = 0;
    virtual void SetTemplate(bool tmpl) = 0;
    virtual bool SetLocale(const char* locale) = 0;

    // Pictures, counted from 0 in the order they were added; the format is told by the bytes (PNG, JPEG,
    // GIF, BMP, WMF, EMF, TIFF, PICT). The Add operations answer the new picture's id, or -1 when
    // refused. AddPictureAsLink keeps the path as a link; with insert the file's bytes are embedded too.
    // GetPicture answers the picture's type (kit::PictureType; 2 for GIF, Error when refused) with its
    // bytes, which stay owned by the workbook.
    virtual int32_t PictureSize() = 0;
    virtual kit::PictureType GetPicture(int32_t index, const uint8_t** data, uint32_t* size) = 0;
    virtual int32_t AddPicture(const char16_t* filename) = 0;
    virtual int32_t AddPicture2(const uint8_t* data, uint32_t size) = 0;
    virtual int32_t AddPictureAsLink(const char16_t* filename, bool insert) = 0;

    // "ok" after a successful operation, otherwise why the last operation failed.
    virtual const char* ErrorMessage() const = 0;
    // Destroys the workbook and every object it handed out.
    virtual void Release() = 0;

  protected:
    virtual ~IBookT() = default;
};

}  // namespace kit
