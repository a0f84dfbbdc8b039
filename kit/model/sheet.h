// The kit's worksheet: its name and type, and its content (cells with formulas and comments beside
// them). A sheet stays allocated until its workbook is released; once detached (deleted, or replaced by
// a load) every operation on it is refused through the workbook's error message.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "kit/sheet.h"
#include "model/cell_store.h"
#include "model/hyperlinks.h"
#include "model/page_setup.h"
#include "model/picture_placement.h"
#include "model/range_shift.h"
#include "model/sheet_filters.h"
#include "model/sheet_grid.h"
#include "model/sheet_protection.h"
#include "model/sheet_view.h"
#include "model/tables.h"

namespace kit {

class Book;
struct SkippedContent;

// Everything a copy of a sheet takes over. Whatever a sheet holds beyond its name belongs here.
struct SheetContent {
    CellStore cells;
    SheetGrid grid;
    // Page setup, view and protection (sheet_page_setup.cpp, sheet_view_properties.cpp). The print area
    // and titles are reserved names of the workbook (sheet_print_ranges.cpp).
    PageSetup page;
    SheetView view;
    SheetProtection protection;
    // Hyperlinks and tables (sheet_names_links.cpp).
    Hyperlinks hyperlinks;
    Tables tables;
    std::vector<PicturePlacement> pictures;  // sheet_pictures.cpp
    // Auto-filter, data validations and ignored errors (sheet_filters.cpp).
    SheetFilters filters;
};

class Sheet final : public ISheetT {
  public:
    Sheet(Book& book, std::u16string name, kit::SheetType type = kit::SheetType::Sheet);
    ~Sheet() override;
    Sheet(const Sheet&) = delete;
    Sheet& operator=(const Sheet&) = delete;

    Book& book() const { return *book_; }
    void Rebind(Book& book) { book_ = &book; }
    bool detached() const { return detachedReason_ != nullptr; }
    // Why the sheet was detached, completing "sheet NAME ...", e.g. "was deleted from its workbook".
    const char* detachedReason() const { return detachedReason_; }
    // Detaches the sheet and drops its content (nobody may read it any more).
    void Detach(const char* reason) {
        detachedReason_ = reason;
        content_ = SheetContent{};
        skipped_.reset();
    }

    const std::u16string& name() const { return name_; }
    // The workbook checks names (Book::CheckSheetName) before it renames a sheet.
    void SetNameUnchecked(std::u16string name) { name_ = std::move(name); }
    kit::SheetType type() const { return type_; }
    kit::SheetState state() const { return state_; }
    void SetStateUnchecked(kit::SheetState state) { state_ = state; }

    CellStore& cells() { return content_.cells; }
    const CellStore& cells() const { return content_.cells; }
    SheetGrid& grid() { return content_.grid; }
    const SheetGrid& grid() const { return content_.grid; }
    SheetContent& content() { return content_; }
    const SheetContent& content() const { return content_; }

