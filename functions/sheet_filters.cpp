// QT_Sheet_ functions of the sheet's auto-filter (obtain, apply, remove), data validation and ignored
// errors.
#include <kit/autofilter.h>
#include <kit/enums.h>
#include <kit/sheet.h>

#include "functions/family_rows.h"
#include "functions/forward.h"

namespace hq {

namespace {

using kit::ISheetT;

// A validation allows blanks and shows its input and error messages unless told otherwise.
const FunctionEntry kRows[] = {
    {2233, Forward<&ISheetT::AutoFilter>, 1, 1},
    {2234, Forward<&ISheetT::ApplyFilter>, 1, 1},
    {2235, Forward<&ISheetT::RemoveFilter>, 1, 1},
    {2239, Forward<&ISheetT::AddIgnoredError>, 6, 6},
    {2240, Forward<&ISheetT::AddDataValidation, Default<9, true>, Default<11, true>, Default<12, true>>, 10,
     18},
    {2241, Forward<&ISheetT::AddDataValidationDouble, Default<9, true>, Default<11, true>, Default<12, true>>,
     10, 18},
    {2242, Forward<&ISheetT::RemoveDataValidations>, 1, 1},
};

}  // namespace

std::span<const FunctionEntry> SheetFilterRows() {
    return kRows;
}

}  // namespace hq
