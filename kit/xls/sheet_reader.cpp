/*
 * Reads one worksheet substream into a Sheet through SheetReader, which walks the records once and
 * dispatches each top-level record by type. Cell records go straight into the sheet's cell store;
 * others go to readers for hyperlinks, filters, validations, the grid, comments and pictures, of
 * which the grid, filter, comment and picture ones are completed in Finish. Formulas that point to
 * a shared or array formula are remembered and resolved in Finish, once every SHRFMLA and ARRAY
 * record has been seen. A STRING record supplies the text of the formula cell read just before it,
 * tracked in pendingString_. SheetUsesR1C1 separately scans the start of a substream for its
 * REFMODE record.
 */
#include "xls/sheet_reader.h"

#include <map>
#include <optional>

#include "model/book.h"
#include "model/sheet.h"
#include "xls/byte_reader.h"
#include "xls/comment_geometry.h"
#include "xls/comment_records.h"
#include "xls/filter_records.h"
#include "xls/formula_links.h"
#include "xls/formula_records.h"
#include "xls/formula_tokens_bridge.h"
#include "xls/grid_records.h"
#include "xls/hlink_records.h"
#include "xls/ignored_error_records.h"
#include "xls/page_records.h"
#include "xls/picture_records.h"
#include "xls/protection_feature_records.h"
#include "xls/record_ids.h"
#include "xls/record_reader.h"
#include "xls/rk_numbers.h"
#include "xls/sheet_ext_records.h"
#include "xls/validation_records.h"
#include "xls/xls_error.h"

namespace kit::xls {

namespace {

constexpr uint32_t kColumns = 256;
constexpr uint8_t kTokenExp = 0x01;  // "the formula is the shared or array formula anchored at ..."

bool IsErrorCode(uint8_t code) {
    switch (code) {
        case 0x00:
        case 0x07:
        case 0x0F:
        case 0x17:
        case 0x1D:
        case 0x24:
        case 0x2A:
            return true;
        default:
            return false;
    }
}

// Example: code 0x07 is kept as it is; 0x05 is not in IsErrorCode's list and becomes 0x2A.
int32_t ErrorValue(uint8_t code) {
    return IsErrorCode(code) ? code : 0x2A;  // an unknown error reads as #N/A
}

class SheetReader {
  public:
    // links_ and validations_ are built by member initializers that read sheet_ and context_, so
    // those two must stay declared above them.
    SheetReader(Sheet& sheet, SheetReadContext& context)
        : sheet_(sheet),
          cells_(sheet.cells()),
          context_(context),
          grid_(context.xfMap, context.firstRow, context.lastRow) {}

    void Read(std::span<const uint8_t> stream, size_t offset) {
        RecordReader records(stream, offset);
        Record record;
        // The first record must be a BOF of at least 4 bytes whose second field is 0x0010, the
        // value the writer stores for a worksheet.
        if (!records.Next(record) || record.type != rec::kBof || record.data.size() < 4 ||
            LoadU16(record.data.data() + 2) != 0x0010) {
            ThrowDamaged("a sheet's offset does not lead to the start of a worksheet");
        }
        int nested = 0;  // substreams inside this one (charts of drawings) are skipped
        while (records.Next(record)) {
            if (record.type == rec::kBof) {
                ++nested;
                continue;
            }
            if (record.type == rec::kEof) {
                // An EOF at depth 0 closes this sheet; any other EOF closes a nested substream.
                // Finish still runs when the stream ends without that EOF.
                if (nested-- == 0) break;
                continue;
            }
            if (nested == 0) OnRecord(record);
        }
        Finish();
    }

  private:
    // Compared as 64-bit values so the int32 bounds from the context, including a negative
    // firstRow, compare correctly with any 16-bit row.
    bool Wanted(uint32_t row) const {
        return static_cast<int64_t>(row) >= context_.firstRow &&
               static_cast<int64_t>(row) <= context_.lastRow;
    }

    void CheckColumn(uint32_t col) const {
        if (col >= kColumns) {
            ThrowDamaged("a cell lies outside the XLS grid (column " + std::to_string(col + 1) + ")");
        }
    }

    // An XF index past the map falls back to format 0 rather than failing.
    uint32_t Format(uint16_t xf) const { return xf < context_.xfMap.size() ? context_.xfMap[xf] : 0; }

    // Checks the record holds the cell header and `extra` bytes; gives the row if the cell is wanted.
    std::optional<uint32_t> CellRow(const Record& record, size_t extra, const char* what) const {
        // The 6-byte header is row, column and XF index. The column is checked before the row
        // filter, so a cell beyond column 255 raises even in a skipped row.
        if (record.data.size() < 6 + extra) ThrowDamaged(std::string(what) + " is truncated");
        const uint32_t row = LoadU16(record.data.data());
        CheckColumn(LoadU16(record.data.data() + 2));
        if (!Wanted(row)) return std::nullopt;
        return row;
    }

