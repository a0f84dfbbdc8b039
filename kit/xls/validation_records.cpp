/*
 * Turns a sheet's data validations into DVAL and DV records, and back. On writing, each rule is
 * encoded into a DV record's bytes when ValidationRecords is built, so formula encoding can add to
 * the link tables before anything is written. Write later emits a DVAL record counting them,
 * followed by the stored DV records. On reading, ValidationReader takes DV records one at a time
 * and unpacks the flag field with the same masks and shifts. It adds one rule per range the record
 * lists.
 */
#include "xls/validation_records.h"

#include <array>
#include <optional>
#include <string>

#include "model/book.h"
#include "model/message_text.h"
#include "model/sheet.h"
#include "xls/byte_writer.h"
#include "xls/formula_links.h"
#include "xls/formula_tokens_bridge.h"
#include "xls/record_ids.h"
#include "xls/record_reader.h"
#include "xls/record_writer.h"
#include "xls/xls_error.h"

namespace kit::xls {

namespace {

// The DV record's flag field.
constexpr uint32_t kTypeMask = 0x0000000F;
constexpr uint32_t kStyleShift = 4;
constexpr uint32_t kStyleMask = 0x00000070;
constexpr uint32_t kListLiteral = 0x00000080;
constexpr uint32_t kAllowBlank = 0x00000100;
// Set when the in-cell drop-down is suppressed: the opposite of showing it.
constexpr uint32_t kSuppressDropDown = 0x00000200;
constexpr uint32_t kShowInput = 0x00040000;
constexpr uint32_t kShowError = 0x00080000;
constexpr uint32_t kOperatorShift = 20;
constexpr uint32_t kOperatorMask = 0x00F00000;

constexpr uint32_t kNoDropDownObject = 0xFFFFFFFF;
constexpr uint8_t kTokenStr = 0x17;

// The file's operator numbers in the order of kit::ValidationOp.
constexpr std::array<uint8_t, 8> kFileOperators = {0, 1, 2, 3, 5, 7, 4, 6};

// Maps a model operator to its file number by position in kFileOperators; for example, model index
// 4 gives 5. An out-of-range value gives 0.
uint8_t FileOperator(kit::ValidationOp op) {
    const auto index = static_cast<size_t>(op);
    return index < kFileOperators.size() ? kFileOperators[index] : 0;
}

// The reverse search; a file number missing from the table reads as Between.
kit::ValidationOp ModelOperator(uint8_t file) {
    for (size_t i = 0; i < kFileOperators.size(); ++i)
        if (kFileOperators[i] == file) return static_cast<kit::ValidationOp>(i);
    return kit::ValidationOp::Between;
}

// The titles and texts: an empty one is stored as one NUL character, as spreadsheet programs expect.
void PutText(ByteWriter& out, const std::u16string& text) {
    PutString16(out, text.empty() ? std::u16string_view(u"\0", 1) : std::u16string_view(text));
}

// Undoes PutText: a lone NUL comes back as an empty string.
std::u16string ReadText(RecordCursor& in) {
    std::u16string text = in.String16();
    if (text.size() == 1 && text[0] == u'\0') text.clear();
    return text;
}

// A literal list is one string token holding the items separated by NUL characters.
std::vector<uint8_t> ListTokens(const std::u16string& items) {
    std::vector<uint8_t> rgce;
    ByteWriter out(rgce);
    out.U8(kTokenStr);
    std::u16string separated = items;
    for (char16_t& c : separated)
        if (c == u',') c = u'\0';
    PutString8(out, separated);
    return rgce;
}

class DvEncoder {
  public:
    DvEncoder(const Sheet& sheet, LinkTables& links) : sheet_(sheet), links_(links) {}