    // ISheetT: cells.
    kit::CellType CellType(int32_t row, int32_t col) override;
    bool IsFormula(int32_t row, int32_t col) override;
    IFormatT* CellFormat(int32_t row, int32_t col) override;
    void SetCellFormat(int32_t row, int32_t col, IFormatT* format) override;
    const char16_t* ReadStr(int32_t row, int32_t col, IFormatT** format) override;
    bool WriteStr(int32_t row, int32_t col, const char16_t* value, IFormatT* format,
                  kit::CellType type) override;
    double ReadNum(int32_t row, int32_t col, IFormatT** format) override;
    bool WriteNum(int32_t row, int32_t col, double value, IFormatT* format) override;
    bool ReadBool(int32_t row, int32_t col, IFormatT** format) override;
    bool WriteBool(int32_t row, int32_t col, bool value, IFormatT* format, kit::ErrorType error) override;
    bool ReadBlank(int32_t row, int32_t col, IFormatT** format) override;
    bool WriteBlank(int32_t row, int32_t col, IFormatT* format) override;
    const char16_t* ReadFormula(int32_t row, int32_t col, IFormatT** format) override;
    bool WriteFormula(int32_t row, int32_t col, const char16_t* expr, IFormatT* format) override;
    bool WriteFormulaNum(int32_t row, int32_t col, const char16_t* expr, double value,
                         IFormatT* format) override;
    bool WriteFormulaStr(int32_t row, int32_t col, const char16_t* expr, const char16_t* value,
                         IFormatT* format) override;
    bool WriteFormulaBool(int32_t row, int32_t col, const char16_t* expr, bool value,
                          IFormatT* format) override;
    const char16_t* ReadComment(int32_t row, int32_t col) override;
    void WriteComment(int32_t row, int32_t col, const char16_t* value, const char16_t* author, int32_t width,
                      int32_t height) override;
    void RemoveComment(int32_t row, int32_t col) override;
    bool IsDate(int32_t row, int32_t col) override;
    kit::ErrorType ReadError(int32_t row, int32_t col) override;
    void WriteError(int32_t row, int32_t col, kit::ErrorType error, IFormatT* format) override;
    bool CopyCell(int32_t rowSrc, int32_t colSrc, int32_t rowDst, int32_t colDst) override;

    // ISheetT: columns and rows (sheet_columns_rows.cpp).
    double ColWidth(int32_t col) override;
    double RowHeight(int32_t row) override;
    bool SetCol(int32_t colFirst, int32_t colLast, double width, IFormatT* format, bool hidden) override;
    bool SetRow(int32_t row, double height, IFormatT* format, bool hidden) override;
    bool RowHidden(int32_t row) override;
    bool SetRowHidden(int32_t row, bool hidden) override;
    bool ColHidden(int32_t col) override;
    bool SetColHidden(int32_t col, bool hidden) override;

    // ISheetT: merged ranges (sheet_merges.cpp).
    bool GetMerge(int32_t row, int32_t col, int32_t* rowFirst, int32_t* rowLast, int32_t* colFirst,
                  int32_t* colLast) override;
    bool SetMerge(int32_t rowFirst, int32_t rowLast, int32_t colFirst, int32_t colLast) override;
    bool DelMerge(int32_t row, int32_t col) override;
    int32_t MergeSize() override;
    bool Merge(int32_t index, int32_t* rowFirst, int32_t* rowLast, int32_t* colFirst,
               int32_t* colLast) override;
    bool DelMergeByIndex(int32_t index) override;

    // ISheetT: outline groups (sheet_outline.cpp).
    bool GroupRows(int32_t rowFirst, int32_t rowLast, bool collapsed) override;
    bool GroupCols(int32_t colFirst, int32_t colLast, bool collapsed) override;
    bool GroupSummaryBelow() override;
    void SetGroupSummaryBelow(bool below) override;
    bool GroupSummaryRight() override;
    void SetGroupSummaryRight(bool right) override;

    // ISheetT: clearing, insertion and removal (sheet_grid_edit.cpp); used range and auto-fit area
    // (sheet_used_range.cpp).
    void Clear(int32_t rowFirst, int32_t rowLast, int32_t colFirst, int32_t colLast) override;
    bool InsertRow(int32_t rowFirst, int32_t rowLast, bool updateNamedRanges) override;
    bool InsertCol(int32_t colFirst, int32_t colLast, bool updateNamedRanges) override;
    bool RemoveRow(int32_t rowFirst, int32_t rowLast, bool updateNamedRanges) override;
    bool RemoveCol(int32_t colFirst, int32_t colLast, bool updateNamedRanges) override;
    int32_t FirstRow() override;
    int32_t LastRow() override;
    int32_t FirstCol() override;
    int32_t LastCol() override;
    void SetAutoFitArea(int32_t rowFirst, int32_t colFirst, int32_t rowLast, int32_t colLast) override;

