// The workbook's sheet operations: adding (optionally as a copy), inserting, fetching, naming, moving
// and deleting sheets, and the active sheet. Deleted sheets stay allocated, detached, until Release.
#include <algorithm>
#include <string>

#include "model/book.h"
#include "model/filter_database_name.h"
#include "model/message_text.h"
#include "model/sheet.h"

namespace kit {

namespace {

// Case folding for the comparison of sheet names: ASCII, Latin-1, Greek and Cyrillic letters, which
// covers the names spreadsheet programs are asked to tell apart in practice.
char16_t FoldCase(char16_t c) {
    // Each lowercase range is moved onto its uppercase counterpart by a fixed offset, e.g. u'b'
    // becomes u'B'. One code point inside the second and third ranges is left out, and like every
    // character outside the ranges it compares only with itself.
    if (c >= u'a' && c <= u'z') return c - 0x20;
    if (c >= 0xE0 && c <= 0xFE && c != 0xF7) return c - 0x20;
    if (c >= 0x3B1 && c <= 0x3C9 && c != 0x3C2) return c - 0x20;
    if (c >= 0x430 && c <= 0x44F) return c - 0x20;
    if (c >= 0x450 && c <= 0x45F) return c - 0x50;
    return c;
}

// Names match only when they have the same number of UTF-16 units and each pair of units folds to
// the same value. So "data" and "DATA" match, and composed characters are not normalized.
bool SameNameIgnoringCase(std::u16string_view a, std::u16string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char16_t x, char16_t y) {
               return FoldCase(x) == FoldCase(y);
           });
}

// Searched with find_first_of, so the error names the first forbidden character in the name.
constexpr std::u16string_view kForbiddenNameCharacters = u"[]:*?/\\";

}  // namespace

// Runs the checks in a fixed order and puts only the first failure in *why. The length counts
// UTF-16 units. renamed is skipped in the duplicate search, so a sheet can keep its own name or
// change only its case.
bool Book::CheckSheetName(std::u16string_view name, const Sheet* renamed, std::string* why) const {
    if (name.empty()) {
        *why = "a sheet name cannot be empty";
        return false;
    }
    if (name.size() > kMaxSheetNameLength) {
        *why = "the sheet name \"" + MessageText(name) + "\" has " + std::to_string(name.size()) +
               " characters; a sheet name holds at most 31";
        return false;
    }
    if (auto at = name.find_first_of(kForbiddenNameCharacters); at != std::u16string_view::npos) {
        *why = "the sheet name \"" + MessageText(name) + "\" contains '" + static_cast<char>(name[at]) +
               "'; a sheet name cannot contain any of [ ] : * ? / \\";
        return false;
    }
    if (name.front() == u'\'' || name.back() == u'\'') {
        *why = "the sheet name \"" + MessageText(name) +
               "\" starts or ends with an apostrophe; spreadsheet programs refuse such names";
        return false;
    }
    // Compared with case folding, so "HISTORY" is refused too.
    if (SameNameIgnoringCase(name, u"History")) {
        *why = "the sheet name \"" + MessageText(name) +
               "\" is reserved: spreadsheet programs keep \"History\" for their change tracking";
        return false;
    }
    for (const auto& sheet : sheets_) {
        if (sheet.get() != renamed && SameNameIgnoringCase(sheet->name(), name)) {
            *why = "the workbook already has a sheet named \"" + MessageText(sheet->name()) + "\"";
            return false;
        }
    }
    return true;
}

// Returns Fail's result on a bad index. With three sheets, index 3 gives "the workbook's sheets
// are 0 to 2".
bool Book::CheckSheetIndex(int32_t index) {
    if (index >= 0 && static_cast<size_t>(index) < sheets_.size()) return true;
    if (sheets_.empty())
        return Fail("invalid sheet index " + std::to_string(index) + ": the workbook has no sheets");
    return Fail("invalid sheet index " + std::to_string(index) + ": the workbook's sheets are 0 to " +
                std::to_string(sheets_.size() - 1));
}

// Appends without checking the name or adjusting active_; both are left to its callers.
Sheet& Book::AppendSheet(std::u16string name, kit::SheetType type) {
    sheets_.push_back(std::make_unique<Sheet>(*this, std::move(name), type));
    return *sheets_.back();
}

