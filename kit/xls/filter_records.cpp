/*
 * Writes a sheet's auto-filter as FILTERMODE, AUTOFILTERINFO and one AUTOFILTER record per column,
 * and reads these records back. Reading takes two steps. FilterRecordReader collects the columns
 * and the first SORT record while a sheet's records stream in, and Finish stores the filter
 * without a range. ResolveFilterRanges then runs over the whole book: it takes each range from the
 * sheet's reserved filter database name and fits the column ids and the sort column to it.
 * Conditions are written as text, so numbers come back as text.
 */
#include "xls/filter_records.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <optional>
#include <string>

#include "model/book.h"
#include "model/defined_names.h"
#include "model/message_text.h"
#include "model/sheet.h"
#include "model/text_codec.h"
#include "xls/byte_reader.h"
#include "xls/byte_writer.h"
#include "xls/record_ids.h"
#include "xls/record_reader.h"
#include "xls/record_writer.h"
#include "xls/rk_numbers.h"
#include "xls/xls_error.h"

namespace kit::xls {

namespace {

// AUTOFILTER's flag field.
constexpr uint16_t kJoinOr = 0x0001;
constexpr uint16_t kSimple1 = 0x0004;
constexpr uint16_t kSimple2 = 0x0008;
constexpr uint16_t kTop10 = 0x0010;
constexpr uint16_t kTop = 0x0020;
constexpr uint16_t kPercent = 0x0040;
constexpr unsigned kTop10CountShift = 7;

// A condition's value kinds.
constexpr uint8_t kNone = 0x00;
constexpr uint8_t kRk = 0x02;
constexpr uint8_t kNumber = 0x04;
constexpr uint8_t kString = 0x06;
constexpr uint8_t kBoolErr = 0x08;
constexpr uint8_t kBlanks = 0x0C;
constexpr uint8_t kNonBlanks = 0x0E;

constexpr size_t kConditionSize = 10;
constexpr size_t kMaxConditionText = 255;

// The file's operator numbers in the order of kit::Operator.
constexpr std::array<uint8_t, 6> kFileOperators = {2, 4, 6, 1, 3, 5};

// Falls back to 2 for an operator past the table.
uint8_t FileOperator(kit::Operator op) {
    const auto index = static_cast<size_t>(op);
    return index < kFileOperators.size() ? kFileOperators[index] : 2;
}

// An unknown file number gives nullopt, which drops the condition when reading.
std::optional<kit::Operator> ModelOperator(uint8_t file) {
    for (size_t i = 0; i < kFileOperators.size(); ++i)
        if (kFileOperators[i] == file) return static_cast<kit::Operator>(i);
    return std::nullopt;
}

// Writes the shortest text that reads back as the same double, e.g. 0.1 gives 0.1. to_chars writes
// only ASCII, so each char widens to char16_t unchanged.
std::u16string NumberText(double value) {
    char buffer[32];
    const auto end = std::to_chars(buffer, buffer + sizeof buffer, value).ptr;
    return std::u16string(buffer, end);
}

class ColumnEncoder {
  public:
    ColumnEncoder(const Sheet& sheet, const FilterColumnData& column) : sheet_(sheet), column_(column) {}

