// Defined names: the name rules, reserved names, the area a definition names, and the list itself.
#include "model/defined_names.h"

#include <algorithm>
#include <array>

#include "formula/formula.h"
#include "model/cell_address.h"
#include "model/message_text.h"

namespace kit {

namespace {

// Compared without regard to case, so "_XLNM.Print_Area" is reserved too.
constexpr std::u16string_view kReservedPrefix = u"_xlnm.";
constexpr size_t kMaxNameLength = 255;

// Kept in the order of the ReservedName values: ReservedNameText indexes this array by the enum's
// number, and ReservedNameOf turns a position back into the enum.
constexpr std::array<std::u16string_view, kReservedNameCount> kReservedNames = {
    u"Consolidate_Area", u"Auto_Open",       u"Auto_Close",   u"Extract",         u"Database",
    u"Criteria",         u"Print_Area",      u"Print_Titles", u"Recorder",        u"Data_Form",
    u"Auto_Activate",    u"Auto_Deactivate", u"Sheet_Title",  u"_FilterDatabase",
};

// Upper case for the letters of Latin-1, Latin Extended-A, Greek and Cyrillic; other characters stay.
char16_t FoldCase(char16_t c) {
    if (c >= u'a' && c <= u'z') return c - 0x20;
    // Latin-1 lower case à..þ maps 0x20 down (é U+00E9 to É U+00C9); the division sign U+00F7 sits
    // in that range but is no letter, and ÿ U+00FF is outside it and stays.
    if (c >= 0xE0 && c <= 0xFE && c != 0xF7) return c - 0x20;
    // The dotted and dotless I, kra and ŉ have no partner in this block by the pairing rule, so
    // they are left out and stay as they are.
    if (c >= 0x100 && c <= 0x17F && c != 0x130 && c != 0x131 && c != 0x138 && c != 0x149) {
        // Pairs of upper and lower case, the lower one odd, except in U+0139..U+0148 and U+0179..U+017E.
        const bool evenIsLower = (c >= 0x139 && c <= 0x148) || c >= 0x179;
        // Two examples: ā U+0101 is odd outside the even ranges and becomes Ā U+0100; ĺ U+013A is
        // even inside U+0139..U+0148 and becomes Ĺ U+0139.
        if (evenIsLower ? (c % 2 == 0 && c != 0x178) : (c % 2 == 1)) return c - 1;
        return c;
    }
    // Greek α..ω map 0x20 down; final sigma U+03C2 is left out because it folds to Σ the same way
    // σ does, and 0x20 down from it is not that letter.
    if (c >= 0x3B1 && c <= 0x3C9 && c != 0x3C2) return c - 0x20;
    if (c >= 0x430 && c <= 0x44F) return c - 0x20;
    // The Cyrillic ѐ..џ block sits 0x50 above its capitals Ѐ..Џ at U+0400.
    if (c >= 0x450 && c <= 0x45F) return c - 0x50;
    return c;
}

bool IsAsciiLetter(char16_t c) {
    return (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z');
}

// Letters of any script: ASCII letters and the characters from U+00C0 on, except the multiplication
// and division signs, general punctuation and symbols, CJK punctuation and the full-width forms of
// ASCII punctuation. Surrogates pass, so letters beyond the basic plane are accepted.
bool IsNameLetter(char16_t c) {
    if (IsAsciiLetter(c)) return true;
    if (c < 0xC0 || c == 0xD7 || c == 0xF7) return false;
    if (c >= 0x2000 && c <= 0x2BFF) return false;
    if (c >= 0x3000 && c <= 0x303F) return false;
    if (c >= 0xFE30 && c <= 0xFE4F) return false;
    if (c >= 0xFF00 && c <= 0xFF20) return false;
    if (c >= 0xFF3B && c <= 0xFF40) return false;
    if (c >= 0xFF5B && c <= 0xFF65) return false;
    return true;
}

bool IsNameCharacter(char16_t c) {
    // Digits, "." and "?" are allowed here but not as the first character, which
    // CheckDefinedNameText tests apart.
    return IsNameLetter(c) || (c >= u'0' && c <= u'9') || c == u'_' || c == u'.' || c == u'\\' || c == u'?';
}

std::string CharacterLabel(char16_t c) {
    // A space or control character is named in words, since quoting it would show nothing readable
    // in the message.
    if (c == u' ') return "a space";
    if (c < 0x20) return "a control character";
    return "'" + MessageText(std::u16string_view(&c, 1)) + "'";
}

}  // namespace

std::u16string ReservedNameText(ReservedName kind) {
    // `kind` must be below kReservedNameCount; the array index is not checked.
    return std::u16string(kReservedPrefix) + std::u16string(kReservedNames[static_cast<size_t>(kind)]);
}

bool IsReservedNameText(std::u16string_view name) {
    // Only the prefix is tested, so "_xlnm.Anything" counts as reserved even when ReservedNameOf
    // knows no kind for it.
    return name.size() >= kReservedPrefix.size() &&
           SameDefinedName(name.substr(0, kReservedPrefix.size()), kReservedPrefix);
}

std::optional<ReservedName> ReservedNameOf(std::u16string_view name) {
    if (!IsReservedNameText(name)) return std::nullopt;
    // The part after the prefix: "_xlnm.print_area" gives "print_area", which matches Print_Area
    // without regard to case.
    const std::u16string_view rest = name.substr(kReservedPrefix.size());
    for (size_t i = 0; i < kReservedNames.size(); ++i)
        if (SameDefinedName(rest, kReservedNames[i])) return static_cast<ReservedName>(i);
    return std::nullopt;
}

bool SameDefinedName(std::u16string_view a, std::u16string_view b) {
    // Lengths in UTF-16 units must agree, so only one-for-one case pairs match; no folding changes
    // a name's length.
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char16_t x, char16_t y) {
               return FoldCase(x) == FoldCase(y);
           });
}