// position must be at most sheets_.size(): InsertSheet checks it and AddSheet passes the size. The
// name is checked before the copy source is resolved, so a bad name is reported first.
ISheetT* Book::NewSheet(size_t position, const char16_t* name, ISheetT* initSheet) {
    if (!name) {
        Fail("no sheet name given");
        return nullptr;
    }
    std::string why;
    if (!CheckSheetName(name, nullptr, &why)) {
        Fail(std::move(why));
        return nullptr;
    }
    Sheet* source = nullptr;
    if (initSheet && !ResolveSheet(initSheet, "sheet to copy", &source)) return nullptr;

    // A copy takes the source's type and content; otherwise the type is SheetType::Sheet.
    auto sheet =
        std::make_unique<Sheet>(*this, std::u16string(name), source ? source->type() : kit::SheetType::Sheet);
    if (source) sheet->content() = source->content();
    // A table's name is unique in its workbook: a copy takes no tables.
    sheet->content().tables.Clear();
    Sheet* added = sheet.get();
    // If active_ is 2 and a sheet is inserted at 1, the active sheet moves to 3; inserting at 3
    // leaves it at 2. Inserting into an empty workbook leaves active_ as it was.
    const bool hadSheets = !sheets_.empty();
    sheets_.insert(sheets_.begin() + static_cast<std::ptrdiff_t>(position), std::move(sheet));
    // A copy's auto-filter has its own filter database name.
    KeepFilterDatabaseName(*added);
    // The active sheet stays the same sheet.
    if (hadSheets && static_cast<int32_t>(position) <= active_) ++active_;
    Ok();
    return added;
}

ISheetT* Book::AddSheet(const char16_t* name, ISheetT* initSheet) {
    return NewSheet(sheets_.size(), name, initSheet);
}

// index may equal the sheet count, which appends as AddSheet does.
ISheetT* Book::InsertSheet(int32_t index, const char16_t* name, ISheetT* initSheet) {
    if (index < 0 || static_cast<size_t>(index) > sheets_.size()) {
        Fail("invalid sheet index " + std::to_string(index) + " to insert at: use 0 to " +
             std::to_string(sheets_.size()));
        return nullptr;
    }
    return NewSheet(static_cast<size_t>(index), name, initSheet);
}

ISheetT* Book::GetSheet(int32_t index) {
    if (!CheckSheetIndex(index)) return nullptr;
    Ok();
    return sheets_[static_cast<size_t>(index)].get();
}

kit::SheetType Book::SheetType(int32_t index) {
    if (!CheckSheetIndex(index)) return kit::SheetType::Unknown;
    Ok();
    return sheets_[static_cast<size_t>(index)]->type();
}

bool Book::DelSheet(int32_t index) {
    if (!CheckSheetIndex(index)) return false;
    // Reserving first moves the only allocation ahead of any change. push_back then cannot fail
    // after the sheet has lost its names and been detached.
    detachedSheets_.reserve(detachedSheets_.size() + 1);
    auto at = sheets_.begin() + index;
    names_.RemoveScope(**at);
    (*at)->Detach("was deleted from its workbook");
    detachedSheets_.push_back(std::move(*at));
    sheets_.erase(at);
    // With four sheets and active 2: deleting 0 gives 1, and deleting 2 keeps 2, which is now the
    // next sheet. Deleting the last sheet while it is active steps back one. Deleting the only
    // sheet leaves 0.
    if (index < active_ || active_ >= static_cast<int32_t>(sheets_.size()))
        active_ = std::max(0, active_ - 1);
    Ok();
    return true;
}

int32_t Book::SheetCount() {
    Ok();
    return static_cast<int32_t>(sheets_.size());
}

int32_t Book::ActiveSheet() {
    Ok();
    return active_;
}

void Book::SetActiveSheet(int32_t index) {
    if (!CheckSheetIndex(index)) return;
    active_ = index;
    Ok();
}

const char16_t* Book::GetSheetName(int32_t index) {
    if (!CheckSheetIndex(index)) return nullptr;
    const char16_t* name = KeepText(sheets_[static_cast<size_t>(index)]->name());
    Ok();
    return name;
}

// Linear search by pointer; a detached sheet or another workbook's sheet gives -1.
int32_t Book::SheetIndexOf(const Sheet* sheet) const {
    for (size_t i = 0; i < sheets_.size(); ++i)
        if (sheets_[i].get() == sheet) return static_cast<int32_t>(i);
    return -1;
}

bool Book::MoveSheet(int32_t srcIndex, int32_t dstIndex) {
    if (!CheckSheetIndex(srcIndex) || !CheckSheetIndex(dstIndex)) return false;
    // The active sheet is captured as a pointer before the rotation and looked up again
    // afterwards. Both indexes were checked, so sheets_ is not empty here.
    const Sheet* active = sheets_[static_cast<size_t>(active_)].get();
    auto src = sheets_.begin() + srcIndex;
    auto dst = sheets_.begin() + dstIndex;
    // With A B C D, moving 1 to 3 rotates B past C and D, giving A C D B. Moving 3 to 1 gives A D
    // B C, and equal indexes change nothing.
    if (srcIndex < dstIndex)
        std::rotate(src, src + 1, dst + 1);
    else
        std::rotate(dst, src, src + 1);
    // The active sheet stays the same sheet.
    for (size_t i = 0; i < sheets_.size(); ++i)
        if (sheets_[i].get() == active) active_ = static_cast<int32_t>(i);
    Ok();
    return true;
}

}  // namespace kit
