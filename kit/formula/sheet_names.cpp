/*
 * Decides when sheet names must be quoted and writes whole sheet prefixes. A name needs quotes
 * when it is empty, starts with a digit or ".", holds a character other than a letter, digit, "_",
 * "." or non-ASCII unit, equals TRUE or FALSE, or reads as a cell. FormatSheetPrefix quotes book
 * and sheets as one body when any of them needs it, doubling apostrophes inside.
 */
#include "formula/sheet_names.h"

#include "formula/characters.h"
#include "formula/reference_text.h"

namespace kit::formula {

namespace {

bool IsPlainNameChar(char16_t c) {
    // Every code unit at 0x80 or above counts as plain.
    return IsAsciiLetter(c) || IsDigit(c) || c == u'_' || c == u'.' || c >= 0x80;
}

// An external book part can stand unquoted when it is a bracketed index or file name of plain characters.
bool BookNeedsQuotes(std::u16string_view book) {
    for (char16_t c : book) {
        // Brackets are allowed in the book part, so "[1]" stays unquoted.
        if (!IsPlainNameChar(c) && c != u'[' && c != u']') return true;
    }
    return false;
}

void AppendQuoted(std::u16string& out, std::u16string_view text) {
    for (char16_t c : text) {
        out.push_back(c);
        // An apostrophe is doubled: Bob's becomes Bob''s inside the quotes.
        if (c == u'\'') out.push_back(u'\'');
    }
}

}  // namespace

bool SheetNameNeedsQuotes(std::u16string_view name) {
    if (name.empty() || IsDigit(name.front()) || name.front() == u'.') return true;
    for (char16_t c : name) {
        if (!IsPlainNameChar(c)) return true;
    }
    if (SameNameIgnoringCase(name, u"TRUE") || SameNameIgnoringCase(name, u"FALSE")) return true;
    // "A1" and "R2C3" as sheet names are quoted, or they would read as references.
    return LooksLikeCellReference(name);
}

std::u16string QuoteSheetName(std::u16string_view name) {
    if (!SheetNameNeedsQuotes(name)) return std::u16string(name);
    std::u16string out = u"'";
    AppendQuoted(out, name);
    out.push_back(u'\'');
    return out;
}

std::u16string FormatSheetPrefix(const SheetRef& sheet) {
    bool quoted = (!sheet.book.empty() && BookNeedsQuotes(sheet.book)) ||
                  (!sheet.first.empty() && SheetNameNeedsQuotes(sheet.first)) ||
                  (!sheet.last.empty() && SheetNameNeedsQuotes(sheet.last));
    // Example: book "[1]" with sheet "My Sheet" gives '[1]My Sheet'!. A book with no sheet gives
    // [1]!.
    std::u16string body = sheet.book + sheet.first;
    if (!sheet.last.empty()) body += u":" + sheet.last;
    std::u16string out;
    if (quoted) {
        out.push_back(u'\'');
        AppendQuoted(out, body);
        out.push_back(u'\'');
    } else {
        out = body;
    }
    out.push_back(u'!');
    return out;
}

bool SameSheetName(std::u16string_view a, std::u16string_view b) {
    return SameNameIgnoringCase(a, b);
}

}  // namespace kit::formula
