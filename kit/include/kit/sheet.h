// The worksheet interface of the spreadsheet kit. Rows and columns count from 0. A sheet belongs to its
// workbook; errors are reported through the workbook's error message (IBookT::ErrorMessage).
#pragma once

#include <cstdint>

#include "kit/enums.h"

namespace kit {

class IFormatT;
class IAutoFilterT;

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

    // Columns and rows. Widths are in characters of the default font's digit (the unit spreadsheet
    // programs show), heights in points. A column or row never given a width or height reads as the
    // sheet's default (8.43 characters; 15 points for an XLSX book's Calibri 11, 12.75 for an XLS book's
    // Arial 10). Widths are 0-255 characters, or -1 for a width fitted to the column's widest cell text
    // in the auto-fit area when the book is saved (it reads as -1 until then); heights are 0-409 points.
    // A null format keeps the format the columns or the row had; the default format (format 0) removes
    // it. SetCol and SetRow set the hidden state as given.
    virtual double ColWidth(int32_t col) = 0;
    virtual double RowHeight(int32_t row) = 0;
    virtual bool SetCol(int32_t colFirst, int32_t colLast, double width, IFormatT* format, bool hidden) = 0;
    virtual bool SetRow(int32_t row, double height, IFormatT* format, bool hidden) = 0;
    virtual bool RowHidden(int32_t row) = 0;
    virtual bool SetRowHidden(int32_t row, bool hidden) = 0;
    virtual bool ColHidden(int32_t col) = 0;
    virtual bool SetColHidden(int32_t col, bool hidden) = 0;

    // Merged ranges (bounds inclusive). No two merged ranges overlap: a range that would is refused.
    // Indexes count the ranges in the order they were made (file order for a loaded sheet); deleting a
    // range moves the ones after it down by one. Out pointers may be null; they are written only when
    // the answer is true. A cell that no range holds and an index past the end are refused.
    virtual bool GetMerge(int32_t row, int32_t col, int32_t* rowFirst, int32_t* rowLast, int32_t* colFirst,
                          int32_t* colLast) = 0;
    virtual bool SetMerge(int32_t rowFirst, int32_t rowLast, int32_t colFirst, int32_t colLast) = 0;
    virtual bool DelMerge(int32_t row, int32_t col) = 0;
    virtual int32_t MergeSize() = 0;
    virtual bool Merge(int32_t index, int32_t* rowFirst, int32_t* rowLast, int32_t* colFirst,
                       int32_t* colLast) = 0;
    virtual bool DelMergeByIndex(int32_t index) = 0;

    // Outline groups: each row or column of the range goes one outline level deeper (at most 7; a range
    // that holds a row or column already at level 7 is refused). collapsed hides the range and marks
    // the summary row (below the group, or above it when GroupSummaryBelow is false) or summary column
    // (right of it, or left when GroupSummaryRight is false) collapsed.
    virtual bool GroupRows(int32_t rowFirst, int32_t rowLast, bool collapsed) = 0;
    virtual bool GroupCols(int32_t colFirst, int32_t colLast, bool collapsed) = 0;
    virtual bool GroupSummaryBelow() = 0;
    virtual void SetGroupSummaryBelow(bool below) = 0;
    virtual bool GroupSummaryRight() = 0;
    virtual void SetGroupSummaryRight(bool right) = 0;

    // Removes the cells of the range: values, formulas, formats and comments. The range is clamped to
    // the workbook's grid, so the bounds of the XLSX grid clear a whole XLS sheet; a range that starts
    // outside the grid or is inverted is refused.
    virtual void Clear(int32_t rowFirst, int32_t rowLast, int32_t colFirst, int32_t colLast) = 0;

