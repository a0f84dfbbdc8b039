/*
 * Converts defined names between the workbook model and BIFF8 NAME records, with the link tables
 * between the two. On writing, AddBookNames first registers every name in the link tables and only
 * then encodes the definitions, so each name already has its index when any definition is encoded;
 * WriteNameRecord then lays out one LinkName. On reading, ReadNameRecord turns each record into a
 * LinkName, and ReadBookNames, called once the sheets exist, decodes the token bytes back to text
 * and adds the names to the book. Both passes point the link tables' formula sheet at the name's
 * scope while encoding or decoding, and set it back to -1 afterwards.
 */
#include "xls/name_records.h"

#include <string>

#include "model/book.h"
#include "model/defined_names.h"
#include "model/message_text.h"
#include "model/sheet.h"
#include "xls/formula_tokens_bridge.h"
#include "xls/record_ids.h"
#include "xls/record_reader.h"
#include "xls/record_writer.h"
#include "xls/xls_error.h"

namespace kit::xls {

namespace {

// Flags, shortcut key, name length, formula size, reserved, sheet, and the four lengths of the menu,
// description, help and status texts, which we never write.
constexpr size_t kFixedFields = 2 + 1 + 1 + 2 + 2 + 2 + 4;
// What a definition that cannot be read becomes: an error value, so the name stays listed.
constexpr char16_t kUnreadableDefinition[] = u"#REF!";

// A name counts as a function name when it is flagged as one, or when its text begins with the
// "_xlfn." prefix (compared as defined names are) and has at least one character after it.
// ReadBookNames keeps such names out of the book.
bool IsFunctionName(const LinkName& name) {
    constexpr std::u16string_view kPrefix = u"_xlfn.";
    return (name.flags & kNameFunction) != 0 ||
           (name.name.size() > kPrefix.size() &&
            SameDefinedName(name.name.substr(0, kPrefix.size()), kPrefix));
}

// A built-in name stores a one-character code. Codes below kReservedNameCount map to their
// reserved text; any other code is spelled out in decimal, so a code of 200 outside that range
// would give "_xlnm.BuiltIn_200".
std::u16string BuiltInNameText(char16_t code) {
    if (code < kReservedNameCount) return ReservedNameText(static_cast<ReservedName>(code));
    std::u16string text = u"_xlnm.BuiltIn_";
    for (char c : std::to_string(static_cast<unsigned>(code))) text += static_cast<char16_t>(c);
    return text;
}

}  // namespace

LinkName ReadNameRecord(const Record& record) {
    RecordCursor in(record, "a NAME record");
    LinkName name;
    name.flags = in.U16();
    in.U8();  // keyboard shortcut
    const uint8_t length = in.U8();
    const uint16_t formulaSize = in.U16();
    // The reserved word.
    in.U16();
    // The scope: 1-based sheet number, with 0 meaning the whole workbook (see AddBookNames).
    name.sheet = in.U16();
    in.Skip(4);
    // Bit 0 of the option byte marks 16-bit characters; when it is clear, the characters are one
    // byte each.
    const uint8_t options = in.U8();
    name.name = in.Chars(length, (options & 0x01) != 0);
    // Only the first character is used as the code; any characters after it are discarded.
    if ((name.flags & kNameBuiltIn) && !name.name.empty()) name.name = BuiltInNameText(name.name[0]);
    // The reservation is capped at the bytes left in the record, so a damaged formula size cannot
    // reserve far more than the record holds.
    name.rgce.reserve(std::min<size_t>(formulaSize, in.Remaining()));
    for (uint16_t i = 0; i < formulaSize; ++i) name.rgce.push_back(in.U8());
    while (!in.AtEnd()) name.extra.push_back(in.U8());
    return name;
}

void WriteNameRecord(const LinkName& name, RecordWriter& out) {
    std::u16string text = name.name;
    uint16_t flags = name.flags;
    // A name whose text matches a reserved name is written as its one-character code with the
    // built-in flag set. Every other name has that flag cleared, so the flag always agrees with
    // the text.
    if (std::optional<ReservedName> reserved = ReservedNameOf(name.name)) {
        text = std::u16string(1, static_cast<char16_t>(*reserved));
        flags |= kNameBuiltIn;
    } else {
        flags &= static_cast<uint16_t>(~kNameBuiltIn);
    }
    // Characters are written one byte each only when all of them fit in eight bits; otherwise
    // every character takes two bytes.
    const bool highByte = !FitsEightBits(text);
    // For example, an 8-bit name "Area" with 7 formula bytes and no extra data gives 14 + 1 + 4 +
    // 7 = 26 bytes.
    const size_t size =
        kFixedFields + 1 + text.size() * (highByte ? 2 : 1) + name.rgce.size() + name.extra.size();
    // The name length field holds one byte and the formula size field two bytes, so both are
    // checked along with the total.
    if (size > kMaxRecordData || name.rgce.size() > 0xFFFF || text.size() > 0xFF) {
        throw XlsError("the defined name " + MessageText(name.name) +
                       " cannot be saved as XLS: its definition takes more than one NAME record holds");
    }
    out.Begin(rec::kName);
    ByteWriter& b = out.bytes();
    b.U16(flags);
    b.U8(0);  // keyboard shortcut
    b.U8(static_cast<uint8_t>(text.size()));
    b.U16(static_cast<uint16_t>(name.rgce.size()));
    b.U16(0);
    b.U16(name.sheet);
    b.U32(0);  // menu, description, help and status texts
    b.U8(highByte ? 1 : 0);
    for (char16_t c : text) {
        if (highByte)
            b.U16(c);
        else
            b.U8(static_cast<uint8_t>(c));
    }
    for (uint8_t byte : name.rgce) b.U8(byte);
    for (uint8_t byte : name.extra) b.U8(byte);
    out.End();
}

void AddBookNames(const Book& book, LinkTables& links) {
    const auto& sheets = book.sheets();
    std::vector<std::pair<uint16_t, const DefinedName*>> added;
    for (const DefinedName& defined : book.names().all()) {
        uint16_t sheet = 0;
        if (defined.scope) {
            for (size_t i = 0; i < sheets.size(); ++i) {
                if (sheets[i].get() == defined.scope) sheet = static_cast<uint16_t>(i + 1);
            }
            // Scopes are numbered from 1 in the book's sheet order.
            if (sheet == 0) continue;  // a scope that left the workbook
        }
        LinkName name{defined.name, sheet, static_cast<uint16_t>(defined.hidden ? kNameHidden : 0), {}, {}};
        const uint16_t index = links.AddName(std::move(name));
        if (index == 0) throw XlsError("the workbook defines more names than an XLS file holds");
        // Names are encoded in a second pass, so the index and the name are kept here until then.
        added.emplace_back(index, &defined);
    }
    for (const auto& [index, defined] : added) {
        // Sheet number 0 (workbook scope) becomes -1; sheet 3 becomes 2.
        links.SetFormulaSheet(static_cast<int32_t>(links.names()[index - 1].sheet) - 1);
        std::string error;
        std::optional<FormulaTokens> tokens = EncodeNameFormula(defined->definition, links, &error);
        if (!tokens) {
            // The formula sheet is reset before throwing, so the tables are not left pointing at a
            // sheet.
            links.SetFormulaSheet(-1);
            throw XlsError("the defined name " + MessageText(defined->name) +
                           " cannot be saved as XLS: " + error);
        }
        // The index is 1-based, the same position as names()[index - 1].
        links.SetNameTokens(index, std::move(tokens->rgce), std::move(tokens->extra));
    }
    links.SetFormulaSheet(-1);
}

void ReadBookNames(LinkTables& links, Book& book) {
    const auto& sheets = book.sheets();
    for (const LinkName& name : links.names()) {
        // Names with no formula or no text are skipped as well.
        if (IsFunctionName(name) || name.rgce.empty() || name.name.empty()) continue;
        if (name.sheet > sheets.size()) continue;
        const Sheet* scope = name.sheet == 0 ? nullptr : sheets[name.sheet - 1].get();
        // When a name repeats within the same scope, the first definition read is kept.
        if (book.names().Find(name.name, scope) != DefinedNames::kNone) continue;
        links.SetFormulaSheet(static_cast<int32_t>(name.sheet) - 1);
        std::string error;
        // The error text is not used; a failed or empty decode becomes the #REF! definition.
        std::optional<std::u16string> text = DecodeNameFormula(name.rgce, name.extra, links, &error);
        book.names().Add(DefinedName{name.name, scope, (name.flags & kNameHidden) != 0,
                                     text && !text->empty() ? std::move(*text) : kUnreadableDefinition});
    }
    links.SetFormulaSheet(-1);
}

}  // namespace kit::xls
