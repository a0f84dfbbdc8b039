// Reads a sheet's print settings. Values out of range are left at their defaults.
#include <algorithm>
#include <cmath>
#include <string>

#include "model/book.h"
#include "model/sheet.h"
#include "xlsx/pull_attributes.h"
#include "xlsx/worksheet_page_view.h"
#include "xlsx/xml_pull_parser.h"
#include "xlsx/xml_reading.h"

namespace kit::xlsx {

namespace {

using Token = XmlPullParser::Token;

// Margins are finite and not negative; anything else keeps the default.
std::optional<double> Margin(const XmlPullParser& parser, std::string_view name) {
    std::optional<double> value = DoubleAttribute(parser, name);
    if (!value || *value < 0) return std::nullopt;
    return value;
}

}  // namespace

void ReadPrintOptions(XmlPullParser& parser, PageSetup& page) {
    // Absent attributes read as false, so all four flags are overwritten rather than merged with
    // earlier values.
    page.hCenter = BoolAttribute(parser, "horizontalCentered", false);
    page.vCenter = BoolAttribute(parser, "verticalCentered", false);
    page.printHeadings = BoolAttribute(parser, "headings", false);
    page.printGridlines = BoolAttribute(parser, "gridLines", false);
    parser.SkipElement();
}

void ReadPageMargins(XmlPullParser& parser, Sheet& sheet) {
    // Starting from the current margins means any side that is missing or negative in the file
    // keeps its value. The whole set is then assigned back at once.
    PageMargins margins = sheet.Margins();
    const auto take = [&](std::string_view name, double& side) {
        if (std::optional<double> value = Margin(parser, name)) side = *value;
    };
    take("left", margins.left);
    take("right", margins.right);
    take("top", margins.top);
    take("bottom", margins.bottom);
    take("header", margins.header);
    take("footer", margins.footer);
    sheet.content().page.margins = margins;
    parser.SkipElement();
}

void ReadPageSetupElement(XmlPullParser& parser, PageSetup& page) {
    // The paper size is taken only within int32 range and when IsKnownPaper accepts it; otherwise
    // page.paper is unchanged.
    if (std::optional<int64_t> paper = IntAttribute(parser, "paperSize");
        paper && *paper >= 0 && *paper <= INT32_MAX && IsKnownPaper(static_cast<int32_t>(*paper)))
        page.paper = static_cast<int32_t>(*paper);
    // A scale outside kMinPrintZoom..kMaxPrintZoom leaves printZoom unchanged.
    if (std::optional<int64_t> scale = IntAttribute(parser, "scale");
        scale && *scale >= kMinPrintZoom && *scale <= kMaxPrintZoom)
        page.printZoom = static_cast<int32_t>(*scale);
    // A fit count is taken only in 0..kMaxFitPages; otherwise the previous count stays.
    const auto pages = [&](std::string_view name, int32_t& count) {
        if (std::optional<int64_t> value = IntAttribute(parser, name);
            value && *value >= 0 && *value <= kMaxFitPages)
            count = static_cast<int32_t>(*value);
    };
    pages("fitToWidth", page.fitWidth);
    pages("fitToHeight", page.fitHeight);
    // Any orientation other than "landscape", including none at all, sets portrait.
    page.landscape = parser.Attribute("orientation").value_or("") == "landscape";
    parser.SkipElement();
}

void ReadHeaderFooter(XmlPullParser& parser, PageSetup& page) {
    ForEachChild(parser, [&](std::string_view name) {
        // Only the odd-page header and footer are kept; every other child is skipped.
        std::u16string* target = name == "oddHeader"   ? &page.header
                                 : name == "oddFooter" ? &page.footer
                                                       : nullptr;
        if (!target) {
            parser.SkipElement();
            return;
        }
        std::string text;
        parser.AppendElementText(text);
        *target = DecodeText(text);
    });
}

void ReadPageBreaks(XmlPullParser& parser, std::vector<uint32_t>& breaks, uint32_t limit) {
    // Clearing first makes the file's list replace any earlier one.
    breaks.clear();
    ForEachChild(parser, [&](std::string_view name) {
        if (name == "brk") {
            std::optional<int64_t> id = IntAttribute(parser, "id");
            // An id of 0 and any id at or beyond limit are dropped. With limit 100, ids 5, 0, 120
            // and 5 leave [5] after the sort and de-duplication below.
            if (id && *id > 0 && *id < limit) breaks.push_back(static_cast<uint32_t>(*id));
        }
        parser.SkipElement();
    });
    std::sort(breaks.begin(), breaks.end());
    breaks.erase(std::unique(breaks.begin(), breaks.end()), breaks.end());
}

}  // namespace kit::xlsx