bool CheckDefinedNameText(std::u16string_view name, std::string* why) {
    // Built before any check so each failing branch can quote the whole name.
    const std::string quoted = "\"" + MessageText(name) + "\"";
    if (name.empty()) {
        *why = "a name cannot be empty";
        return false;
    }
    // The length is counted in UTF-16 units, so a character beyond the basic plane uses two of the
    // 255.
    if (name.size() > kMaxNameLength) {
        *why = "the name " + MessageText(name.substr(0, 20)) + "... has " + std::to_string(name.size()) +
               " characters; a name holds at most 255";
        return false;
    }
    // A digit, "." or "?" can follow but cannot start a name: "1st" fails here, "_1st" passes.
    if (!IsNameLetter(name[0]) && name[0] != u'_' && name[0] != u'\\') {
        *why = "the name " + quoted + " starts with " + CharacterLabel(name[0]) +
               "; a name starts with a letter, \"_\" or \"\\\"";
        return false;
    }
    for (char16_t c : name) {
        if (!IsNameCharacter(c)) {
            *why = "the name " + quoted + " contains " + CharacterLabel(c) +
                   "; a name holds letters, digits, \"_\", \".\", \"\\\" and \"?\" only";
            return false;
        }
    }
    // Checked last: "A1" or "R1C1" pass every character rule above but would be read as a
    // reference in formulas.
    if (formula::LooksLikeCellReference(name)) {
        *why = "the name " + quoted + " reads as a cell reference; choose a name that is not one";
        return false;
    }
    return true;
}

std::optional<NameArea> AreaOfDefinition(std::u16string_view definition, GridLimits grid) {
    formula::ParseOptions options;
    // The parser gets this format's grid so that it judges references against the rows and columns
    // this file kind allows.
    options.grid = {static_cast<int32_t>(grid.rows), static_cast<int32_t>(grid.columns)};
    formula::Formula parsed;
    try {
        // A text that does not parse ends in none; only FormulaError is caught, so other
        // exceptions reach the caller.
        parsed = formula::Parse(definition, options);
    } catch (const formula::FormulaError&) {
        return std::nullopt;
    }
    const formula::Node& root = parsed.root;
    // The whole formula must be one reference that names its sheet; "A1:B2" without a sheet, or
    // "Sheet1!A1+1", gives none.
    if (root.kind != formula::NodeKind::Reference || !root.sheet) return std::nullopt;
    const formula::SheetRef& sheet = *root.sheet;
    // A reference into another book, or one spanning sheets ("Sheet1:Sheet3!A1"), has no single
    // sheet of this workbook.
    if (!sheet.book.empty() || sheet.first.empty() || !sheet.last.empty()) return std::nullopt;
    const formula::Reference& ref = root.ref;
    NameArea area;
    area.sheet = sheet.first;
    // For an XLS grid of 65536 rows this is 65535, the index of the last row; whole-column
    // references use it as their end.
    const int32_t lastRow = static_cast<int32_t>(grid.rows) - 1;
    const int32_t lastCol = static_cast<int32_t>(grid.columns) - 1;
    switch (ref.shape) {
        case formula::RefShape::Cell:
            area = {sheet.first, ref.row1.index, ref.row1.index, ref.col1.index, ref.col1.index};
            break;
        case formula::RefShape::Area:
            area = {sheet.first, ref.row1.index, ref.row2.index, ref.col1.index, ref.col2.index};
            break;
        // Whole rows span every column: "$2:$4" gives rows 1..3 and columns 0..lastCol.
        case formula::RefShape::Rows:
            area = {sheet.first, ref.row1.index, ref.row2.index, 0, lastCol};
            break;
        case formula::RefShape::Columns:
            area = {sheet.first, 0, lastRow, ref.col1.index, ref.col2.index};
            break;
        default:
            return std::nullopt;
    }
    // A reference held as offsets from the cell using it names no fixed cells, so it has no area.
    if (ref.relativeOffsets) return std::nullopt;
    // A reversed reference such as "B3:A1" is put in order so that first never exceeds last.
    if (area.rowFirst > area.rowLast) std::swap(area.rowFirst, area.rowLast);
    if (area.colFirst > area.colLast) std::swap(area.colFirst, area.colLast);
    // Bounds outside this format's grid give none instead of an area the sheet cannot hold.
    if (area.rowFirst < 0 || area.colFirst < 0 || area.rowLast > lastRow || area.colLast > lastCol)
        return std::nullopt;
    return area;
}

