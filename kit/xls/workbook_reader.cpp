// Reads a .xls file: finds the Workbook stream in the compound file, reads the globals (settings, style
// tables, sheet list, string table, links), then each wanted worksheet's substream.
#include <algorithm>
#include <array>
#include <limits>
#include <map>
#include <optional>
#include <string>

#include "model/book.h"
#include "model/colors.h"
#include "model/number_formats.h"
#include "model/sheet.h"
#include "model/style_values.h"
#include "xls/byte_reader.h"
#include "xls/cfb_reader.h"
#include "xls/colors_in_file.h"
#include "xls/filter_records.h"
#include "xls/font_records.h"
#include "xls/formula_links.h"
#include "xls/name_records.h"
#include "xls/picture_blips.h"
#include "xls/record_ids.h"
#include "xls/record_reader.h"
#include "xls/shared_string_table.h"
#include "xls/sheet_reader.h"
#include "xls/xf_records.h"
#include "xls/xls_codec.h"
#include "xls/xls_error.h"

namespace kit::xls {

namespace {

constexpr uint16_t kBiff8 = 0x0600;
constexpr uint16_t kBiff5 = 0x0500;
constexpr const char* kEncrypted = "the workbook is encrypted";
constexpr const char* kBiff5Refusal = "BIFF5 workbooks (Excel 5.0/95) are not supported";

// Files that are not compound files: a ZIP package, or the plain BIFF streams of Excel 2.x to 4.0.
[[noreturn]] void RefuseOtherFormat(std::span<const uint8_t> bytes) {
    // Starts with the ZIP local file header signature.
    if (bytes.size() >= 4 && bytes[0] == 'P' && bytes[1] == 'K' && bytes[2] == 3 && bytes[3] == 4) {
        ThrowNotXls("it is a ZIP package (an XLSX workbook?)");
    }
    if (bytes.size() >= 2) {
        // Otherwise the first two bytes are taken as a record type, to spot the BOF records of the
        // older formats.
        switch (LoadU16(bytes.data())) {
            case rec::kBofBiff2:
                throw XlsError("BIFF2 workbooks (Excel 2.x) are not supported");
            case rec::kBofBiff3:
                throw XlsError("BIFF3 workbooks (Excel 3.0) are not supported");
            case rec::kBofBiff4:
                throw XlsError("BIFF4 workbooks (Excel 4.0) are not supported");
            default:
                break;
        }
    }
    ThrowNotXls(bytes.empty() ? "it is empty" : "it is not a compound file");
}

// One BOUNDSHEET entry; offset is where the sheet's BOF lies in the Workbook stream.
struct SheetEntry {
    uint32_t offset = 0;
    kit::SheetType type = kit::SheetType::Sheet;
    kit::SheetState state = kit::SheetState::Visible;
    std::u16string name;
};

// What the globals substream holds, as read.
struct Globals {
    bool date1904 = false;
    // Zero-based index from WINDOW1, checked against the sheet count only when it is used.
    uint16_t activeTab = 0;
    FilePalette palette;
    std::vector<std::span<const uint8_t>> fonts;  // decoded once the palette is known
    // XF record data, kept raw like the fonts; each one holds at least 20 bytes.
    std::vector<std::span<const uint8_t>> xfs;
    // FORMAT records by id, in id order; a later record with the same id replaces an earlier one.
    std::map<uint16_t, std::u16string> numFormats;
    std::vector<SheetEntry> sheets;
    std::vector<std::u16string> sst;
    std::vector<uint8_t> drawingGroup;  // the MSODRAWINGGROUP records' data, joined
};

// Used once per file: Read fills the book from the globals first, then from the wanted sheets, and
// the members carry state between those steps.
class WorkbookReader {
  public:
    // links_ starts empty and is filled by the globals' SUPBOOK, EXTERNSHEET and NAME records.
    WorkbookReader(const ReadOptions& options, Book& book) : options_(options), book_(book), links_({}) {}

