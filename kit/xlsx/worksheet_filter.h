// A worksheet part's auto-filter (autoFilter with its filter columns and sort state), data validations
// (dataValidations) and ignored errors (ignoredErrors), as the sheet's SheetFilters keep them.
#pragma once

#include <string>
#include <string_view>

namespace kit {
class Sheet;
struct AutoFilterData;
struct DataValidation;
struct IgnoredErrorRange;
}  // namespace kit

namespace kit::xlsx {

class XmlPullParser;
class XmlWriter;

// Writing, each in its place of the schema's order (autoFilter after sheetProtection, dataValidations
// after mergeCells, ignoredErrors after the page breaks); each writes nothing when the sheet has none.
void WriteAutoFilter(XmlWriter& xml, const Sheet& sheet);
void WriteDataValidations(XmlWriter& xml, const Sheet& sheet);
void WriteIgnoredErrors(XmlWriter& xml, const Sheet& sheet);

// Reading: each is called on the start token of its element and consumes the element. A reference
// that is not a range of the grid raises PackageError; a range list ("A1 C3:D4") gives one entry per
// range.
void ReadAutoFilter(XmlPullParser& parser, Sheet& sheet);
void ReadDataValidations(XmlPullParser& parser, Sheet& sheet);
void ReadIgnoredErrors(XmlPullParser& parser, Sheet& sheet);

// A literal list's items as a formula1 text: in double quotes, a quote inside doubled; and back. The
// reading gives false when the text is not one quoted string.
std::u16string QuoteListLiteral(std::u16string_view items);
bool UnquoteListLiteral(std::u16string_view text, std::u16string& items);

}  // namespace kit::xlsx
