// The package builder hands out part names and relationship ids, declares content types and puts every
// part's relationships beside it; a workbook whose parts it numbers reads back here and in openpyxl.
#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "xlsx/content_types_part.h"
#include "xlsx/package_builder.h"
#include "xlsx/package_error.h"
#include "xlsx/relationships_part.h"
#include "xlsx/zip_sink.h"
#include "xlsx/zip_writer.h"
#include "xlsx_test_support.h"

namespace kit::xlsx::testing {
namespace {

TEST(RelativeTarget, ResolvesBackToTheTargetPart) {
    const struct {
        const char* source;
        const char* target;
        const char* relative;
    } cases[] = {
        {"", "xl/workbook.xml", "xl/workbook.xml"},
        {"xl/workbook.xml", "xl/worksheets/sheet1.xml", "worksheets/sheet1.xml"},
        {"xl/workbook.xml", "xl/styles.xml", "styles.xml"},
        {"xl/worksheets/sheet1.xml", "xl/comments1.xml", "../comments1.xml"},
        {"xl/worksheets/sheet1.xml", "xl/drawings/vmlDrawing1.vml", "../drawings/vmlDrawing1.vml"},
        {"xl/drawings/drawing1.xml", "xl/media/image1.png", "../media/image1.png"},
        {"xl/work/part.xml", "xl/workbook.xml", "../workbook.xml"},
        {"xl/a/b/c.xml", "docProps/app.xml", "../../../docProps/app.xml"},
        {"xl/workbook.xml", "xl/workbook.xml", "workbook.xml"},
    };
    for (const auto& c : cases) {
        const std::string relative = RelativeTarget(c.source, c.target);
        EXPECT_EQ(relative, c.relative) << c.source << " -> " << c.target;
        // An empty result from ResolveTarget shows as "(none)" in the failure message instead of
        // being compared as an empty path.
        EXPECT_EQ(ResolveTarget(c.source, relative).value_or("(none)"), c.target)
            << c.source << " -> " << c.target;
    }
}

TEST(PackageBuilder, NumbersPartsPerKindAndRelationshipsPerSource) {
    PackageBuilder package;
    // Numbers are counted separately for each prefix: the second sheet is sheet2 even though a
    // comments part was named between the two sheets.
    EXPECT_EQ(package.NewPartName("xl/worksheets/sheet", ".xml"), "xl/worksheets/sheet1.xml");
    EXPECT_EQ(package.NewPartName("xl/comments", ".xml"), "xl/comments1.xml");
    EXPECT_EQ(package.NewPartName("xl/worksheets/sheet", ".xml"), "xl/worksheets/sheet2.xml");
    EXPECT_EQ(package.NewPartName("xl/media/image", ".png"), "xl/media/image1.png");

    // Each source part gets its own list, created on first request; asking again returns the same
    // object, as checked below.
    PartRelationships& workbook = package.RelationshipsOf("xl/workbook.xml");
    PartRelationships& sheet = package.RelationshipsOf("xl/worksheets/sheet1.xml");
    EXPECT_EQ(workbook.Add(rel::kWorksheet, "xl/worksheets/sheet1.xml"), "rId1");
    // Ids are counted per source, so the sheet's first relationship is rId1 even after the
    // workbook has used rId1.
    EXPECT_EQ(sheet.Add(rel::kComments, "xl/comments1.xml"), "rId1");
    EXPECT_EQ(workbook.Add(rel::kWorksheet, "xl/worksheets/sheet2.xml"), "rId2");
    // External relationships share the source's counter and get rId2 here.
    EXPECT_EQ(sheet.AddExternal("http://x/hyperlink", "https://example.com/a?b=1"), "rId2");
    EXPECT_EQ(&package.RelationshipsOf("xl/workbook.xml"), &workbook);
    ASSERT_EQ(sheet.all().size(), 2u);
    // Internal targets are stored relative to the source part's folder, xl/worksheets, while the
    // external target is kept exactly as given.
    EXPECT_EQ(sheet.all()[0].target, "../comments1.xml");
    EXPECT_TRUE(sheet.all()[1].external);
    EXPECT_EQ(sheet.all()[1].target, "https://example.com/a?b=1");
}

TEST(PackageBuilder, EntriesCarryTheirTypesAndRelationshipsBesideThem) {
    PackageBuilder package;
    package.RelationshipsOf("").Add(rel::kOfficeDocument, "xl/workbook.xml");
    package.RelationshipsOf("xl/workbook.xml").Add(rel::kWorksheet, "xl/worksheets/sheet1.xml");
    package.RelationshipsOf("xl/styles.xml");  // asked for but left empty: no relationships part
    package.AddDefaultType("png", "image/png");
    package.AddPart("xl/workbook.xml", ctype::kWorkbook, "<workbook/>");
    package.AddPart("xl/styles.xml", ctype::kStyles, "<styleSheet/>");
    package.AddPart("xl/worksheets/sheet1.xml", ctype::kWorksheet, "<worksheet/>");
    package.AddPart("xl/media/image1.png", "image/png", "PNG");
    package.AddPart("xl/media/other.PNG", "image/x-other", "PNG");
    package.AddPart("xl/custom.xml", ctype::kXml, "<x/>");
    // A second part with a name already added throws PackageError.
    EXPECT_THROW(package.AddPart("xl/styles.xml", ctype::kStyles, "<again/>"), PackageError);

    // The list starts with the content types and the package relationships, and then comes each
    // part in the order added, followed by its relationships part when it has one; styles.xml has
    // none because its list is empty.
    const std::vector<ZipEntry> entries = package.TakeEntries();
    std::vector<std::string> names;
    std::map<std::string, std::string> data;
    for (const ZipEntry& entry : entries) {
        names.push_back(entry.name);
        data[entry.name] = entry.data;
    }
    EXPECT_EQ(names, (std::vector<std::string>{"[Content_Types].xml", "_rels/.rels", "xl/workbook.xml",
                                               "xl/_rels/workbook.xml.rels", "xl/styles.xml",
                                               "xl/worksheets/sheet1.xml", "xl/media/image1.png",
                                               "xl/media/other.PNG", "xl/custom.xml"}));

    const ContentTypes types = ParseContentTypes(data["[Content_Types].xml"]);
    EXPECT_EQ(types.TypeOf("xl/workbook.xml").value_or(""), ctype::kWorkbook);
    EXPECT_EQ(types.TypeOf("xl/worksheets/sheet1.xml").value_or(""), ctype::kWorksheet);
    // image1.png gets its type from the png default, while other.PNG's type differs from that
    // default and needs an override.
    EXPECT_EQ(types.TypeOf("xl/media/image1.png").value_or(""), "image/png");
    EXPECT_EQ(types.TypeOf("xl/media/other.PNG").value_or(""), "image/x-other");
    // The relationships type comes from the extension alone, so even a part not in the package
    // resolves to it.
    EXPECT_EQ(types.TypeOf("xl/workbook.xml.rels").value_or(""), ctype::kRelationships);
    // Parts of their extension's default type need no override of their own.
    std::vector<std::string> overridden;
    for (const auto& [part, type] : types.overrides) overridden.push_back(part);
    // Overrides keep the order in which parts were added, each with a leading slash; custom.xml is
    // missing, so its type is the xml extension's default.
    EXPECT_EQ(overridden, (std::vector<std::string>{"/xl/workbook.xml", "/xl/styles.xml",
                                                    "/xl/worksheets/sheet1.xml", "/xl/media/other.PNG"}));

    const std::vector<Relationship> rels =
        ParseRelationships(data["xl/_rels/workbook.xml.rels"], "xl/_rels/workbook.xml.rels");
    ASSERT_EQ(rels.size(), 1u);
    // The stored target is relative to the workbook, and resolving it against the workbook's own
    // path gives back the sheet's full name.
    EXPECT_EQ(ResolveTarget("xl/workbook.xml", rels[0].target).value_or(""), "xl/worksheets/sheet1.xml");
    // Package-level relationships come from the root, so their targets are the full part names.
    EXPECT_EQ(ParseRelationships(data["_rels/.rels"], "_rels/.rels")[0].target, "xl/workbook.xml");
}

// A small package with relationships on the package, on one part and (empty) on another.
void FillSamplePackage(PackageBuilder& package) {
    package.RelationshipsOf("").Add(rel::kOfficeDocument, "xl/workbook.xml");
    package.RelationshipsOf("xl/workbook.xml").Add(rel::kWorksheet, "xl/worksheets/sheet1.xml");
    package.RelationshipsOf("xl/styles.xml");
    package.AddPart("xl/workbook.xml", ctype::kWorkbook, "<workbook/>");
    package.AddPart("xl/styles.xml", ctype::kStyles, std::string((3 << 20) + 17, 's'));
    package.AddPart("xl/worksheets/sheet1.xml", ctype::kWorksheet, "<worksheet/>");
}

// Written through the streaming ZIP writer, the package holds the same entries, in the same order and
// with the same bytes, as the builder's entry list; the builder is left empty.
TEST(PackageBuilder, WritesTheSameEntriesInOrderThroughTheZipWriter) {
    PackageBuilder listed;
    FillSamplePackage(listed);
    // The list is taken from a separate builder filled the same way, since taking entries empties
    // a builder.
    const std::vector<ZipEntry> entries = listed.TakeEntries();

    PackageBuilder streamed;
    FillSamplePackage(streamed);
    MemorySink sink;
    ZipWriter zip(sink);
    // The parts go straight to the in-memory ZIP; the sample's large styles part makes this more
    // than a trivial write.
    streamed.WriteTo(zip);
    zip.Finish();
    ASSERT_EQ(zip.entryCount(), entries.size());

    ZipReader reader(sink.bytes());
    std::vector<std::string> expectedNames;
    for (const ZipEntry& entry : entries) {
        expectedNames.push_back(entry.name);
        EXPECT_EQ(reader.Read(entry.name).value_or("(missing)"), entry.data) << entry.name;
    }
    // Comparing the names of all entries also checks that the streamed order matches the list
    // order.
    EXPECT_EQ(reader.Names(), expectedNames);

    // The parts went out with the first write: a second one has only the content types left.
    MemorySink againSink;
    ZipWriter again(againSink);
    streamed.WriteTo(again);
    EXPECT_EQ(again.entryCount(), 1u);
}

// Sheets without comments take no comment part numbers: the comments of the second and third sheets are
// comments1 and comments2, and both this reader and openpyxl find them on their sheets.
TEST(PackageBuilder, CommentsOfLaterSheetsFindTheirParts) {
    TempDir dir;
    BookPtr book = NewXlsxBook();
    // This sheet has no comments, so it must take no comment part number.
    book->AddSheet(u"Plain", nullptr)->WriteNum(0, 0, 1, nullptr);
    ISheetT* second = book->AddSheet(u"Second", nullptr);
    ISheetT* third = book->AddSheet(u"Third", nullptr);
    second->WriteStr(1, 1, u"b", nullptr, CellType::String);
    second->WriteComment(1, 1, u"on the second", u"Ann", 129, 75);
    third->WriteNum(2, 2, 3, nullptr);
    third->WriteComment(2, 2, u"on the third", u"Bob", 200, 100);
    // A comment on a cell that holds no value still gets into the third sheet's comment part.
    third->WriteComment(0, 0, u"on an empty cell", u"Cy", 129, 75);
    const std::string file = dir.File("comments.xlsx");
    ASSERT_TRUE(book->Save(ToUtf16(file).c_str(), false)) << book->ErrorMessage();

    BookPtr loaded = NewXlsxBook();
    ASSERT_TRUE(loaded->Load(ToUtf16(file).c_str(), nullptr)) << loaded->ErrorMessage();
    // The first sheet has no comment part, so its cell reads back with no comment text.
    EXPECT_EQ(Utf8(loaded->GetSheet(0)->ReadComment(0, 0)), "(null)");
    EXPECT_EQ(Utf8(loaded->GetSheet(1)->ReadComment(1, 1)), "on the second");
    EXPECT_EQ(Utf8(loaded->GetSheet(2)->ReadComment(2, 2)), "on the third");
    EXPECT_EQ(Utf8(loaded->GetSheet(2)->ReadComment(0, 0)), "on an empty cell");

    // openpyxl reports a cell's comment before its value and within a sheet goes by address, so
    // A1, which has a comment but no value, comes before C3 on Third.
    const std::string expected =
        "sheets\tPlain\tSecond\tThird\nactive\t0\n"
        "cell\tPlain\tA1\tnum\t1\n"
        "comment\tSecond\tB2\tAnn\ton the second\ncell\tSecond\tB2\tstr\tb\n"
        "comment\tThird\tA1\tCy\ton an empty cell\n"
        "comment\tThird\tC3\tBob\ton the third\ncell\tThird\tC3\tnum\t3\n";
    const std::string expectedFile = dir.File("expected.txt");
    std::ofstream(expectedFile, std::ios::binary) << expected;
    std::string output;
    EXPECT_EQ(RunPeerScript("openpyxl_check.py", {file, expectedFile}, &output, dir), 0) << output;
}

}  // namespace
}  // namespace kit::xlsx::testing