    // Inserts rows or columns first..last before `first`, or removes them. Cells, row and column
    // records, merged ranges and comments move; the formulas of every sheet of the workbook follow the
    // cells they refer to, and a reference to a removed cell becomes #REF!. A merged range that takes in
    // the insertion grows; one that loses rows or columns shrinks, and goes when it loses them all.
    // updateNamedRanges makes the workbook's named ranges and print areas and titles follow too. An
    // insertion that would push a cell, a comment or a merged range past the grid is refused.
    virtual bool InsertRow(int32_t rowFirst, int32_t rowLast, bool updateNamedRanges) = 0;
    virtual bool InsertCol(int32_t colFirst, int32_t colLast, bool updateNamedRanges) = 0;
    virtual bool RemoveRow(int32_t rowFirst, int32_t rowLast, bool updateNamedRanges) = 0;
    virtual bool RemoveCol(int32_t colFirst, int32_t colLast, bool updateNamedRanges) = 0;

    // The used range: the first row and column holding a cell, and one past the last; 0 and 0 on a
    // sheet without cells. A blank cell that carries a format counts, as in spreadsheet programs.
    virtual int32_t FirstRow() = 0;
    virtual int32_t LastRow() = 0;
    virtual int32_t FirstCol() = 0;
    virtual int32_t LastCol() = 0;

    // The cells that automatic column widths measure (bounds inclusive); -1 for rowLast or colLast
    // means up to the last used row or column. The whole sheet until set.
    virtual void SetAutoFitArea(int32_t rowFirst, int32_t colFirst, int32_t rowLast, int32_t colLast) = 0;

    // Page setup and printing (page breaks listed ascending; margins in inches, finite and not negative;
    // zooms 10-400; paper as the kit::Paper codes). The print area and the repeated rows and columns
    // answer false, with "ok", when none is set.
    virtual int32_t GetHorPageBreak(int32_t index) = 0;
    virtual int32_t GetHorPageBreakSize() = 0;
    virtual int32_t GetVerPageBreak(int32_t index) = 0;
    virtual int32_t GetVerPageBreakSize() = 0;
    virtual bool SetHorPageBreak(int32_t row, bool pageBreak) = 0;
    virtual bool SetVerPageBreak(int32_t col, bool pageBreak) = 0;
    virtual bool PrintGridlines() = 0;
    virtual void SetPrintGridlines(bool print) = 0;
    virtual int32_t PrintZoom() = 0;
    // Sets the zoom and ends fitting to pages.
    virtual void SetPrintZoom(int32_t zoom) = 0;
    virtual bool Landscape() = 0;
    virtual void SetLandscape(bool landscape) = 0;
    // True while the sheet prints fitted to wPages by hPages pages (0: as many as needed).
    virtual bool GetPrintFit(int32_t* wPages, int32_t* hPages) = 0;
    virtual void SetPrintFit(int32_t wPages, int32_t hPages) = 0;
    virtual kit::Paper Paper() = 0;
    virtual void SetPaper(kit::Paper paper) = 0;
    virtual bool PrintRowCol() = 0;
    virtual void SetPrintRowCol(bool print) = 0;
    // Header and footer texts keep their codes (&L &C &R &P &N &D &T &F &A ...) as given; at most 255
    // characters.
    virtual const char16_t* Header() = 0;
    virtual bool SetHeader(const char16_t* header, double margin) = 0;
    virtual double HeaderMargin() = 0;
    virtual const char16_t* Footer() = 0;
    virtual bool SetFooter(const char16_t* footer, double margin) = 0;
    virtual double FooterMargin() = 0;
    virtual bool HCenter() = 0;
    virtual void SetHCenter(bool hCenter) = 0;
    virtual bool VCenter() = 0;
    virtual void SetVCenter(bool vCenter) = 0;
    virtual double MarginLeft() = 0;
    virtual void SetMarginLeft(double margin) = 0;
    virtual double MarginRight() = 0;
    virtual void SetMarginRight(double margin) = 0;
    virtual double MarginTop() = 0;
    virtual void SetMarginTop(double margin) = 0;
    virtual double MarginBottom() = 0;
    virtual void SetMarginBottom(double margin) = 0;
    virtual void SetPrintRepeatRows(int32_t rowFirst, int32_t rowLast) = 0;
    virtual void SetPrintRepeatCols(int32_t colFirst, int32_t colLast) = 0;
    virtual void SetPrintArea(int32_t rowFirst, int32_t rowLast, int32_t colFirst, int32_t colLast) = 0;
    virtual void ClearPrintRepeats() = 0;
    virtual void ClearPrintArea() = 0;
    virtual bool PrintRepeatRows(int32_t* rowFirst, int32_t* rowLast) = 0;
    virtual bool PrintRepeatCols(int32_t* colFirst, int32_t* colLast) = 0;
    virtual bool PrintArea(int32_t* rowFirst, int32_t* rowLast, int32_t* colFirst, int32_t* colLast) = 0;

