// One table of registration entries per family of external functions. Each family's source defines
// its own; RegistrationTable() merges them. The order inside a family's table does not matter.
#pragma once

#include <span>

#include "shell/registration.h"

namespace hq {

std::span<const FunctionEntry> ShellFunctionEntries();     // QT_Version, QT_GetLastError, ...
std::span<const FunctionEntry> CreationFunctionEntries();  // QT_XlCreateBook, QT_XlCreateXMLBook
std::span<const FunctionEntry> BookFunctionEntries();      // QT_Book_
std::span<const FunctionEntry> SheetFunctionEntries();     // QT_Sheet_
std::span<const FunctionEntry> FormatFunctionEntries();    // QT_Format_
std::span<const FunctionEntry> FontFunctionEntries();      // QT_Font_
std::span<const FunctionEntry> FilterFunctionEntries();    // QT_AutoFilter_ and QT_FilterColumn_
std::span<const FunctionEntry> PictureFunctionEntries();   // the picture functions of QT_Book_ and QT_Sheet_
std::span<const FunctionEntry> ConstantFunctionEntries();  // QT_k_, hidden

}  // namespace hq
