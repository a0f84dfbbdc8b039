// A family whose functions are spread over several sources gives each source its own table part;
// the family's entries function (family_tables.h) joins them.
#pragma once

#include <shell/registration.h>

#include <span>

namespace hq {

// QT_Book_: files, raw data and sheets.
std::span<const FunctionEntry> BookFileAndSheetEntries();

// QT_Book_: formats, fonts, dates, colours and settings.
std::span<const FunctionEntry> BookFormatAndSettingEntries();

// QT_Sheet_: cells.
std::span<const FunctionEntry> SheetCellEntries();

}  // namespace hq