    // rule_ is set first because Tokens and Refuse read the rule's range. The flags pack the type
    // into bits 0-3, the error style into bits 4-6 and the operator into bits 20-23; each mask
    // drops bits that would spill into a neighbouring field.
    std::vector<uint8_t> Encode(const DataValidation& rule) {
        rule_ = &rule;
        std::vector<uint8_t> data;
        ByteWriter out(data);
        uint32_t flags = static_cast<uint32_t>(rule.type) & kTypeMask;
        flags |= (static_cast<uint32_t>(rule.errorStyle) << kStyleShift) & kStyleMask;
        if (rule.listLiteral) flags |= kListLiteral;
        if (rule.allowBlank) flags |= kAllowBlank;
        if (rule.hideDropDown) flags |= kSuppressDropDown;
        if (rule.showInputMessage) flags |= kShowInput;
        if (rule.showErrorMessage) flags |= kShowError;
        flags |= (uint32_t{FileOperator(rule.op)} << kOperatorShift) & kOperatorMask;
        out.U32(flags);
        PutText(out, rule.promptTitle);
        PutText(out, rule.errorTitle);
        PutText(out, rule.prompt);
        PutText(out, rule.error);
        // A literal list bypasses the formula encoder. The second formula is always written, and
        // empty text gives an empty formula.
        PutFormula(out, rule.listLiteral ? ListTokens(rule.formula1) : Tokens(rule.formula1));
        PutFormula(out, Tokens(rule.formula2));
        // One range per record: the rule's own range, with each bound cut to 16 bits.
        out.U16(1);
        out.U16(static_cast<uint16_t>(rule.range.rowFirst));
        out.U16(static_cast<uint16_t>(rule.range.rowLast));
        out.U16(static_cast<uint16_t>(rule.range.colFirst));
        out.U16(static_cast<uint16_t>(rule.range.colLast));
        return data;
    }

  private:
    [[noreturn]] void Refuse(const std::string& why) const {
        const CellRange& r = rule_->range;
        throw XlsError("the data validation over " + MessageText(sheet_.name()) + "!" +
                       CellLabel(r.rowFirst, r.colFirst) + ":" + CellLabel(r.rowLast, r.colLast) +
                       " cannot be saved as XLS: " + why);
    }

    // Empty text gives no tokens. Otherwise the formula is encoded relative to the top-left cell
    // of the rule's range. It is refused with the encoder's message if encoding fails, if it needs
    // data after the tokens, or if it exceeds the 16-bit size field.
    std::vector<uint8_t> Tokens(const std::u16string& text) {
        if (text.empty()) return {};
        std::string error;
        std::optional<FormulaTokens> tokens =
            EncodeValidationFormula(text, links_, rule_->range.rowFirst, rule_->range.colFirst, &error);
        if (!tokens) Refuse(error);
        if (!tokens->extra.empty()) Refuse("its formula holds an array constant");
        if (tokens->rgce.size() > 0xFFFF) Refuse("its formula is too long");
        return std::move(tokens->rgce);
    }

    // Each formula is its 16-bit token length, a zero 16-bit field, then the tokens.
    static void PutFormula(ByteWriter& out, const std::vector<uint8_t>& rgce) {
        out.U16(static_cast<uint16_t>(rgce.size()));
        out.U16(0);
        out.Bytes(rgce);
    }

