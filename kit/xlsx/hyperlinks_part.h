// A worksheet's <hyperlinks>: a link to a place in the workbook is written as its "location"; a link
// to anything outside goes through an external relationship of the worksheet part, whose id the
// element names. Reading collects the elements as they stand and resolves their relationship ids once
// the worksheet's relationships are known.
#pragma once

#include <string>
#include <vector>

#include "model/merged_ranges.h"
#include "xlsx/relationships_part.h"

namespace kit {
class Sheet;
}

namespace kit::xlsx {

class XmlPullParser;
class XmlWriter;

// relIds[i]: the relationship id of the sheet's hyperlink i, empty for a place in the workbook.
void WriteHyperlinks(XmlWriter& xml, const Sheet& sheet, const std::vector<std::string>& relIds);

struct HyperlinkInFile {
    CellRange range;
    std::string relId;
    std::u16string location;
    std::u16string tooltip;
};

// Called on the start of <hyperlinks>; consumes it. A link whose ref is not a range of the grid is
// dropped.
void ReadHyperlinks(XmlPullParser& parser, std::vector<HyperlinkInFile>& links);
// Adds the links to the sheet, in file order: an external target from the relationship (followed by
// "#" and the location when it has both), else "#" and the location. A link with neither is dropped.
void AddHyperlinks(const std::vector<HyperlinkInFile>& links, const std::vector<Relationship>& rels,
                   Sheet& sheet);

}  // namespace kit::xlsx
