// The exception the XLS codec raises; its text is the whole message the workbook reports. It is the
// model's file error, so the file operations treat it as they treat any codec's refusal.
#pragma once

#include <string>
#include <string_view>

#include "model/file_error.h"

namespace kit::xls {

class XlsError : public FileError {
  public:
    using FileError::FileError;
};

// "file is not an XLS workbook: <why>": the bytes are not a BIFF8 workbook at all (no compound file, no
// Workbook stream, another format).
[[noreturn]] void ThrowNotXls(std::string_view why);

// "the XLS file is damaged: <why>": the file is a workbook, but a structure inside it is broken
// (a sector chain that loops, a record that runs past its stream, a count larger than its data).
[[noreturn]] void ThrowDamaged(std::string_view why);

}  // namespace kit::xls
