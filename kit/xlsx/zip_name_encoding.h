// Entry names of a ZIP archive as UTF-8. A name flagged as UTF-8 (general purpose bit 11) is taken as
// it is, and so is an unflagged name that is plain ASCII or well-formed UTF-8; any other name was
// written in the archive's old default code page, IBM 437, and is converted from it.
#pragma once

#include <string>
#include <string_view>

namespace kit::xlsx {

// Appends the name `raw`, as stored in the archive, to `out` as UTF-8.
void AppendZipName(std::string_view raw, bool flaggedUtf8, std::string& out);

}  // namespace kit::xlsx
