// The XML writer's escaping and the reader's decoding of part texts.
#include <gtest/gtest.h>

#include <pugixml.hpp>

#include "xlsx/xml_reading.h"
#include "xlsx/xml_writer.h"

namespace kit::xlsx {
namespace {

// An element opened and closed with nothing inside is written as <b/>, and Element writes a child
// with its text in one call.
TEST(XmlWriter, NestsElementsAndClosesEmptyOnesShort) {
    XmlWriter xml;
    xml.Open("a");
    xml.Attr("n", 5);
    xml.Open("b");
    xml.Close();
    xml.Element("c", "x");
    xml.Open("longer");
    xml.Open("d");
    xml.Text("y");
    xml.Close();
    xml.Close();
    xml.Close();
    EXPECT_TRUE(xml.AllClosed());
    EXPECT_EQ(xml.str(), "<a n=\"5\"><b/><c>x</c><longer><d>y</d></longer></a>");
}

TEST(XmlWriter, EscapesMarkupInTextAndAttributes) {
    XmlWriter xml;
    xml.Open("a");
    // Tab and newline become character references in attributes, because XML parsers turn raw ones
    // into spaces there; the apostrophe stays raw inside double quotes.
    xml.Attr("v", "\"<&>'\t\n");
    // In element text only the markup characters are escaped; the double quote stays as it is.
    xml.Text("<&>\"");
    xml.Close();
    EXPECT_EQ(xml.str(), "<a v=\"&quot;&lt;&amp;&gt;'&#9;&#10;\">&lt;&amp;&gt;\"</a>");
}

// Texts that XML cannot hold as they are must come back unchanged after a write and a parse.
TEST(XmlWriter, TextsSurviveWriteAndParse) {
    // The NUL case needs its explicit length 10, or the literal would end at the NUL; texts shaped
    // like _x0041_ must not be decoded as escapes when read back.
    const std::u16string cases[] = {
        u"plain",
        u"  leading and trailing spaces  ",
        u" ",
        u"line\nbreak\r\nand tab\t",
        std::u16string(u"nul\0inside", 10),
        u"\x01\x1f\x0b control",
        u"_x0041_ looks like an escape",
        u"_x005F_ and _x00",
        u"\xFFFE\xFFFF",
        u"lone \xD800 high and \xDC00 low surrogates",
        u"pair \xD83D\xDE00 emoji, \u00e9\u4e2d",
        u"<&>\"'",
    };
    for (const std::u16string& text : cases) {
        XmlWriter xml;
        xml.Declaration();
        xml.Open("r");
        // The same text goes into an attribute and into element content, which are escaped by
        // different rules.
        xml.Attr("a", text);
        xml.Element("t", text);
        xml.Close();
        pugi::xml_document doc;
        ParsePart(xml.str(), "test.xml", doc);
        pugi::xml_node root = RootElement(doc);
        // DecodeText undoes what the writer escaped; the markup is printed on failure.
        EXPECT_EQ(DecodeText(Attribute(root, "a").value()), text) << xml.str();
        EXPECT_EQ(DecodeText(Child(root, "t").text().get()), text) << xml.str();
    }
}

TEST(XmlWriter, InvalidUtf8BecomesReplacementCharacter) {
    XmlWriter xml;
    // The literal is split in two so that b is not read as a further hex digit of \xff. The
    // trailing \xc3 is a lead byte with nothing after it, and each of the two bad bytes becomes
    // U+FFFD, which is EF BF BD in UTF-8.
    xml.Text(
        std::string_view("a\xff"
                         "b\xc3",
                         4));
    EXPECT_EQ(xml.str(),
              "a\xEF\xBF\xBD"
              "b\xEF\xBF\xBD");
}

TEST(FormatDouble, ShortestTextThatReadsBack) {
    // The values mix exact ones, ones with no short binary form such as 0.1 and 1/3, and extremes
    // of the exponent range.
    const double values[] = {0.0, 1.0, -2.5, 0.1, 1.0 / 3.0, 1e-300, 123456789012345.0, 2.5e-07, 1e21};
    for (double v : values) {
        std::string text = FormatDouble(v);
        EXPECT_EQ(ParseDouble(text).value(), v) << text;
    }
    EXPECT_EQ(FormatDouble(1.0), "1");
    // Negative zero is written as 0, which still reads back equal in the loop above because -0.0
    // == 0.0.
    EXPECT_EQ(FormatDouble(-0.0), "0");
    EXPECT_EQ(FormatDouble(0.5), "0.5");
}

TEST(XmlReading, MatchesElementsAndAttributesByLocalName) {
    pugi::xml_document doc;
    // Both prefixed row elements match by their local name while other does not; r:id and id share
    // the local name id.
    ParsePart("<x:root xmlns:x='u' xmlns:r='v'><x:row r:id='7' id='8'/><x:row/><other/></x:root>", "p", doc);
    pugi::xml_node root = RootElement(doc);
    EXPECT_EQ(LocalName(root), "root");
    int rows = 0;
    for (pugi::xml_node row : Children(root, "row")) {
        (void)row;
        ++rows;
    }
    EXPECT_EQ(rows, 2);
    EXPECT_EQ(AttrInt(Child(root, "row"), "id").value(), 8);  // the unprefixed one wins
}

TEST(XmlReading, MalformedXmlIsAPackageErrorNamingThePart) {
    pugi::xml_document doc;
    try {
        // The closing tag of a does not match the open b, so parsing fails.
        ParsePart("<a><b></a>", "xl/worksheets/sheet1.xml", doc);
        FAIL() << "no error";
    } catch (const std::exception& e) {
        // Uses find rather than equality, so any parser detail after the part name does not
        // matter.
        EXPECT_NE(std::string(e.what()).find("file is not an XLSX package: part xl/worksheets/sheet1.xml"),
                  std::string::npos)
            << e.what();
    }
}

TEST(XmlReading, NumbersParseStrictly) {
    // Spaces around a number are accepted. Trailing junk, an empty text and a value beyond the
    // integer range are not. As doubles, nan and an overflowing 1e999 are refused.
    EXPECT_EQ(ParseInt(" 12 ").value(), 12);
    EXPECT_FALSE(ParseInt("12x"));
    EXPECT_FALSE(ParseInt(""));
    EXPECT_FALSE(ParseInt("99999999999999999999"));
    EXPECT_EQ(ParseDouble("1.5E+3").value(), 1500.0);
    EXPECT_FALSE(ParseDouble("nan"));
    EXPECT_FALSE(ParseDouble("1e999"));
}

}  // namespace
}  // namespace kit::xlsx
