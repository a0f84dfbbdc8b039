// QT_Sheet_ functions for pictures placed on a sheet: counting the placements, reading one back as the
// list picture id, top row, left column, bottom row, right column, width, height, offset_x, offset_y,
// and placing a workbook picture at a cell with a scale (default 1.0) or a size in pixels (default -1,
// the picture's own).
#include <kit/sheet.h>

#include "functions/family_rows.h"
#include "functions/forward.h"

namespace hq {

namespace {

using kit::ISheetT;

const FunctionEntry kRows[] = {
    {1832, Forward<&ISheetT::PictureSize>, 1, 1},
    {1833, Forward<&ISheetT::GetPicture>, 2, 2},
    {1834, Forward<&ISheetT::SetPicture, Default<4, 1.0>>, 4, 8},
    {1835, Forward<&ISheetT::SetPicture2, Default<4, -1>, Default<5, -1>>, 4, 9},
};

}  // namespace

std::span<const FunctionEntry> SheetPictureRows() {
    return kRows;
}

}  // namespace hq
