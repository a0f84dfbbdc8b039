/*
 * Moves a worksheet's hyperlinks between the sheet model and the <hyperlinks> element. Writing
 * takes each external link's relationship id from a list built beforehand, in the sheet's link
 * order. Reading first collects the elements with their raw ids. AddHyperlinks then turns each id
 * into a target through the worksheet's relationships.
 */
#include "xlsx/hyperlinks_part.h"

#include "model/sheet.h"
#include "xlsx/range_ref.h"
#include "xlsx/xml_pull_parser.h"
#include "xlsx/xml_reading.h"
#include "xlsx/xml_writer.h"

namespace kit::xlsx {

// relIds needs one entry per link, in the same order; at() throws rather than read past a shorter
// list. A sheet without links gets no element at all.
void WriteHyperlinks(XmlWriter& xml, const Sheet& sheet, const std::vector<std::string>& relIds) {
    const Hyperlinks& links = sheet.content().hyperlinks;
    if (links.size() == 0) return;
    xml.Open("hyperlinks");
    for (size_t i = 0; i < links.size(); ++i) {
        const Hyperlink& link = links[i];
        xml.Open("hyperlink");
        xml.Attr("ref", FormatRangeRef(link.range));
        if (link.IsInternal()) {
            xml.Attr("location", link.Location());
        } else {
            xml.Attr("r:id", relIds.at(i));
        }
        if (!link.tooltip.empty()) xml.Attr("tooltip", std::u16string_view(link.tooltip));
        xml.Close();
    }
    xml.Close();
}

void ReadHyperlinks(XmlPullParser& parser, std::vector<HyperlinkInFile>& links) {
    using Token = XmlPullParser::Token;
    for (;;) {
        const Token token = parser.Next();
        // The end tag met here is that of <hyperlinks> itself, since each child is skipped whole
        // below.
        if (token == Token::EndElement || token == Token::EndOfDocument) return;
        if (token != Token::StartElement) continue;
        if (parser.LocalName() == "hyperlink") {
            const std::optional<CellRange> range =
                ParseRangeRef(parser.Attribute("ref").value_or(std::string_view()));
            if (range) {
                HyperlinkInFile link;
                link.range = *range;
                link.relId = std::string(parser.Attribute("id").value_or(std::string_view()));
                link.location = DecodeText(parser.Attribute("location").value_or(std::string_view()));
                link.tooltip = DecodeText(parser.Attribute("tooltip").value_or(std::string_view()));
                links.push_back(std::move(link));
            }
        }
        // Skips the rest of each child, a hyperlink included, so nested content and unknown
        // elements are passed over.
        parser.SkipElement();
    }
}

void AddHyperlinks(const std::vector<HyperlinkInFile>& links, const std::vector<Relationship>& rels,
                   Sheet& sheet) {
    for (const HyperlinkInFile& link : links) {
        std::u16string target;
        if (!link.relId.empty()) {
            const Relationship* rel = FindRelById(rels, link.relId);
            // Only an external relationship gives a target; an unknown id or an internal
            // relationship leaves it empty. A target "doc.xlsx" with location "Sheet2!A1" gives
            // "doc.xlsx#Sheet2!A1"; the location alone gives "#Sheet2!A1".
            if (rel && rel->external) target = DecodeText(rel->target);
        }
        if (!link.location.empty()) target += u"#" + link.location;
        // The length limit is checked after the location is appended, so it applies to the whole
        // target.
        if (target.empty() || target.size() > kMaxHyperlinkLength) continue;
        sheet.content().hyperlinks.Add({link.range, std::move(target), link.tooltip});
    }
}

}  // namespace kit::xlsx