    void Read(std::span<const uint8_t> bytes) {
        // The refusals come in this order: not a compound file, then encrypted, then no Workbook
        // stream (where a Book stream means BIFF5).
        if (!IsCompoundFile(bytes)) RefuseOtherFormat(bytes);
        const CompoundFileReader container(bytes);
        if (container.HasStream(u"EncryptionInfo") || container.HasStream(u"EncryptedPackage")) {
            throw XlsError(kEncrypted);
        }
        std::optional<std::vector<uint8_t>> workbook = container.ReadStream(u"Workbook");
        if (!workbook) {
            if (container.HasStream(u"Book")) throw XlsError(kBiff5Refusal);
            ThrowNotXls("it holds no Workbook stream");
        }
        // The stream is kept for the whole read, because each sheet substream is read from it at
        // its BOUNDSHEET offset.
        stream_ = std::move(*workbook);
        ReadGlobals();
        // -1 reads every sheet; any other value must name a listed sheet. This is checked after
        // the globals, since only they give the sheet count.
        if (options_.sheetIndex < -1 ||
            (options_.sheetIndex >= 0 &&
             static_cast<size_t>(options_.sheetIndex) >= globals_.sheets.size())) {
            throw XlsError("invalid sheet index");
        }
        book_.settings().date1904 = globals_.date1904;
        // The book's reference style comes from the first worksheet whose offset lies inside the
        // stream; later sheets are not consulted.
        for (const SheetEntry& entry : globals_.sheets) {
            if (entry.type == kit::SheetType::Sheet && entry.offset < stream_.size()) {
                book_.settings().refR1C1 = SheetUsesR1C1(stream_, entry.offset);
                break;
            }
        }
        // An info-only read skips the style tables and pictures. Either way, the joined drawing
        // group is released before the sheets are read.
        if (!options_.infoOnly) BuildStyles();
        if (!options_.infoOnly) pictures_ = FilePictures(globals_.drawingGroup);
        globals_.drawingGroup = {};
        ReadSheets();
        // Pictures collected while reading the sheets are handed to the book only after every
        // sheet is read.
        pictures_.AddTo(book_.pictures());
        ReadBookNames(links_, book_);
        // After the sheets and the workbook's names: an auto-filter's range is its sheet's name.
        ResolveFilterRanges(book_);
        // An active tab past the last sheet falls back to the first.
        book_.SetActiveSheetIndex(globals_.activeTab < globals_.sheets.size() ? globals_.activeTab : 0);
    }

  private:
    // The first record must be a BOF of at least 4 bytes that names BIFF8 and has 0x0005 as its
    // second field, which the code treats as the globals. Records are then handed on until EOF,
    // and running out before it is damage.
    void ReadGlobals() {
        RecordReader records(stream_, 0);
        Record record;
        if (!records.Next(record) || record.type != rec::kBof || record.data.size() < 4) {
            ThrowNotXls("the Workbook stream does not start with a BOF record");
        }
        const uint16_t version = LoadU16(record.data.data());
        if (version == kBiff5) throw XlsError(kBiff5Refusal);
        if (version != kBiff8) {
            ThrowNotXls("its BOF record names BIFF version 0x" + Hex(version) + ", not BIFF8");
        }
        if (LoadU16(record.data.data() + 2) != 0x0005)
            ThrowNotXls("the Workbook stream does not start with its globals");
        while (records.Next(record)) {
            if (record.type == rec::kEof) return;
            OnGlobalsRecord(record);
        }
        ThrowDamaged("the workbook globals have no EOF record");
    }

    // Four uppercase hex digits, most significant first: 0x0500 gives "0500".
    static std::string Hex(uint16_t value) {
        const char* digits = "0123456789ABCDEF";
        std::string text;
        for (int shift = 12; shift >= 0; shift -= 4) text += digits[(value >> shift) & 0xF];
        return text;
    }

    void OnGlobalsRecord(const Record& record) {
        const std::span<const uint8_t> d = record.data;
        switch (record.type) {
            case rec::kFilePass:
                throw XlsError(kEncrypted);
            case rec::kDateMode:
                // Only the value 1 selects the 1904 date system; a short record leaves it off.
                globals_.date1904 = d.size() >= 2 && LoadU16(d.data()) == 1;
                break;
            case rec::kWindow1:
                // The active tab is read at offset 10; a record shorter than 12 bytes leaves the
                // value unchanged.
                if (d.size() >= 12) globals_.activeTab = LoadU16(d.data() + 10);
                break;
            case rec::kFont:
                // Fonts are stored undecoded because their colours need the palette, which may
                // appear later in the globals.
                globals_.fonts.push_back(d);
                break;
            case rec::kFormat: {
                RecordCursor in(record, "a FORMAT record");
                const uint16_t id = in.U16();
                globals_.numFormats[id] = in.String16();
                break;
            }
            case rec::kXf:
                if (d.size() < 20) ThrowDamaged("an XF record is truncated");
                globals_.xfs.push_back(d);
                break;
            case rec::kPalette:
                ReadPalette(record);
                break;
            case rec::kBoundSheet:
                ReadBoundSheet(record);
                break;
            case rec::kSst:
                // An info-only read does not need the strings.
                if (!options_.infoOnly) globals_.sst = ReadSharedStringTable(record);
                break;
            case rec::kSupBook:
                links_.ReadSupBook(record);
                break;
            case rec::kExternSheet:
                links_.ReadExternSheet(record);
                break;
            case rec::kName:
                links_.ReadName(record);
                break;
            case rec::kMsoDrawingGroup:
                AppendDrawingGroup(record);
                break;
            default:
                break;
        }
    }

