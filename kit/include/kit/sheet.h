// The worksheet interface of the spreadsheet kit. Rows and columns count from 0. A sheet belongs to its
// workbook; errors are reported through the workbook's error message (IBookT::ErrorMessage).
#pragma once

#include <cstdint>

#include "kit/enums.h"

namespace kit {

class IFormatT;

class ISheetT {
  public:
    // Cells. Positions outside the workbook's grid are refused (XLS rows 0-65535, columns 0-255; XLSX
    // rows 0-1048575, columns 0-16383), and so are texts over 32767 characters and numbers that are not
    // finite. A read of a value the cell does not hold is refused with a message saying what it holds.
    // A read that takes `format` stores the cell's format object there when it succeeds (format may be
    // null). A write whose format is null keeps the format the cell had (the default for a new cell).
    virtual kit::CellType CellType(int32_t row, int32_t col) = 0;
    virtual bool IsFormula(int32_t row, int32_t col) = 0;
    virtual IFormatT* CellFormat(int32_t row, int32_t col) = 0;
    // A null format gives the cell the default format; formatting an empty cell makes it blank.
    virtual void SetCellFormat(int32_t row, int32_t col, IFormatT* format) = 0;
    virtual const char16_t* ReadStr(int32_t row, int32_t col, IFormatT** format) = 0;
    // type must be CellType::String.
    virtual bool WriteStr(int32_t row, int32_t col, const char16_t* value, IFormatT* format,
                          kit::CellType type) = 0;
    virtual double ReadNum(int32_t row, int32_t col, IFormatT** format) = 0;
    virtual bool WriteNum(int32_t row, int32_t col, double value, IFormatT* format) = 0;
    virtual bool ReadBool(int32_t row, int32_t col, IFormatT** format) = 0;
    // error ErrorType::NoError writes the boolean; an error value writes that error value instead.
    virtual bool WriteBool(int32_t row, int32_t col, bool value, IFormatT* format, kit::ErrorType error) = 0;
    // True when the cell is blank (a format and no value). Gives the format of any cell in the grid, the
    // default format for an empty one, as ReadFormula does.
    virtual bool ReadBlank(int32_t row, int32_t col, IFormatT** format) = 0;
    virtual bool WriteBlank(int32_t row, int32_t col, IFormatT* format) = 0;
    // The formula text without a leading "=", or null (and "ok") when the cell holds no formula.
    virtual const char16_t* ReadFormula(int32_t row, int32_t col, IFormatT** format) = 0;
    virtual bool WriteFormula(int32_t row, int32_t col, const char16_t* expr, IFormatT* format) = 0;
    virtual bool WriteFormulaNum(int32_t row, int32_t col, const char16_t* expr, double value,
                                 IFormatT* format) = 0;
    virtual bool WriteFormulaStr(int32_t row, int32_t col, const char16_t* expr, const char16_t* value,
                                 IFormatT* format) = 0;
    virtual bool WriteFormulaBool(int32_t row, int32_t col, const char16_t* expr, bool value,
                                  IFormatT* format) = 0;
    // The comment's text, or null (and "ok") when the cell has none. width and height are in pixels.
    virtual const char16_t* ReadComment(int32_t row, int32_t col) = 0;
    virtual void WriteComment(int32_t row, int32_t col, const char16_t* value, const char16_t* author,
                              int32_t width, int32_t height) = 0;
    virtual void RemoveComment(int32_t row, int32_t col) = 0;
    // True when the cell holds a number whose number format is a date or time format.
    virtual bool IsDate(int32_t row, int32_t col) = 0;
    // The cell's error value, ErrorType::NoError when it holds none.
    virtual kit::ErrorType ReadError(int32_t row, int32_t col) = 0;
    virtual void WriteError(int32_t row, int32_t col, kit::ErrorType error, IFormatT* format) = 0;
    // Copies value, formula text (unchanged) and format, not the comment, of one cell to another of the
    // same sheet. An empty source cell is refused (the destination stays as it was).
    virtual bool CopyCell(int32_t rowSrc, int32_t colSrc, int32_t rowDst, int32_t colDst) = 0;

  protected:
    virtual ~ISheetT() = default;
};

}  // namespace kit
