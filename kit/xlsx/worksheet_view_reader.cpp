// Reads a sheet's tab colour, view and protection. Values out of range are left at their defaults.
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>

#include "model/book.h"
#include "model/cell_ref.h"
#include "model/colors.h"
#include "model/sheet.h"
#include "xlsx/pull_attributes.h"
#include "xlsx/sheet_protection_attributes.h"
#include "xlsx/worksheet_page_view.h"
#include "xlsx/xml_pull_parser.h"
#include "xlsx/xml_reading.h"

namespace kit::xlsx {

namespace {

using Token = XmlPullParser::Token;

}  // namespace

// Takes the last six characters of `rgb` as hex RRGGBB, so "FF00B050" gives red 0x00, green 0xB0,
// blue 0x50. If `rgb` has six or more characters but is not hex, nothing is set and `indexed` is
// not tried. `indexed` counts only if it fits in int32 and names a palette colour. The element is
// always skipped to its end.
void ReadTabColor(XmlPullParser& parser, SheetView& view) {
    if (std::optional<std::string_view> rgb = parser.Attribute("rgb"); rgb && rgb->size() >= 6) {
        const std::string hex(rgb->substr(rgb->size() - 6));
        char* end = nullptr;
        const unsigned long value = std::strtoul(hex.c_str(), &end, 16);
        if (end == hex.c_str() + hex.size())
            view.tabColor = PackRgbColor(Rgb{static_cast<uint8_t>(value >> 16),
                                             static_cast<uint8_t>(value >> 8), static_cast<uint8_t>(value)});
    } else if (std::optional<int64_t> indexed = IntAttribute(parser, "indexed");
               indexed && *indexed >= 0 && *indexed <= INT32_MAX &&
               IsPaletteColor(static_cast<int32_t>(*indexed))) {
        view.tabColor = static_cast<int32_t>(*indexed);
    }
    parser.SkipElement();
}

void ReadPageSetUpProperties(XmlPullParser& parser, PageSetup& page) {
    // A missing `fitToPage` reads as false.
    page.fitToPage = BoolAttribute(parser, "fitToPage", false);
    parser.SkipElement();
}

namespace {

// The state defaults to "split". For a frozen pane, `ySplit` and `xSplit` are counts of rows and
// columns. They become the first unfrozen row and column, capped at the grid's last index: ySplit
// 3 gives row 3. A split pane takes its row and column from `topLeftCell` and keeps its split
// sizes. Otherwise they stay at the SheetPane defaults.
void ReadPane(XmlPullParser& parser, SheetView& view, const Sheet& sheet) {
    const std::string state(parser.Attribute("state").value_or("split"));
    const GridLimits grid = LimitsOf(sheet.book().fileKind());
    const auto split = [&](std::string_view name) {
        std::optional<double> value = ParseDouble(parser.Attribute(name).value_or("0"));
        // Missing, unparsable, infinite, NaN or non-positive split values all become 0.
        return value && std::isfinite(*value) && *value > 0 ? *value : 0.0;
    };
    SheetPane pane;
    pane.xSplit = split("xSplit");
    pane.ySplit = split("ySplit");
    std::optional<CellRef> topLeft;
    if (std::optional<std::string_view> text = parser.Attribute("topLeftCell")) topLeft = ParseCellRef(*text);
    if (state == "frozen" || state == "frozenSplit") {
        pane.frozen = true;
        pane.row = static_cast<uint32_t>(std::min<double>(pane.ySplit, grid.rows - 1));
        pane.col = static_cast<uint32_t>(std::min<double>(pane.xSplit, grid.columns - 1));
        // The frozen position now lives in row and col, so the split sizes are cleared.
        pane.xSplit = pane.ySplit = 0;
    } else {
        pane.frozen = false;
        if (topLeft) {
            pane.row = static_cast<uint32_t>(topLeft->row);
            pane.col = static_cast<uint32_t>(topLeft->col);
        }
    }
    // The pane is kept only if it lies inside the grid, and only if a frozen pane freezes at least
    // one row or column.
    if (pane.row < grid.rows && pane.col < grid.columns && (pane.row > 0 || pane.col > 0 || !pane.frozen))
        view.pane = pane;
    parser.SkipElement();
}

}  // namespace

// Only the first `sheetView` child is read and every other child is skipped. Each attribute that
// is missing or out of range leaves the view's current value in place.
void ReadSheetViews(XmlPullParser& parser, Sheet& sheet) {
    SheetView& view = sheet.content().view;
    bool first = true;
    ForEachChild(parser, [&](std::string_view name) {
        if (name != "sheetView" || !first) {
            parser.SkipElement();
            return;
        }
        first = false;
        // The defaults here match what WriteSheetViews leaves out: gridlines shown and
        // left-to-right.
        view.showGridlines = BoolAttribute(parser, "showGridLines", true);
        view.rightToLeft = BoolAttribute(parser, "rightToLeft", false);
        // A zoom outside 10 to 400 percent is ignored.
        if (std::optional<int64_t> zoom = IntAttribute(parser, "zoomScale");
            zoom && *zoom >= 10 && *zoom <= 400)
            view.zoom = static_cast<int32_t>(*zoom);
        const GridLimits grid = LimitsOf(sheet.book().fileKind());
        // A `topLeftCell` that does not parse or falls outside the grid limits of the book's file
        // kind is ignored.
        if (std::optional<std::string_view> text = parser.Attribute("topLeftCell")) {
            if (std::optional<CellRef> cell = ParseCellRef(*text);
                cell && static_cast<uint32_t>(cell->row) < grid.rows &&
                static_cast<uint32_t>(cell->col) < grid.columns) {
                view.topRow = static_cast<uint32_t>(cell->row);
                view.leftCol = static_cast<uint32_t>(cell->col);
            }
        }
        ForEachChild(parser, [&](std::string_view child) {
            if (child == "pane") {
                ReadPane(parser, view, sheet);
            } else {
                parser.SkipElement();
            }
        });
    });
}

// A fresh SheetProtection replaces the sheet's protection even when `sheet` is false, so any
// earlier settings are dropped.
void ReadSheetProtection(XmlPullParser& parser, Sheet& sheet) {
    SheetProtection protection;
    protection.on = BoolAttribute(parser, "sheet", false);
    if (protection.on) {
        int32_t allowed = 0;
        for (const PermissionAttribute& permission : kPermissions) {
            // A true permission attribute locks that action. Each flag is set only when the
            // attribute, or its default when missing, is false.
            if (!BoolAttribute(parser, permission.name, permission.lockedByDefault))
                allowed |= permission.flag;
        }
        protection.allowed = NormalizedProtectionFlags(allowed);
        if (std::optional<std::string_view> hex = parser.Attribute("password");
            hex && !hex->empty() && hex->size() <= 4) {
            const std::string text(*hex);
            char* end = nullptr;
            const unsigned long value = std::strtoul(text.c_str(), &end, 16);
            if (end == text.c_str() + text.size()) protection.legacyHash = static_cast<uint16_t>(value);
        }
        std::optional<std::string_view> algorithm = parser.Attribute("algorithmName");
        std::optional<std::string_view> hash = parser.Attribute("hashValue");
        // The iterated hash is kept only when both the algorithm and the hash value are present. A
        // missing salt is kept empty, and a missing spin count becomes 0. The spin count is
        // clamped into the uint32 range.
        if (algorithm && hash) {
            IteratedPasswordHash kept;
            kept.algorithmName = std::string(*algorithm);
            kept.hashValue = std::string(*hash);
            kept.saltValue = std::string(parser.Attribute("saltValue").value_or(""));
            const int64_t spin = IntAttribute(parser, "spinCount").value_or(0);
            kept.spinCount = static_cast<uint32_t>(std::clamp<int64_t>(spin, 0, UINT32_MAX));
            protection.iteratedHash = std::move(kept);
        }
    }
    sheet.content().protection = std::move(protection);
    parser.SkipElement();
}

}  // namespace kit::xlsx