std::u16string AreaDefinition(std::u16string_view sheet, int32_t rowFirst, int32_t rowLast, int32_t colFirst,
                              int32_t colLast) {
    std::u16string text = formula::QuoteSheetName(sheet) + u"!";
    text += FormatCellAddress({rowFirst, colFirst, false, false});
    // One cell gives a single address; an area adds ":" and its last corner, e.g. rows 0..2 and
    // columns 0..1 give two addresses.
    if (rowFirst != rowLast || colFirst != colLast)
        text += u":" + FormatCellAddress({rowLast, colLast, false, false});
    return text;
}

size_t DefinedNames::Find(std::u16string_view name, const Sheet* scope) const {
    // A linear scan in definition order; scopes compare by sheet object, so a name in a sheet's
    // scope is not found when asking for the workbook scope (null) and the reverse.
    for (size_t i = 0; i < names_.size(); ++i)
        if (names_[i].scope == scope && SameDefinedName(names_[i].name, name)) return i;
    return kNone;
}

const DefinedName* DefinedNames::FindReserved(const Sheet& sheet, ReservedName kind) const {
    const size_t index = Find(ReservedNameText(kind), &sheet);
    return index == kNone ? nullptr : &names_[index];
}

void DefinedNames::SetReserved(const Sheet& sheet, ReservedName kind, std::u16string definition,
                               bool hidden) {
    const std::u16string name = ReservedNameText(kind);
    const size_t index = Find(name, &sheet);
    // An existing reserved name keeps its place in the list and its name text; only the definition
    // and hidden flag change.
    if (index != kNone) {
        names_[index].definition = std::move(definition);
        names_[index].hidden = hidden;
        return;
    }
    // A new one goes at the end with the prefix and name in the canonical case of kReservedNames.
    names_.push_back({name, &sheet, hidden, std::move(definition)});
}

bool DefinedNames::RemoveReserved(const Sheet& sheet, ReservedName kind) {
    const size_t index = Find(ReservedNameText(kind), &sheet);
    if (index == kNone) return false;
    Erase(index);
    return true;
}

void DefinedNames::RemoveScope(const Sheet& sheet) {
    // The names that remain keep their order.
    std::erase_if(names_, [&](const DefinedName& name) { return name.scope == &sheet; });
}

void DefinedNames::ApplyGridEdit(const formula::GridEdit& edit) {
    // Every new text is made before any is stored, so running out of memory changes no definition.
    std::vector<std::u16string> edited;
    // Reserved up front so the pushes below do not reallocate midway.
    edited.reserve(names_.size());
    for (const DefinedName& name : names_)
        edited.push_back(formula::ApplyGridEdit(name.definition, u"", edit));
    // Only reached when every rewrite succeeded; moving the texts in cannot throw.
    for (size_t i = 0; i < names_.size(); ++i) names_[i].definition = std::move(edited[i]);
}

void DefinedNames::RenameSheet(std::u16string_view oldName, std::u16string_view newName) {
    std::vector<std::u16string> renamed;
    renamed.reserve(names_.size());
    // Built in full before any definition changes, as in ApplyGridEdit, so a throw midway leaves
    // all definitions as they were.
    for (const DefinedName& name : names_)
        renamed.push_back(formula::RenameSheet(name.definition, oldName, newName));
    for (size_t i = 0; i < names_.size(); ++i) names_[i].definition = std::move(renamed[i]);
}

}  // namespace kit
