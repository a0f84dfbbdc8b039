/*
 * Moves a grid point on one axis through a row or column insertion or removal.
 */
#include "model/picture_placement.h"

namespace kit {

GridPoint ShiftPoint(GridPoint point, uint32_t first, int32_t count, bool isEnd) {
    if (count > 0) {
        const bool moves = point.index > first || (point.index == first && !(isEnd && point.offset == 0));
        if (moves) point.index += static_cast<uint32_t>(count);
        return point;
    }
    const auto removed = static_cast<uint32_t>(-count);
    // With first 3 and count -2, index 6 becomes 4 and index 4 becomes {3, 0}.
    if (point.index >= first + removed) {
        point.index -= removed;
    } else if (point.index >= first) {
        point = GridPoint{first, 0};
    }
    return point;
}

}  // namespace kit
