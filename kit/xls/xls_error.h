// The exception the XLS codec raises; its text is the whole message the workbook reports.
#pragma once

#include <stdexcept>
#include <string>
#include <string_view>

namespace kit::xls {

class XlsError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

// "file is not an XLS workbook: <why>": the bytes are not a BIFF8 workbook at all (no compound file, no
// Workbook stream, another format).
[[noreturn]] void ThrowNotXls(std::string_view why);

// "the XLS file is damaged: <why>": the file is a workbook, but a structure inside it is broken
// (a sector chain that loops, a record that runs past its stream, a count larger than its data).
[[noreturn]] void ThrowDamaged(std::string_view why);

}  // namespace kit::xls
