/*
 * Builds and reads the workbook's link tables: SUPBOOK books, EXTERNSHEET entries and NAME
 * records. Writing adds entries and names as formulas are encoded, so indexes handed out earlier
 * stay valid. Reading appends records in file order, so a SUPBOOK or name index matches its
 * position. Name lookup and display both depend on the sheet set by SetFormulaSheet.
 */
#include "xls/formula_links.h"

#include <algorithm>

#include "formula/sheet_names.h"
#include "model/defined_names.h"
#include "xls/name_records.h"
#include "xls/record_ids.h"
#include "xls/record_reader.h"
#include "xls/record_writer.h"

namespace kit::xls {

namespace {

constexpr uint16_t kSelfReference = 0x0401;
// NAME flags of a function called by name: hidden, a function, a macro.
constexpr uint16_t kHiddenFunctionName = 0x000B;
constexpr uint16_t kAddInReference = 0x3A01;
constexpr uint16_t kNoSheet = 0xFFFE;
constexpr uint16_t kDeletedSheet = 0xFFFF;
constexpr size_t kMaxNames = 0xFFFF;

// A sheet prefix as formulas write it, without its quotes: 'It''s' -> It's.
std::u16string UnquotedSheet(std::u16string_view text) {
    if (text.size() < 2 || text.front() != u'\'' || text.back() != u'\'') return std::u16string(text);
    std::u16string out;
    text = text.substr(1, text.size() - 2);
    for (size_t i = 0; i < text.size(); ++i) {
        out += text[i];
        // A doubled quote inside the name keeps one quote and skips the second: 'It''s' gives
        // It's.
        if (text[i] == u'\'' && i + 1 < text.size() && text[i + 1] == u'\'') ++i;
    }
    return out;
}

}  // namespace

int32_t LinkTables::SheetIndex(std::u16string_view name) const {
    for (size_t i = 0; i < sheets_.size(); ++i) {
        if (SameDefinedName(sheets_[i], name)) return static_cast<int32_t>(i);
    }
    return -1;
}

// An empty lastSheet means a single sheet, and the range is stored lowest first, so
// "Sheet3:Sheet1" and "Sheet1:Sheet3" share one entry.
int32_t LinkTables::ExternSheetIndex(std::u16string_view firstSheet, std::u16string_view lastSheet) {
    const int32_t first = SheetIndex(firstSheet),
                  last = SheetIndex(lastSheet.empty() ? firstSheet : lastSheet);
    if (first < 0 || last < 0) return -1;
    // The first entry creates the self-reference book at index 0, which every entry made here
    // points to.
    if (books_.empty()) books_.push_back(Book{true, {}});
    const ExternSheetEntry entry{0, static_cast<uint16_t>(std::min(first, last)),
                                 static_cast<uint16_t>(std::max(first, last))};
    // An existing identical entry is reused, so repeated references add no duplicates.
    for (size_t i = 0; i < entries_.size(); ++i) {
        const ExternSheetEntry& e = entries_[i];
        if (e.book == entry.book && e.firstSheet == entry.firstSheet && e.lastSheet == entry.lastSheet)
            return static_cast<int32_t>(i);
    }
    entries_.push_back(entry);
    return static_cast<int32_t>(entries_.size() - 1);
}

std::u16string LinkTables::ExternSheetText(uint16_t index) const {
    if (index >= entries_.size()) return {};
    const ExternSheetEntry& e = entries_[index];
    if (e.book >= books_.size()) return {};
    const Book& book = books_[e.book];
    // A deleted sheet in either end shows as #REF, even when the other end is valid.
    if (e.firstSheet == kDeletedSheet || e.lastSheet == kDeletedSheet) return u"#REF";
    if (e.firstSheet == kNoSheet) return {};
    const std::vector<std::u16string>& names = book.self ? sheets_ : book.sheets;
    if (e.firstSheet >= names.size() || e.lastSheet >= names.size()) return {};
    std::u16string text =
        book.self ? u"" : u"[" + std::u16string(1, static_cast<char16_t>(u'0' + e.book % 10)) + u"]";
    text += names[e.firstSheet];
    if (e.lastSheet != e.firstSheet) text += u":" + names[e.lastSheet];
    return text;
}

// For "'My Sheet'!Total" the text before the last '!' is unquoted to My Sheet and looked up; an
// unknown sheet gives 0 at once.
uint16_t LinkTables::NameIndex(std::u16string_view name) const {
    int32_t sheet = formulaSheet_;
    bool prefixed = false;
    if (const size_t bang = name.rfind(u'!'); bang != std::u16string_view::npos) {
        sheet = SheetIndex(UnquotedSheet(name.substr(0, bang)));
        if (sheet < 0) return 0;
        name = name.substr(bang + 1);
        prefixed = true;
    }
    // Indexes are 1-based, so 0 is free to mean "not found".
    auto find = [&](auto&& wanted) -> uint16_t {
        for (size_t i = 0; i < names_.size() && i < kMaxNames; ++i) {
            if (wanted(names_[i]) && SameDefinedName(names_[i].name, name))
                return static_cast<uint16_t>(i + 1);
        }
        return 0;
    };
    // The sheet's own name first, then the workbook's, then (as older files call them) any.
    if (sheet >= 0) {
        if (uint16_t index = find([&](const LinkName& n) { return n.sheet == sheet + 1; })) return index;
    }
    if (uint16_t index = find([](const LinkName& n) { return n.sheet == 0; })) return index;
    // A prefixed name that matches neither its sheet nor the workbook gives 0 instead of falling
    // back to another sheet's name.
    return prefixed ? 0 : find([](const LinkName&) { return true; });
}

std::u16string LinkTables::NameText(uint16_t index) const {
    if (index < 1 || index > names_.size()) return {};
    const LinkName& name = names_[index - 1];
    // The prefix is left off workbook names, names of the current sheet and names whose sheet
    // index lies beyond the known sheets.
    if (name.sheet == 0 || name.sheet == formulaSheet_ + 1 || name.sheet > sheets_.size()) return name.name;
    return formula::QuoteSheetName(sheets_[name.sheet - 1]) + u"!" + name.name;
}

uint16_t LinkTables::AddName(LinkName name) {
    // When the list is full, 0 is returned and the name is not added.
    if (names_.size() >= kMaxNames) return 0;
    names_.push_back(std::move(name));
    return static_cast<uint16_t>(names_.size());
}

void LinkTables::SetNameTokens(uint16_t index, std::vector<uint8_t> rgce, std::vector<uint8_t> extra) {
    // An index of 0 or past the list is ignored, so a failed AddName leaves the table unchanged.
    if (index < 1 || index > names_.size()) return;
    names_[index - 1].rgce = std::move(rgce);
    names_[index - 1].extra = std::move(extra);
}

uint16_t LinkTables::AddHiddenName(std::u16string_view name) {
    return AddName(LinkName{std::u16string(name), 0, kHiddenFunctionName, {}, {}});
}

void LinkTables::ReadSupBook(const Record& record) {
    RecordCursor in(record, "a SUPBOOK record");
    const uint16_t sheetCount = in.U16();
    const uint16_t marker = in.U16();
    Book book;
    // The self-reference marker and the add-in marker leave the book without sheet names.
    if (marker == kSelfReference) {
        book.self = true;
    } else if (marker != kAddInReference) {
        // Another workbook: its path (the count just read is its length), then its sheet names.
        const uint8_t options = in.U8();
        in.Chars(marker, (options & 0x01) != 0);
        // Sheet names stop at the record's end even when the count promises more.
        for (uint16_t i = 0; i < sheetCount && !in.AtEnd(); ++i) book.sheets.push_back(in.String16());
    }
    // Every SUPBOOK is kept, including self and add-in ones, so EXTERNSHEET book indexes match
    // positions.
    books_.push_back(std::move(book));
}

void LinkTables::ReadExternSheet(const Record& record) {
    RecordCursor in(record, "the EXTERNSHEET record");
    const uint16_t count = in.U16();
    // The reserve is capped by the bytes left, six per entry, so a large count in a short record
    // does not reserve far more than can be read.
    entries_.reserve(std::min<size_t>(count, in.Remaining() / 6));
    for (uint16_t i = 0; i < count; ++i) {
        ExternSheetEntry e;
        e.book = in.U16();
        e.firstSheet = in.U16();
        e.lastSheet = in.U16();
        entries_.push_back(e);
    }
}

void LinkTables::ReadName(const Record& record) {
    // Names past 65535 are dropped, so every stored name has a 16-bit index.
    if (names_.size() < kMaxNames) names_.push_back(ReadNameRecord(record));
}

void LinkTables::Write(RecordWriter& out) const {
    // A workbook with no entries and no names gets no link records.
    if (entries_.empty() && names_.empty()) return;
    out.Begin(rec::kSupBook);
    // One self-reference SUPBOOK is written with this workbook's sheet count, matching the book 0
    // that ExternSheetIndex uses.
    out.bytes().U16(static_cast<uint16_t>(sheets_.size()));
    out.bytes().U16(kSelfReference);
    out.End();
    out.Begin(rec::kExternSheet);
    out.bytes().U16(static_cast<uint16_t>(entries_.size()));
    for (const ExternSheetEntry& e : entries_) {
        out.bytes().U16(e.book);
        out.bytes().U16(e.firstSheet);
        out.bytes().U16(e.lastSheet);
    }
    out.End();
    // NAME records go out in list order, which is what keeps tName indexes meaning the same names
    // when the file is read back.
    for (const LinkName& name : names_) WriteNameRecord(name, out);
}

}  // namespace kit::xls