    void Put(uint32_t row, uint32_t col, Cell cell) { cells_.Append(row, col, cell); }

    // Interns an SST text into the workbook on its first use and caches the result in sstToBook,
    // so texts no cell names are never interned and repeated uses share one workbook text.
    uint32_t BookText(uint32_t sstIndex) {
        if (sstIndex >= context_.sst.size()) {
            ThrowDamaged("a cell names text " + std::to_string(sstIndex) + " of a string table holding " +
                         std::to_string(context_.sst.size()));
        }
        uint32_t& index = context_.sstToBook[sstIndex];
        if (index == kNoText) index = context_.book.strings().Intern(context_.sst[sstIndex]);
        return index;
    }

    void OnRecord(const Record& record) {
        const uint8_t* d = record.data.data();
        switch (record.type) {
            case rec::kNumber:
                if (auto row = CellRow(record, 8, "a NUMBER record"))
                    Put(*row, LoadU16(d + 2), Cell::Number(LoadF64(d + 6), Format(LoadU16(d + 4))));
                break;
            case rec::kRk:
                if (auto row = CellRow(record, 4, "an RK record"))
                    Put(*row, LoadU16(d + 2), Cell::Number(DecodeRk(LoadU32(d + 6)), Format(LoadU16(d + 4))));
                break;
            case rec::kMulRk:
                OnMulRk(record);
                break;
            case rec::kLabelSst:
                if (auto row = CellRow(record, 4, "a LABELSST record"))
                    Put(*row, LoadU16(d + 2), Cell::String(BookText(LoadU32(d + 6)), Format(LoadU16(d + 4))));
                break;
            case rec::kLabel:
            case rec::kRString:
                if (auto row = CellRow(record, 0, "a LABEL record")) {
                    RecordCursor in(record, "a LABEL record");
                    in.Skip(6);
                    const uint32_t text = context_.book.strings().Intern(in.String16());
                    Put(*row, LoadU16(d + 2), Cell::String(text, Format(LoadU16(d + 4))));
                }
                break;
            case rec::kBoolErr:
                if (auto row = CellRow(record, 2, "a BOOLERR record")) {
                    const uint32_t format = Format(LoadU16(d + 4));
                    // The byte at 7 chooses between error and boolean; the byte at 6 is the value.
                    Put(*row, LoadU16(d + 2),
                        d[7] ? Cell::Error(ErrorValue(d[6]), format) : Cell::Boolean(d[6] != 0, format));
                }
                break;
            case rec::kBlank:
                if (auto row = CellRow(record, 0, "a BLANK record"))
                    Put(*row, LoadU16(d + 2), Cell::Blank(Format(LoadU16(d + 4))));
                break;
            case rec::kMulBlank:
                OnMulBlank(record);
                break;
            case rec::kFormula:
                OnFormula(record);
                break;
            case rec::kString:
                OnString(record);
                break;
            case rec::kShrFmla:
            case rec::kArray:
                OnSharedFormula(record);
                break;
            case rec::kMsoDrawing:
                comments_.OnDrawing(record);
                pictures_.OnDrawing(record);
                break;
            case rec::kObj:
                comments_.OnObject(record);
                pictures_.OnObject(record);
                break;
            case rec::kTxo:
                comments_.OnTextBox(record);
                break;
            case rec::kNote:
                comments_.OnNote(record);
                break;
            default:
                // Each reader returns whether it took the record, and the first to take it ends
                // the chain; a record none takes goes to both the page and view reader and the
                // grid reader.
                if (links_.OnRecord(record)) break;
                if (ReadSheetExt(record, context_.palette, sheet_) || ReadProtectionFeature(record, sheet_) ||
                    ReadIgnoredErrors(record, sheet_) || filters_.OnRecord(record) ||
                    validations_.OnRecord(record))
                    break;
                ReadPageOrViewRecord(record, sheet_);
                grid_.OnRecord(record);
                break;
        }
        // Only FORMULA, SHRFMLA and ARRAY may stand between a string-result formula and its STRING
        // record; any other record drops the pending cell, and OnFormula resets it itself for each
        // new formula.
        if (record.type != rec::kFormula && record.type != rec::kShrFmla && record.type != rec::kArray)
            pendingString_.reset();
    }