    // View and sheet properties. Split freezes the rows above `row` and the columns left of `col`; 0, 0
    // removes the panes. SplitInfo answers false without panes; a split (not frozen) pane of a loaded
    // file reports the cell its lower right pane starts at. SetName keeps the sheet-name rules of
    // AddSheet and renames the sheet in every formula. Hidden takes the kit::SheetState values; the last
    // visible sheet cannot be hidden. The protection keeps only the hash of its password that the
    // book's format stores. The tab colour is a colour value, or red, green and blue 0-255.
    virtual void Split(int32_t row, int32_t col) = 0;
    virtual bool SplitInfo(int32_t* row, int32_t* col) = 0;
    virtual bool DisplayGridlines() = 0;
    virtual void SetDisplayGridlines(bool show) = 0;
    virtual int32_t Zoom() = 0;
    virtual void SetZoom(int32_t zoom) = 0;
    virtual const char16_t* Name() = 0;
    virtual void SetName(const char16_t* name) = 0;
    virtual bool Protect() = 0;
    virtual void SetProtect(bool protect, const char16_t* password, kit::Protection allowed) = 0;
    virtual bool RightToLeft() = 0;
    virtual void SetRightToLeft(bool rightToLeft) = 0;
    virtual kit::SheetState Hidden() = 0;
    virtual bool SetHidden(kit::SheetState state) = 0;
    virtual void GetTopLeftView(int32_t* row, int32_t* col) = 0;
    virtual void SetTopLeftView(int32_t row, int32_t col) = 0;
    virtual void SetTabColor(kit::Color color) = 0;
    virtual void SetTabColor(int32_t red, int32_t green, int32_t blue) = 0;
    // Named ranges, hyperlinks, tables and cell addresses (the rules and choices are in the README).
    // Scope ids: -2 undefined (a new name goes to the workbook; a lookup tries this sheet's own scope,
    // then the workbook's), -1 the workbook, 0 and up a sheet's index. A name that a file defines as
    // anything but one area of one sheet lists -1 for its bounds and GetNamedRange refuses it.
    virtual bool GetNamedRange(const char16_t* name, int32_t* rowFirst, int32_t* rowLast, int32_t* colFirst,
                               int32_t* colLast, int32_t scopeId, bool* hidden) = 0;
    virtual bool SetNamedRange(const char16_t* name, int32_t rowFirst, int32_t rowLast, int32_t colFirst,
                               int32_t colLast, int32_t scopeId, bool hidden) = 0;
    virtual bool DelNamedRange(const char16_t* name, int32_t scopeId) = 0;
    // Every name of the workbook but the reserved ones, in definition order; scopeId tells its scope.
    virtual int32_t NamedRangeSize() = 0;
    virtual const char16_t* NamedRange(int32_t index, int32_t* rowFirst, int32_t* rowLast, int32_t* colFirst,
                                       int32_t* colLast, int32_t* scopeId, bool* hidden) = 0;
    // Hyperlinks over ranges, in order; "#" starts a place in the workbook, anything else is a target
    // outside it (at most 2079 characters).
    virtual int32_t HyperlinkSize() = 0;
    virtual const char16_t* Hyperlink(int32_t index, int32_t* rowFirst, int32_t* rowLast, int32_t* colFirst,
                                      int32_t* colLast) = 0;
    virtual bool DelHyperlink(int32_t index) = 0;
    virtual void AddHyperlink(const char16_t* hyperlink, int32_t rowFirst, int32_t rowLast, int32_t colFirst,
                              int32_t colLast) = 0;
    // A1 addresses over the workbook's grid, "$" marking absolute parts.
    virtual void AddrToRowCol(const char16_t* addr, int32_t* row, int32_t* col, bool* rowRelative,
                              bool* colRelative) = 0;
    virtual const char16_t* RowColToAddr(int32_t row, int32_t col, bool rowRelative, bool colRelative) = 0;
    // Tables that a loaded file defines, in file order.
    virtual int32_t TableSize() = 0;
    virtual const char16_t* Table(int32_t index, int32_t* rowFirst, int32_t* rowLast, int32_t* colFirst,
                                  int32_t* colLast, int32_t* headerRowCount, int32_t* totalsRowCount) = 0;

