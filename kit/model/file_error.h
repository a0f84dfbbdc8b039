// The error a file operation raises when a workbook file cannot be read or written: unreadable bytes,
// a file that cannot be opened, a workbook that cannot be saved. Its text is the whole message the
// workbook reports, so it says what went wrong in words a user can act on and never quotes the file's
// content.
#pragma once

#include <stdexcept>

namespace kit {

class FileError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

}  // namespace kit
