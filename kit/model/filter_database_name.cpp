/*
 * Keeps a sheet's reserved filter-database name in line with its auto-filter, setting it to the
 * filter's range or removing it, through the book's defined names.
 */
#include "model/filter_database_name.h"

#include "model/book.h"
#include "model/defined_names.h"
#include "model/sheet.h"

namespace kit {

void KeepFilterDatabaseName(const Sheet& sheet) {
    DefinedNames& names = sheet.book().names();
    const std::optional<AutoFilterData>& filter = sheet.content().filters.autoFilter;
    // A missing filter and a filter with no range both leave nothing to name, so any name left
    // from an earlier range is dropped.
    if (!filter || !filter->hasRange) {
        names.RemoveReserved(sheet, ReservedName::FilterDatabase);
        return;
    }
    const CellRange& range = filter->range;
    names.SetReserved(
        sheet, ReservedName::FilterDatabase,
        AreaDefinition(sheet.name(), static_cast<int32_t>(range.rowFirst),
                       static_cast<int32_t>(range.rowLast), static_cast<int32_t>(range.colFirst),
                       static_cast<int32_t>(range.colLast)),
        true);
}

}  // namespace kit
