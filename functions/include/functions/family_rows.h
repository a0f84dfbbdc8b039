// The registration rows that each source of external functions exports. The registration table
// (functions/registration_table.h) lists every one of them.
#pragma once

#include <shell/registration.h>

#include <span>

namespace hq {

std::span<const FunctionEntry> ShellFunctionRows();     // QT_Version, QT_GetLastError, ...
std::span<const FunctionEntry> CreationRows();          // QT_XlCreateBook, QT_XlCreateXMLBook
std::span<const FunctionEntry> BookFileAndSheetRows();  // QT_Book_: files, raw data and sheets
std::span<const FunctionEntry>
BookFormatAndSettingRows();                             // QT_Book_: formats, fonts, dates, colours, settings
std::span<const FunctionEntry> SheetCellRows();         // QT_Sheet_: cells
std::span<const FunctionEntry> SheetPageAndViewRows();  // QT_Sheet_: page setup, printing, view, properties
std::span<const FunctionEntry> FormatRows();            // QT_Format_
std::span<const FunctionEntry> FontRows();              // QT_Font_
std::span<const FunctionEntry> ConstantRows();          // QT_k_, hidden

// QT_Sheet_: columns, rows, merges, groups, clearing, insertion and removal
std::span<const FunctionEntry> SheetGridRows();

// QT_Sheet_: named ranges, hyperlinks, tables and cell addresses
std::span<const FunctionEntry> SheetNameAndLinkRows();
// Pictures: QT_Book_ adding and returning them, QT_Sheet_ placing them
std::span<const FunctionEntry> BookPictureRows();
std::span<const FunctionEntry> SheetPictureRows();
// QT_Sheet_: auto-filter, data validation, ignored errors; QT_AutoFilter_ and QT_FilterColumn_
std::span<const FunctionEntry> SheetFilterRows();
std::span<const FunctionEntry> FilterRows();

}  // namespace hq
