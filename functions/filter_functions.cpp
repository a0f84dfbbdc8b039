// The QT_AutoFilter_ and QT_FilterColumn_ families: an auto-filter's range, columns and sort, and one
// column's value, top 10 and custom filters.
#include <kit/autofilter.h>
#include <kit/enums.h>

#include "functions/family_rows.h"
#include "functions/forward.h"

namespace hq {

namespace {

using kit::IAutoFilterT;
using kit::IFilterColumnT;

// A top 10 filter given its value alone takes the top items, not a percent. GetTop10 and
// GetCustomFilter list their out values without the operation's answer.
const FunctionEntry kRows[] = {
    {2243, Forward<&IAutoFilterT::GetRef>, 1, 1},
    {2244, Forward<&IAutoFilterT::SetRef>, 5, 5},
    {2245, Forward<&IAutoFilterT::Column>, 2, 2},
    {2246, Forward<&IAutoFilterT::ColumnSize>, 1, 1},
    {2247, Forward<&IAutoFilterT::ColumnByIndex>, 2, 2},
    {2248, Forward<&IAutoFilterT::GetSortRange>, 1, 1},
    {2249, Forward<&IAutoFilterT::GetSort>, 1, 1},
    {2250, Forward<&IAutoFilterT::SetSort>, 2, 3},
    {2251, Forward<&IFilterColumnT::Index>, 1, 1},
    {2252, Forward<&IFilterColumnT::FilterType>, 1, 1},
    {2253, Forward<&IFilterColumnT::FilterSize>, 1, 1},
    {2254, Forward<&IFilterColumnT::Filter>, 2, 2},
    {2255, Forward<&IFilterColumnT::AddFilter>, 2, 2},
    {2256, Forward<&IFilterColumnT::GetTop10, OutsOnly>, 1, 1},
    {2257, Forward<&IFilterColumnT::SetTop10, Default<2, true>>, 2, 4},
    {2258, Forward<&IFilterColumnT::GetCustomFilter, OutsOnly>, 1, 1},
    {2259, Forward<&IFilterColumnT::SetCustomFilter>, 3, 6},
    {2260, Forward<&IFilterColumnT::Clear>, 1, 1},
};

}  // namespace

std::span<const FunctionEntry> FilterRows() {
    return kRows;
}

}  // namespace hq