    // The AUTOFILTER record's data; nothing for a kind of filter the format has no form for.
    std::optional<std::vector<uint8_t>> Encode() {
        uint16_t flags = 0;
        std::vector<CustomCondition> conditions;
        switch (column_.type) {
            case kit::FilterType::Value:
                // Values become Equal conditions joined by OR; two values give flags 0x000D.
                if (column_.values.size() > 2)
                    Refuse("it lets " + std::to_string(column_.values.size()) +
                           " values through, and an XLS file holds at most two per column");
                for (const std::u16string& value : column_.values)
                    conditions.push_back({kit::Operator::Equal, value});
                flags |= kSimple1 | (conditions.size() == 2 ? kSimple2 : 0) | kJoinOr;
                break;
            case kit::FilterType::Top10: {
                const double count = column_.top10Value;
                // A top 10 of 10 percent from the top gives 0x0070 | 10 << 7 = 0x0570. 500 << 7 =
                // 64000 still fits the 16-bit field.
                if (count != std::floor(count) || count < 1 || count > 500)
                    Refuse("an XLS file holds a top 10 count of whole items 1-500, not " +
                           ToUtf8(NumberText(count)));
                flags |= kTop10 | (column_.top ? kTop : 0) | (column_.percent ? kPercent : 0);
                flags |= static_cast<uint16_t>(static_cast<uint16_t>(count) << kTop10CountShift);
                break;
            }
            case kit::FilterType::Custom:
                conditions.push_back(column_.first);
                if (column_.hasSecond) conditions.push_back(column_.second);
                // Without the OR bit, the reader takes the two conditions as joined by AND.
                if (!column_.andOp) flags |= kJoinOr;
                break;
            default:
                // Other kinds give nullopt, and WriteFilterRecords writes no record for the
                // column.
                return std::nullopt;
        }
        std::vector<uint8_t> data;
        ByteWriter out(data);
        out.U16(static_cast<uint16_t>(column_.colId));
        out.U16(flags);
        std::vector<std::u16string> texts;
        // There are always two 10-byte condition slots; an unused slot is all zeros.
        for (size_t k = 0; k < 2; ++k) {
            if (k < conditions.size())
                PutCondition(out, conditions[k], texts);
            else
                out.Zeros(kConditionSize);
        }
        // The texts follow both slots in condition order, each with an option byte that is 1 for
        // 16-bit characters. ReadFilterColumn reads them in the same order.
        for (const std::u16string& text : texts) {
            const bool highByte = !FitsEightBits(text);
            out.U8(highByte ? 1 : 0);
            for (char16_t c : text) {
                if (highByte)
                    out.U16(c);
                else
                    out.U8(static_cast<uint8_t>(c));
            }
        }
        return data;
    }

  private:
    [[noreturn]] void Refuse(const std::string& why) const {
        throw XlsError("the auto-filter of sheet " + MessageText(sheet_.name()) +
                       " cannot be saved as XLS in column id " + std::to_string(column_.colId) + ": " + why);
    }

    void PutCondition(ByteWriter& out, const CustomCondition& condition, std::vector<std::u16string>& texts) {
        const bool blank = condition.value.empty();
        // An empty Equal is stored as blanks and an empty NotEqual as non-blanks, both with the
        // Equal operator. An empty value under any other operator goes on as a zero-length text.
        if (blank && (condition.op == kit::Operator::Equal || condition.op == kit::Operator::NotEqual)) {
            out.U8(condition.op == kit::Operator::Equal ? kBlanks : kNonBlanks);
            out.U8(FileOperator(kit::Operator::Equal));
            out.Zeros(8);
            return;
        }
        // The length must fit the one-byte field written below.
        if (condition.value.size() > kMaxConditionText)
            Refuse("a filter text holds at most 255 characters; one of " +
                   std::to_string(condition.value.size()) + " was given");
        // Numbers go as texts too, as LibreOffice writes them: it reads no number condition back.
        out.U8(kString);
        out.U8(FileOperator(condition.op));
        out.U32(0);
        // This length byte tells the reader how many characters to take after both slots.
        out.U8(static_cast<uint8_t>(condition.value.size()));
        out.U8(1);  // compared without regard to case
        out.U16(0);
        texts.push_back(condition.value);
    }

