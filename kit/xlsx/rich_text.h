// Texts as the spreadsheet parts hold them: a <t> element, or runs (<r><t>) of rich text.
#pragma once

#include <pugixml.hpp>

#include <string>
#include <string_view>

namespace kit::xlsx {

class XmlWriter;

// Writes <t>text</t>, with xml:space="preserve" when leading or trailing white space or a line break
// must survive.
void WriteTextElement(XmlWriter& xml, std::u16string_view text);

// The plain text of a string item (<si>, <is>, a comment's <text>): its <t> or the <t> of each run, in
// order; phonetic guides (<rPh>) are left out.
std::u16string PlainText(const pugi::xml_node& item);

}  // namespace kit::xlsx
