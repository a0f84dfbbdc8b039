// Named ranges, hyperlinks, tables and cell addresses as a sheet offers them. Names belong to the
// workbook (Book::names); the sheet is where a lookup starts and where new names point.
#include <string>

#include "model/book.h"
#include "model/cell_address.h"
#include "model/defined_names.h"
#include "model/message_text.h"
#include "model/sheet.h"

namespace kit {

namespace {

// The value is written only through a non-null pointer, so every getter here can take optional
// outputs.
template <class T>
void Give(T* out, T value) {
    if (out) *out = value;
}

void GiveRange(const CellRange& range, int32_t* rowFirst, int32_t* rowLast, int32_t* colFirst,
               int32_t* colLast) {
    Give(rowFirst, static_cast<int32_t>(range.rowFirst));
    Give(rowLast, static_cast<int32_t>(range.rowLast));
    Give(colFirst, static_cast<int32_t>(range.colFirst));
    Give(colLast, static_cast<int32_t>(range.colLast));
}

// A name appears in messages as its text converted by MessageText and put in double quotes.
std::string Quoted(const char16_t* name) {
    return "\"" + MessageText(name) + "\"";
}

// This returns true for 0 <= index < size. Otherwise it fails on the book, with separate wording
// for an empty list so that size - 1 never wraps at zero.
bool CheckIndex(Book& book, int32_t index, size_t size, const char* what) {
    if (index >= 0 && static_cast<size_t>(index) < size) return true;
    if (size == 0)
        return book.Fail(std::string("invalid ") + what + " index " + std::to_string(index) +
                         ": the sheet has none");
    return book.Fail(std::string("invalid ") + what + " index " + std::to_string(index) + ": use 0 to " +
                     std::to_string(size - 1));
}

// The indexes of the names the list functions show: every name but the reserved ones.
std::vector<size_t> ListedNames(const DefinedNames& names) {
    // The result holds positions in the book's list. NamedRangeSize and NamedRange count and index
    // only these, so index i there means names[listed[i]], not names[i].
    std::vector<size_t> listed;
    for (size_t i = 0; i < names.size(); ++i)
        if (!IsReservedNameText(names[i].name)) listed.push_back(i);
    return listed;
}

}  // namespace

// ---- Named ranges ------------------------------------------------------------------------------------

bool Sheet::ScopeForNewName(int32_t scopeId, const Sheet** scope) {
    // For a new name, -2 and -1 both mean the workbook's scope, and any other value must be a
    // sheet index. Example: with 3 sheets, 0 to 2 pick a sheet, while 3 or -3 fail.
    if (scopeId == -2 || scopeId == -1) {
        *scope = nullptr;
        return true;
    }
    const auto& sheets = book_->sheets();
    if (scopeId < 0 || static_cast<size_t>(scopeId) >= sheets.size())
        return book_->Fail("invalid scope " + std::to_string(scopeId) +
                           ": use -1 for the workbook or a sheet index from 0 to " +
                           std::to_string(sheets.size() - 1));
    *scope = sheets[static_cast<size_t>(scopeId)].get();
    return true;
}

size_t Sheet::FindNamedRange(const char16_t* name, int32_t scopeId) {
    const DefinedNames& names = book_->names();
    size_t index = DefinedNames::kNone;
    // With -2, the search looks first for a name scoped to this sheet and falls back to the
    // workbook's scope. A sheet-level name therefore hides a workbook-level name with the same
    // text.
    if (scopeId == -2) {
        index = names.Find(name, this);
        if (index == DefinedNames::kNone) index = names.Find(name, nullptr);
    } else {
        const Sheet* scope = nullptr;
        if (!ScopeForNewName(scopeId, &scope)) return DefinedNames::kNone;
        index = names.Find(name, scope);
    }
    // Reserved names count as missing even when found, which keeps them out of every named-range
    // call that uses this lookup.
    if (index == DefinedNames::kNone || IsReservedNameText(name)) {
        // The failure text names where the search looked, by the same three cases of scopeId.
        const std::string where = scopeId == -2   ? "in this sheet's scope or the workbook's"
                                  : scopeId == -1 ? "in the workbook's scope"
                                                  : "in the scope of sheet " + std::to_string(scopeId);
        book_->Fail("no named range " + Quoted(name) + " is defined " + where);
        return DefinedNames::kNone;
    }
    return index;
}

bool Sheet::GetNamedRange(const char16_t* name, int32_t* rowFirst, int32_t* rowLast, int32_t* colFirst,
                          int32_t* colLast, int32_t scopeId, bool* hidden) {
    if (!Usable()) return false;
    const size_t index = FindNamedRange(name, scopeId);
    if (index == DefinedNames::kNone) return false;
    const DefinedName& found = book_->names()[index];
    // Only a definition that is one range of one sheet yields an area. Any other definition makes
    // this getter fail, whereas NamedRange lists it with -1 bounds.
    const std::optional<NameArea> area = AreaOfDefinition(found.definition, book_->limits());
    if (!area)
        return book_->Fail("the name " + Quoted(name) + " is defined as \"" + MessageText(found.definition) +
                           "\", which is not one range of one sheet");
    Give(rowFirst, area->rowFirst);
    Give(rowLast, area->rowLast);
    Give(colFirst, area->colFirst);
    Give(colLast, area->colLast);
    Give(hidden, found.hidden);
    book_->Ok();
    return true;
}

bool Sheet::SetNamedRange(const char16_t* name, int32_t rowFirst, int32_t rowLast, int32_t colFirst,
                          int32_t colLast, int32_t scopeId, bool hidden) {
    if (!Usable()) return false;
    // The checks run in order: reserved text, the name's own text, the bounds, the scope, then
    // duplicates. Each returns before anything is added.
    if (IsReservedNameText(name))
        return book_->Fail("the name " + Quoted(name) +
                           " is reserved for print areas, print titles and filters; choose another name");
    std::string why;
    if (!CheckDefinedNameText(name, &why)) return book_->Fail(std::move(why));
    if (!CheckRows(rowFirst, rowLast) || !CheckCols(colFirst, colLast)) return false;
    const Sheet* scope = nullptr;
    if (!ScopeForNewName(scopeId, &scope)) return false;
    DefinedNames& names = book_->names();
    // A name may exist once per scope. The same text is accepted in a different scope and refused
    // in the same one.
    if (const size_t existing = names.Find(name, scope); existing != DefinedNames::kNone)
        return book_->Fail("the name " + Quoted(name) + " is already defined in " +
                           (scope ? "the scope of sheet \"" + MessageText(scope->name()) + "\""
                                  : std::string("the workbook's scope")) +
                           " as \"" + MessageText(names[existing].name) + "\"; delete it first");
    // The definition always points at this sheet (name_), whatever the scope. A workbook-scoped
    // name, or one scoped to another sheet, still refers to this sheet's cells.
    names.Add({name, scope, hidden, AreaDefinition(name_, rowFirst, rowLast, colFirst, colLast)});
    book_->Ok();
    return true;
}

bool Sheet::DelNamedRange(const char16_t* name, int32_t scopeId) {
    if (!Usable()) return false;
    // This uses the same lookup as GetNamedRange. With -2 it deletes the sheet-scoped name when
    // both a sheet-scoped and a workbook-scoped name exist, and reserved names cannot be deleted
    // here.
    const size_t index = FindNamedRange(name, scopeId);
    if (index == DefinedNames::kNone) return false;
    book_->names().Erase(index);
    book_->Ok();
    return true;
}

int32_t Sheet::NamedRangeSize() {
    if (!Usable()) return 0;
    book_->Ok();
    // The listed set is rebuilt on each call, and the count leaves out reserved names.
    return static_cast<int32_t>(ListedNames(book_->names()).size());
}

const char16_t* Sheet::NamedRange(int32_t index, int32_t* rowFirst, int32_t* rowLast, int32_t* colFirst,
                                  int32_t* colLast, int32_t* scopeId, bool* hidden) {
    if (!Usable()) return nullptr;
    const std::vector<size_t> listed = ListedNames(book_->names());
    if (!CheckIndex(*book_, index, listed.size(), "named range")) return nullptr;
    const DefinedName& found = book_->names()[listed[static_cast<size_t>(index)]];
    const std::optional<NameArea> area = AreaOfDefinition(found.definition, book_->limits());
    // A definition that is not a single range is still listed, with all four bounds set to -1.
    Give(rowFirst, area ? area->rowFirst : -1);
    Give(rowLast, area ? area->rowLast : -1);
    Give(colFirst, area ? area->colFirst : -1);
    Give(colLast, area ? area->colLast : -1);
    // A workbook-scoped name reports -1, the same value ScopeForNewName accepts for the workbook.
    Give(scopeId, found.scope ? book_->SheetIndexOf(found.scope) : -1);
    Give(hidden, found.hidden);
    // The returned pointer is whatever Book::KeepText gives for the name, not a pointer into the
    // name record.
    const char16_t* text = book_->KeepText(found.name);
    book_->Ok();
    return text;
}

// ---- Hyperlinks --------------------------------------------------------------------------------------

int32_t Sheet::HyperlinkSize() {
    if (!Usable()) return 0;
    book_->Ok();
    return static_cast<int32_t>(content_.hyperlinks.size());
}

const char16_t* Sheet::Hyperlink(int32_t index, int32_t* rowFirst, int32_t* rowLast, int32_t* colFirst,
                                 int32_t* colLast) {
    // Valid indexes run from 0 to HyperlinkSize() - 1.
    if (!Usable() || !CheckIndex(*book_, index, content_.hyperlinks.size(), "hyperlink")) return nullptr;
    const kit::Hyperlink& link = content_.hyperlinks[static_cast<size_t>(index)];
    GiveRange(link.range, rowFirst, rowLast, colFirst, colLast);
    const char16_t* text = book_->KeepText(link.target);
    book_->Ok();
    return text;
}

bool Sheet::DelHyperlink(int32_t index) {
    if (!Usable() || !CheckIndex(*book_, index, content_.hyperlinks.size(), "hyperlink")) return false;
    content_.hyperlinks.Erase(static_cast<size_t>(index));
    book_->Ok();
    return true;
}

void Sheet::AddHyperlink(const char16_t* hyperlink, int32_t rowFirst, int32_t rowLast, int32_t colFirst,
                         int32_t colLast) {
    if (!Usable()) return;
    // A null target is treated as empty text, so the first check refuses it.
    const std::u16string_view target(hyperlink ? hyperlink : u"");
    if (target.empty()) {
        book_->Fail("a hyperlink needs a target: a URL, a file path, or \"#\" and a place in the workbook");
        return;
    }
    // Length counts UTF-16 code units, as size() of a u16string_view does, and is compared with
    // kMaxHyperlinkLength.
    if (target.size() > kMaxHyperlinkLength) {
        book_->Fail("the hyperlink has " + std::to_string(target.size()) +
                    " characters; a hyperlink holds at most 2079");
        return;
    }
    // A bare "#" is an in-workbook link that names no place, so it is refused before the range is
    // checked.
    if (target == u"#") {
        book_->Fail("the hyperlink \"#\" names no place in the workbook; write e.g. \"#Sheet1!A1\"");
        return;
    }
    if (!CheckRows(rowFirst, rowLast) || !CheckCols(colFirst, colLast)) return;
    // The third field is stored empty for every hyperlink added here.
    content_.hyperlinks.Add({{static_cast<uint32_t>(rowFirst), static_cast<uint32_t>(rowLast),
                              static_cast<uint32_t>(colFirst), static_cast<uint32_t>(colLast)},
                             std::u16string(target),
                             u""});
    book_->Ok();
}

// ---- Cell addresses ----------------------------------------------------------------------------------

void Sheet::AddrToRowCol(const char16_t* addr, int32_t* row, int32_t* col, bool* rowRelative,
                         bool* colRelative) {
    if (!Usable()) return;
    CellAddress address;
    std::string why;
    // A null address is parsed as empty text. On a failed parse, the parser's reason becomes the
    // failure text and no output is written.
    if (!ParseCellAddress(addr ? addr : u"", book_->limits(), &address, &why)) {
        book_->Fail(std::move(why));
        return;
    }
    Give(row, address.row);
    Give(col, address.col);
    Give(rowRelative, address.rowRelative);
    Give(colRelative, address.colRelative);
    book_->Ok();
}

const char16_t* Sheet::RowColToAddr(int32_t row, int32_t col, bool rowRelative, bool colRelative) {
    // The cell must lie inside the book's grid before it is formatted.
    if (!Usable() || !CheckCell(row, col)) return nullptr;
    const char16_t* text = book_->KeepText(FormatCellAddress({row, col, rowRelative, colRelative}));
    book_->Ok();
    return text;
}

// ---- Tables ------------------------------------------------------------------------------------------

int32_t Sheet::TableSize() {
    if (!Usable()) return 0;
    book_->Ok();
    return static_cast<int32_t>(content_.tables.size());
}

const char16_t* Sheet::Table(int32_t index, int32_t* rowFirst, int32_t* rowLast, int32_t* colFirst,
                             int32_t* colLast, int32_t* headerRowCount, int32_t* totalsRowCount) {
    // Valid indexes run from 0 to TableSize() - 1. The header and totals row counts are copied as
    // stored and widened to int32_t.
    if (!Usable() || !CheckIndex(*book_, index, content_.tables.size(), "table")) return nullptr;
    const kit::Table& table = content_.tables[static_cast<size_t>(index)];
    GiveRange(table.range, rowFirst, rowLast, colFirst, colLast);
    Give(headerRowCount, static_cast<int32_t>(table.headerRowCount));
    Give(totalsRowCount, static_cast<int32_t>(table.totalsRowCount));
    const char16_t* text = book_->KeepText(table.name);
    book_->Ok();
    return text;
}

}  // namespace kit