    const Sheet& sheet_;
    LinkTables& links_;
    const DataValidation* rule_ = nullptr;
};

// Reads a list written by ListTokens: a string token, a character count, a flag whose low bit
// means two-byte characters, then exactly that many characters and nothing after. Anything else
// gives nullopt, and the caller then decodes the bytes as an ordinary formula.
std::optional<std::u16string> ListItems(std::span<const uint8_t> rgce) {
    if (rgce.size() < 3 || rgce[0] != kTokenStr) return std::nullopt;
    const size_t count = rgce[1];
    const bool highByte = (rgce[2] & 0x01) != 0;
    if (rgce.size() != 3 + count * (highByte ? 2 : 1)) return std::nullopt;
    std::u16string items;
    AppendChars(items, rgce.data() + 3, count, highByte);
    for (char16_t& c : items)
        if (c == u'\0') c = u',';
    return items;
}

// Only a comparing type (not None, List or Custom) with Between or NotBetween keeps a second
// formula.
bool TakesTwoValues(const DataValidation& rule) {
    const bool compares = rule.type != kit::ValidationType::None && rule.type != kit::ValidationType::List &&
                          rule.type != kit::ValidationType::Custom;
    return compares && (rule.op == kit::ValidationOp::Between || rule.op == kit::ValidationOp::NotBetween);
}

}  // namespace

// Sheets are encoded in order into records_, indexed like book.sheets(); an XlsError from any rule
// stops the whole construction.
ValidationRecords::ValidationRecords(const Book& book, LinkTables& links) : records_(book.sheets().size()) {
    for (size_t i = 0; i < book.sheets().size(); ++i) {
        const Sheet& sheet = *book.sheets()[i];
        DvEncoder encoder(sheet, links);
        for (const DataValidation& rule : sheet.content().filters.validations)
            records_[i].push_back(encoder.Encode(rule));
    }
}

// An unknown sheet index, or a sheet with no rules, writes nothing, not even DVAL. The DVAL's last
// field is the DV count, so it matches the records written after it.
void ValidationRecords::Write(size_t sheet, RecordWriter& out) const {
    if (sheet >= records_.size() || records_[sheet].empty()) return;
    out.Begin(rec::kDval);
    out.bytes().U16(0);  // the prompt box is where the program puts it
    out.bytes().U32(0);
    out.bytes().U32(0);
    out.bytes().U32(kNoDropDownObject);
    out.bytes().U32(static_cast<uint32_t>(records_[sheet].size()));
    out.End();
    for (const std::vector<uint8_t>& data : records_[sheet]) out.Write(rec::kDv, data);
}

bool ValidationReader::OnRecord(const Record& record) {
    // DVAL is taken, but none of its fields are used.
    if (record.type == rec::kDval) return true;
    if (record.type != rec::kDv) return false;
    RecordCursor in(record, "a DV record");
    const uint32_t flags = in.U32();
    DataValidation rule;
    const uint32_t type = flags & kTypeMask;
    const uint32_t style = (flags & kStyleMask) >> kStyleShift;
    if (type > static_cast<uint32_t>(kit::ValidationType::Custom) ||
        style > static_cast<uint32_t>(kit::ValidationErrStyle::Information))
        return true;  // a kind this program does not know: the rule is left out
    rule.type = static_cast<kit::ValidationType>(type);
    rule.errorStyle = static_cast<kit::ValidationErrStyle>(style);
    rule.op = ModelOperator(static_cast<uint8_t>((flags & kOperatorMask) >> kOperatorShift));
    rule.allowBlank = (flags & kAllowBlank) != 0;
    rule.hideDropDown = (flags & kSuppressDropDown) != 0;
    rule.showInputMessage = (flags & kShowInput) != 0;
    rule.showErrorMessage = (flags & kShowError) != 0;
    rule.promptTitle = ReadText(in);
    rule.errorTitle = ReadText(in);
    rule.prompt = ReadText(in);
    rule.error = ReadText(in);
    // Each formula's size is checked against the bytes left before any of them is copied, so a bad
    // size raises damage first.
    std::vector<uint8_t> formulas[2];
    for (std::vector<uint8_t>& rgce : formulas) {
        const uint16_t size = in.U16();
        in.U16();
        if (size > in.Remaining()) ThrowDamaged("a DV record's formula runs past the end of the record");
        rgce.reserve(size);
        for (uint16_t k = 0; k < size; ++k) rgce.push_back(in.U8());
    }
    const uint16_t count = in.U16();
    // Each range is four 16-bit values, 8 bytes, so the whole list is checked before the loop.
    if (size_t{count} * 8 > in.Remaining()) ThrowDamaged("a DV record lists more ranges than it holds");
    std::vector<CellRange> ranges;
    for (uint16_t k = 0; k < count; ++k) {
        CellRange range;
        range.rowFirst = in.U16();
        range.rowLast = in.U16();
        range.colFirst = in.U16();
        range.colLast = in.U16();
        if (range.rowFirst > range.rowLast || range.colFirst > range.colLast || range.colLast > 0xFF)
            ThrowDamaged("a DV record names a range that is not one");
        ranges.push_back(range);
    }
    // A rule over no range is dropped.
    if (ranges.empty()) return true;

    // All formulas are decoded relative to the first range's top-left cell, whatever ranges
    // follow.
    const CellRange& host = ranges.front();
    if ((flags & kListLiteral) != 0) {
        if (std::optional<std::u16string> items = ListItems(formulas[0])) {
            rule.formula1 = std::move(*items);
            rule.listLiteral = true;
        }
    }
    // Other writers fill the second formula of every rule (with 0); only a range of values has one.
    if (!TakesTwoValues(rule)) formulas[1].clear();
    // A list read as literal skips formula 1. A formula that fails to decode drops this rule only;
    // rules read earlier stay in place.
    for (size_t k = rule.listLiteral ? 1 : 0; k < 2; ++k) {
        if (formulas[k].empty()) continue;
        std::string error;
        std::optional<std::u16string> text =
            DecodeCellFormula(formulas[k], {}, links_, host.rowFirst, host.colFirst, &error);
        if (!text) return true;  // tokens this program cannot read: the rule is left out
        (k == 0 ? rule.formula1 : rule.formula2) = std::move(*text);
    }
    // The rule is copied once per range, so a rule over B2:B5 and D2:D5 gives two entries that
    // differ only in range.
    for (const CellRange& range : ranges) {
        rule.range = range;
        rules_.push_back(rule);
    }
    return true;
}

}  // namespace kit::xls
