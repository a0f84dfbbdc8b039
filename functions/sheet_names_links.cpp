// QT_Sheet_ functions on named ranges, hyperlinks, tables and cell addresses: each one forwarding row.
#include <kit/sheet.h>

#include "functions/family_rows.h"
#include "functions/forward.h"

namespace hq {

namespace {

using kit::ISheetT;

// The scope id of an undefined scope: the kit looks in the sheet's own scope, then the workbook's.
constexpr int32_t kScopeUndefined = -2;

// GetNamedRange and NamedRange read nothing after the name or index (the scope of GetNamedRange is
// always undefined, and that of NamedRange is an out value); AddrToRowCol reads nothing after the
// address. Their further arguments are admitted and not read. SetNamedRange never hides its name.
const FunctionEntry kRows[] = {
    {1899, Forward<&ISheetT::GetNamedRange, Fixed<6, kScopeUndefined>>, 2, 4},
    {1900, Forward<&ISheetT::SetNamedRange, Default<6, kScopeUndefined>, Fixed<7, false>>, 6, 7},
    {1901, Forward<&ISheetT::DelNamedRange, Default<2, kScopeUndefined>>, 2, 3},
    {1902, Forward<&ISheetT::NamedRangeSize>, 1, 1},
    {1903, Forward<&ISheetT::NamedRange>, 2, 4},
    {1904, Forward<&ISheetT::HyperlinkSize>, 1, 1},
    {1905, Forward<&ISheetT::Hyperlink>, 2, 2},
    {1906, Forward<&ISheetT::DelHyperlink>, 2, 2},
    {1907, Forward<&ISheetT::AddHyperlink>, 6, 6},
    {1918, Forward<&ISheetT::AddrToRowCol>, 2, 4},
    {1919, Forward<&ISheetT::RowColToAddr, Default<3, true>, Default<4, true>>, 3, 5},
    {2231, Forward<&ISheetT::TableSize>, 1, 1},
    {2232, Forward<&ISheetT::Table>, 2, 2},
};

}  // namespace

std::span<const FunctionEntry> SheetNameAndLinkRows() {
    return kRows;
}

}  // namespace hq
