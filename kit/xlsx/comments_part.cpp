/*
 * Writes a sheet's comments as a comments part and a VML drawing that holds one hidden note shape
 * per comment, and reads both back. WriteComments numbers authors in the order they first appear.
 * WriteCommentsDrawing takes shape ids from the block range the caller gives and reports how many
 * blocks it used. ReadCommentsDrawing only resizes comments already in the cell store, so
 * ReadComments has to fill the store first.
 */
#include "xlsx/comments_part.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>
#include <optional>
#include <vector>

#include "model/cell_ref.h"
#include "model/cell_store.h"
#include "xlsx/package_error.h"
#include "xlsx/rich_text.h"
#include "xlsx/xml_reading.h"
#include "xlsx/xml_writer.h"

namespace kit::xlsx {

namespace {

// The grid the comment boxes are anchored to: the default column width and row height in pixels.
constexpr int32_t kColumnPixels = 64;
constexpr int32_t kRowPixels = 20;

// 96 pixels make 72 points, so the factor is 0.75: 64 pixels give "48pt", and %g drops trailing
// zeros.
std::string Points(int32_t pixels) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%gpt", pixels * 0.75);
    return buf;
}

// Where a box of the given size starts and ends, as columns and rows with pixel offsets, placed as
// spreadsheet programs place a new comment: one column right of its cell, a little above it.
std::string Anchor(uint32_t row, uint32_t col, int32_t width, int32_t height) {
    // The box starts 15 px into the column right of the cell; for row 0 it starts 2 px into row 0,
    // and for other rows 10 px into the row above.
    const int64_t leftCol = int64_t{col} + 1, leftOffset = 15;
    const int64_t topRow = row == 0 ? 0 : int64_t{row} - 1, topOffset = row == 0 ? 2 : 10;
    // Sizes below 1 count as 1. Dividing the far edge by the grid size gives the columns or rows
    // crossed, and the remainder is the end offset: column 2 with width 100 gives right 115, so it
    // ends in column 3+1=4 at 51 px; row 5 with height 60 gives bottom 70, so it ends in row 4+3=7
    // at 10 px.
    int64_t right = leftOffset + std::max(width, 1);
    int64_t bottom = topOffset + std::max(height, 1);
    char buf[128];
    std::snprintf(
        buf, sizeof buf, "%lld, %lld, %lld, %lld, %lld, %lld, %lld, %lld", static_cast<long long>(leftCol),
        static_cast<long long>(leftOffset), static_cast<long long>(topRow), static_cast<long long>(topOffset),
        static_cast<long long>(leftCol + right / kColumnPixels),
        static_cast<long long>(right % kColumnPixels), static_cast<long long>(topRow + bottom / kRowPixels),
        static_cast<long long>(bottom % kRowPixels));
    return buf;
}

}  // namespace

// The first pass gives each distinct author an id in first-seen order, so repeated authors share
// one. The map's keys are views of strings held in cells, so they stay valid only while cells is
// not changed.
std::string WriteComments(const CellStore& cells) {
    std::vector<const std::u16string*> authors;
    std::map<std::u16string_view, size_t> authorIds;
    for (const auto& [key, comment] : cells.comments()) {
        if (authorIds.emplace(comment.author, authors.size()).second) authors.push_back(&comment.author);
    }
    XmlWriter xml;
    xml.Declaration();
    xml.Open("comments");
    xml.Attr("xmlns", "http://schemas.openxmlformats.org/spreadsheetml/2006/main");
    xml.Open("authors");
    for (const std::u16string* author : authors) xml.Element("author", *author);
    xml.Close();
    xml.Open("commentList");
    for (const auto& [key, comment] : cells.comments()) {
        xml.Open("comment");
        xml.Attr("ref", FormatCellRef(static_cast<int32_t>(KeyRow(key)), static_cast<int32_t>(KeyCol(key))));
        // Always found, because the first pass added every comment's author.
        xml.Attr("authorId", static_cast<int64_t>(authorIds[comment.author]));
        xml.Open("text");
        WriteTextElement(xml, comment.text);
        xml.Close();
        xml.Close();
    }
    xml.Close();
    xml.Close();
    return xml.Take();
}

