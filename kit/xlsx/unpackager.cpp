/*
 * Reads an XLSX zip archive into a Book. Unpackager holds the zip reader, the read options, the
 * target book and a cache from media part (or linked target) to picture id. Read first locates and
 * parses the workbook part and checks the sheet index. It then sets the template flag and
 * settings, and loads styles and shared strings unless only info is wanted. Sheets are appended in
 * workbook order. Each wanted worksheet is read with its comments, hyperlinks, tables and
 * pictures. Skipped sheets or rows are read whole into SkippedContent so a save can write them
 * back. Finally come defined names, filter database names and the active sheet. Errors on the path
 * a load needs raise PackageError. Errors while keeping skipped content only set a save refusal.
 */
#include "xlsx/unpackager.h"

#include <limits>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "model/book.h"
#include "model/filter_database_name.h"
#include "model/message_text.h"
#include "model/picture_types.h"
#include "model/pictures.h"
#include "model/sheet.h"
#include "model/skipped_content.h"
#include "model/text_codec.h"
#include "xlsx/comments_part.h"
#include "xlsx/content_types_part.h"
#include "xlsx/defined_names_part.h"
#include "xlsx/drawing_part.h"
#include "xlsx/hyperlinks_part.h"
#include "xlsx/package_error.h"
#include "xlsx/relationships_part.h"
#include "xlsx/shared_strings_part.h"
#include "xlsx/styles_part.h"
#include "xlsx/table_part.h"
#include "xlsx/workbook_part.h"
#include "xlsx/workbook_settings.h"
#include "xlsx/worksheet_part.h"
#include "xlsx/xml_reading.h"
#include "xlsx/zip_archive.h"

namespace kit::xlsx {

namespace {

class Unpackager {
  public:
    Unpackager(std::span<const uint8_t> bytes, const ReadOptions& options, Book& book)
        : zip_(bytes), options_(options), book_(book) {}

