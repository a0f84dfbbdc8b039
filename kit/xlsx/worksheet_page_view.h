// The parts of a worksheet that say how it shows and prints: the tab colour and fit-to-page flag of
// sheetPr, sheetViews, sheetProtection, printOptions, pageMargins, pageSetup, headerFooter, rowBreaks and
// colBreaks.
#pragma once

#include <cstdint>
#include <vector>

namespace kit {
class Sheet;
struct PageSetup;
struct SheetView;
}  // namespace kit

namespace kit::xlsx {

class XmlPullParser;
class XmlWriter;

// Writing, each in its place of the schema's order; each writes nothing when the sheet has nothing to
// say there, except sheetViews and pageMargins, which are always written.
void WriteTabColor(XmlWriter& xml, const Sheet& sheet);             // inside sheetPr, first
void WritePageSetUpProperties(XmlWriter& xml, const Sheet& sheet);  // inside sheetPr, last
bool HasTabColorOrFit(const Sheet& sheet);
void WriteSheetViews(XmlWriter& xml, const Sheet& sheet, bool selected);
void WriteSheetProtection(XmlWriter& xml, const Sheet& sheet);
// printOptions, pageMargins, pageSetup, headerFooter, rowBreaks, colBreaks.
void WritePageSetup(XmlWriter& xml, const Sheet& sheet);

// Reading: each is called on the start token of its element and consumes the element.
void ReadTabColor(XmlPullParser& parser, SheetView& view);
void ReadPageSetUpProperties(XmlPullParser& parser, PageSetup& page);
void ReadSheetViews(XmlPullParser& parser, Sheet& sheet);
void ReadSheetProtection(XmlPullParser& parser, Sheet& sheet);
void ReadPrintOptions(XmlPullParser& parser, PageSetup& page);
void ReadPageMargins(XmlPullParser& parser, Sheet& sheet);
void ReadPageSetupElement(XmlPullParser& parser, PageSetup& page);
void ReadHeaderFooter(XmlPullParser& parser, PageSetup& page);
// rowBreaks or colBreaks: the lines of manual breaks, ascending, inside `limit`.
void ReadPageBreaks(XmlPullParser& parser, std::vector<uint32_t>& breaks, uint32_t limit);

}  // namespace kit::xlsx
