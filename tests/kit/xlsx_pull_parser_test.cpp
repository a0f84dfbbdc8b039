// The pull tokenizer that streams worksheet parts: the tokens of well-formed inputs, attribute values,
// and a clear refusal for every kind of malformed input.
#include <gtest/gtest.h>

#include <string>

#include "xlsx/package_error.h"
#include "xlsx/xml_pull_parser.h"

namespace kit::xlsx {
namespace {

using Token = XmlPullParser::Token;

// The tokens of the whole input as one line: <name> for a start (local name), </name> for an end,
// 'text' for a text.
std::string Trace(std::string_view xml) {
    // The part name "test.xml" is what refusals quote; a malformed input throws PackageError out
    // of Trace rather than ending the trace.
    XmlPullParser parser(xml, "test.xml");
    std::string trace;
    for (;;) {
        // Only EndOfDocument leaves the loop, so every input that tokenizes yields one trace line
        // with all tags and texts in document order.
        switch (parser.Next()) {
            case Token::StartElement:
                trace += "<" + std::string(parser.LocalName()) + ">";
                break;
            case Token::EndElement:
                trace += "</" + std::string(parser.LocalName()) + ">";
                break;
            case Token::Text:
                trace += "'" + std::string(parser.Text()) + "'";
                break;
            case Token::EndOfDocument:
                return trace;
        }
    }
}

// The message of the refusal, or "accepted" when the whole input tokenizes.
std::string Refusal(std::string_view xml, XmlPullLimits limits = {}) {
    // The parser is built inside the try, so a refusal is caught whether the constructor or Next
    // raises it.
    try {
        XmlPullParser parser(xml, "test.xml", limits);
        // Tokens are drained without being looked at; reaching EndOfDocument is all that counts as
        // acceptance.
        while (parser.Next() != Token::EndOfDocument) {
        }
        return "accepted";
    } catch (const PackageError& error) {
        return error.what();
    }
}

// Each UTF-16 code unit becomes two bytes, low byte first: 'a' (0x0061) gives 61 00. A character
// past U+FFFF is already two units in the u16string_view, so each surrogate is written on its own.
// With bom, the bytes FF FE come first.
std::string Utf16Le(std::u16string_view text, bool bom) {
    std::string bytes = bom ? "\xFF\xFE" : "";
    for (char16_t unit : text) {
        bytes.push_back(static_cast<char>(unit & 0xFF));
        bytes.push_back(static_cast<char>(unit >> 8));
    }
    return bytes;
}

// High byte first, always after the FE FF mark; U+4E2D gives 4E 2D.
std::string Utf16Be(std::u16string_view text) {
    std::string bytes = "\xFE\xFF";
    for (char16_t unit : text) {
        bytes.push_back(static_cast<char>(unit >> 8));
        bytes.push_back(static_cast<char>(unit & 0xFF));
    }
    return bytes;
}

// Each trace is the UTF-8 the parser hands back, whatever the input encoding: &#xe9;, the Latin-1
// byte E9 and UTF-16 U+00E9 all come out as C3 A9. Entities are decoded, while CDATA text comes
// through unchanged, markup and all.
TEST(XmlPullParser, TokenizesWellFormedInput) {
    struct Case {
        const char* what;
        std::string xml;
        std::string trace;
    };
    const Case cases[] = {
        {"self-closing element", "<a/>", "<a></a>"},
        {"declaration, line end and text", "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n<a>x</a>",
         "<a>'x'</a>"},
        {"prefixed names by local name", "<x:a xmlns:x=\"urn:x\"><x:b/><c/></x:a>", "<a><b></b><c></c></a>"},
        {"predefined entities and character references",
         "<a>&lt;&gt;&amp;&quot;&apos;&#65;&#x42;&#xe9;&#x1F600;</a>",
         "<a>'<>&\"'AB\xC3\xA9\xF0\x9F\x98\x80'</a>"},
        {"CDATA is text as it stands", "<a><![CDATA[<b>&amp;]]></a>", "<a>'<b>&amp;'</a>"},
        {"comments and processing instructions are skipped",
         "<!-- before --><a>1<!-- <b> -->2<?pi data?>3</a><!-- after -->\n", "<a>'1''2''3'</a>"},
        {"line ends become line feeds", "<a>1\r\n2\r3\n4</a>", "<a>'1\n2\n3\n4'</a>"},
        {"line ends in CDATA", "<a><![CDATA[1\r\n2\r3]]></a>", "<a>'1\n2\n3'</a>"},
        {"document type declaration is skipped, its entities unused",
         "<!DOCTYPE a [<!ENTITY e \"x>y\">]><a>&amp;</a>", "<a>'&'</a>"},
        {"byte order mark", "\xEF\xBB\xBF<a/>", "<a></a>"},
        {"white space inside tags", "<a  b = '1' \n c=\"2\"\t></a >", "<a></a>"},
        {"white space between elements is text", "<a>\n <b/>\n</a>", "<a>'\n '<b></b>'\n'</a>"},
        {"greater-than sign in text", "<a>1 > 0</a>", "<a>'1 > 0'</a>"},
        {"UTF-16 little-endian with byte order mark", Utf16Le(u"<a>\u00e9\U0001F600</a>", true),
         "<a>'\xC3\xA9\xF0\x9F\x98\x80'</a>"},
        {"UTF-16 little-endian without byte order mark", Utf16Le(u"<a>z</a>", false), "<a>'z'</a>"},
        {"UTF-16 big-endian", Utf16Be(u"<a>\u4e2d</a>"), "<a>'\xE4\xB8\xAD'</a>"},
        {"Latin-1 by declaration", "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?><a>\xE9</a>",
         "<a>'\xC3\xA9'</a>"},
    };
    // The case's description names the failing input in the message, since all cases share one
    // test.
    for (const Case& c : cases) {
        EXPECT_EQ(Trace(c.xml), c.trace) << c.what;
    }
}

// Attribute matches on the local name. An unprefixed x wins over p:x when both are present, p:x is
// found when it stands alone, and the namespace declaration xmlns:x is not an attribute named x.
// An empty value is an empty string, not a missing one.
TEST(XmlPullParser, FindsAttributesByLocalName) {
    struct Case {
        const char* xml;
        const char* name;
        std::optional<std::string> value;
    };
    const Case cases[] = {
        {"<a x=\"1\"/>", "x", "1"},
        {"<a x='say \"hi\"'/>", "x", "say \"hi\""},
        {"<a p:x=\"2\" x=\"1\"/>", "x", "1"},
        {"<a p:x=\"2\"/>", "x", "2"},
        {"<a xmlns:x=\"urn:x\"/>", "x", std::nullopt},
        {"<a y=\"1\"/>", "x", std::nullopt},
        {"<a x=\"\"/>", "x", ""},
        {"<a x=\"&lt;&#10;&#9;&amp;\"/>", "x", "<\n\t&"},
        // Literal white space in a value is one space each; CR LF is one line end, so one space.
        {"<a x=\"a\tb\nc\r\nd\"/>", "x", "a b c d"},
    };
    for (const Case& c : cases) {
        XmlPullParser parser(c.xml, "test.xml");
        // Attribute reads from the start tag just returned by Next, so one Next is needed first.
        ASSERT_EQ(parser.Next(), Token::StartElement) << c.xml;
        EXPECT_EQ(parser.Attribute(c.name), c.value) << c.xml;
    }
}

// Values that needed decoding stay valid side by side while the tag's other values are looked up.
TEST(XmlPullParser, DecodedAttributeValuesStayValidTogether) {
    // There are forty attributes, each with &lt; and &gt; to decode, so no value can be a plain
    // view into the input text.
    std::string xml = "<a";
    for (int i = 0; i < 40; ++i) xml += " v" + std::to_string(i) + "=\"&lt;" + std::to_string(i) + "&gt;\"";
    xml += "/>";
    XmlPullParser parser(xml, "test.xml");
    ASSERT_EQ(parser.Next(), Token::StartElement);
    std::vector<std::string_view> values;
    // All views are gathered before any is checked, so a view spoiled by a later lookup shows up
    // as a mismatch below.
    for (int i = 0; i < 40; ++i) values.push_back(*parser.Attribute("v" + std::to_string(i)));
    for (int i = 0; i < 40; ++i) EXPECT_EQ(values[i], "<" + std::to_string(i) + ">");
}

// Walks one document through skipping and text reading. The <v> under <x> and the <i> inside the
// second <v> both hold "no", so any of that text in the result shows that a step read too much.
TEST(XmlPullParser, ElementTextAndSkipping) {
    XmlPullParser parser("<c><x><v>no</v></x><v>1<i>no</i>2<![CDATA[3]]></v><w/>tail</c>", "test.xml");
    ASSERT_EQ(parser.Next(), Token::StartElement);
    ASSERT_EQ(parser.Next(), Token::StartElement);
    EXPECT_EQ(parser.LocalName(), "x");
    EXPECT_EQ(parser.Depth(), 2u);
    // SkipElement consumes <x> through its end tag, so the next token is the following <v>, not
    // anything inside <x>.
    parser.SkipElement();
    ASSERT_EQ(parser.Next(), Token::StartElement);
    EXPECT_EQ(parser.LocalName(), "v");
    std::string text = "0";
    // AppendElementText appends to what the string holds: "0" plus the text 1, 2 and the CDATA 3
    // of <v>, leaving out the text of the child <i>, gives "0123". The end of <v> is consumed too,
    // since the next token is <w>.
    parser.AppendElementText(text);
    EXPECT_EQ(text, "0123");
    ASSERT_EQ(parser.Next(), Token::StartElement);
    EXPECT_EQ(parser.LocalName(), "w");
    text.clear();
    parser.AppendElementText(text);  // a self-closing element has no text
    EXPECT_EQ(text, "");
    // The end of the self-closing <w> was consumed by AppendElementText, so the next token is the
    // text that follows it, at depth 1 inside <c>.
    ASSERT_EQ(parser.Next(), Token::Text);
    EXPECT_EQ(parser.Text(), "tail");
    EXPECT_EQ(parser.Depth(), 1u);
    ASSERT_EQ(parser.Next(), Token::EndElement);
    // At an EndElement the depth still counts the element being closed: the end of <c> reports 1.
    EXPECT_EQ(parser.Depth(), 1u);
    EXPECT_EQ(parser.Next(), Token::EndOfDocument);
    // Past the end, Next keeps returning EndOfDocument instead of refusing.
    EXPECT_EQ(parser.Next(), Token::EndOfDocument);
}

TEST(XmlPullParser, RefusesMalformedInput) {
    struct Case {
        const char* what;
        std::string xml;
        const char* reason;  // part of the message
    };
    // 300 nested <a> and 600 attributes on one tag are past the default limits. They are refused
    // for depth and for attribute count, not for the missing end tags that the deep input also
    // has.
    std::string deep;
    for (int i = 0; i < 300; ++i) deep += "<a>";
    std::string manyAttributes = "<a";
    for (int i = 0; i < 600; ++i) manyAttributes += " a" + std::to_string(i) + "=\"1\"";
    manyAttributes += "/>";
    const Case cases[] = {
        {"empty part", "", "the part holds no element"},
        {"white space only", " \n ", "the part holds no element"},
        {"comment only", "<!-- c -->", "the part holds no element"},
        {"unclosed element", "<a><b></b>", "the part ends inside an element"},
        {"mismatched end tag", "<a></b>", "an end tag does not match its start tag"},
        {"crossed elements", "<a><b></a></b>", "an end tag does not match its start tag"},
        {"end tag without start", "</a>", "an end tag has no start tag"},
        {"end tag not closed", "<a></a", "an end tag is not closed properly"},
        {"end tag without name", "<a></ >", "an end tag has no valid name"},
        {"cut inside a tag", "<a b=\"1\"", "the part ends inside a tag"},
        {"cut after <", "<a><", "the part ends inside a tag"},
        {"bad element name", "<1a/>", "an element name is missing or not valid"},
        {"slash without >", "<a/ >", "a tag is not closed properly"},
        {"unquoted attribute", "<a x=1/>", "an attribute value is not quoted"},
        {"attribute without value", "<a x/>", "an attribute has no value"},
        {"attribute value not closed", "<a x=\"1/>", "an attribute value is not closed"},
        {"attributes run together", "<a x=\"1\"y=\"2\"/>", "a tag is not well formed"},
        {"less-than in attribute", "<a x=\"<\"/>", "an attribute value holds '<'"},
        {"bad attribute name", "<a =\"1\"/>", "an attribute name is missing or not valid"},
        {"undeclared entity", "<a>&nbsp;</a>", "an entity reference is not valid"},
        {"entity without semicolon", "<a>&amp</a>", "an entity reference is not valid"},
        {"lone ampersand", "<a>fish & chips</a>", "an entity reference is not valid"},
        {"entity in attribute", "<a x=\"&bogus;\"/>", "an entity reference is not valid"},
        {"empty character reference", "<a>&#;</a>", "a character reference is not valid"},
        {"bad digit in reference", "<a>&#12a;</a>", "a character reference is not valid"},
        {"hex digit in decimal reference", "<a>&#1F;</a>", "a character reference is not valid"},
        {"reference to NUL", "<a>&#0;</a>", "a character reference is not a character"},
        {"reference to a surrogate", "<a>&#xD800;</a>", "a character reference is not a character"},
        {"reference past U+10FFFF", "<a>&#x110000;</a>", "a character reference is out of range"},
        {"unclosed comment", "<a><!-- open</a>", "a comment is not closed"},
        {"unclosed CDATA", "<a><![CDATA[x</a>", "a CDATA section is not closed"},
        {"CDATA outside the element", "<![CDATA[x]]><a/>", "a CDATA section stands outside"},
        {"unknown declaration", "<a><!bogus></a>", "a markup declaration is not valid"},
        {"unclosed processing instruction", "<?xml version=\"1.0\"",
         "a processing instruction is not closed"},
        {"processing instruction without name", "<? x?><a/>", "a processing instruction has no valid name"},
        {"unclosed document type", "<!DOCTYPE a [<!ENTITY e \"x\">",
         "a document type declaration is not closed"},
        {"document type after the element", "<a/><!DOCTYPE a>", "a document type declaration follows"},
        {"second document element", "<a/><b/>", "a second document element follows the first"},
        {"text before the element", "text<a/>", "text stands outside the document element"},
        {"text after the element", "<a/>tail", "text stands outside the document element"},
        {"UTF-16 with an odd byte count", std::string("\xFF\xFE<\0a", 5), "an odd number of bytes"},
        {"nesting past the depth limit", deep, "elements are nested too deeply"},
        {"attributes past the limit", manyAttributes, "an element has too many attributes"},
    };
    // Each reason need only be part of the message, which must also carry the fixed prefix with
    // the part name, checked below.
    for (const Case& c : cases) {
        std::string message = Refusal(c.xml);
        EXPECT_NE(message.find(c.reason), std::string::npos) << c.what << ": " << message;
        EXPECT_TRUE(message.starts_with("file is not an XLSX package: part test.xml is damaged ("))
            << message;
    }
}

// The short names of cells, rows and texts, and the end tags that close the element just opened, are
// read on a quicker path; names that only begin alike must still be told apart.
TEST(XmlPullParser, ShortNamesAndQuickEndTags) {
    // The cases cover names that share a first letter (c, cc, ccc), prefixed names, and end tags
    // that differ from the open name only by length or prefix. The prefixed one is refused even
    // though both prefixes bind the same URI, so end tags are matched by the name as written.
    struct Case {
        const char* what;
        const char* xml;
        const char* trace;  // or the refusal's reason
    };
    const Case cases[] = {
        {"a cell", "<row r=\"1\"><c r=\"A1\" s=\"2\"><v>1.5</v></c></row>", "<row><c><v>'1.5'</v></c></row>"},
        {"self-closing cells name themselves at their end", "<row><c r=\"A1\"/><is/><c/></row>",
         "<row><c></c><is></is><c></c></row>"},
        {"names beginning alike", "<si><s><c><cc><ccc/></cc></c></s></si>",
         "<si><s><c><cc><ccc></ccc></cc></c></s></si>"},
        {"prefixed short names", "<x:c xmlns:x=\"urn:x\"><x:v>2</x:v><x:f>A1</x:f></x:c>",
         "<c><v>'2'</v><f>'A1'</f></c>"},
        {"end tag with white space", "<c><v>3</v ></c\n>", "<c><v>'3'</v></c>"},
        {"long names", "<sheetData><row/></sheetData>", "<sheetData><row></row></sheetData>"},
        {"end tag longer than the open name", "<c></cc>", "an end tag does not match its start tag"},
        {"end tag shorter than the open name", "<cc></c>", "an end tag does not match its start tag"},
        {"end tag with another prefix", "<a:c xmlns:a=\"u\" xmlns:b=\"u\"></b:c>",
         "an end tag does not match its start tag"},
        {"end tag cut after the name", "<c></c", "an end tag is not closed properly"},
        {"end tag with more after the name", "<c></c x>", "an end tag is not closed properly"},
    };
    // Accepted inputs are compared as traces; for refused ones, the trace field is looked for as a
    // part of the message.
    for (const Case& c : cases) {
        const std::string refusal = Refusal(c.xml);
        if (refusal == "accepted") {
            EXPECT_EQ(Trace(c.xml), c.trace) << c.what;
        } else {
            EXPECT_NE(refusal.find(c.trace), std::string::npos) << c.what << ": " << refusal;
        }
    }
}

// The quick take of an element's plain text gives what the general reading gives, leaves the parser
// where the general reading leaves it, and takes nothing it cannot take whole.
TEST(XmlPullParser, PlainTextIsTakenOnlyWhenItIsAllTheElementHolds) {
    // Each case runs two parsers on the same input: general reads <v> with AppendElementText,
    // quick tries TakePlainText first, and both must give the same text and then the same tokens.
    // The cases marked false hold something beyond plain text up to a bare </v>: self-closing, an
    // entity, a CR LF, CDATA, a comment, a child element, or white space in the end tag.
    struct Case {
        const char* xml;  // the element <v> inside <c>, followed by <w/>
        bool quick;
    };
    const Case cases[] = {
        {"<c><v>1.5</v><w/></c>", true},
        {"<c><v></v><w/></c>", true},
        {"<c><v> a > b </v><w/></c>", true},
        {"<c><x:v xmlns:x=\"u\">7</x:v><w/></c>", true},
        {"<c><v/><w/></c>", false},
        {"<c><v>a &amp; b</v><w/></c>", false},
        {"<c><v>a\r\nb</v><w/></c>", false},
        {"<c><v><![CDATA[1]]></v><w/></c>", false},
        {"<c><v>1<!-- c -->2</v><w/></c>", false},
        {"<c><v>1<i>x</i>2</v><w/></c>", false},
        {"<c><v>1</v ><w/></c>", false},
    };
    for (const Case& c : cases) {
        XmlPullParser quick(c.xml, "test.xml");
        XmlPullParser general(c.xml, "test.xml");
        for (XmlPullParser* parser : {&quick, &general}) {
            ASSERT_EQ(parser->Next(), Token::StartElement) << c.xml;
            ASSERT_EQ(parser->Next(), Token::StartElement) << c.xml;
        }
        std::string expected;
        general.AppendElementText(expected);
        std::string taken;
        const size_t before = quick.Depth();
        // On success the parser stays on <v>, with the same depth and local name as before the
        // take.
        if (std::optional<std::string_view> plain = quick.TakePlainText()) {
            taken.assign(*plain);
            EXPECT_EQ(quick.Depth(), before) << c.xml;
            EXPECT_EQ(quick.LocalName(), "v") << c.xml;
        } else {
            // When TakePlainText declines it consumes nothing, so the general reading can still
            // start from <v> and give the full text.
            EXPECT_EQ(quick.LocalName(), "v") << "nothing is consumed: " << c.xml;
            quick.AppendElementText(taken);
        }
        EXPECT_EQ(taken, expected) << c.xml;
        // A second take on the same element must fail, whether the text was taken quickly or read
        // the general way.
        EXPECT_EQ(quick.TakePlainText().has_value(), false) << "taken twice: " << c.xml;
        // Both go on alike: <w>, its end, the end of <c>, the end of the part.
        for (int i = 0; i < 4; ++i) {
            // The two parsers step in lockstep, with the same token, local name and depth for each
            // of the four remaining tokens.
            const Token token = general.Next();
            ASSERT_EQ(quick.Next(), token) << c.xml;
            EXPECT_EQ(quick.LocalName(), general.LocalName()) << c.xml;
            EXPECT_EQ(quick.Depth(), general.Depth()) << c.xml;
        }
    }
}

// The offset is zero-based and points at the start of the mismatching end tag: '<', 'a', '>', the
// line feed, '<', 'b' and '>' take bytes 0 to 6, so "</c>" begins at byte 7.
TEST(XmlPullParser, MessageNamesThePartAndTheOffset) {
    EXPECT_EQ(Refusal("<a>\n<b></c></a>"),
              "file is not an XLSX package: part test.xml is damaged (an end tag does not match its start "
              "tag, at byte 7)");
}

TEST(XmlPullParser, DepthLimitIsTheLimitGiven) {
    // maxDepth 3 allows exactly three nested levels: <a><b><c/> passes, and a fourth level <d/> is
    // refused.
    XmlPullLimits limits;
    limits.maxDepth = 3;
    EXPECT_EQ(Refusal("<a><b><c/></b></a>", limits), "accepted");
    EXPECT_NE(Refusal("<a><b><c><d/></c></b></a>", limits).find("nested too deeply"), std::string::npos);
}

}  // namespace
}  // namespace kit::xlsx
