// How a sheet shows on screen: frozen or split panes, gridlines, zoom, direction, the first cell shown
// and the colour of its tab.
#pragma once

#include <cstdint>
#include <optional>

namespace kit {

inline constexpr int32_t kMinViewZoom = 10;
inline constexpr int32_t kMaxViewZoom = 400;

// Panes: frozen at (row, col), the rows above and columns left of it staying in place; or a split a
// loaded file holds (kept with its sizes in the file's units), whose lower right pane starts at
// (row, col).
struct SheetPane {
    uint32_t row = 0;
    uint32_t col = 0;
    bool frozen = true;
    // A split pane's sizes as the file gave them (twips in XLS, twentieths of a point in XLSX).
    double xSplit = 0;
    double ySplit = 0;
    bool operator==(const SheetPane&) const = default;
};

struct SheetView {
    std::optional<SheetPane> pane;
    bool showGridlines = true;
    int32_t zoom = 100;
    bool rightToLeft = false;
    uint32_t topRow = 0;
    uint32_t leftCol = 0;
    // A colour value (colors.h): a palette colour or an RGB colour.
    std::optional<int32_t> tabColor;
};

}  // namespace kit