    // Pictures placed on the sheet, counted from 0. A placement shows a workbook picture (by its id)
    // with its top left corner in cell (row, col) moved by offsets in pixels. Sizes are pixels at 96 DPI:
    // SetPicture scales the picture's natural size (1.0 keeps it), SetPicture2 gives width and height
    // (-1 keeps the natural one). GetPicture answers the picture id (-1 when refused) and the cells the
    // picture covers. Position says how the picture follows inserted and removed rows and columns.
    virtual int32_t PictureSize() = 0;
    virtual int32_t GetPicture(int32_t index, int32_t* rowTop, int32_t* colLeft, int32_t* rowBottom,
                               int32_t* colRight, int32_t* width, int32_t* height, int32_t* offsetX,
                               int32_t* offsetY) = 0;
    virtual void SetPicture(int32_t row, int32_t col, int32_t pictureId, double scale, int32_t offsetX,
                            int32_t offsetY, kit::Position position) = 0;
    virtual void SetPicture2(int32_t row, int32_t col, int32_t pictureId, int32_t width, int32_t height,
                             int32_t offsetX, int32_t offsetY, kit::Position position) = 0;

    // Auto-filter, data validation and ignored errors. AutoFilter gives the sheet's auto-filter (made
    // over the used range, or A1 on an empty sheet, when the sheet has none); ApplyFilter hides the rows of
    // its range that fail its column filters and shows the others; RemoveFilter shows them again and drops
    // the auto-filter. Validation ranges are rowFirst..rowLast, colFirst..colLast; a list's value1 is its
    // items separated by commas (at most 255 characters), or "=" and a formula or reference. Titles hold at
    // most 32 characters, messages at most 255. Unknown types, operators, styles and flags are refused.
    virtual IAutoFilterT* AutoFilter() = 0;
    virtual void ApplyFilter() = 0;
    virtual void RemoveFilter() = 0;
    virtual bool AddIgnoredError(int32_t rowFirst, int32_t colFirst, int32_t rowLast, int32_t colLast,
                                 kit::IgnoredError iError) = 0;
    virtual void AddDataValidation(kit::ValidationType type, kit::ValidationOp op, int32_t rowFirst,
                                   int32_t rowLast, int32_t colFirst, int32_t colLast, const char16_t* value1,
                                   const char16_t* value2, bool allowBlank, bool hideDropDown,
                                   bool showInputMessage, bool showErrorMessage, const char16_t* promptTitle,
                                   const char16_t* prompt, const char16_t* errorTitle, const char16_t* error,
                                   kit::ValidationErrStyle errorStyle) = 0;
    virtual void AddDataValidationDouble(kit::ValidationType type, kit::ValidationOp op, int32_t rowFirst,
                                         int32_t rowLast, int32_t colFirst, int32_t colLast, double value1,
                                         double value2, bool allowBlank, bool hideDropDown,
                                         bool showInputMessage, bool showErrorMessage,
                                         const char16_t* promptTitle, const char16_t* prompt,
                                         const char16_t* errorTitle, const char16_t* error,
                                         kit::ValidationErrStyle errorStyle) = 0;
    virtual void RemoveDataValidations() = 0;

  protected:
    virtual ~ISheetT() = default;
};

}  // namespace kit
