/*
 * Turns a book into a complete XLSX package. Part names and relationship ids are all fixed up
 * front through PackageBuilder, while worksheets and shared strings are made only as the package
 * is written into the zip. SheetParts handles one sheet's parts and updates counters and a media
 * map that WritePackage keeps across sheets. The shared-strings part is added last, so its writer
 * runs after every worksheet writer has used the collector.
 */
#include "xlsx/packager.h"

#include <map>
#include <string>

#include "model/book.h"
#include "model/sheet.h"
#include "model/text_codec.h"
#include "xlsx/comments_part.h"
#include "xlsx/content_types_part.h"
#include "xlsx/doc_props_part.h"
#include "xlsx/drawing_part.h"
#include "xlsx/package_builder.h"
#include "xlsx/relationships_part.h"
#include "xlsx/shared_strings_part.h"
#include "xlsx/styles_part.h"
#include "xlsx/table_part.h"
#include "xlsx/workbook_part.h"
#include "xlsx/workbook_settings.h"
#include "xlsx/worksheet_part.h"
#include "xlsx/worksheet_stream.h"
#include "xlsx/xml_writer.h"
#include "xlsx/zip_sink.h"
#include "xlsx/zip_writer.h"

namespace kit::xlsx {

namespace {

constexpr const char* kWorkbookPart = "xl/workbook.xml";

// A sheet's worksheet part and the parts it refers to: its comments and their drawing.
class SheetParts {
  public:
    // Holds only references. One instance is made per sheet and dies inside WritePackage's loop,
    // while the counters and media map it updates carry on to the next sheet.
    SheetParts(PackageBuilder& package, const std::string& sheetPart, uint32_t& nextShapeBlock,
               uint32_t& nextTableId, std::map<int32_t, std::string>& mediaParts)
        : package_(package),
          sheetPart_(sheetPart),
          nextShapeBlock_(nextShapeBlock),
          nextTableId_(nextTableId),
          mediaParts_(mediaParts) {}

    void Add(const Sheet& sheet, SharedStringsCollector& strings, bool selected) {
        // The context is moved into the worksheet writer, so every id the writer needs must be in
        // it before AddStreamedPart.
        WorksheetWriteContext context{strings, selected, std::string(), {}, {}, std::string()};
        const CellStore& cells = sheet.cells();
        const bool hasComments = !cells.comments().empty();
        std::string commentsPart, drawingPart;
        if (hasComments) {
            PartRelationships& rels = package_.RelationshipsOf(sheetPart_);
            commentsPart = package_.NewPartName("xl/comments", ".xml");
            // The order of calls gives the ids: comments rId1 and VML rId2 when present, then one
            // per external link, one per table, then the drawing. A sheet with comments, one
            // external link and one table gets rId1 to rId4.
            rels.Add(rel::kComments, commentsPart);
            drawingPart = package_.NewPartName("xl/drawings/vmlDrawing", ".vml");
            context.legacyDrawingId = rels.Add(rel::kVmlDrawing, drawingPart);
        }
        std::vector<std::string> tableParts = AddLinkAndTableRelationships(sheet, context);
        // Runs before the sheet part is added, so any media parts it adds come before the sheet in
        // the package.
        const std::string drawingXml = AddPictureDrawing(sheet, context);
        // The sheet's XML is made when the package is written, straight into its entry.
        package_.AddStreamedPart(sheetPart_, ctype::kWorksheet,
                                 [&sheet, context = std::move(context)](const PartPieces& out) {
                                     WriteWorksheet(sheet, context, out);
                                 });
        // drawingPart_ is set only when the sheet has pictures, the same case that gives non-empty
        // XML.
        if (!drawingXml.empty()) package_.AddPart(drawingPart_, ctype::kDrawing, drawingXml);
        for (size_t i = 0; i < tableParts.size(); ++i)
            package_.AddPart(tableParts[i], ctype::kTable,
                             WriteTable(sheet.content().tables[i], nextTableId_++));
        if (!hasComments) return;
        package_.AddPart(commentsPart, ctype::kComments, WriteComments(cells));
        uint32_t blocks = 0;
        // With .vml declared as a default, the VML parts need no overrides; declaring it again for
        // each sheet changes nothing.
        package_.AddDefaultType("vml", ctype::kVml);
        package_.AddPart(drawingPart, ctype::kVml, WriteCommentsDrawing(cells, nextShapeBlock_, &blocks));
        // The next sheet's shapes start after the blocks this sheet used.
        nextShapeBlock_ += blocks;
    }

  private:
    // The external relationships of the sheet's hyperlinks and the relationships and names of its
    // table parts; gives the names.
    std::vector<std::string> AddLinkAndTableRelationships(const Sheet& sheet,
                                                          WorksheetWriteContext& context) {
        const Hyperlinks& links = sheet.content().hyperlinks;
        const Tables& tables = sheet.content().tables;
        std::vector<std::string> tableParts;
        if (links.size() == 0 && tables.empty()) return tableParts;
        PartRelationships& rels = package_.RelationshipsOf(sheetPart_);
        for (const Hyperlink& link : links.all())
            context.hyperlinkIds.push_back(
                link.IsInternal() ? std::string() : rels.AddExternal(rel::kHyperlink, ToUtf8(link.target)));
        for (size_t i = 0; i < tables.size(); ++i) {
            tableParts.push_back(package_.NewPartName("xl/tables/table", ".xml"));
            context.tableIds.push_back(rels.Add(rel::kTable, tableParts.back()));
        }
        return tableParts;
    }

