// Relationship targets resolve inside the package or not at all.
#include <gtest/gtest.h>

#include "xlsx/content_types_part.h"
#include "xlsx/relationships_part.h"

namespace kit::xlsx {
namespace {

// The source is the part holding the relationship. A relative target resolves from the source's
// folder, a leading slash from the package root, and an empty source means the root itself. A
// target is refused when it climbs above the root, names a scheme, drive or network share, is
// empty or only a query or fragment, ends on a folder, or decodes to a NUL. From
// xl/worksheets/sheet1.xml, ../../x.xml climbs twice to the root and gives x.xml; a third .. is
// refused.
TEST(ResolveTarget, EveryTargetResolvesInsideThePackageOrNotAtAll) {
    struct Case {
        const char* source;
        const char* target;
        const char* expected;  // nullptr: no part
    } cases[] = {
        {"xl/workbook.xml", "worksheets/sheet1.xml", "xl/worksheets/sheet1.xml"},
        {"xl/workbook.xml", "/xl/worksheets/sheet1.xml", "xl/worksheets/sheet1.xml"},
        {"xl/worksheets/sheet1.xml", "../comments1.xml", "xl/comments1.xml"},
        {"xl/worksheets/sheet1.xml", "./../drawings/./d.vml", "xl/drawings/d.vml"},
        {"", "xl/workbook.xml", "xl/workbook.xml"},
        {"xl/workbook.xml", "worksheets/my%20sheet.xml", "xl/worksheets/my sheet.xml"},
        {"xl/workbook.xml", "../../../etc/passwd", nullptr},
        {"xl/workbook.xml", "..", nullptr},
        {"xl/workbook.xml", "http://example.com/a.xml", nullptr},
        {"xl/workbook.xml", "file:///etc/passwd", nullptr},
        {"xl/workbook.xml", "//server/share", nullptr},
        {"xl/workbook.xml", "", nullptr},
        // Queries and fragments.
        {"xl/workbook.xml", "#frag", nullptr},
        {"xl/workbook.xml", "?q", nullptr},
        {"xl/workbook.xml", "#", nullptr},
        {"xl/workbook.xml", "?", nullptr},
        {"xl/workbook.xml", "?a#b", nullptr},
        {"xl/workbook.xml", "styles.xml#part", "xl/styles.xml"},
        {"xl/workbook.xml", "styles.xml?v=2#x", "xl/styles.xml"},
        {"xl/workbook.xml", "/xl/styles.xml?v=2", "xl/styles.xml"},
        // Absolute targets and climbing.
        {"xl/workbook.xml", "/", nullptr},
        {"xl/workbook.xml", "/xl/../styles.xml", "styles.xml"},
        {"xl/workbook.xml", "/..", nullptr},
        {"xl/workbook.xml", "/xl/../../styles.xml", nullptr},
        {"xl/worksheets/sheet1.xml", "../../x.xml", "x.xml"},
        {"xl/worksheets/sheet1.xml", "../../../x.xml", nullptr},
        {"xl/workbook.xml", "../", nullptr},
        {"xl/workbook.xml", ".", nullptr},
        {"xl/workbook.xml", "worksheets/", nullptr},
        {"xl/workbook.xml", "worksheets/.", nullptr},
        {"xl/workbook.xml", "worksheets/..", nullptr},
        {"xl/workbook.xml", "worksheets/%2E", nullptr},
        {"", "..", nullptr},
        {"", "#frag", nullptr},
        // Percent-encoded bytes.
        {"xl/workbook.xml", "worksheets/%C3%A9t%C3%A9.xml", "xl/worksheets/\xC3\xA9t\xC3\xA9.xml"},
        {"xl/workbook.xml", "%2e%2e/%2E%2E/x.xml", nullptr},
        {"xl/workbook.xml", "%2e%2e/x.xml", "x.xml"},
        {"xl/workbook.xml", "a%00b.xml", nullptr},
        {"xl/workbook.xml", "50%.xml", "xl/50%.xml"},
        {"xl/workbook.xml", "a%zz.xml", "xl/a%zz.xml"},
        {"xl/workbook.xml", "a%4", "xl/a%4"},
        {"xl/workbook.xml", "%23frag.xml", "xl/#frag.xml"},
        // Backslashes and other schemes.
        {"xl/workbook.xml", "worksheets\\sheet1.xml", "xl/worksheets/sheet1.xml"},
        {"xl/workbook.xml", "..\\..\\x.xml", nullptr},
        {"xl/workbook.xml", "C:\\x.xml", nullptr},
        {"xl/workbook.xml", "mailto:a@b", nullptr},
    };
    for (const Case& c : cases) {
        // Percent escapes are decoded only when well formed: %2e%2e counts as .., while 50%, %zz
        // and a cut %4 stay literal. %23 becomes a # inside the name, since the query and fragment
        // are cut before decoding.
        auto part = ResolveTarget(c.source, c.target);
        if (c.expected == nullptr) {
            // value_or keeps the message readable: a target that should fail prints the part it
            // wrongly resolved to.
            EXPECT_FALSE(part) << c.target << " -> " << part.value_or("");
        } else {
            EXPECT_EQ(part.value_or("(none)"), c.expected) << c.target;
        }
    }
}

// Relationships go through WriteRelationships and back, and an external target holding & and ?
// must return unchanged with its external flag. FindRel looks up by the kind's last segment, so a
// type URI from another namespace ending in /styles matches too. RelsPartName puts the file in a
// _rels folder beside the part, and the empty package root maps to _rels/.rels.
TEST(Relationships, RoundTripAndLookUpByKind) {
    std::vector<Relationship> rels = {
        {"rId1", rel::kWorksheet, "worksheets/sheet1.xml", false},
        {"rId2", "http://purl.oclc.org/ooxml/officeDocument/relationships/styles", "styles.xml", false},
        {"rId3", "http://x/hyperlink", "http://example.com/?a=1&b=2", true}};
    std::vector<Relationship> back = ParseRelationships(WriteRelationships(rels), "x.rels");
    ASSERT_EQ(back.size(), 3u);
    EXPECT_EQ(back[2].target, "http://example.com/?a=1&b=2");
    EXPECT_TRUE(back[2].external);
    EXPECT_EQ(FindRel(back, "styles")->id, "rId2");  // strict namespace matches too
    EXPECT_EQ(FindRelById(back, "rId1")->target, "worksheets/sheet1.xml");
    EXPECT_EQ(RelsPartName("xl/workbook.xml"), "xl/_rels/workbook.xml.rels");
    EXPECT_EQ(RelsPartName(""), "_rels/.rels");
}

// Part lookups ignore letter case and a leading slash: "xl/Workbook.xml" hits the override written
// as "/xl/workbook.xml", "other.XML" falls back to the xml default, and a name with no extension
// has no type.
TEST(ContentTypes, OverridesWinOverDefaults) {
    ContentTypes types;
    types.defaults["xml"] = ctype::kXml;
    types.overrides.emplace_back("/xl/workbook.xml", ctype::kWorkbook);
    ContentTypes back = ParseContentTypes(WriteContentTypes(types));
    EXPECT_EQ(back.TypeOf("xl/Workbook.xml").value(), ctype::kWorkbook);
    EXPECT_EQ(back.TypeOf("/xl/other.XML").value(), ctype::kXml);
    EXPECT_FALSE(back.TypeOf("xl/noextension"));
}

}  // namespace
}  // namespace kit::xlsx