    // ISheetT: page setup and printing (sheet_page_setup.cpp, sheet_print_ranges.cpp).
    int32_t GetHorPageBreak(int32_t index) override;
    int32_t GetHorPageBreakSize() override;
    int32_t GetVerPageBreak(int32_t index) override;
    int32_t GetVerPageBreakSize() override;
    bool SetHorPageBreak(int32_t row, bool pageBreak) override;
    bool SetVerPageBreak(int32_t col, bool pageBreak) override;
    bool PrintGridlines() override;
    void SetPrintGridlines(bool print) override;
    int32_t PrintZoom() override;
    void SetPrintZoom(int32_t zoom) override;
    bool Landscape() override;
    void SetLandscape(bool landscape) override;
    bool GetPrintFit(int32_t* wPages, int32_t* hPages) override;
    void SetPrintFit(int32_t wPages, int32_t hPages) override;
    kit::Paper Paper() override;
    void SetPaper(kit::Paper paper) override;
    bool PrintRowCol() override;
    void SetPrintRowCol(bool print) override;
    const char16_t* Header() override;
    bool SetHeader(const char16_t* header, double margin) override;
    double HeaderMargin() override;
    const char16_t* Footer() override;
    bool SetFooter(const char16_t* footer, double margin) override;
    double FooterMargin() override;
    bool HCenter() override;
    void SetHCenter(bool hCenter) override;
    bool VCenter() override;
    void SetVCenter(bool vCenter) override;
    double MarginLeft() override;
    void SetMarginLeft(double margin) override;
    double MarginRight() override;
    void SetMarginRight(double margin) override;
    double MarginTop() override;
    void SetMarginTop(double margin) override;
    double MarginBottom() override;
    void SetMarginBottom(double margin) override;
    void SetPrintRepeatRows(int32_t rowFirst, int32_t rowLast) override;
    void SetPrintRepeatCols(int32_t colFirst, int32_t colLast) override;
    void SetPrintArea(int32_t rowFirst, int32_t rowLast, int32_t colFirst, int32_t colLast) override;
    void ClearPrintRepeats() override;
    void ClearPrintArea() override;
    bool PrintRepeatRows(int32_t* rowFirst, int32_t* rowLast) override;
    bool PrintRepeatCols(int32_t* colFirst, int32_t* colLast) override;
    bool PrintArea(int32_t* rowFirst, int32_t* rowLast, int32_t* colFirst, int32_t* colLast) override;
    // The margins in force: those set, or the book format's defaults.
    PageMargins Margins() const;

    // ISheetT: view and sheet properties (sheet_view_properties.cpp).
    void Split(int32_t row, int32_t col) override;
    bool SplitInfo(int32_t* row, int32_t* col) override;
    bool DisplayGridlines() override;
    void SetDisplayGridlines(bool show) override;
    int32_t Zoom() override;
    void SetZoom(int32_t zoom) override;
    const char16_t* Name() override;
    void SetName(const char16_t* name) override;
    bool Protect() override;
    void SetProtect(bool protect, const char16_t* password, kit::Protection allowed) override;
    bool RightToLeft() override;
    void SetRightToLeft(bool rightToLeft) override;
    kit::SheetState Hidden() override;
    bool SetHidden(kit::SheetState state) override;
    void GetTopLeftView(int32_t* row, int32_t* col) override;
    void SetTopLeftView(int32_t row, int32_t col) override;
    void SetTabColor(kit::Color color) override;
    void SetTabColor(int32_t red, int32_t green, int32_t blue) override;
    // ISheetT: named ranges, hyperlinks, tables and cell addresses (sheet_names_links.cpp).
    bool GetNamedRange(const char16_t* name, int32_t* rowFirst, int32_t* rowLast, int32_t* colFirst,
                       int32_t* colLast, int32_t scopeId, bool* hidden) override;
    bool SetNamedRange(const char16_t* name, int32_t rowFirst, int32_t rowLast, int32_t colFirst,
                       int32_t colLast, int32_t scopeId, bool hidden) override;
    bool DelNamedRange(const char16_t* name, int32_t scopeId) override;
    int32_t NamedRangeSize() override;
    const char16_t* NamedRange(int32_t index, int32_t* rowFirst, int32_t* rowLast, int32_t* colFirst,
                               int32_t* colLast, int32_t* scopeId, bool* hidden) override;
    int32_t HyperlinkSize() override;
    const char16_t* Hyperlink(int32_t index, int32_t* rowFirst, int32_t* rowLast, int32_t* colFirst,
                              int32_t* colLast) override;
    bool DelHyperlink(int32_t index) override;
    void AddHyperlink(const char16_t* hyperlink, int32_t rowFirst, int32_t rowLast, int32_t colFirst,
                      int32_t colLast) override;
    void AddrToRowCol(const char16_t* addr, int32_t* row, int32_t* col, bool* rowRelative,
                      bool* colRelative) override;
    const char16_t* RowColToAddr(int32_t row, int32_t col, bool rowRelative, bool colRelative) override;
    int32_t TableSize() override;
    const char16_t* Table(int32_t index, int32_t* rowFirst, int32_t* rowLast, int32_t* colFirst,
                          int32_t* colLast, int32_t* headerRowCount, int32_t* totalsRowCount) override;