    void Read() {
        const std::string workbookPart = FindWorkbookPart();
        pugi::xml_document workbookDoc;
        // FindWorkbookPart returns only a part the zip holds, so the result of Read can be
        // dereferenced here.
        ParsePart(*zip_.Read(workbookPart), workbookPart, workbookDoc);
        pugi::xml_node workbook = RootElement(workbookDoc);
        if (LocalName(workbook) != "workbook") ThrowNotPackage("the workbook part holds no workbook");
        WorkbookInfo info = ReadWorkbook(workbook);
        // -1 means every sheet; any other value must index an existing sheet. For example, with 3
        // sheets, both 3 and -2 throw.
        if (options_.sheetIndex < -1 ||
            (options_.sheetIndex >= 0 && static_cast<size_t>(options_.sheetIndex) >= info.sheets.size())) {
            throw PackageError("invalid sheet index");
        }
        std::vector<Relationship> rels = ReadRels(workbookPart);

        // Without [Content_Types].xml the template flag is left as the book had it.
        if (std::optional<std::string> types = zip_.Read("[Content_Types].xml")) {
            std::optional<std::string> type = ParseContentTypes(*types).TypeOf(workbookPart);
            book_.settings().isTemplate = type && IsTemplateContentType(*type);
        }
        ReadWorkbookSettings(workbook, book_);

        // Both stay empty when infoOnly is set or the parts are absent; worksheets are still
        // handed the empty tables.
        std::vector<uint32_t> xfMap;
        SharedStringsRange strings;
        if (!options_.infoOnly) {
            // RelatedPart returns only parts the zip holds, so Read is dereferenced safely after
            // it.
            if (std::optional<std::string> part = RelatedPart(workbookPart, rels, "styles")) {
                pugi::xml_document stylesDoc;
                ParsePart(*zip_.Read(*part), *part, stylesDoc);
                ReadStylesPart(RootElement(stylesDoc), book_, xfMap);
            }
            if (std::optional<std::string> part = RelatedPart(workbookPart, rels, "sharedStrings")) {
                strings = ReadSharedStrings(*zip_.Read(*part), *part, book_.strings());
            }
        }

        // Every entry is appended, including chart sheets, unknown kinds and sheets not wanted, so
        // book sheet indices equal workbook positions. This is what localSheetId and activeTab
        // rely on.
        for (size_t i = 0; i < info.sheets.size(); ++i) {
            const WorkbookSheetEntry& entry = info.sheets[i];
            const Relationship* rel = FindRelById(rels, entry.relId);
            // A sheet with no internal relationship fails the whole load, even when that sheet is
            // not the one asked for.
            if (!rel || rel->external) ThrowNotPackage("a sheet of the workbook has no part");
            kit::SheetType type = kit::SheetType::Unknown;
            if (IsRelType(rel->type, "worksheet"))
                type = kit::SheetType::Sheet;
            else if (IsRelType(rel->type, "chartsheet"))
                type = kit::SheetType::Chart;
            Sheet& sheet = book_.AppendSheet(entry.name, type);
            sheet.SetStateUnchecked(entry.state);

            bool wanted = options_.sheetIndex == -1 || static_cast<size_t>(options_.sheetIndex) == i;
            // For infoOnly loads and non-worksheets, only the name, kind and state are kept.
            if (options_.infoOnly || type != kit::SheetType::Sheet) continue;
            std::optional<std::string> part = ResolveTarget(workbookPart, rel->target);
            if (!wanted) {
                // A sheet outside the asked index is still read, into hidden skipped content. Its
                // failure does not stop the load.
                KeepSkippedSheet(part, sheet, strings, xfMap);
                continue;
            }
            if (!part || !zip_.Has(*part)) ThrowNotPackage("the workbook names a sheet part that is missing");
            // A negative firstRow means row 0, and a negative lastRow means no upper limit
            // (INT32_MAX).
            WorksheetReadContext context{
                book_,
                strings,
                xfMap,
                book_.settings().date1904 ? DateSystem::k1904 : DateSystem::k1900,
                options_.firstRow < 0 ? 0 : options_.firstRow,
                options_.lastRow < 0 ? std::numeric_limits<int32_t>::max() : options_.lastRow,
                {},
                {}};
            ReadWorksheet(*zip_.Read(*part), *part, sheet, context);
            ReadSheetComments(*part, sheet, context.firstRow, context.lastRow);
            ReadSheetLinksAndTables(*part, sheet, context);
            ReadSheetPictures(*part, sheet);
            // Only a real row window leaves rows out. firstRow 0 with a negative lastRow loads
            // everything, so nothing needs keeping.
            if (options_.firstRow > 0 || options_.lastRow >= 0) {
                KeepSkippedRows(*part, sheet, context);
            }
        }
        ReadDefinedNames(workbook, book_);
        // Every auto-filter read has its filter database name, also where the file left it out.
        for (const auto& sheet : book_.sheets())
            if (sheet->content().filters.autoFilter) KeepFilterDatabaseName(*sheet);
        // ReadWorkbook stores only non-negative tabs. An index at or past the sheet count falls
        // back to the first sheet.
        int32_t active = info.activeTab;
        book_.SetActiveSheetIndex(static_cast<size_t>(active) < info.sheets.size() ? active : 0);
    }

  private:
    // The part the package's officeDocument relationship names; xl/workbook.xml when the package has no
    // relationships part (some writers leave it out).
    std::string FindWorkbookPart() {
        // When the package relationships exist, only an officeDocument target that the zip holds
        // is accepted; the xl/workbook.xml fallback is used only without them.
        if (zip_.Has("_rels/.rels")) {
            std::vector<Relationship> rels = ReadRels("");
            for (const Relationship& rel : rels) {
                if (rel.external || !IsRelType(rel.type, "officeDocument")) continue;
                std::optional<std::string> part = ResolveTarget("", rel.target);
                if (part && zip_.Has(*part)) return *part;
            }
        } else if (zip_.Has("xl/workbook.xml")) {
            return "xl/workbook.xml";
        }
        ThrowNotPackage("it holds no workbook");
    }

    // A part with no relationships part yields an empty list, which callers treat as having no
    // relationships.
    std::vector<Relationship> ReadRels(const std::string& sourcePart) {
        const std::string relsPart = RelsPartName(sourcePart);
        std::optional<std::string> xml = zip_.Read(relsPart);
        if (!xml) return {};
        return ParseRelationships(*xml, relsPart);
    }

    // The part of the first relationship of a kind, when the package holds it.
    std::optional<std::string> RelatedPart(const std::string& sourcePart,
                                           const std::vector<Relationship>& rels, std::string_view kind) {
        // Only the first relationship of the kind counts. A target that does not resolve or is not
        // in the zip reads as absent.
        const Relationship* rel = FindRel(rels, kind);
        if (!rel) return std::nullopt;
        std::optional<std::string> part = ResolveTarget(sourcePart, rel->target);
        if (!part || !zip_.Has(*part)) return std::nullopt;
        return part;
    }

