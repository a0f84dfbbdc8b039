// QT_Sheet_ functions of page setup and printing (breaks, print gridlines and headings, zoom and fit,
// orientation, paper, header and footer, centring, margins, print titles and area) and of the sheet's
// view and properties (panes, gridlines, zoom, name, protection, direction, hidden state, top-left
// cell, tab colour).
#include <kit/enums.h>
#include <kit/sheet.h>

#include "functions/family_rows.h"
#include "functions/forward.h"

namespace hq {

namespace {

using kit::ISheetT;

// The tab colour has two forms chosen by how many arguments the caller gave: with the sheet and one
// value that value is a colour; with more the values are red, green and blue (blue 0 when absent). The
// sheet is looked up before the count is asked, and a missing sheet reads no further argument.
fmx_errcode QT_Sheet_SetTabColor(int16_t, const fmx_ExprEnv*, const fmx_DataVect* args, fmx_Data* result) {
    return RunFamilyCall<ISheetT>(args, result, [](SheetCall& call) -> int16_t {
        call.AllowLateReads();
        ISheetT& sheet = call.Target();  // a missing sheet ends the call here, with code 10
        if (call.In().Count() == 2) {
            const int32_t color = call.Long(1);
            sheet.SetTabColor(static_cast<kit::Color>(color));
        } else {
            const int32_t red = call.Long(1);
            const int32_t green = call.Long(2);
            const int32_t blue = call.Long(3);
            sheet.SetTabColor(red, green, blue);
        }
        return call.None();
    });
}

// Print flags given alone default to on; a break given without its flag is set; a header or footer
// without its margin gets 0.5 inch; fit to pages alone is one page by one. Hidden alone hides
// (state 1); protection alone protects with no password and the default permissions.
const FunctionEntry kRows[] = {
    {1836, Forward<&ISheetT::GetHorPageBreak>, 2, 2},
    {1837, Forward<&ISheetT::GetHorPageBreakSize>, 1, 1},
    {1838, Forward<&ISheetT::GetVerPageBreak>, 2, 2},
    {1839, Forward<&ISheetT::GetVerPageBreakSize>, 1, 1},
    {1840, Forward<&ISheetT::SetHorPageBreak, Default<2, true>>, 2, 3},
    {1841, Forward<&ISheetT::SetVerPageBreak, Default<2, true>>, 2, 3},
    {1842, Forward<&ISheetT::Split>, 3, 3},
    {1843, Forward<&ISheetT::SplitInfo>, 1, 1},
    {1860, Forward<&ISheetT::DisplayGridlines>, 1, 1},
    {1861, Forward<&ISheetT::SetDisplayGridlines, Default<1, true>>, 1, 2},
    {1862, Forward<&ISheetT::PrintGridlines>, 1, 1},
    {1863, Forward<&ISheetT::SetPrintGridlines, Default<1, true>>, 1, 2},
    {1864, Forward<&ISheetT::Zoom>, 1, 1},
    {1865, Forward<&ISheetT::SetZoom>, 2, 2},
    {1866, Forward<&ISheetT::PrintZoom>, 1, 1},
    {1867, Forward<&ISheetT::SetPrintZoom>, 2, 2},
    {1868, Forward<&ISheetT::Landscape>, 1, 1},
    {1869, Forward<&ISheetT::SetLandscape, Default<1, true>>, 1, 2},
    {1870, Forward<&ISheetT::GetPrintFit>, 1, 1},
    {1871, Forward<&ISheetT::SetPrintFit, Default<1, 1>, Default<2, 1>>, 1, 3},
    {1872, Forward<&ISheetT::Paper>, 1, 1},
    {1873, Forward<&ISheetT::SetPaper>, 1, 2},
    {1874, Forward<&ISheetT::Header>, 1, 1},
    {1875, Forward<&ISheetT::SetHeader, Default<2, 0.5>>, 2, 3},
    {1876, Forward<&ISheetT::HeaderMargin>, 1, 1},
    {1877, Forward<&ISheetT::Footer>, 1, 1},
    {1878, Forward<&ISheetT::SetFooter, Default<2, 0.5>>, 2, 3},
    {1879, Forward<&ISheetT::FooterMargin>, 1, 1},
    {1880, Forward<&ISheetT::HCenter>, 1, 1},
    {1881, Forward<&ISheetT::SetHCenter, Default<1, true>>, 1, 2},
    {1882, Forward<&ISheetT::VCenter>, 1, 1},
    {1883, Forward<&ISheetT::SetVCenter, Default<1, true>>, 1, 2},
    {1884, Forward<&ISheetT::MarginLeft>, 1, 1},
    {1885, Forward<&ISheetT::SetMarginLeft>, 2, 2},
    {1886, Forward<&ISheetT::MarginRight>, 1, 1},
    {1887, Forward<&ISheetT::SetMarginRight>, 2, 2},
    {1888, Forward<&ISheetT::MarginTop>, 1, 1},
    {1889, Forward<&ISheetT::SetMarginTop>, 2, 2},
    {1890, Forward<&ISheetT::MarginBottom>, 1, 1},
    {1891, Forward<&ISheetT::SetMarginBottom>, 2, 2},
    {1892, Forward<&ISheetT::PrintRowCol>, 1, 1},
    {1893, Forward<&ISheetT::SetPrintRowCol, Default<1, true>>, 1, 2},
    {1894, Forward<&ISheetT::SetPrintRepeatRows>, 3, 3},
    {1895, Forward<&ISheetT::SetPrintRepeatCols>, 3, 3},
    {1896, Forward<&ISheetT::SetPrintArea>, 5, 5},
    {1897, Forward<&ISheetT::ClearPrintRepeats>, 1, 1},
    {1898, Forward<&ISheetT::ClearPrintArea>, 1, 1},
    {1908, Forward<&ISheetT::Name>, 1, 1},
    {1909, Forward<&ISheetT::SetName>, 2, 2},
    {1910, Forward<&ISheetT::Protect>, 1, 1},
    {1911, Forward<&ISheetT::SetProtect, Default<1, true>, Default<3, kit::Protection::Default>>, 1, 4},
    {1912, Forward<&ISheetT::RightToLeft>, 1, 1},
    {1913, Forward<&ISheetT::SetRightToLeft, Default<1, true>>, 1, 2},
    {1914, Forward<&ISheetT::Hidden>, 1, 1},
    {1915, Forward<&ISheetT::SetHidden, Default<1, kit::SheetState::Hidden>>, 1, 2},
    {1916, Forward<&ISheetT::GetTopLeftView>, 1, 1},
    {1917, Forward<&ISheetT::SetTopLeftView>, 3, 3},
    {2228, Forward<&ISheetT::PrintRepeatRows>, 1, 1},
    {2229, Forward<&ISheetT::PrintRepeatCols>, 1, 1},
    {2230, Forward<&ISheetT::PrintArea>, 1, 1},
    {2237, QT_Sheet_SetTabColor, 2, 4},
};

}  // namespace

std::span<const FunctionEntry> SheetPageAndViewRows() {
    return kRows;
}

}  // namespace hq
