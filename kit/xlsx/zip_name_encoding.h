// Entry names of a ZIP archive as UTF-8. A name flagged as UTF-8 (general purpose bit 11) is taken as
// it is, and so is an unflagged name that is plain ASCII or well-formed UTF-8; any other name was
// written in the archive's old default code page, IBM 437, and is converted from it.
#pragma once

#include <string>
#include <string_view>

namespace kit::xlsx {

// Whether the name `raw`, as stored in the archive, is taken as it is.
bool ZipNameIsUtf8(std::string_view raw, bool flaggedUtf8);

// Appends a name in code page 437 to `out` as UTF-8.
void AppendCp437Name(std::string_view raw, std::string& out);

}  // namespace kit::xlsx
