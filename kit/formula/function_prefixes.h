// The "_xlfn." prefix that OOXML files put before the names of functions newer than the format's first
// version (CONCAT, IFS, XLOOKUP, ...; FILTER and SORT also take "_xlws."). Only function names change, never
// text inside strings; a text that does not parse comes back unchanged.
#pragma once

#include <string>
#include <string_view>

namespace kit::formula {

// CONCAT(A1,B1) -> _xlfn.CONCAT(A1,B1); names that already carry their prefix stay.
std::u16string AddFunctionPrefixes(std::u16string_view text);

// _xlfn.CONCAT(A1,B1) -> CONCAT(A1,B1). A prefixed name the function table does not know keeps its prefix,
// so that writing the formula back gives the file what it had.
std::u16string StripFunctionPrefixes(std::u16string_view text);

}  // namespace kit::formula