    const Sheet& sheet_;
    const FilterColumnData& column_;
};

// Whether the filter hides rows of its range below the header: then spreadsheet programs show the
// sheet as filtered.
bool RowsFiltered(const Sheet& sheet, const CellRange& range) {
    // Looks from the row under the header to the range's last row, stopping at 0xFFFF. A range of
    // only the header row gives false.
    for (uint32_t row = range.rowFirst + 1; row <= range.rowLast && row <= 0xFFFF; ++row)
        if (sheet.grid().rows.At(row).hidden) return true;
    return false;
}

// textLength is set only for a text condition, whose characters follow both conditions.
struct Condition {
    uint8_t kind = kNone;
    std::optional<kit::Operator> op;
    std::u16string value;
    size_t textLength = 0;
};

// Each case reads exactly 8 bytes after the kind and operator, so the second condition always
// starts 10 bytes after the first.
Condition ReadCondition(RecordCursor& in) {
    Condition condition;
    condition.kind = in.U8();
    condition.op = ModelOperator(in.U8());
    switch (condition.kind) {
        case kRk:
            condition.value = NumberText(DecodeRk(in.U32()));
            in.U32();
            break;
        case kNumber:
            condition.value = NumberText(in.F64());
            break;
        case kString:
            in.U32();
            condition.textLength = in.U8();
            in.U8();
            in.U16();
            break;
        case kBoolErr: {
            const uint8_t value = in.U8();
            const uint8_t isError = in.U8();
            in.Skip(6);
            if (isError) condition.kind = kNone;  // errors are not kept
            // A boolean condition comes back as the text TRUE or FALSE.
            condition.value = value ? u"TRUE" : u"FALSE";
            break;
        }
        default:
            in.Skip(8);
            break;
    }
    return condition;
}

std::optional<FilterColumnData> ReadFilterColumn(const Record& record) {
    RecordCursor in(record, "an AUTOFILTER record");
    FilterColumnData column;
    column.colId = in.U16();
    const uint16_t flags = in.U16();
    // Both conditions are read first because their texts come after them.
    Condition conditions[2] = {ReadCondition(in), ReadCondition(in)};
    for (Condition& condition : conditions) {
        if (condition.kind == kString) {
            const uint8_t options = in.U8();
            // Bit 0 of the option byte selects 16-bit characters.
            condition.value = in.Chars(condition.textLength, (options & 0x01) != 0);
        }
    }
    if (flags & kTop10) {
        column.type = kit::FilterType::Top10;
        // The count is the flag bits from bit 7 up; a count of 0 drops the column.
        column.top10Value = flags >> kTop10CountShift;
        column.top = (flags & kTop) != 0;
        column.percent = (flags & kPercent) != 0;
        if (column.top10Value < 1) return std::nullopt;
        return column;
    }
    std::vector<CustomCondition> kept;
    for (const Condition& condition : conditions) {
        // Empty slots, errors and unknown operators are left out.
        if (condition.kind == kNone || !condition.op) continue;
        if (condition.kind == kBlanks) {
            kept.push_back({kit::Operator::Equal, u""});
        } else if (condition.kind == kNonBlanks) {
            kept.push_back({kit::Operator::NotEqual, u""});
        } else {
            kept.push_back({*condition.op, condition.value});
        }
    }
    if (kept.empty()) return std::nullopt;
    // The join is OR only when, of the two low bits, just bit 0 is set.
    const bool joinOr = (flags & 0x0003) == kJoinOr;
    const bool simple = (flags & kSimple1) != 0 && (kept.size() == 1 || (flags & kSimple2) != 0);
    const bool allEqual = std::all_of(kept.begin(), kept.end(),
                                      [](const CustomCondition& c) { return c.op == kit::Operator::Equal; });
    // A Value filter needs kSimple1 (plus kSimple2 for two conditions), only Equal conditions, and
    // OR or a single condition. Flags 0x000D with two Equal texts give a Value filter with both
    // texts.
    if (simple && allEqual && (kept.size() == 1 || joinOr)) {
        column.type = kit::FilterType::Value;
        for (const CustomCondition& condition : kept) column.values.push_back(condition.value);
        return column;
    }
    // Everything else stays a custom filter, for example two Equal conditions joined by AND.
    column.type = kit::FilterType::Custom;
    column.first = kept[0];
    if (kept.size() == 2) {
        column.second = kept[1];
        column.hasSecond = true;
    }
    column.andOp = !joinOr;
    return column;
}

}  // namespace

void WriteFilterRecords(const Sheet& sheet, RecordWriter& out) {
    const std::optional<AutoFilterData>& filter = sheet.content().filters.autoFilter;
    // A filter whose range was never resolved writes nothing.
    if (!filter || !filter->hasRange) return;
    const CellRange& range = filter->range;
    // FILTERMODE has an empty body and is written only when some row under the header is hidden.
    if (RowsFiltered(sheet, range)) out.Write(rec::kFilterMode, {});
    out.Begin(rec::kAutoFilterInfo);
    // The number of columns in the range: columns B to E give 4.
    out.bytes().U16(static_cast<uint16_t>(range.colLast - range.colFirst + 1));
    out.End();
    for (const FilterColumnData& column : filter->columns) {
        if (column.type == kit::FilterType::NotSet) continue;
        // Refuse throws XlsError in the middle of the sheet's records, after the records before it
        // have been written.
        if (std::optional<std::vector<uint8_t>> data = ColumnEncoder(sheet, column).Encode())
            out.Write(rec::kAutoFilter, *data);
    }
}

bool FilterRecordReader::OnRecord(const Record& record) {
    // Returns true for the records this reader takes and false to leave the rest to the caller.
    switch (record.type) {
        case rec::kFilterMode:
            return true;  // the hidden rows are the ROW records' own
        case rec::kSort:
            // The first SORT record is the filter's; later ones keep a sort dialog's settings.
            if (!sort_) sort_ = ReadSortRecord(record);
            return true;
        case rec::kAutoFilterInfo:
            hasInfo_ = true;
            return true;
        case rec::kAutoFilter: {
            std::optional<FilterColumnData> column = ReadFilterColumn(record);
            if (!column) return true;
            // One column per id, kept in id order; a later repeat of an id replaces the earlier one.
            auto place = std::lower_bound(columns_.begin(), columns_.end(), column->colId,
                                          [](const FilterColumnData& c, int32_t id) { return c.colId < id; });
            // Keeps columns_ sorted by colId. Ids arriving 3, 1, 3 leave [1, 3], with the second
            // record for 3.
            if (place != columns_.end() && place->colId == column->colId)
                *place = std::move(*column);
            else
                columns_.insert(place, std::move(*column));
            return true;
        }
        default:
            return false;
    }
}

void FilterRecordReader::Finish(Sheet& sheet) {
    // Without AUTOFILTERINFO there is no filter. The range stays unset until ResolveFilterRanges.
    if (!hasInfo_) return;
    AutoFilterData filter;
    filter.columns = std::move(columns_);
    // The SORT column is stored as read; ResolveFilterRanges makes it relative to the range.
    if (sort_) filter.sort = SortState{true, static_cast<int32_t>(sort_->column), sort_->descending};
    sheet.content().filters.autoFilter = std::move(filter);
}

void ResolveFilterRanges(Book& book) {
    for (const auto& sheet : book.sheets()) {
        std::optional<AutoFilterData>& filter = sheet->content().filters.autoFilter;
        if (!filter || filter->hasRange) continue;
        const DefinedName* name = book.names().FindReserved(*sheet, ReservedName::FilterDatabase);
        const std::optional<NameArea> area =
            name ? AreaOfDefinition(name->definition, book.limits()) : std::nullopt;
        // A filter is dropped when its sheet has no filter database name or the name points at
        // another sheet.
        if (!area || !SameDefinedName(area->sheet, sheet->name())) {
            filter.reset();
            continue;
        }
        filter->hasRange = true;
        filter->range =
            CellRange{static_cast<uint32_t>(area->rowFirst), static_cast<uint32_t>(area->rowLast),
                      static_cast<uint32_t>(area->colFirst), static_cast<uint32_t>(area->colLast)};
        const int32_t width = area->colLast - area->colFirst + 1;
        // Column ids count from the range's first column, so ids at or past its width are removed:
        // a range C:F keeps ids 0-3.
        std::erase_if(filter->columns, [&](const FilterColumnData& column) { return column.colId >= width; });
        if (filter->sort.set) {
            // The sort column becomes relative: column 4 (E) in C:F gives index 2. A column
            // outside the range clears the sort.
            const int32_t index = filter->sort.columnIndex - area->colFirst;
            if (index < 0 || index >= width)
                filter->sort = SortState{};
            else
                filter->sort.columnIndex = index;
        }
    }
}

}  // namespace kit::xls