    // Only comments within firstRow..lastRow are passed the bounds. The vmlDrawing is read only
    // when a comments part exists.
    void ReadSheetComments(const std::string& sheetPart, Sheet& sheet, int32_t firstRow, int32_t lastRow) {
        std::vector<Relationship> rels = ReadRels(sheetPart);
        std::optional<std::string> comments = RelatedPart(sheetPart, rels, "comments");
        if (!comments) return;
        ReadComments(*zip_.Read(*comments), *comments, sheet.cells(), firstRow, lastRow);
        if (std::optional<std::string> drawing = RelatedPart(sheetPart, rels, "vmlDrawing")) {
            ReadCommentsDrawing(*zip_.Read(*drawing), sheet.cells());
        }
    }

    // Reads a whole worksheet part into `content`, as a load of every row would.
    void ReadWholeSheet(const std::string& part, const Sheet& shownAs, WorksheetReadContext context,
                        SheetContent& content) {
        // A scratch sheet with the same name keeps the real sheet untouched. The context is taken
        // by value, so widening the rows here does not change the caller's window.
        Sheet scratch(book_, shownAs.name(), kit::SheetType::Sheet);
        context.firstRow = 0;
        context.lastRow = std::numeric_limits<int32_t>::max();
        ReadWorksheet(*zip_.Read(part), part, scratch, context);
        ReadSheetComments(part, scratch, context.firstRow, context.lastRow);
        ReadSheetLinksAndTables(part, scratch, context);
        ReadSheetPictures(part, scratch);
        content = std::move(scratch.content());
    }

    // A sheet that a partial load skips is read all the same and kept out of sight, so a save writes it
    // back. Should it not be readable, the load goes on and a save is refused instead.
    void KeepSkippedSheet(const std::optional<std::string>& part, Sheet& sheet, SharedStringsRange strings,
                          const std::vector<uint32_t>& xfMap) {
        try {
            if (!part || !zip_.Has(*part)) ThrowNotPackage("the workbook names a sheet part that is missing");
            // The row bounds are left at their defaults because ReadWholeSheet sets the full range
            // anyway.
            WorksheetReadContext context{
                .book = book_,
                .strings = strings,
                .xfMap = xfMap,
                .dateSystem = book_.settings().date1904 ? DateSystem::k1904 : DateSystem::k1900,
                .hyperlinks = {},
                .tableRelIds = {}};
            auto skipped = std::make_shared<SkippedContent>();
            ReadWholeSheet(*part, sheet, context, skipped->content);
            sheet.SetSkipped(std::move(skipped));
        } catch (const PackageError& e) {
            // Any PackageError from this sheet turns into a save refusal; the rest of the book
            // still loads.
            RefuseSaving(sheet, e.what());
        }
    }

    // The rows of a sheet that a partial load leaves out, kept out of sight for a save.
    void KeepSkippedRows(const std::string& part, Sheet& sheet, const WorksheetReadContext& loaded) {
        try {
            auto skipped = std::make_shared<SkippedContent>();
            ReadWholeSheet(part, sheet, loaded, skipped->content);
            // wholeSheet false with the loaded window's bounds records which rows the visible
            // sheet already holds. DropLoadedRows receives the same bounds, so the two stay
            // consistent. For example, lastRow INT32_MAX stays 2147483647 as uint32.
            skipped->wholeSheet = false;
            skipped->firstRow = static_cast<uint32_t>(loaded.firstRow);
            skipped->lastRow = static_cast<uint32_t>(loaded.lastRow);
            DropLoadedRows(skipped->content, skipped->firstRow, skipped->lastRow);
            sheet.SetSkipped(std::move(skipped));
        } catch (const PackageError& e) {
            RefuseSaving(sheet, e.what());
        }
    }

    void RefuseSaving(const Sheet& sheet, const char* why) {
        // Only the first refusal is kept; later failing sheets do not replace its message.
        if (!book_.saveRefusal().empty()) return;
        book_.saveRefusal() = "the workbook was loaded in part and sheet \"" + MessageText(sheet.name()) +
                              "\", which the load skipped, cannot be read (" + why +
                              "): saving would lose it; load the whole file first";
    }