    // ISheetT: pictures placed on the sheet (sheet_pictures.cpp).
    int32_t PictureSize() override;
    int32_t GetPicture(int32_t index, int32_t* rowTop, int32_t* colLeft, int32_t* rowBottom,
                       int32_t* colRight, int32_t* width, int32_t* height, int32_t* offsetX,
                       int32_t* offsetY) override;
    void SetPicture(int32_t row, int32_t col, int32_t pictureId, double scale, int32_t offsetX,
                    int32_t offsetY, kit::Position position) override;
    void SetPicture2(int32_t row, int32_t col, int32_t pictureId, int32_t width, int32_t height,
                     int32_t offsetX, int32_t offsetY, kit::Position position) override;
    // The pixels a column and a row take on screen (0 when hidden).
    int64_t ColumnPixels(uint32_t col) const;
    int64_t RowPixels(uint32_t row) const;
    // Where each placement ends on the rows' or columns' axis: taken before rows or columns are inserted
    // or removed, and given back to MovePictures after, which moves and sizes the placements as their
    // position says.
    std::vector<GridPoint> PictureEnds(bool rows) const;
    void MovePictures(bool rows, uint32_t first, int32_t count, const std::vector<GridPoint>& ends);

    // ISheetT: auto-filter, data validation and ignored errors (sheet_filters.cpp, filter_apply.cpp).
    IAutoFilterT* AutoFilter() override;
    void ApplyFilter() override;
    void RemoveFilter() override;
    bool AddIgnoredError(int32_t rowFirst, int32_t colFirst, int32_t rowLast, int32_t colLast,
                         kit::IgnoredError iError) override;
    void AddDataValidation(kit::ValidationType type, kit::ValidationOp op, int32_t rowFirst, int32_t rowLast,
                           int32_t colFirst, int32_t colLast, const char16_t* value1, const char16_t* value2,
                           bool allowBlank, bool hideDropDown, bool showInputMessage, bool showErrorMessage,
                           const char16_t* promptTitle, const char16_t* prompt, const char16_t* errorTitle,
                           const char16_t* error, kit::ValidationErrStyle errorStyle) override;
    void AddDataValidationDouble(kit::ValidationType type, kit::ValidationOp op, int32_t rowFirst,
                                 int32_t rowLast, int32_t colFirst, int32_t colLast, double value1,
                                 double value2, bool allowBlank, bool hideDropDown, bool showInputMessage,
                                 bool showErrorMessage, const char16_t* promptTitle, const char16_t* prompt,
                                 const char16_t* errorTitle, const char16_t* error,
                                 kit::ValidationErrStyle errorStyle) override;
    void RemoveDataValidations() override;
    // Checks a range (bounds inclusive, not inverted) against the grid; sets the message when not.
    bool CheckRange(int32_t rowFirst, int32_t rowLast, int32_t colFirst, int32_t colLast);
    // Rows or columns inserted or removed: the auto-filter, validations and ignored errors follow their
    // cells (sheet_filters_grid_edit.cpp).
    void MoveFilters(const LineEdit& edit);

