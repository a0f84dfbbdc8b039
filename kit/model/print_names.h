// The print area and print titles of a sheet live in the workbook's defined names, as the reserved names
// Print_Area and Print_Titles scoped to the sheet: one list of names for the files and the page setup.
// These helpers turn those definitions into ranges and back.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "model/defined_names.h"
#include "model/file_kind.h"
#include "model/page_setup.h"

namespace kit {

class Sheet;

// The definitions: "'My Sheet'!$A$1:$C$10" for an area, "Sheet1!$A:$B,Sheet1!$1:$2" for titles.
std::u16string PrintAreaDefinition(std::u16string_view sheetName, const CellRange& area);
std::u16string PrintTitlesDefinition(std::u16string_view sheetName, const SheetPrintRanges& ranges);

// Fills `ranges` from a Print_Area (area) or Print_Titles definition; false, leaving `ranges` as it
// was, when the text is not a plain reference of the kind or reaches past the grid.
bool ParsePrintDefinition(std::u16string_view definition, bool titles, GridLimits grid,
                          SheetPrintRanges& ranges);

// The print ranges the reserved names of `sheet` give; what is missing or not understood stays unset.
SheetPrintRanges PrintRangesOf(const DefinedNames& names, const Sheet& sheet, GridLimits grid);

// Store the area, or the titles (rows and columns together), as the reserved names of `sheet`: a name
// when set, none when not. A name already there keeps its hidden flag.
void StorePrintArea(DefinedNames& names, const Sheet& sheet, std::u16string_view sheetName,
                    const SheetPrintRanges& ranges);
void StorePrintTitles(DefinedNames& names, const Sheet& sheet, std::u16string_view sheetName,
                      const SheetPrintRanges& ranges);

}  // namespace kit
