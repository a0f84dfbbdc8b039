/*
 * Converts between a table model and the XML of a table part, and handles the worksheet's
 * <tableParts> list that points at those parts by relationship id. WriteTable builds a whole part
 * in one XmlWriter pass. ReadTableParts runs inside the streamed worksheet read and only collects
 * ids. ReadTable later parses each part with pugixml into a Table. Reading clamps the counts to 0
 * or 1 and pads or trims the columns to the range's width, so whatever is read can be written back
 * by WriteTable.
 */
#include "xlsx/table_part.h"

#include <pugixml.hpp>

#include <algorithm>
#include <cstdint>

#include "xlsx/package_error.h"
#include "xlsx/range_ref.h"
#include "xlsx/xml_pull_parser.h"
#include "xlsx/xml_reading.h"
#include "xlsx/xml_writer.h"

namespace kit::xlsx {

namespace {

// The style name is left out when empty, but the four show flags are always written as "1" or "0",
// whatever the file they came from held.
void WriteStyle(XmlWriter& xml, const TableStyle& style) {
    xml.Open("tableStyleInfo");
    if (!style.name.empty()) xml.Attr("name", std::u16string_view(style.name));
    xml.Attr("showFirstColumn", style.showFirstColumn ? "1" : "0");
    xml.Attr("showLastColumn", style.showLastColumn ? "1" : "0");
    xml.Attr("showRowStripes", style.showRowStripes ? "1" : "0");
    xml.Attr("showColumnStripes", style.showColumnStripes ? "1" : "0");
    xml.Close();
}

}  // namespace

std::string WriteTable(const Table& table, uint32_t id) {
    XmlWriter xml;
    xml.Declaration();
    xml.Open("table");
    xml.Attr("xmlns", "http://schemas.openxmlformats.org/spreadsheetml/2006/main");
    xml.Attr("id", id);
    xml.Attr("name", std::u16string_view(table.name));
    // An empty displayName is written as the name. ReadTable does the reverse and fills an empty
    // name from displayName.
    xml.Attr("displayName", std::u16string_view(table.displayName.empty() ? table.name : table.displayName));
    xml.Attr("ref", FormatRangeRef(table.range));
    // A header count of 1 and a totals count of 0 are left out because they are the values
    // ReadTable assumes when the attributes are absent.
    if (table.headerRowCount != 1) xml.Attr("headerRowCount", table.headerRowCount);
    if (table.totalsRowCount != 0) xml.Attr("totalsRowCount", table.totalsRowCount);
    if (table.autoFilter) {
        xml.Open("autoFilter");
        xml.Attr("ref", FormatRangeRef(*table.autoFilter));
        xml.Close();
    }
    xml.Open("tableColumns");
    xml.Attr("count", static_cast<int64_t>(table.columns.size()));
    for (size_t i = 0; i < table.columns.size(); ++i) {
        const TableColumn& column = table.columns[i];
        xml.Open("tableColumn");
        // Column ids are the 1-based positions in the vector. ReadTable keeps no ids, so columns
        // are always renumbered on a save.
        xml.Attr("id", static_cast<int64_t>(i + 1));
        xml.Attr("name", std::u16string_view(column.name));
        if (!column.totalsRowFunction.empty())
            xml.Attr("totalsRowFunction", std::u16string_view(column.totalsRowFunction));
        if (!column.totalsRowLabel.empty())
            xml.Attr("totalsRowLabel", std::u16string_view(column.totalsRowLabel));
        xml.Close();
    }
    xml.Close();
    // tableStyleInfo goes after tableColumns because the table element's children must follow the
    // schema's sequence.
    if (table.style) WriteStyle(xml, *table.style);
    xml.Close();
    return xml.Take();
}

void WriteTableParts(XmlWriter& xml, const std::vector<std::string>& relIds) {
    if (relIds.empty()) return;
    xml.Open("tableParts");
    xml.Attr("count", static_cast<int64_t>(relIds.size()));
    for (const std::string& id : relIds) {
        xml.Open("tablePart");
        xml.Attr("r:id", id);
        xml.Close();
    }
    xml.Close();
}

// Each child start element is consumed whole with SkipElement. The next EndElement seen is
// therefore the close of <tableParts> itself, which ends the loop.
void ReadTableParts(XmlPullParser& parser, std::vector<std::string>& relIds) {
    using Token = XmlPullParser::Token;
    for (;;) {
        const Token token = parser.Next();
        if (token == Token::EndElement || token == Token::EndOfDocument) return;
        if (token != Token::StartElement) continue;
        if (parser.LocalName() == "tablePart") {
            // A tablePart without an id attribute is dropped rather than recorded as an empty id.
            if (std::optional<std::string_view> id = parser.Attribute("id")) relIds.emplace_back(*id);
        }
        parser.SkipElement();
    }
}

Table ReadTable(const std::string& xml, std::string_view partName) {
    pugi::xml_document doc;
    ParsePart(xml, partName, doc);
    const pugi::xml_node root = RootElement(doc);
    if (LocalName(root) != "table")
        throw PackageError("the table part " + std::string(partName) + " holds no table");
    Table table;
    // A missing or negative id becomes 0, and one above UINT32_MAX is capped. For example, -5
    // gives 0.
    table.id = static_cast<uint32_t>(std::clamp<int64_t>(AttrInt(root, "id").value_or(0), 0, UINT32_MAX));
    table.name = DecodeText(Attribute(root, "name").value());
    table.displayName = DecodeText(Attribute(root, "displayName").value());
    // A table that names only a displayName takes it as its name too. It is rejected below only
    // when both are empty.
    if (table.name.empty()) table.name = table.displayName;
    const std::optional<CellRange> range = ParseRangeRef(Attribute(root, "ref").value());
    if (table.name.empty() || !range)
        throw PackageError("the table part " + std::string(partName) + " gives no name or no range of cells");
    table.range = *range;
    // Counts are forced into 0..1. For example, 2 becomes 1, -3 becomes 0, and an absent header
    // count becomes 1.
    table.headerRowCount =
        static_cast<uint32_t>(std::clamp<int64_t>(AttrInt(root, "headerRowCount").value_or(1), 0, 1));
    table.totalsRowCount =
        static_cast<uint32_t>(std::clamp<int64_t>(AttrInt(root, "totalsRowCount").value_or(0), 0, 1));
    if (pugi::xml_node filter = Child(root, "autoFilter"))
        table.autoFilter = ParseRangeRef(Attribute(filter, "ref").value());
    for (pugi::xml_node node : Children(Child(root, "tableColumns"), "tableColumn")) {
        TableColumn column;
        column.name = DecodeText(Attribute(node, "name").value());
        column.totalsRowLabel = DecodeText(Attribute(node, "totalsRowLabel").value());
        column.totalsRowFunction = DecodeText(Attribute(node, "totalsRowFunction").value());
        table.columns.push_back(std::move(column));
    }
    // A table has one column per column of its range.
    const size_t width = table.range.colLast - table.range.colFirst + 1;
    // Example: a range B2:E10 has width 4. Six listed columns are cut to four; two listed columns
    // are padded with Column3 and Column4.
    if (table.columns.size() > width) table.columns.resize(width);
    // n starts at the next 1-based position, so generated names continue from the existing columns
    // and match their places.
    for (size_t n = table.columns.size() + 1; table.columns.size() < width; ++n) {
        std::u16string name = u"Column";
        // The decimal digits are ASCII, so each char widens directly to the same UTF-16 code unit.
        for (char c : std::to_string(n)) name += static_cast<char16_t>(c);
        table.columns.push_back({std::move(name), u"", u""});
    }
    if (pugi::xml_node info = Child(root, "tableStyleInfo")) {
        TableStyle style;
        style.name = DecodeText(Attribute(info, "name").value());
        // A missing flag reads as false, so an absent attribute and "0" load the same way.
        style.showFirstColumn = AttrBool(info, "showFirstColumn", false);
        style.showLastColumn = AttrBool(info, "showLastColumn", false);
        style.showRowStripes = AttrBool(info, "showRowStripes", false);
        style.showColumnStripes = AttrBool(info, "showColumnStripes", false);
        table.style = style;
    }
    return table;
}

}  // namespace kit::xlsx