    void ReadSheetLinksAndTables(const std::string& sheetPart, Sheet& sheet,
                                 const WorksheetReadContext& context) {
        // Skips reading the sheet's relationships when the worksheet named neither hyperlinks nor
        // tables.
        if (context.hyperlinks.empty() && context.tableRelIds.empty()) return;
        std::vector<Relationship> rels = ReadRels(sheetPart);
        AddHyperlinks(context.hyperlinks, rels, sheet);
        for (const std::string& id : context.tableRelIds) {
            const Relationship* rel = FindRelById(rels, id);
            // Table references with a missing or external relationship, or a part not in the zip,
            // are dropped silently. A PackageError from ReadTable still propagates.
            if (!rel || rel->external) continue;
            std::optional<std::string> part = ResolveTarget(sheetPart, rel->target);
            if (!part || !zip_.Has(*part)) continue;
            sheet.content().tables.Add(ReadTable(*zip_.Read(*part), *part));
        }
    }

    // The pictures of the sheet's drawing part. A media part that several anchors (or sheets) show
    // becomes one workbook picture; a picture whose bytes are of no known format is left out.
    void ReadSheetPictures(const std::string& sheetPart, Sheet& sheet) {
        std::vector<Relationship> sheetRels = ReadRels(sheetPart);
        std::optional<std::string> drawing = RelatedPart(sheetPart, sheetRels, "drawing");
        if (!drawing) return;
        std::vector<DrawingAnchorInFile> anchors = ReadDrawing(*zip_.Read(*drawing), *drawing, sheet);
        if (anchors.empty()) return;
        // The drawing's own relationships map each anchor's relId to a media or external target.
        std::vector<Relationship> rels = ReadRels(*drawing);
        for (DrawingAnchorInFile& anchor : anchors) {
            const Relationship* rel = FindRelById(rels, anchor.ref.relId);
            if (!rel) continue;
            // An external target becomes a linked picture. A negative id means no usable picture,
            // and the anchor is not placed.
            const int32_t id =
                rel->external ? LinkedPicture(rel->target) : EmbeddedPicture(*drawing, rel->target);
            if (id < 0) continue;
            anchor.placement.pictureId = id;
            sheet.content().pictures.push_back(anchor.placement);
        }
    }

    int32_t EmbeddedPicture(const std::string& drawingPart, const std::string& target) {
        std::optional<std::string> media = ResolveTarget(drawingPart, target);
        if (!media) return -1;
        // The cache returns the same id for a media part seen before, so an image shared by
        // anchors or sheets is appended once. Failures are cached as -1 and not retried.
        if (auto known = pictureOfPart_.find(*media); known != pictureOfPart_.end()) return known->second;
        std::optional<std::string> data = zip_.Read(*media);
        int32_t id = -1;
        if (data) {
            Picture picture;
            auto bytes = std::make_shared<std::vector<uint8_t>>(data->begin(), data->end());
            std::string why;
            // Only bytes that DetectPicture recognises become a workbook picture; otherwise id
            // stays -1.
            if (DetectPicture(*bytes, &picture.info, &why)) {
                picture.bytes = std::move(bytes);
                id = book_.pictures().Append(std::move(picture));
            }
        }
        pictureOfPart_.emplace(*media, id);
        return id;
    }

    // A picture that names only an external file: its format is told by the file's extension.
    int32_t LinkedPicture(const std::string& target) {
        // The "link:" prefix keeps linked targets apart from media part names in the same cache
        // map.
        const std::string key = "link:" + target;
        if (auto known = pictureOfPart_.find(key); known != pictureOfPart_.end()) return known->second;
        // The extension is whatever follows the last dot, lowercased in ASCII. For example,
        // "Cat.PNG" gives "png", and a target with no dot gives an empty extension.
        const size_t dot = target.rfind('.');
        std::string extension = dot == std::string::npos ? std::string() : target.substr(dot + 1);
        for (char& c : extension)
            if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
        int32_t id = -1;
        // An unknown extension or an empty target yields -1 and no picture.
        if (const PictureFormat* format = FormatOfExtension(extension); format && !target.empty()) {
            Picture picture;
            picture.info.format = *format;
            picture.linkPath = ToUtf16(target);
            id = book_.pictures().Append(std::move(picture));
        }
        pictureOfPart_.emplace(key, id);
        return id;
    }

    ZipReader zip_;
    std::map<std::string, int32_t, std::less<>> pictureOfPart_;  // media part or "link:" target -> id
    // A reference, so the options and book must outlive the Unpackager; ReadPackage keeps both
    // alive for the call.
    const ReadOptions& options_;
    Book& book_;
};

}  // namespace

void ReadPackage(std::span<const uint8_t> bytes, const ReadOptions& options, Book& into) {
    // The Unpackager is a temporary; its picture cache lasts for this one package.
    Unpackager(bytes, options, into).Read();
}

}  // namespace kit::xlsx