// Each block covers 1024 shape ids and count/1024+1 blocks are taken: 0 comments take 1 block and
// 1024 take 2. With a first block of 3 and two blocks, idmap is "3,4".
std::string WriteCommentsDrawing(const CellStore& cells, uint32_t firstShapeBlock, uint32_t* blocksUsed) {
    const size_t count = cells.comments().size();
    const uint32_t blocks = static_cast<uint32_t>(count / 1024 + 1);
    if (blocksUsed) *blocksUsed = blocks;
    std::string idmap;
    for (uint32_t b = 0; b < blocks; ++b) {
        if (b > 0) idmap += ',';
        idmap += std::to_string(firstShapeBlock + b);
    }

    // Every value below is a number or fixed text, written as markup so the VML names keep their
    // underscores ("_x0000_t202" is a VML id, not an escaped character).
    XmlWriter xml;
    xml.Open("xml");
    xml.Attr("xmlns:v", "urn:schemas-microsoft-com:vml");
    xml.Attr("xmlns:o", "urn:schemas-microsoft-com:office:office");
    xml.Attr("xmlns:x", "urn:schemas-microsoft-com:office:excel");
    xml.Raw("<o:shapelayout v:ext=\"edit\"><o:idmap v:ext=\"edit\" data=\"" + idmap + "\"/></o:shapelayout>");
    xml.Raw(
        "<v:shapetype id=\"_x0000_t202\" coordsize=\"21600,21600\" o:spt=\"202\" "
        "path=\"m,l,21600r21600,l21600,xe\"><v:stroke joinstyle=\"miter\"/>"
        "<v:path gradientshapeok=\"t\" o:connecttype=\"rect\"/></v:shapetype>");
    // Ids start just past the first block's base: block 1 gives 1025, 1026, and so on.
    uint64_t shapeId = uint64_t{firstShapeBlock} * 1024 + 1;
    int zIndex = 1;
    for (const auto& [key, comment] : cells.comments()) {
        uint32_t row = KeyRow(key), col = KeyCol(key);
        // Repeats Anchor's placement in points; column 0 gives a left margin of 64+15 = 79 px,
        // written as 59.25pt.
        std::string style =
            "position:absolute;margin-left:" + Points(static_cast<int32_t>(col + 1) * kColumnPixels + 15) +
            ";margin-top:" + Points(row == 0 ? 2 : static_cast<int32_t>(row - 1) * kRowPixels + 10) +
            ";width:" + Points(std::max(comment.width, 1)) +
            ";height:" + Points(std::max(comment.height, 1)) + ";z-index:" + std::to_string(zIndex++) +
            ";visibility:hidden";
        xml.Raw(
            "<v:shape id=\"_x0000_s" + std::to_string(shapeId++) + "\" type=\"#_x0000_t202\" style=\"" +
            style +
            "\" fillcolor=\"#ffffe1\" o:insetmode=\"auto\"><v:fill color2=\"#ffffe1\"/>"
            "<v:shadow on=\"t\" color=\"black\" obscured=\"t\"/><v:path o:connecttype=\"none\"/>"
            "<v:textbox style=\"mso-direction-alt:auto\"><div style=\"text-align:left\"></div></v:textbox>"
            "<x:ClientData ObjectType=\"Note\"><x:MoveWithCells/><x:SizeWithCells/><x:Anchor>" +
            Anchor(row, col, comment.width, comment.height) +
            "</x:Anchor><x:AutoFill>False</x:AutoFill><x:Row>" + std::to_string(row) + "</x:Row><x:Column>" +
            std::to_string(col) + "</x:Column></x:ClientData></v:shape>");
    }
    xml.Close();
    return xml.Take();
}

// One bad reference makes the whole part fail. Comments outside firstRow..lastRow are skipped, and
// a missing, negative or too large authorId leaves the author at its default.
void ReadComments(const std::string& xml, std::string_view partName, CellStore& cells, int32_t firstRow,
                  int32_t lastRow) {
    pugi::xml_document doc;
    ParsePart(xml, partName, doc);
    pugi::xml_node root = RootElement(doc);
    std::vector<std::u16string> authors;
    for (pugi::xml_node author : Children(Child(root, "authors"), "author")) {
        authors.push_back(DecodeText(author.text().get()));
    }
    for (pugi::xml_node node : Children(Child(root, "commentList"), "comment")) {
        auto ref = ParseCellRef(Attribute(node, "ref").value());
        if (!ref)
            ThrowNotPackage("part " + NameForMessage(partName) + ": a comment's cell reference is not valid");
        if (ref->row < firstRow || ref->row > lastRow) continue;
        Comment comment;
        comment.text = PlainText(Child(node, "text"));
        auto authorId = AttrInt(node, "authorId");
        if (authorId && *authorId >= 0 && static_cast<uint64_t>(*authorId) < authors.size()) {
            comment.author = authors[static_cast<size_t>(*authorId)];
        }
        cells.SetComment(static_cast<uint32_t>(ref->row), static_cast<uint32_t>(ref->col),
                         std::move(comment));
    }
}