    // The drawing group data can run over several MSODRAWINGGROUP records and their continuation
    // segments; each piece is appended in file order.
    void AppendDrawingGroup(const Record& record) {
        std::vector<uint8_t>& group = globals_.drawingGroup;
        group.insert(group.end(), record.data.begin(), record.data.end());
        for (std::span<const uint8_t> segment : record.continues)
            group.insert(group.end(), segment.begin(), segment.end());
    }

    // Every entry starts from the default colour of index 8 + i, then the first count entries are
    // overwritten with the file's colours. With count 3, entries 0-2 change and 3-55 keep their
    // defaults; entries past 56 are never read. The fourth byte of each file entry is skipped.
    void ReadPalette(const Record& record) {
        RecordCursor in(record, "the PALETTE record");
        const uint16_t count = in.U16();
        std::array<uint32_t, 56> entries{};
        for (size_t i = 0; i < entries.size(); ++i) {
            std::optional<Rgb> rgb = ColorToRgb(static_cast<int32_t>(8 + i));
            entries[i] = (uint32_t{rgb->red} << 16) | (uint32_t{rgb->green} << 8) | rgb->blue;
        }
        for (uint16_t i = 0; i < count && i < entries.size(); ++i) {
            const uint8_t red = in.U8(), green = in.U8(), blue = in.U8();
            in.U8();
            entries[i] = (uint32_t{red} << 16) | (uint32_t{green} << 8) | blue;
        }
        globals_.palette.Change(entries);
    }

    // The low two bits give the visibility, and the value 3 reads as Visible. Type 0 is a
    // worksheet, 2 a chart, and anything else Unknown. A list longer than 0xFFFF entries is
    // treated as damage.
    void ReadBoundSheet(const Record& record) {
        RecordCursor in(record, "a BOUNDSHEET record");
        SheetEntry entry;
        entry.offset = in.U32();
        const uint8_t visibility = in.U8() & 0x03;
        entry.state = visibility <= 2 ? static_cast<kit::SheetState>(visibility) : kit::SheetState::Visible;
        const uint8_t type = in.U8();
        entry.type = type == 0   ? kit::SheetType::Sheet
                     : type == 2 ? kit::SheetType::Chart
                                 : kit::SheetType::Unknown;
        entry.name = in.String8();
        if (globals_.sheets.size() >= 0xFFFF) ThrowDamaged("the workbook lists too many sheets");
        globals_.sheets.push_back(std::move(entry));
    }

