/*
 * Writes the workbook part and reads its sheet list and active tab. WriteWorkbook emits
 * properties, the single book view, the sheets with their relationship ids, defined names and
 * calculation properties in that order. ReadWorkbook returns a WorkbookInfo that the caller
 * validates against the package.
 */
#include "xlsx/workbook_part.h"

#include "model/book.h"
#include "model/sheet.h"
#include "xlsx/defined_names_part.h"
#include "xlsx/workbook_settings.h"
#include "xlsx/xml_reading.h"
#include "xlsx/xml_writer.h"

namespace kit::xlsx {

std::string WriteWorkbook(const Book& book, const std::vector<std::string>& sheetRelIds) {
    XmlWriter xml;
    xml.Declaration();
    xml.Open("workbook");
    xml.Attr("xmlns", "http://schemas.openxmlformats.org/spreadsheetml/2006/main");
    xml.Attr("xmlns:r", "http://schemas.openxmlformats.org/officeDocument/2006/relationships");
    WriteWorkbookProperties(book, xml);
    xml.Open("bookViews");
    xml.Open("workbookView");
    int32_t active = book.activeSheetIndex();
    // Tab 0 is the default, and an out-of-range index is dropped, so the attribute appears only
    // for a valid non-first sheet.
    if (active > 0 && static_cast<size_t>(active) < book.sheets().size()) xml.Attr("activeTab", active);
    xml.Close();
    xml.Close();
    xml.Open("sheets");
    for (size_t i = 0; i < book.sheets().size(); ++i) {
        xml.Open("sheet");
        xml.Attr("name", std::u16string_view(book.sheets()[i]->name()));
        // sheetId is the 1-based position. Ids read from a file are not kept, so a save renumbers
        // sheets 1, 2, 3 and so on.
        xml.Attr("sheetId", static_cast<int64_t>(i + 1));
        const kit::SheetState state = book.sheets()[i]->state();
        if (state != kit::SheetState::Visible)
            xml.Attr("state", state == kit::SheetState::Hidden ? "hidden" : "veryHidden");
        // Needs one id per sheet; with fewer ids, at throws std::out_of_range.
        xml.Attr("r:id", sheetRelIds.at(i));
        xml.Close();
    }
    xml.Close();
    WriteDefinedNames(xml, book);
    WriteCalculationProperties(book, xml);
    xml.Close();
    return xml.Take();
}

WorkbookInfo ReadWorkbook(const pugi::xml_node& workbook) {
    WorkbookInfo info;
    pugi::xml_node view = Child(Child(workbook, "bookViews"), "workbookView");
    // A value below 0 or above INT32_MAX is ignored and leaves activeTab at 0.
    if (auto active = AttrInt(view, "activeTab"); active && *active >= 0 && *active <= INT32_MAX) {
        info.activeTab = static_cast<int32_t>(*active);
    }
    for (pugi::xml_node node : Children(Child(workbook, "sheets"), "sheet")) {
        WorkbookSheetEntry entry;
        entry.name = DecodeText(Attribute(node, "name").value());
        // Looked up as "id", the attribute WriteWorkbook writes as r:id.
        entry.relId = Attribute(node, "id").value();
        // Any other value, an absent one included, leaves the sheet Visible.
        std::string_view state = Attribute(node, "state").value();
        if (state == "hidden")
            entry.state = kit::SheetState::Hidden;
        else if (state == "veryHidden")
            entry.state = kit::SheetState::VeryHidden;
        info.sheets.push_back(std::move(entry));
    }
    return info;
}

}  // namespace kit::xlsx