namespace {

// A CSS length of a VML style ("96.75pt", "129px", "1.5in") in pixels at 96 DPI.
std::optional<int32_t> LengthInPixels(std::string_view text) {
    // Reads a leading run of digits, '.' and '-' as the number and the rest as the unit; no unit,
    // or "px", means pixels. "96.75pt" gives 129.
    size_t end = 0;
    while (end < text.size() &&
           ((text[end] >= '0' && text[end] <= '9') || text[end] == '.' || text[end] == '-'))
        ++end;
    auto value = ParseDouble(text.substr(0, end));
    if (!value) return std::nullopt;
    std::string_view unit = text.substr(end);
    double pixels = *value;
    if (unit == "pt")
        pixels = *value * 96 / 72;
    else if (unit == "in")
        pixels = *value * 96;
    else if (unit == "cm")
        pixels = *value * 96 / 2.54;
    else if (unit == "mm")
        pixels = *value * 96 / 25.4;
    else if (unit != "px" && !unit.empty())
        return std::nullopt;
    // The test is written negated so that NaN fails it too, along with negative lengths and
    // lengths of a million pixels or more.
    if (!(pixels >= 0 && pixels < 1e6)) return std::nullopt;
    return static_cast<int32_t>(std::lround(pixels));
}

// Splits the style on ';' and trims spaces around each name and value. The first item with that
// name decides the result, even when its value cannot be read. In "width:96pt;height:55.5pt",
// "height" gives 74.
std::optional<int32_t> StyleLength(std::string_view style, std::string_view property) {
    size_t start = 0;
    while (start < style.size()) {
        size_t end = style.find(';', start);
        if (end == std::string_view::npos) end = style.size();
        std::string_view item = style.substr(start, end - start);
        size_t colon = item.find(':');
        if (colon != std::string_view::npos) {
            std::string_view name = item.substr(0, colon);
            while (!name.empty() && name.front() == ' ') name.remove_prefix(1);
            while (!name.empty() && name.back() == ' ') name.remove_suffix(1);
            if (name == property) {
                std::string_view value = item.substr(colon + 1);
                while (!value.empty() && value.front() == ' ') value.remove_prefix(1);
                while (!value.empty() && value.back() == ' ') value.remove_suffix(1);
                return LengthInPixels(value);
            }
        }
        start = end + 1;
    }
    return std::nullopt;
}

// Descends through elements that are not shapes, down to depth 8. A shape counts only when it is a
// Note with an in-range row and column, has a comment already in the store, and gives a width or
// height. The comment is then copied, resized and stored back.
void ReadShapes(const pugi::xml_node& parent, CellStore& cells, int depth) {
    if (depth > 8) return;
    for (pugi::xml_node node = parent.first_child(); node; node = node.next_sibling()) {
        if (node.type() != pugi::node_element) continue;
        if (LocalName(node) != "shape") {
            ReadShapes(node, cells, depth + 1);
            continue;
        }
        pugi::xml_node data = Child(node, "ClientData");
        if (std::string_view(Attribute(data, "ObjectType").value()) != "Note") continue;
        auto row = ParseInt(Child(data, "Row").text().get());
        auto col = ParseInt(Child(data, "Column").text().get());
        if (!row || !col || *row < 0 || *row >= kMaxRows || *col < 0 || *col >= kMaxCols) continue;
        const Comment* existing = cells.CommentAt(static_cast<uint32_t>(*row), static_cast<uint32_t>(*col));
        if (!existing) continue;
        std::string_view style = Attribute(node, "style").value();
        auto width = StyleLength(style, "width");
        auto height = StyleLength(style, "height");
        if (!width && !height) continue;
        Comment sized = *existing;
        if (width) sized.width = *width;
        if (height) sized.height = *height;
        cells.SetComment(static_cast<uint32_t>(*row), static_cast<uint32_t>(*col), std::move(sized));
    }
}

}  // namespace

void ReadCommentsDrawing(const std::string& vml, CellStore& cells) {
    pugi::xml_document doc;
    // A VML part that cannot be parsed is ignored, and the comments keep the sizes they already
    // have.
    if (!doc.load_buffer(vml.data(), vml.size(), pugi::parse_default, pugi::encoding_auto)) return;
    ReadShapes(doc, cells, 0);
}

}  // namespace kit::xlsx
