#include "xlsx/shared_strings_part.h"

#include <algorithm>
#include <optional>
#include <string>

#include "model/shared_strings.h"
#include "xlsx/pull_attributes.h"
#include "xlsx/rich_text.h"
#include "xlsx/xml_pull_parser.h"
#include "xlsx/xml_reading.h"
#include "xlsx/xml_writer.h"

namespace kit::xlsx {

namespace {
constexpr uint32_t kUnused = UINT32_MAX;
}

uint32_t SharedStringsCollector::Use(uint32_t modelIndex) {
    if (fileIndex_.size() <= modelIndex)
        fileIndex_.resize(std::max<size_t>(strings_.Count(), modelIndex + 1), kUnused);
    ++uses_;
    uint32_t& index = fileIndex_[modelIndex];
    if (index == kUnused) {
        index = static_cast<uint32_t>(order_.size());
        order_.push_back(modelIndex);
    }
    return index;
}

std::string SharedStringsCollector::Write() const {
    XmlWriter xml;
    xml.Declaration();
    xml.Open("sst");
    xml.Attr("xmlns", "http://schemas.openxmlformats.org/spreadsheetml/2006/main");
    xml.Attr("count", static_cast<int64_t>(uses_));
    xml.Attr("uniqueCount", static_cast<int64_t>(order_.size()));
    for (uint32_t modelIndex : order_) {
        xml.Open("si");
        WriteTextElement(xml, strings_.At(modelIndex));
        xml.Close();
    }
    xml.Close();
    return xml.Take();
}

namespace {

// The fewest bytes a text of the part takes: "<si/>".
constexpr size_t kSmallestItemBytes = 5;

// Appends the text of a <t> as DecodeText reads it. Plain ASCII without the "_xHHHH_" escapes, by far
// the most common text, is widened in place instead of going through a string of its own.
void AppendText(std::u16string& out, std::string_view utf8) {
    for (const char c : utf8) {
        if (static_cast<unsigned char>(c) >= 0x80 || c == '_') {
            out += DecodeText(utf8);
            return;
        }
    }
    const size_t at = out.size();
    out.resize(at + utf8.size());
    for (size_t i = 0; i < utf8.size(); ++i) out[at + i] = static_cast<char16_t>(utf8[i]);
}

// The plain text of the <si> that just started, up to its end tag: its <t>, or the <t> of each run.
void ReadItem(XmlPullParser& parser, std::string& piece, std::u16string& text) {
    auto readT = [&] {
        if (std::optional<std::string_view> plain = parser.TakePlainText()) return AppendText(text, *plain);
        piece.clear();
        parser.AppendElementText(piece);
        AppendText(text, piece);
    };
    ForEachChild(parser, [&](std::string_view name) {
        if (name == "t") {
            readT();
        } else if (name == "r") {
            ForEachChild(parser, [&](std::string_view runChild) {
                if (runChild == "t") return readT();
                parser.SkipElement();
            });
        } else {
            parser.SkipElement();  // phonetic runs and properties
        }
    });
}

}  // namespace

SharedStringsRange ReadSharedStrings(std::string_view xml, std::string_view partName,
                                     SharedStrings& strings) {
    using Token = XmlPullParser::Token;
    XmlPullParser parser(xml, partName);
    SharedStringsRange range{static_cast<uint32_t>(strings.Count()), 0};
    Token token = parser.Next();
    while (token != Token::StartElement && token != Token::EndOfDocument) token = parser.Next();
    if (token == Token::EndOfDocument) return range;

    if (std::optional<int64_t> declared = IntAttribute(parser, "uniqueCount"); declared && *declared > 0)
        strings.Reserve(
            std::min(static_cast<uint64_t>(*declared), uint64_t{xml.size() / kSmallestItemBytes}));
    std::string piece;
    std::u16string text;
    ForEachChild(parser, [&](std::string_view name) {
        if (name != "si") return parser.SkipElement();
        text.clear();
        ReadItem(parser, piece, text);
        strings.Append(text);
    });
    while (parser.Next() != Token::EndOfDocument) {
    }
    range.count = static_cast<uint32_t>(strings.Count() - range.first);
    return range;
}

}  // namespace kit::xlsx
