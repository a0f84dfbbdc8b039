// The exception a package reader or writer raises; its text is the whole message the book reports.
#pragma once

#include <stdexcept>
#include <string>
#include <string_view>

namespace kit::xlsx {

class PackageError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

// A PackageError saying the bytes are not a readable XLSX package: "file is not an XLSX package: <why>".
[[noreturn]] void ThrowNotPackage(std::string_view why);

// A part or entry name made safe for a message: printable ASCII only, at most 80 characters. Names come
// from the file, so they are shortened and cleaned rather than copied.
std::string NameForMessage(std::string_view name);

}  // namespace kit::xlsx
