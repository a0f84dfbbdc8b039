/*
 * Writes <t> elements and reads plain text from string items. WriteTextElement decides from the
 * text itself whether xml:space is needed. PlainText joins the direct <t> children and the <t>s
 * inside <r> runs in document order.
 */
#include "xlsx/rich_text.h"

#include "xlsx/xml_reading.h"
#include "xlsx/xml_writer.h"

namespace kit::xlsx {

namespace {

bool IsSpace(char16_t c) {
    return c == u' ' || c == u'\t' || c == u'\n' || c == u'\r';
}

}  // namespace

void WriteTextElement(XmlWriter& xml, std::u16string_view text) {
    xml.Open("t");
    // An inner line break or tab also needs preserve, as in "a\nb". Inner spaces alone do not, and
    // an empty text never gets the attribute.
    bool preserve = !text.empty() && (IsSpace(text.front()) || IsSpace(text.back()) ||
                                      text.find_first_of(u"\n\r\t") != std::u16string_view::npos);
    if (preserve) xml.Attr("xml:space", "preserve");
    xml.Text(text);
    xml.Close();
}

std::u16string PlainText(const pugi::xml_node& item) {
    std::u16string text;
    for (pugi::xml_node child = item.first_child(); child; child = child.next_sibling()) {
        // Comments, processing instructions and stray text between elements are skipped.
        if (child.type() != pugi::node_element) continue;
        std::string_view name = LocalName(child);
        if (name == "t") {
            text += DecodeText(child.text().get());
        } else if (name == "r") {
            for (pugi::xml_node t : Children(child, "t")) text += DecodeText(t.text().get());
        }
    }
    return text;
}

}  // namespace kit::xlsx
