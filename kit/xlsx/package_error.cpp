/*
 * Builds the texts of package errors: a fixed prefix for bytes that are not a package, and names
 * shortened and masked for messages.
 */
#include "xlsx/package_error.h"

namespace kit::xlsx {

void ThrowNotPackage(std::string_view why) {
    throw PackageError("file is not an XLSX package: " + std::string(why));
}

std::string NameForMessage(std::string_view name) {
    constexpr size_t kMaxLength = 80;
    std::string out;
    for (char c : name) {
        if (out.size() >= kMaxLength) {
            out += "...";
            break;
        }
        out += (c >= 0x20 && c < 0x7F) ? c : '?';
    }
    return out;
}

}  // namespace kit::xlsx
