// Reading the shared strings part into the workbook's table: each item's plain text as a document tree
// gives it (runs joined, phonetic guides left out, escapes decoded), in the part's order, after the
// texts the table held already; a declared count is a hint for the room to reserve, never trusted.
#include <gtest/gtest.h>

#include <pugixml.hpp>

#include <string>
#include <vector>

#include "model/shared_strings.h"
#include "xlsx/package_error.h"
#include "xlsx/rich_text.h"
#include "xlsx/shared_strings_part.h"
#include "xlsx/xml_reading.h"

namespace kit::xlsx {
namespace {

constexpr const char* kNamespace = "http://schemas.openxmlformats.org/spreadsheetml/2006/main";

std::string Part(const std::string& items, const std::string& counts = "") {
    return std::string("<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n<sst xmlns=\"") +
           kNamespace + "\"" + counts + ">" + items + "</sst>";
}

// The texts of the part as the document tree reads them.
std::vector<std::u16string> TreeTexts(const std::string& xml) {
    pugi::xml_document doc;
    ParsePart(xml, "xl/sharedStrings.xml", doc);
    std::vector<std::u16string> texts;
    for (pugi::xml_node si : Children(RootElement(doc), "si")) texts.push_back(PlainText(si));
    return texts;
}

TEST(SharedStringsPart, ReadsEachItemsPlainText) {
    struct Case {
        const char* what;
        std::string item;
        std::u16string text;
    };
    const Case cases[] = {
        {"plain text", "<si><t>abc</t></si>", u"abc"},
        {"empty text", "<si><t/></si>", u""},
        {"item without text", "<si/>", u""},
        {"spaces only", "<si><t xml:space=\"preserve\">  </t></si>", u"  "},
        {"rich text runs with a phonetic run",
         "<si><r><rPr><b/></rPr><t>rich </t></r><r><t xml:space=\"preserve\">text </t></r>"
         "<rPh sb=\"0\" eb=\"1\"><t>PH</t></rPh></si>",
         u"rich text "},
        {"text with phonetic guide and properties",
         "<si><t>\xE6\xBC\xA2\xE5\xAD\x97</t><rPh sb=\"0\" eb=\"2\"><t>\xE3\x81\x8B\xE3\x82\x93</t></rPh>"
         "<phoneticPr fontId=\"1\" type=\"noConversion\"/></si>",
         u"\u6F22\u5B57"},
        {"run properties before the text",
         "<si><r><rPr><sz val=\"11\"/><rFont val=\"Calibri\"/></rPr><t>x</t></r></si>", u"x"},
        {"entities and references", "<si><t>a &amp; b &lt;c&gt; &#x41;&#66;</t></si>", u"a & b <c> AB"},
        {"escaped characters", "<si><t>_x0041__x000D_z</t></si>", u"A\rz"},
        {"underscores that are no escape", "<si><t>a_b _x12_ _xZZZZ_</t></si>", u"a_b _x12_ _xZZZZ_"},
        {"characters beyond ASCII", "<si><t>\xC3\xA9\xF0\x9F\x98\x80</t></si>", u"\u00E9\U0001F600"},
        {"CDATA", "<si><t><![CDATA[<x>&]]></t></si>", u"<x>&"},
        {"line ends", "<si><t>a\r\nb\rc</t></si>", u"a\nb\nc"},
        {"layout white space between elements", "<si>\n  <r>\n    <t>in</t>\n  </r>\n</si>", u"in"},
        {"unknown elements are left out", "<si><t>a</t><ext><t>no</t></ext></si>", u"a"},
    };
    std::string items;
    for (const Case& c : cases) items += c.item;
    const std::string xml = Part(items);

    SharedStrings strings;
    strings.Intern(u"held before");
    strings.Intern(u"abc");
    const SharedStringsRange range = ReadSharedStrings(xml, "xl/sharedStrings.xml", strings);
    ASSERT_EQ(range.first, 2u);
    ASSERT_EQ(range.count, std::size(cases));
    const std::vector<std::u16string> tree = TreeTexts(xml);
    ASSERT_EQ(tree.size(), std::size(cases));
    for (size_t i = 0; i < std::size(cases); ++i) {
        EXPECT_EQ(strings.At(range.first + static_cast<uint32_t>(i)), cases[i].text) << cases[i].what;
        EXPECT_EQ(strings.At(range.first + static_cast<uint32_t>(i)), tree[i]) << cases[i].what;
    }
    // The texts were taken as they stand: "abc" is a second entry, and a lookup finds the first.
    EXPECT_EQ(strings.Intern(u"abc"), 1u);
}

TEST(SharedStringsPart, PrefixedNamesAndEqualTextsKeepTheirPlaces) {
    const std::string xml = std::string("<x:sst xmlns:x=\"") + kNamespace +
                            "\"><x:si><x:t>same</x:t></x:si><x:si><x:r><x:t>other</x:t></x:r></x:si>"
                            "<x:si><x:t>same</x:t></x:si></x:sst>";
    SharedStrings strings;
    const SharedStringsRange range = ReadSharedStrings(xml, "xl/sharedStrings.xml", strings);
    ASSERT_EQ(range.count, 3u);
    EXPECT_EQ(strings.At(0), u"same");
    EXPECT_EQ(strings.At(1), u"other");
    EXPECT_EQ(strings.At(2), u"same");
}

// The declared count only sizes the room reserved, within what the part's bytes can hold: a count far
// beyond the part must not make the reader ask for that much memory, and a count short of the items
// must not cut them off.
TEST(SharedStringsPart, DeclaredCountsAreNotTrusted) {
    struct Case {
        const char* counts;
        int items;
    };
    const Case cases[] = {
        {" count=\"99999999999\" uniqueCount=\"99999999999\"", 2},
        {" uniqueCount=\"4294967295\"", 3},
        {" uniqueCount=\"1\"", 40},
        {" uniqueCount=\"-5\"", 2},
        {" uniqueCount=\"many\"", 2},
        {"", 2},
    };
    for (const Case& c : cases) {
        std::string items;
        for (int i = 0; i < c.items; ++i) items += "<si><t>t" + std::to_string(i) + "</t></si>";
        SharedStrings strings;
        const SharedStringsRange range =
            ReadSharedStrings(Part(items, c.counts), "xl/sharedStrings.xml", strings);
        ASSERT_EQ(range.count, static_cast<uint32_t>(c.items)) << c.counts;
        const std::string last = "t" + std::to_string(c.items - 1);
        EXPECT_EQ(strings.At(range.first + range.count - 1), std::u16string(last.begin(), last.end()))
            << c.counts;
    }
}

TEST(SharedStringsPart, ADamagedPartIsRefusedWithItsName) {
    for (const char* xml :
         {"<sst><si><t>open</si></sst>", "<sst><si><t>a &bogus; b</t></si></sst>", "<sst><si>"}) {
        SharedStrings strings;
        try {
            ReadSharedStrings(xml, "xl/sharedStrings.xml", strings);
            ADD_FAILURE() << "accepted: " << xml;
        } catch (const PackageError& error) {
            EXPECT_NE(std::string(error.what()).find("part xl/sharedStrings.xml is damaged"),
                      std::string::npos)
                << error.what();
        }
    }
}

}  // namespace
}  // namespace kit::xlsx
