// The exception the XLSX package reader and writer raise; its text is the whole message the book
// reports.
#pragma once

#include <string>
#include <string_view>

#include "model/file_error.h"

namespace kit::xlsx {

class PackageError : public FileError {
  public:
    using FileError::FileError;
};

// A PackageError saying the bytes are not a readable XLSX package: "file is not an XLSX package: <why>".
[[noreturn]] void ThrowNotPackage(std::string_view why);

// A part or entry name made safe for a message: printable ASCII only, at most 80 characters. Names come
// from the file, so they are shortened and cleaned rather than copied.
std::string NameForMessage(std::string_view name);

}  // namespace kit::xlsx