    // The drawing part of the sheet's pictures with its relationships, and the media part of each
    // embedded picture the first time a sheet shows it; gives the drawing's XML ("" without pictures).
    std::string AddPictureDrawing(const Sheet& sheet, WorksheetWriteContext& context) {
        const std::vector<PicturePlacement>& placements = sheet.content().pictures;
        if (placements.empty()) return std::string();
        const std::string drawingPart = package_.NewPartName("xl/drawings/drawing", ".xml");
        context.drawingId = package_.RelationshipsOf(sheetPart_).Add(rel::kDrawing, drawingPart);
        PartRelationships& rels = package_.RelationshipsOf(drawingPart);
        // A picture placed several times on one sheet gets a single relationship from the drawing.
        // mediaParts_ does the same for the media part across sheets, though each drawing still
        // adds its own relationship to it.
        std::map<int32_t, DrawingPictureRef> refOfPicture;
        std::vector<DrawingPictureRef> refs;
        for (const PicturePlacement& placed : placements) {
            auto [it, added] = refOfPicture.try_emplace(placed.pictureId);
            if (added) it->second = AddPictureRelationship(sheet, placed.pictureId, rels);
            refs.push_back(it->second);
        }
        drawingPart_ = drawingPart;
        return WriteDrawing(sheet, refs);
    }

    DrawingPictureRef AddPictureRelationship(const Sheet& sheet, int32_t pictureId, PartRelationships& rels) {
        const Picture* picture = sheet.book().pictures().Find(pictureId);
        // A picture that is not found or not embedded becomes an external link, to an empty target
        // when not found; the flag in the result is then false.
        if (!picture || !picture->embedded())
            return {rels.AddExternal(rel::kImage, picture ? ToUtf8(picture->linkPath) : std::string()),
                    false};
        auto [it, added] = mediaParts_.try_emplace(pictureId);
        if (added) {
            const PictureFormat& format = picture->info.format;
            // The name takes the format's extension, so the first "png" picture becomes
            // "xl/media/image1.png". Its default type keeps it out of the overrides.
            it->second = package_.NewPartName("xl/media/image", std::string(".") + format.extension);
            package_.AddDefaultType(format.extension, format.contentType);
            package_.AddStreamedPart(
                it->second, format.contentType, [bytes = picture->bytes](const PartPieces& out) {
                    out(std::string_view(reinterpret_cast<const char*>(bytes->data()), bytes->size()));
                });
        }
        return {rels.Add(rel::kImage, it->second), true};
    }

    PackageBuilder& package_;
    const std::string& sheetPart_;
    uint32_t& nextShapeBlock_;
    uint32_t& nextTableId_;                       // table ids are unique in the workbook
    std::map<int32_t, std::string>& mediaParts_;  // picture id -> media part, shared by all sheets
    std::string drawingPart_;                     // the sheet's drawing part, named before it is written
};

}  // namespace

void WritePackage(const Book& book, kit::ByteSink& out) {
    PackageBuilder package;
    PartRelationships& packageRels = package.RelationshipsOf("");
    // The package's relationships: rId1 to the workbook, rId2 to the core properties and rId3 to
    // the app properties.
    packageRels.Add(rel::kOfficeDocument, kWorkbookPart);
    packageRels.Add(rel::kCoreProperties, "docProps/core.xml");
    packageRels.Add(rel::kExtendedProperties, "docProps/app.xml");
    package.AddPart("docProps/app.xml", ctype::kExtendedProperties, WriteAppProperties(book));
    package.AddPart("docProps/core.xml", ctype::kCoreProperties, WriteCoreProperties());

    const auto& sheets = book.sheets();
    PartRelationships& workbookRels = package.RelationshipsOf(kWorkbookPart);
    std::vector<std::string> sheetParts, sheetRelIds;
    for (size_t i = 0; i < sheets.size(); ++i) {
        sheetParts.push_back(package.NewPartName("xl/worksheets/sheet", ".xml"));
        // Sheets take rId1 to rIdN of the workbook, styles the next id and shared strings, when
        // written, the one after. With three sheets that gives rId1–rId3, rId4 and rId5.
        sheetRelIds.push_back(workbookRels.Add(rel::kWorksheet, sheetParts.back()));
    }
    workbookRels.Add(rel::kStyles, "xl/styles.xml");
    package.AddPart(kWorkbookPart, WorkbookContentType(book), WriteWorkbook(book, sheetRelIds));
    XmlWriter styles;
    WriteStylesPart(book, styles);
    package.AddPart("xl/styles.xml", ctype::kStyles, styles.Take());

    // The sheets decide which shared strings the workbook needs and in which order, so that part comes
    // after them; whether there is one is known from the cells beforehand.
    SharedStringsCollector strings(book.strings());
    uint32_t nextShapeBlock = 1;
    uint32_t nextTableId = 1;
    std::map<int32_t, std::string> mediaParts;
    for (size_t i = 0; i < sheets.size(); ++i) {
        SheetParts(package, sheetParts[i], nextShapeBlock, nextTableId, mediaParts)
            .Add(*sheets[i], strings, static_cast<int32_t>(i) == book.activeSheetIndex());
    }
    if (BookWritesSharedStrings(book)) {
        // This is added after the workbook part, which still works because relationship parts are
        // written only when the package is.
        workbookRels.Add(rel::kSharedStrings, "xl/sharedStrings.xml");
        package.AddStreamedPart("xl/sharedStrings.xml", ctype::kSharedStrings,
                                [&strings](const PartPieces& piece) { piece(strings.Write()); });
    }
    ForwardingSink sink(out);
    ZipWriter zip(sink);
    package.WriteTo(zip);
    zip.Finish();
    // Flush comes after Finish, so it follows the zip's last bytes.
    sink.Flush();
}

std::vector<uint8_t> WritePackage(const Book& book) {
    ByteVectorSink bytes;
    WritePackage(book, bytes);
    return bytes.Take();
}

}  // namespace kit::xlsx
