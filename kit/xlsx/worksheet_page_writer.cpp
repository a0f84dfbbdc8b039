// Writes a sheet's print settings: printOptions, pageMargins, pageSetup, headerFooter and page breaks.
#include "model/book.h"
#include "model/sheet.h"
#include "xlsx/worksheet_page_view.h"
#include "xlsx/xml_writer.h"

namespace kit::xlsx {

namespace {

void WritePrintOptions(XmlWriter& xml, const PageSetup& page) {
    // The element is omitted when all four flags are false, which is also what the reader assumes
    // for an absent element.
    if (!page.printGridlines && !page.printHeadings && !page.hCenter && !page.vCenter) return;
    xml.Open("printOptions");
    if (page.hCenter) xml.AttrBool("horizontalCentered", true);
    if (page.vCenter) xml.AttrBool("verticalCentered", true);
    if (page.printHeadings) xml.AttrBool("headings", true);
    if (page.printGridlines) xml.AttrBool("gridLines", true);
    xml.Close();
}

// pageMargins is always written, with all six sides.
void WritePageMargins(XmlWriter& xml, const PageMargins& margins) {
    xml.Open("pageMargins");
    xml.AttrDouble("left", margins.left);
    xml.AttrDouble("right", margins.right);
    xml.AttrDouble("top", margins.top);
    xml.AttrDouble("bottom", margins.bottom);
    xml.AttrDouble("header", margins.header);
    xml.AttrDouble("footer", margins.footer);
    xml.Close();
}

void WritePageSetupElement(XmlWriter& xml, const PageSetup& page) {
    // Fit counts matter only when fitToPage is on, and a count of 1 is never written.
    const bool fitCounts = page.fitToPage && (page.fitWidth != 1 || page.fitHeight != 1);
    // pageSetup is omitted when paper, scale, fit counts and orientation are all at the values
    // checked here.
    if (page.paper == 0 && page.printZoom == 100 && !fitCounts && !page.landscape) return;
    xml.Open("pageSetup");
    if (page.paper != 0) xml.Attr("paperSize", page.paper);
    if (page.printZoom != 100) xml.Attr("scale", page.printZoom);
    if (page.fitToPage && page.fitWidth != 1) xml.Attr("fitToWidth", page.fitWidth);
    if (page.fitToPage && page.fitHeight != 1) xml.Attr("fitToHeight", page.fitHeight);
    if (page.landscape) xml.Attr("orientation", "landscape");
    xml.Close();
}

void WriteHeaderFooter(XmlWriter& xml, const PageSetup& page) {
    // An empty header or footer is not written, and the whole element is skipped when both are
    // empty.
    if (page.header.empty() && page.footer.empty()) return;
    xml.Open("headerFooter");
    if (!page.header.empty()) xml.Element("oddHeader", std::u16string_view(page.header));
    if (!page.footer.empty()) xml.Element("oddFooter", std::u16string_view(page.footer));
    xml.Close();
}

// A break with id N starts a new page at line N (counted from 0); max is the last line of the other
// direction it runs across.
void WriteBreaks(XmlWriter& xml, const char* element, const std::vector<uint32_t>& breaks, uint32_t across) {
    // Both counts equal the number of breaks, since every break written is marked manual.
    if (breaks.empty()) return;
    xml.Open(element);
    xml.Attr("count", static_cast<uint32_t>(breaks.size()));
    xml.Attr("manualBreakCount", static_cast<uint32_t>(breaks.size()));
    for (uint32_t line : breaks) {
        xml.Open("brk");
        xml.Attr("id", line);
        // max is the last index of the other direction; with across = 10, every break gets max 9.
        xml.Attr("max", across - 1);
        xml.AttrBool("man", true);
        xml.Close();
    }
    xml.Close();
}

}  // namespace

void WritePageSetup(XmlWriter& xml, const Sheet& sheet) {
    const PageSetup& page = sheet.content().page;
    // The limits are those of the xlsx format, not the sheet's used range.
    const GridLimits grid = LimitsOf(FileKind::Xlsx);
    WritePrintOptions(xml, page);
    WritePageMargins(xml, sheet.Margins());
    WritePageSetupElement(xml, page);
    WriteHeaderFooter(xml, page);
    // Row breaks run across every column and column breaks across every row.
    WriteBreaks(xml, "rowBreaks", page.rowBreaks, grid.columns);
    WriteBreaks(xml, "colBreaks", page.colBreaks, grid.rows);
}

}  // namespace kit::xlsx
