#include "xlsx/packager.h"

#include <string>

#include "model/book.h"
#include "model/sheet.h"
#include "xlsx/comments_part.h"
#include "xlsx/content_types.h"
#include "xlsx/doc_props_part.h"
#include "xlsx/relationships.h"
#include "xlsx/shared_strings_part.h"
#include "xlsx/styles_writer.h"
#include "xlsx/workbook_part.h"
#include "xlsx/workbook_settings.h"
#include "xlsx/worksheet_part.h"
#include "xlsx/xml_writer.h"
#include "xlsx/zip_archive.h"

namespace kit::xlsx {

namespace {

std::string RelId(size_t n) {
    return "rId" + std::to_string(n);
}

struct SheetParts {
    std::vector<ZipEntry> entries;  // the worksheet, its relationships, comments and drawing
};

}  // namespace

std::vector<uint8_t> WritePackage(Book& book) {
    book.ResolveAutoFitWidths();
    const auto& sheets = book.sheets();
    ContentTypes types;
    types.defaults["rels"] = ctype::kRelationships;
    types.defaults["xml"] = ctype::kXml;
    types.overrides.emplace_back("/xl/workbook.xml", std::string(WorkbookContentType(book)));

    // Sheets first: they decide which shared strings the workbook needs.
    SharedStringsCollector strings(book.strings());
    std::vector<ZipEntry> sheetEntries;
    std::vector<std::string> sheetRelIds;
    uint32_t nextShapeBlock = 1;
    for (size_t i = 0; i < sheets.size(); ++i) {
        const Sheet& sheet = *sheets[i];
        const std::string number = std::to_string(i + 1);
        const std::string sheetPart = "xl/worksheets/sheet" + number + ".xml";
        const bool hasComments = !sheet.cells().comments().empty();
        WorksheetWriteContext context{strings, static_cast<int32_t>(i) == book.activeSheetIndex(),
                                      hasComments ? RelId(2) : std::string()};
        sheetEntries.push_back({sheetPart, WriteWorksheet(sheet, context)});
        types.overrides.emplace_back("/" + sheetPart, ctype::kWorksheet);
        sheetRelIds.push_back(RelId(i + 1));
        if (hasComments) {
            const std::string commentsPart = "xl/comments" + number + ".xml";
            const std::string drawingPart = "xl/drawings/vmlDrawing" + number + ".vml";
            std::vector<Relationship> rels = {
                {RelId(1), rel::kComments, "../comments" + number + ".xml", false},
                {RelId(2), rel::kVmlDrawing, "../drawings/vmlDrawing" + number + ".vml", false}};
            sheetEntries.push_back({RelsPartName(sheetPart), WriteRelationships(rels)});
            sheetEntries.push_back({commentsPart, WriteComments(sheet.cells())});
            uint32_t blocks = 0;
            sheetEntries.push_back(
                {drawingPart, WriteCommentsDrawing(sheet.cells(), nextShapeBlock, &blocks)});
            nextShapeBlock += blocks;
            types.overrides.emplace_back("/" + commentsPart, ctype::kComments);
            types.defaults["vml"] = ctype::kVml;
        }
    }

    std::vector<Relationship> workbookRels;
    for (size_t i = 0; i < sheets.size(); ++i) {
        workbookRels.push_back(
            {sheetRelIds[i], rel::kWorksheet, "worksheets/sheet" + std::to_string(i + 1) + ".xml", false});
    }
    workbookRels.push_back({RelId(sheets.size() + 1), rel::kStyles, "styles.xml", false});
    types.overrides.emplace_back("/xl/styles.xml", ctype::kStyles);
    if (!strings.empty()) {
        workbookRels.push_back({RelId(sheets.size() + 2), rel::kSharedStrings, "sharedStrings.xml", false});
        types.overrides.emplace_back("/xl/sharedStrings.xml", ctype::kSharedStrings);
    }
    types.overrides.emplace_back("/docProps/core.xml", ctype::kCoreProperties);
    types.overrides.emplace_back("/docProps/app.xml", ctype::kExtendedProperties);

    std::vector<Relationship> packageRels = {{RelId(1), rel::kOfficeDocument, "xl/workbook.xml", false},
                                             {RelId(2), rel::kCoreProperties, "docProps/core.xml", false},
                                             {RelId(3), rel::kExtendedProperties, "docProps/app.xml", false}};

    XmlWriter styles;
    WriteStylesPart(book, styles);

    std::vector<ZipEntry> entries;
    entries.push_back({"[Content_Types].xml", WriteContentTypes(types)});
    entries.push_back({"_rels/.rels", WriteRelationships(packageRels)});
    entries.push_back({"docProps/app.xml", WriteAppProperties(book)});
    entries.push_back({"docProps/core.xml", WriteCoreProperties()});
    entries.push_back({"xl/workbook.xml", WriteWorkbook(book, sheetRelIds)});
    entries.push_back({"xl/_rels/workbook.xml.rels", WriteRelationships(workbookRels)});
    entries.push_back({"xl/styles.xml", styles.Take()});
    if (!strings.empty()) entries.push_back({"xl/sharedStrings.xml", strings.Write()});
    for (ZipEntry& entry : sheetEntries) entries.push_back(std::move(entry));
    return WriteZip(entries);
}

}  // namespace kit::xlsx
