#include "xls/formula_links.h"

#include <algorithm>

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

bool SameName(std::u16string_view a, std::u16string_view b) {
    auto fold = [](char16_t c) { return c >= u'a' && c <= u'z' ? static_cast<char16_t>(c - 32) : c; };
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(),
                                              [&](char16_t x, char16_t y) { return fold(x) == fold(y); });
}

// The one-character codes of the built-in names (print area, print titles, ...).
const char16_t* const kBuiltInNames[] = {
    u"Consolidate_Area", u"Auto_Open",       u"Auto_Close",   u"Extract",        u"Database",
    u"Criteria",         u"Print_Area",      u"Print_Titles", u"Recorder",       u"Data_Form",
    u"Auto_Activate",    u"Auto_Deactivate", u"Sheet_Title",  u"_FilterDatabase"};

}  // namespace

int32_t LinkTables::ExternSheetIndex(std::u16string_view firstSheet, std::u16string_view lastSheet) {
    auto find = [&](std::u16string_view name) -> int32_t {
        for (size_t i = 0; i < sheets_.size(); ++i) {
            if (SameName(sheets_[i], name)) return static_cast<int32_t>(i);
        }
        return -1;
    };
    const int32_t first = find(firstSheet), last = find(lastSheet.empty() ? firstSheet : lastSheet);
    if (first < 0 || last < 0) return -1;
    if (books_.empty()) books_.push_back(Book{true, {}});
    const ExternSheetEntry entry{0, static_cast<uint16_t>(std::min(first, last)),
                                 static_cast<uint16_t>(std::max(first, last))};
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

uint16_t LinkTables::NameIndex(std::u16string_view name) const {
    for (size_t i = 0; i < names_.size() && i < 0xFFFF; ++i) {
        if (SameName(names_[i], name)) return static_cast<uint16_t>(i + 1);
    }
    return 0;
}

std::u16string LinkTables::NameText(uint16_t index) const {
    return index >= 1 && index <= names_.size() ? names_[index - 1] : std::u16string();
}

void LinkTables::ReadSupBook(const Record& record) {
    RecordCursor in(record, "a SUPBOOK record");
    const uint16_t sheetCount = in.U16();
    const uint16_t marker = in.U16();
    Book book;
    if (marker == kSelfReference) {
        book.self = true;
    } else if (marker != kAddInReference) {
        // Another workbook: its path (the count just read is its length), then its sheet names.
        const uint8_t options = in.U8();
        in.Chars(marker, (options & 0x01) != 0);
        for (uint16_t i = 0; i < sheetCount && !in.AtEnd(); ++i) book.sheets.push_back(in.String16());
    }
    books_.push_back(std::move(book));
}

void LinkTables::ReadExternSheet(const Record& record) {
    RecordCursor in(record, "the EXTERNSHEET record");
    const uint16_t count = in.U16();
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
    RecordCursor in(record, "a NAME record");
    const uint16_t flags = in.U16();
    in.U8();  // keyboard shortcut
    const uint8_t length = in.U8();
    in.Skip(2 + 2 + 2 + 4);  // formula size, reserved, sheet, menu/description/help/status lengths
    const uint8_t options = in.U8();
    std::u16string name = in.Chars(length, (options & 0x01) != 0);
    if ((flags & 0x0020) && !name.empty() && name[0] < std::size(kBuiltInNames))
        name = kBuiltInNames[name[0]];
    names_.push_back(std::move(name));
}

uint16_t LinkTables::AddHiddenName(std::u16string_view name) {
    if (names_.size() >= 0xFFFF) return 0;
    names_.emplace_back(name);
    hiddenNames_.emplace_back(name);
    return static_cast<uint16_t>(names_.size());
}

void LinkTables::Write(RecordWriter& out) const {
    if (entries_.empty() && hiddenNames_.empty()) return;
    out.Begin(rec::kSupBook);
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
    for (const std::u16string& name : hiddenNames_) {
        // A hidden name of a macro function, without a formula, as spreadsheet programs write the
        // functions BIFF8 has no number for.
        out.Begin(rec::kName);
        out.bytes().U16(kHiddenFunctionName);
        out.bytes().U8(0);  // keyboard shortcut
        out.bytes().U8(static_cast<uint8_t>(name.size()));
        out.bytes().U16(0);  // formula size
        out.bytes().U16(0);
        out.bytes().U16(0);  // global, not a sheet's
        out.bytes().U32(0);  // menu, description, help and status texts
        const bool highByte = !FitsEightBits(name);
        out.bytes().U8(highByte ? 1 : 0);
        for (char16_t c : name) {
            if (highByte)
                out.bytes().U16(c);
            else
                out.bytes().U8(static_cast<uint8_t>(c));
        }
        out.End();
    }
}

}  // namespace kit::xls