    void OnMulRk(const Record& record) {
        const std::span<const uint8_t> d = record.data;
        // The payload is the 2-byte row and first column, 6 bytes (XF index and RK value) per
        // cell, and a 2-byte last column that is not read; the cell count comes from the length
        // instead.
        if (d.size() < 6 || (d.size() - 6) % 6 != 0) ThrowDamaged("a MULRK record has a wrong length");
        const uint32_t row = LoadU16(d.data()), first = LoadU16(d.data() + 2);
        const size_t count = (d.size() - 6) / 6;
        CheckColumn(static_cast<uint32_t>(first + count - 1));
        if (!Wanted(row)) return;
        for (size_t k = 0; k < count; ++k) {
            const uint8_t* p = d.data() + 4 + 6 * k;
            Put(row, static_cast<uint32_t>(first + k),
                Cell::Number(DecodeRk(LoadU32(p + 2)), Format(LoadU16(p))));
        }
    }

    void OnMulBlank(const Record& record) {
        const std::span<const uint8_t> d = record.data;
        if (d.size() < 6 || d.size() % 2 != 0) ThrowDamaged("a MULBLANK record has a wrong length");
        const uint32_t row = LoadU16(d.data()), first = LoadU16(d.data() + 2);
        // Example: 12 bytes hold the row, the first column, three 2-byte XF indexes and the last
        // column, so count is (12 - 6) / 2 = 3.
        const size_t count = (d.size() - 6) / 2;
        CheckColumn(static_cast<uint32_t>(first + count - 1));
        if (!Wanted(row)) return;
        for (size_t k = 0; k < count; ++k) {
            Put(row, static_cast<uint32_t>(first + k), Cell::Blank(Format(LoadU16(d.data() + 4 + 2 * k))));
        }
    }

    void OnFormula(const Record& record) {
        const std::span<const uint8_t> d = record.data;
        // The fixed part is 22 bytes: row, column and XF at 0, the 8-byte cached result at 6,
        // flags at 14 and the token byte count at 20; tokens start at 22 and whatever follows them
        // is passed on as extra data.
        if (d.size() < 22) ThrowDamaged("a FORMULA record is truncated");
        const uint32_t row = LoadU16(d.data()), col = LoadU16(d.data() + 2);
        CheckColumn(col);
        const uint16_t flags = LoadU16(d.data() + 14);
        const uint16_t tokenBytes = LoadU16(d.data() + 20);
        if (tokenBytes > d.size() - 22)
            ThrowDamaged("a FORMULA record's tokens run past the end of the record");
        const std::span<const uint8_t> rgce = d.subspan(22, tokenBytes);
        const std::span<const uint8_t> extra = d.subspan(22 + tokenBytes);
        // Cleared before the row filter so a skipped formula cannot leave an earlier cell waiting
        // for a STRING record.
        pendingString_.reset();
        if (!Wanted(row)) return;

        const uint32_t format = Format(LoadU16(d.data() + 4));
        const FormulaResult result = ReadFormulaResult(d.subspan(6, 8), flags);
        Cell cached = Cell::Number(0, format);
        switch (result.kind) {
            case FormulaResult::Kind::Number:
                cached = Cell::Number(result.number, format);
                break;
            // A string result starts as the empty text; the STRING record that follows replaces
            // it.
            case FormulaResult::Kind::String:
            case FormulaResult::Kind::EmptyString:
                cached = Cell::String(context_.book.strings().Intern(u""), format);
                break;
            case FormulaResult::Kind::Boolean:
                cached = Cell::Boolean(result.code != 0, format);
                break;
            case FormulaResult::Kind::Error:
                cached = Cell::Error(ErrorValue(result.code), format);
                break;
            case FormulaResult::Kind::None:
                // The cell stays a number of 0 but is flagged as having no cached value.
                cached.flags = Cell::kNoCachedValue;
                break;
        }
        Put(row, col, cached);
        if (result.kind == FormulaResult::Kind::String) pendingString_ = CellKey(row, col);

        // A formula made of the exp token with a 2-byte anchor row and column takes its tokens
        // from the shared or array formula at that anchor, which may come later in the stream, so
        // the cell is resolved in Finish.
        if (rgce.size() >= 5 && rgce[0] == kTokenExp) {
            deferred_.push_back({row, col, LoadU16(rgce.data() + 1), LoadU16(rgce.data() + 3)});
            return;
        }
        SetFormula(row, col, rgce, extra);
    }

    void SetFormula(uint32_t row, uint32_t col, std::span<const uint8_t> rgce,
                    std::span<const uint8_t> extra) {
        // An empty decoded text is treated the same as a decoding failure.
        std::string error;
        // Tokens the codec cannot turn into text leave the cell with its cached value.
        if (auto text = DecodeCellFormula(rgce, extra, context_.links, row, col, &error);
            text && !text->empty())
            cells_.SetFormula(row, col, std::move(*text));
    }

