// Writes a sheet's tab colour, view and protection.
#include <cstdio>

#include "model/book.h"
#include "model/cell_ref.h"
#include "model/colors.h"
#include "model/sheet.h"
#include "xlsx/sheet_protection_attributes.h"
#include "xlsx/worksheet_page_view.h"
#include "xlsx/xml_writer.h"

namespace kit::xlsx {

// Tells whether WriteTabColor or WritePageSetUpProperties would write anything at all.
bool HasTabColorOrFit(const Sheet& sheet) {
    return sheet.content().view.tabColor.has_value() || sheet.content().page.fitToPage;
}

void WriteTabColor(XmlWriter& xml, const Sheet& sheet) {
    const std::optional<int32_t>& color = sheet.content().view.tabColor;
    if (!color) return;
    xml.Open("tabColor");
    if (IsRgbColor(*color)) {
        char argb[9];
        // An RGB colour is written as opaque ARGB, so 0x00B050 becomes "FF00B050". ReadTabColor
        // keeps only the last six digits, so the colour reads back unchanged.
        std::snprintf(argb, sizeof argb, "FF%06X", static_cast<unsigned>(*color & 0xFFFFFF));
        xml.Attr("rgb", argb);
    } else {
        // Any other value is written as a palette index.
        xml.Attr("indexed", *color);
    }
    xml.Close();
}

void WritePageSetUpProperties(XmlWriter& xml, const Sheet& sheet) {
    if (!sheet.content().page.fitToPage) return;
    xml.Open("pageSetUpPr");
    xml.AttrBool("fitToPage", true);
    xml.Close();
}

namespace {

// The active pane is named after which of row and col are non-zero, and the selection refers to
// that same pane. A frozen pane writes its row and column as whole split counts, which ReadPane
// reads back as row and col. A split pane writes its split sizes instead.
void WritePane(XmlWriter& xml, const SheetPane& pane) {
    const char* active = pane.row > 0 && pane.col > 0 ? "bottomRight"
                         : pane.row > 0               ? "bottomLeft"
                                                      : "topRight";
    xml.Open("pane");
    if (pane.frozen) {
        if (pane.col > 0) xml.Attr("xSplit", pane.col);
        if (pane.row > 0) xml.Attr("ySplit", pane.row);
    } else {
        if (pane.xSplit > 0) xml.AttrDouble("xSplit", pane.xSplit);
        if (pane.ySplit > 0) xml.AttrDouble("ySplit", pane.ySplit);
    }
    xml.Attr("topLeftCell", FormatCellRef(static_cast<int32_t>(pane.row), static_cast<int32_t>(pane.col)));
    xml.Attr("activePane", active);
    if (pane.frozen) xml.Attr("state", "frozen");
    xml.Close();
    xml.Open("selection");
    xml.Attr("pane", active);
    xml.Close();
}

}  // namespace

void WriteSheetViews(XmlWriter& xml, const Sheet& sheet, bool selected) {
    const SheetView& view = sheet.content().view;
    xml.Open("sheetViews");
    xml.Open("sheetView");
    // Only values that differ from the defaults ReadSheetViews assumes are written, so reading the
    // output restores the same view.
    if (!view.showGridlines) xml.AttrBool("showGridLines", false);
    if (view.rightToLeft) xml.AttrBool("rightToLeft", true);
    if (selected) xml.Attr("tabSelected", "1");
    if (view.topRow != 0 || view.leftCol != 0)
        xml.Attr("topLeftCell",
                 FormatCellRef(static_cast<int32_t>(view.topRow), static_cast<int32_t>(view.leftCol)));
    if (view.zoom != 100) xml.Attr("zoomScale", view.zoom);
    // A single sheet view is written, and it is always tied to workbook view 0.
    xml.Attr("workbookViewId", "0");
    if (view.pane) WritePane(xml, *view.pane);
    xml.Close();
    xml.Close();
}

void WriteSheetProtection(XmlWriter& xml, const Sheet& sheet) {
    const SheetProtection& protection = sheet.content().protection;
    // Nothing is written for an unprotected sheet.
    if (!protection.on) return;
    xml.Open("sheetProtection");
    if (protection.legacyHash) {
        char hex[5];
        // The legacy hash is written as four uppercase hex digits, so 0x0C1A becomes "0C1A".
        std::snprintf(hex, sizeof hex, "%04X", static_cast<unsigned>(*protection.legacyHash));
        xml.Attr("password", hex);
    }
    if (const auto& hash = protection.iteratedHash) {
        xml.Attr("algorithmName", hash->algorithmName);
        xml.Attr("hashValue", hash->hashValue);
        xml.Attr("saltValue", hash->saltValue);
        xml.Attr("spinCount", hash->spinCount);
    }
    xml.AttrBool("sheet", true);
    const int32_t allowed = ResolvedProtectionFlags(protection.allowed);
    for (const PermissionAttribute& permission : kPermissions) {
        const bool locked = (allowed & permission.flag) == 0;
        // A permission is written only when its locked state differs from its default.
        // ReadSheetProtection applies the same defaults when the attribute is missing.
        if (locked != permission.lockedByDefault) xml.AttrBool(permission.name, locked);
    }
    xml.Close();
}

}  // namespace kit::xlsx
