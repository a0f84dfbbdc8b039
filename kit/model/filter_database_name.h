// The hidden sheet name "_xlnm._FilterDatabase" that spreadsheet programs expect beside an auto-filter:
// it names the filter's range. The sheet keeps it in step with its auto-filter: set when the filter has
// a range, removed when it has none.
#pragma once

namespace kit {

class Sheet;

// Sets the sheet's filter database name to its auto-filter's range, or removes it when the sheet has no
// auto-filter range.
void KeepFilterDatabaseName(const Sheet& sheet);

}  // namespace kit