    void OnString(const Record& record) {
        if (!pendingString_) return;
        RecordCursor in(record, "a STRING record");
        const std::u16string text = in.String16();
        // Only the cached text changes; the format set in OnFormula stays.
        if (Cell* cell = cells_.Find(KeyRow(*pendingString_), KeyCol(*pendingString_)))
            cell->value.string = context_.book.strings().Intern(text);
        pendingString_.reset();
    }

    void OnSharedFormula(const Record& record) {
        const std::span<const uint8_t> d = record.data;
        // Both start with the range they cover; SHRFMLA then has 2 bytes before its token count, ARRAY 6.
        const size_t countAt = record.type == rec::kShrFmla ? 8 : 12;
        if (d.size() < countAt + 2) ThrowDamaged("a shared formula record is truncated");
        const uint16_t tokenBytes = LoadU16(d.data() + countAt);
        if (tokenBytes > d.size() - countAt - 2) {
            ThrowDamaged("a shared formula record's tokens run past the end of the record");
        }
        Shared shared;
        shared.rgce.assign(d.begin() + static_cast<ptrdiff_t>(countAt + 2),
                           d.begin() + static_cast<ptrdiff_t>(countAt + 2 + tokenBytes));
        shared.extra.assign(d.begin() + static_cast<ptrdiff_t>(countAt + 2 + tokenBytes), d.end());
        // Keyed by the range's first row (bytes 0-1) and first column (byte 4), matching the
        // anchor an exp token names; a later record with the same anchor replaces the earlier one.
        shared_[CellKey(LoadU16(d.data()), d[4])] = std::move(shared);
    }

    void Finish() {
        // Comments below are placed with GridPixels computed from the sheet after grid_.Finish has
        // run.
        grid_.Finish(sheet_);
        filters_.Finish(sheet_);
        for (const Deferred& cell : deferred_) {
            const auto shared = shared_.find(CellKey(cell.anchorRow, cell.anchorCol));
            // A deferred cell whose anchor has no shared or array record keeps only its cached
            // value.
            if (shared != shared_.end())
                SetFormula(cell.row, cell.col, shared->second.rgce, shared->second.extra);
        }
        for (auto& [key, comment] : comments_.Take(GridPixels(sheet_))) {
            // A comment anchored outside the grid raises; one in a skipped row is dropped.
            CheckColumn(KeyCol(key));
            if (Wanted(KeyRow(key))) cells_.SetComment(KeyRow(key), KeyCol(key), std::move(comment));
        }
        // Pictures are taken only when the context supplies the blip store they name.
        if (context_.pictures) sheet_.content().pictures = pictures_.Take(sheet_, *context_.pictures);
    }

    static constexpr uint32_t kNoText = 0xFFFFFFFF;

    struct Deferred {
        uint32_t row, col, anchorRow, anchorCol;
    };
    struct Shared {
        std::vector<uint8_t> rgce, extra;
    };

    Sheet& sheet_;
    CellStore& cells_;
    SheetReadContext& context_;
    GridRecordReader grid_;
    CommentCollector comments_;
    PictureCollector pictures_;
    HyperlinkReader links_{sheet_.content().hyperlinks};
    FilterRecordReader filters_;
    ValidationReader validations_{sheet_.content().filters.validations, context_.links};
    std::optional<uint64_t> pendingString_;  // the formula cell whose text the next STRING record holds
    std::vector<Deferred> deferred_;
    std::map<uint64_t, Shared> shared_;  // shared and array formulas by their first cell
};

}  // namespace

void ReadSheet(std::span<const uint8_t> stream, size_t offset, Sheet& sheet, SheetReadContext& context) {
    SheetReader(sheet, context).Read(stream, offset);
}

// Looks only at the records before the first DIMENSIONS, ROW, BOF or EOF; a REFMODE value of 0
// means R1C1, the same value the writer stores when r1c1 is set.
bool SheetUsesR1C1(std::span<const uint8_t> stream, size_t offset) {
    RecordReader records(stream, offset);
    Record record;
    if (!records.Next(record) || record.type != rec::kBof) return false;
    while (records.Next(record)) {
        switch (record.type) {
            case rec::kRefMode:
                return record.data.size() >= 2 && LoadU16(record.data.data()) == 0;
            case rec::kEof:
            case rec::kBof:
            case rec::kDimensions:
            case rec::kRow:
                return false;
            default:
                break;
        }
    }
    return false;
}

}  // namespace kit::xls