    // Refuses more fonts than the file kind allows before decoding any, then decodes each saved
    // font record with the palette from the globals.
    void BuildStyles() {
        const FileKind kind = book_.fileKind();
        if (globals_.fonts.size() > MaxFonts(kind)) {
            throw XlsError("the workbook holds " + std::to_string(globals_.fonts.size()) +
                           " fonts, more than the " + std::to_string(MaxFonts(kind)) +
                           " a workbook can hold");
        }
        std::vector<FontRecord> fonts;
        for (size_t i = 0; i < globals_.fonts.size(); ++i) {
            Record record;
            record.type = rec::kFont;
            record.data = globals_.fonts[i];
            RecordCursor in(record, "a FONT record");
            fonts.push_back(ReadFont(in, globals_.palette));
        }

        CustomNumFormats numFormats;
        std::map<uint16_t, int32_t> numFormatIds;
        // A built-in id whose code matches that built-in is not added. Every other code becomes a
        // custom format, and one that fails to parse maps to 0.
        for (const auto& [id, code] : globals_.numFormats) {
            if (IsBuiltInNumFormat(id) && FindBuiltInNumFormat(code) == id)
                continue;  // a built-in spelled out
            std::string error;
            numFormatIds[id] = numFormats.Add(code, &error).value_or(0);
        }
        auto mapNumFormat = [&](int32_t id) -> int32_t {
            if (auto it = numFormatIds.find(static_cast<uint16_t>(id)); it != numFormatIds.end())
                return it->second;
            if (IsBuiltInNumFormat(id)) return id;
            // Locale-specific built-in dates show as the date format; other unknown ids as General.
            if ((id >= 27 && id <= 36) || (id >= 50 && id <= 58))
                return static_cast<int32_t>(NumFormat::Date);
            return 0;
        };

        std::vector<FormatRecord> formats;
        xfMap_.assign(globals_.xfs.size(), 0);
        // Style XFs are skipped and keep 0 in xfMap_, so cell XF indexes are renumbered: file XFs
        // [cell, style, cell] give xfMap_ [0, 0, 1]. A font index outside the decoded fonts
        // becomes 0.
        for (size_t i = 0; i < globals_.xfs.size(); ++i) {
            FileXf xf = ReadXf(globals_.xfs[i], globals_.palette);
            if (xf.isStyle) continue;
            if (formats.size() >= MaxFormats(kind)) {
                throw XlsError("the workbook holds more than the " + std::to_string(MaxFormats(kind)) +
                               " cell formats a workbook can hold");
            }
            const int64_t font = ModelFontIndex(xf.fileFont);
            xf.format.font =
                font >= 0 && static_cast<size_t>(font) < fonts.size() ? static_cast<uint32_t>(font) : 0;
            xf.format.numFormat = mapNumFormat(xf.format.numFormat);
            xfMap_[i] = static_cast<uint32_t>(formats.size());
            formats.push_back(xf.format);
        }
        // The style tables need a font, so a file with none gets the book's current first font.
        if (fonts.empty()) fonts.push_back(book_.styles().FontAt(0));
        book_.styles().ReplaceTables(std::move(formats), std::move(fonts), std::move(numFormats));
    }

    // Sheet names go to the links before any sheet is read, so references to later sheets resolve.
    void ReadSheets() {
        std::vector<std::u16string> names;
        for (const SheetEntry& entry : globals_.sheets) names.push_back(entry.name);
        links_.SetSheetNames(std::move(names));
        // One SST-to-book table, with every entry starting at 0xFFFFFFFF, is shared by all the
        // sheets read.
        std::vector<uint32_t> sstToBook(globals_.sst.size(), 0xFFFFFFFF);
        for (size_t i = 0; i < globals_.sheets.size(); ++i) {
            const SheetEntry& entry = globals_.sheets[i];
            // Every listed sheet is appended, including skipped ones and charts, so book indexes
            // match the file's sheet indexes.
            Sheet& sheet = book_.AppendSheet(entry.name, entry.type);
            sheet.SetStateUnchecked(entry.state);
            const bool wanted = options_.sheetIndex == -1 || static_cast<size_t>(options_.sheetIndex) == i;
            if (options_.infoOnly || !wanted || entry.type != kit::SheetType::Sheet) continue;
            if (entry.offset >= stream_.size())
                ThrowDamaged("a sheet's offset lies past the end of the Workbook stream");
            SheetReadContext context{book_, globals_.sst, sstToBook, xfMap_, links_};
            context.palette = &globals_.palette;
            // Formulas read from here on are decoded as belonging to sheet i.
            links_.SetFormulaSheet(static_cast<int32_t>(i));
            // A negative first row means row 0, and a negative last row means no limit.
            context.firstRow = options_.firstRow < 0 ? 0 : options_.firstRow;
            context.lastRow = options_.lastRow < 0 ? std::numeric_limits<int32_t>::max() : options_.lastRow;
            context.pictures = &pictures_;
            ReadSheet(stream_, entry.offset, sheet, context);
        }
    }

    const ReadOptions& options_;
    Book& book_;
    std::vector<uint8_t> stream_;
    Globals globals_;
    LinkTables links_;
    std::vector<uint32_t> xfMap_;
    FilePictures pictures_;
};

}  // namespace

// Each call uses a fresh reader, so nothing carries over between files.
void ReadWorkbook(std::span<const uint8_t> bytes, const ReadOptions& options, Book& into) {
    WorkbookReader(options, into).Read(bytes);
}

}  // namespace kit::xls