    // Gives the columns waiting for an automatic width the width of their widest cell text in the
    // auto-fit area (auto_fit.cpp); codecs call it (through Book::ResolveAutoFitWidths) before they write.
    void ResolveAutoFitWidths();
    // The width of a column and the height of a row nobody sized, as this sheet's file or its book's
    // default font gives them.
    double DefaultColWidth() const;
    double DefaultRowHeight() const;
    // The default font's widest digit in pixels: the unit of column widths.
    int DigitPixels() const;

    // Whether an operation may run: false (with the workbook's message set) on a detached sheet.
    bool Usable();
    // Whether (row, col) lies in the workbook's grid; sets the refusal message when not.
    bool CheckCell(int32_t row, int32_t col);
    // Whether rows or columns first..last lie in the grid with first <= last; sets the refusal message
    // when not.
    bool CheckRows(int32_t first, int32_t last);
    bool CheckCols(int32_t first, int32_t last);

    // Partial loads (skipped_content.h): what the load read from the file without showing it; null
    // when it skipped nothing of this sheet.
    const std::shared_ptr<SkippedContent>& skipped() const { return skipped_; }
    void SetSkipped(std::shared_ptr<SkippedContent> skipped) { skipped_ = std::move(skipped); }

  private:
    // A checked write position and the format index the written cell gets; keepFormat when no format
    // was given, so the cell keeps the format it has (found as the cell is stored, in one lookup).
    struct Target {
        uint32_t row = 0;
        uint32_t col = 0;
        uint32_t format = 0;
        bool keepFormat = false;
    };
    bool PrepareWrite(int32_t row, int32_t col, IFormatT* format, Target* target);
    // Stores a written cell at the target with the target's format.
    void StoreCell(const Target& target, Cell cell);
    // The format index of the target, looked up now when the cell keeps its format.
    uint32_t TargetFormat(const Target& target) const;
    bool CheckFormulaText(const Target& target, const char16_t* expr, std::u16string* formula);
    bool CheckCellText(const char16_t* value, const char* what);
    // Checks the sheet and the position; *cell is the cell there, null when it is empty.
    bool Locate(int32_t row, int32_t col, Cell** cell);
    // Refuses a read of `wanted` (e.g. "a number") from a cell that holds something else.
    bool WrongKind(int32_t row, int32_t col, const Cell* cell, const char* wanted);
    uint32_t FormatIndexOf(const Cell* cell) const;
    void GiveFormat(IFormatT** format, const Cell* cell);
    bool WriteFormulaCell(int32_t row, int32_t col, const char16_t* expr, Cell cached, IFormatT* format);
    // Checks of a range's bounds against the grid (rows or columns); the message names `what`.
    bool CheckSpan(int32_t first, int32_t last, uint32_t limit, const char* what);
    // The format index a SetCol or SetRow gives (keep: no format given); false with the message set for a
    // format of another book.
    bool ResolveOptionalFormat(IFormatT* format, bool* keep, uint32_t* index);
    // Refuses a group whose rows or columns (`what`) already reach the deepest outline level.
    bool CheckOutlineRoom(uint8_t deepest, const char* what);
    // Insertion and removal of rows or columns, shared by the four operations.
    bool EditGrid(bool rows, int32_t first, int32_t last, bool insert, bool updateNamedRanges);
    // The scope a scope id names for a new name (null: the workbook); false with the message set.
    bool ScopeForNewName(int32_t scopeId, const Sheet** scope);
    // The index of the name that a lookup with `scopeId` finds, or DefinedNames::kNone with the message set.
    size_t FindNamedRange(const char16_t* name, int32_t scopeId);

    Book* book_;
    std::u16string name_;
    kit::SheetType type_;
    kit::SheetState state_ = kit::SheetState::Visible;
    const char* detachedReason_ = nullptr;
    SheetContent content_;
    std::shared_ptr<SkippedContent> skipped_;
    // The auto-filter objects handed out; they outlive the content they view.
    AutoFilterObjects autoFilterObjects_;
};

}  // namespace kit
