#include "xlsx/packager.h"

#include <string>

#include "model/book.h"
#include "model/sheet.h"
#include "model/text_codec.h"
#include "xlsx/comments_part.h"
#include "xlsx/content_types_part.h"
#include "xlsx/doc_props_part.h"
#include "xlsx/package_builder.h"
#include "xlsx/relationships_part.h"
#include "xlsx/shared_strings_part.h"
#include "xlsx/styles_part.h"
#include "xlsx/table_part.h"
#include "xlsx/workbook_part.h"
#include "xlsx/workbook_settings.h"
#include "xlsx/worksheet_part.h"
#include "xlsx/xml_writer.h"
#include "xlsx/zip_sink.h"
#include "xlsx/zip_writer.h"

namespace kit::xlsx {

namespace {

constexpr const char* kWorkbookPart = "xl/workbook.xml";

// A sheet's worksheet part and the parts it refers to: its comments and their drawing.
class SheetParts {
  public:
    SheetParts(PackageBuilder& package, const std::string& sheetPart, uint32_t& nextShapeBlock,
               uint32_t& nextTableId)
        : package_(package),
          sheetPart_(sheetPart),
          nextShapeBlock_(nextShapeBlock),
          nextTableId_(nextTableId) {}

    void Add(const Sheet& sheet, SharedStringsCollector& strings, bool selected) {
        WorksheetWriteContext context{strings, selected, std::string(), {}, {}};
        const CellStore& cells = sheet.cells();
        const bool hasComments = !cells.comments().empty();
        std::string commentsPart, drawingPart;
        if (hasComments) {
            PartRelationships& rels = package_.RelationshipsOf(sheetPart_);
            commentsPart = package_.NewPartName("xl/comments", ".xml");
            rels.Add(rel::kComments, commentsPart);
            drawingPart = package_.NewPartName("xl/drawings/vmlDrawing", ".vml");
            context.legacyDrawingId = rels.Add(rel::kVmlDrawing, drawingPart);
        }
        std::vector<std::string> tableParts = AddLinkAndTableRelationships(sheet, context);
        package_.AddPart(sheetPart_, ctype::kWorksheet, WriteWorksheet(sheet, context));
        for (size_t i = 0; i < tableParts.size(); ++i)
            package_.AddPart(tableParts[i], ctype::kTable,
                             WriteTable(sheet.content().tables[i], nextTableId_++));
        if (!hasComments) return;
        package_.AddPart(commentsPart, ctype::kComments, WriteComments(cells));
        uint32_t blocks = 0;
        package_.AddDefaultType("vml", ctype::kVml);
        package_.AddPart(drawingPart, ctype::kVml, WriteCommentsDrawing(cells, nextShapeBlock_, &blocks));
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

    PackageBuilder& package_;
    const std::string& sheetPart_;
    uint32_t& nextShapeBlock_;
    uint32_t& nextTableId_;  // table ids are unique in the workbook
};

}  // namespace

std::vector<uint8_t> WritePackage(const Book& book) {
    PackageBuilder package;
    PartRelationships& packageRels = package.RelationshipsOf("");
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
        sheetRelIds.push_back(workbookRels.Add(rel::kWorksheet, sheetParts.back()));
    }
    workbookRels.Add(rel::kStyles, "xl/styles.xml");
    package.AddPart(kWorkbookPart, WorkbookContentType(book), WriteWorkbook(book, sheetRelIds));
    XmlWriter styles;
    WriteStylesPart(book, styles);
    package.AddPart("xl/styles.xml", ctype::kStyles, styles.Take());

    // The sheets decide which shared strings the workbook needs, so that part comes after them.
    SharedStringsCollector strings(book.strings());
    uint32_t nextShapeBlock = 1;
    uint32_t nextTableId = 1;
    for (size_t i = 0; i < sheets.size(); ++i) {
        SheetParts(package, sheetParts[i], nextShapeBlock, nextTableId)
            .Add(*sheets[i], strings, static_cast<int32_t>(i) == book.activeSheetIndex());
    }
    if (!strings.empty()) {
        workbookRels.Add(rel::kSharedStrings, "xl/sharedStrings.xml");
        package.AddPart("xl/sharedStrings.xml", ctype::kSharedStrings, strings.Write());
    }
    MemorySink sink;
    ZipWriter zip(sink);
    package.WriteTo(zip);
    zip.Finish();
    return sink.Take();
}

}  // namespace kit::xlsx
