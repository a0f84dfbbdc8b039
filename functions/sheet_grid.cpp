// QT_Sheet_ functions that shape a sheet's grid: column widths and row heights with their format and
// hidden state, merged ranges, outline groups and their summary side, clearing a range, inserting and
// removing rows and columns, the used range and the area automatic column widths measure.
//
// Every function is one kit operation. What the rows spell out:
// - flags that default to true when absent (a hidden state to set, collapsed groups, the summary side,
//   and the fourth flag of the insert and remove functions, which makes named ranges follow);
// - Clear's missing bounds cover the whole XLSX grid; the kit clamps them to an XLS sheet's grid;
// - SetAutoFitArea takes its bounds as rowFirst, colFirst, rowLast, colLast, and -1 for an open end;
// - GetMerge and Merge give the list ok, rowFirst, rowLast, colFirst, colLast.
#include <kit/sheet.h>

#include "functions/family_rows.h"
#include "functions/forward.h"

namespace hq {

namespace {

using kit::ISheetT;

// The last row and column of the XLSX grid: Clear's bounds when they are not given.
constexpr int32_t kGridLastRow = 1048575;
constexpr int32_t kGridLastCol = 16383;

const FunctionEntry kRows[] = {
    {1818, Forward<&ISheetT::ColWidth>, 2, 2},
    {1819, Forward<&ISheetT::RowHeight>, 2, 2},
    {1820, Forward<&ISheetT::SetCol>, 4, 6},
    {1821, Forward<&ISheetT::SetRow>, 3, 5},
    {1822, Forward<&ISheetT::RowHidden>, 2, 2},
    {1823, Forward<&ISheetT::SetRowHidden, Default<2, true>>, 3, 3},
    {1824, Forward<&ISheetT::ColHidden>, 2, 2},
    {1825, Forward<&ISheetT::SetColHidden, Default<2, true>>, 3, 3},
    {1826, Forward<&ISheetT::GetMerge>, 3, 3},
    {1827, Forward<&ISheetT::SetMerge>, 5, 5},
    {1828, Forward<&ISheetT::DelMerge>, 3, 3},
    {1829, Forward<&ISheetT::MergeSize>, 1, 1},
    {1830, Forward<&ISheetT::Merge>, 2, 2},
    {1831, Forward<&ISheetT::DelMergeByIndex>, 2, 2},
    {1844, Forward<&ISheetT::GroupRows, Default<3, true>>, 3, 4},
    {1845, Forward<&ISheetT::GroupCols, Default<3, true>>, 3, 4},
    {1846, Forward<&ISheetT::GroupSummaryBelow>, 1, 1},
    {1847, Forward<&ISheetT::SetGroupSummaryBelow, Default<1, true>>, 2, 2},
    {1848, Forward<&ISheetT::GroupSummaryRight>, 1, 1},
    {1849, Forward<&ISheetT::SetGroupSummaryRight, Default<1, true>>, 2, 2},
    {1850, Forward<&ISheetT::Clear, Default<2, kGridLastRow>, Default<4, kGridLastCol>>, 1, 5},
    {1851, Forward<&ISheetT::InsertRow, Default<3, true>>, 3, 4},
    {1852, Forward<&ISheetT::InsertCol, Default<3, true>>, 3, 4},
    {1853, Forward<&ISheetT::RemoveRow, Default<3, true>>, 3, 4},
    {1854, Forward<&ISheetT::RemoveCol, Default<3, true>>, 3, 4},
    {1856, Forward<&ISheetT::FirstRow>, 1, 1},
    {1857, Forward<&ISheetT::LastRow>, 1, 1},
    {1858, Forward<&ISheetT::FirstCol>, 1, 1},
    {1859, Forward<&ISheetT::LastCol>, 1, 1},
    {2236, Forward<&ISheetT::SetAutoFitArea, Default<3, -1>, Default<4, -1>>, 1, 5},
};

}  // namespace

std::span<const FunctionEntry> SheetGridRows() {
    return kRows;
}

}  // namespace hq
