// Our reader agrees with LibreOffice on workbooks our writer made. scripts/libreoffice-xls-check wrote the
// samples in fixtures/libreoffice, let LibreOffice convert them to XLSX and recorded what openpyxl saw
// there, property by property and cell by cell, and where that departs from what the file holds (as xlrd
// reads it). Our reading of each sample must show what LibreOffice showed, and what the file holds where
// LibreOffice departs from it (it drops comment authors, fill patterns, accounting underlines, ...).
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iomanip>
#include <map>
#include <sstream>
#include <string>
#include <tuple>
#include <variant>
#include <vector>

#include "model/sheet.h"
#include "xls_test_support.h"

namespace kit::xls::testing {
namespace {

// A property's value as the fixture writes it: null, true or false, a number, a text.
using Value = std::variant<std::monostate, bool, double, std::string>;
using Facts = std::map<std::string, Value>;
using CellId = std::pair<std::string, std::string>;  // sheet, "B3"

// Renders a value for failure messages. Texts are quoted so the text "1" differs from the number
// 1, and numbers get 17 significant digits so two doubles that compare unequal also print
// differently (0.1 prints as 0.10000000000000001).
std::string Show(const Value& value) {
    if (std::holds_alternative<bool>(value)) return std::get<bool>(value) ? "true" : "false";
    if (std::holds_alternative<double>(value)) {
        std::ostringstream text;
        text << std::setprecision(17) << std::get<double>(value);
        return text.str();
    }
    if (std::holds_alternative<std::string>(value)) return '"' + std::get<std::string>(value) + '"';
    return "null";
}

// ---- the fixture: JSON with every entry of its lists on a line of its own ----

class LineParser {
  public:
    // Parses one fixture line at a time; pos_ walks text_ and every private reader leaves it just
    // past what it consumed.
    explicit LineParser(const std::string& line) : text_(line) {}

    // The JSON array that starts at the line's first '['.
    std::vector<Value> Array() {
        // Lines such as "sheets": ["A", "B"], or ["Sheet1", "B3", "font.bold", true], hold exactly
        // one array, so everything before the first '[' is skipped.
        pos_ = text_.find('[');
        if (pos_ == std::string::npos) Fail("no array");
        ++pos_;
        std::vector<Value> values;
        // If the line ends before ']', Peek yields '\0' and Scalar fails with "not a value", so a
        // truncated line throws instead of looping forever.
        for (SkipSpaces(); Peek() != ']'; SkipSpaces()) {
            values.push_back(Scalar());
            SkipSpaces();
            // The comma is optional, so a trailing comma before ']' is accepted as well.
            if (Peek() == ',') ++pos_;
        }
        return values;
    }

  private:
    [[noreturn]] void Fail(const char* why) const {
        throw std::runtime_error(std::string("fixture line: ") + why + ": " + text_);
    }
    // Returns '\0' past the end, so every reader can test for the end without checking bounds
    // itself.
    char Peek() const { return pos_ < text_.size() ? text_[pos_] : '\0'; }
    void SkipSpaces() {
        while (Peek() == ' ') ++pos_;
    }
    bool Word(const char* word) {
        const std::string w(word);
        // compare clips the length at the end of text_, so a word cut off by the line's end does
        // not match and no read goes past the text.
        if (text_.compare(pos_, w.size(), w) != 0) return false;
        pos_ += w.size();
        return true;
    }

    // Tries texts, then the three JSON keywords, then a number; strtod reads as many characters as
    // form a number, and the position moves past them.
    Value Scalar() {
        if (Peek() == '"') return String();
        if (Word("true")) return true;
        if (Word("false")) return false;
        if (Word("null")) return std::monostate{};
        char* end = nullptr;
        const double number = std::strtod(text_.c_str() + pos_, &end);
        // strtod consumed nothing, so the entry is not a value this parser knows.
        if (end == text_.c_str() + pos_) Fail("not a value");
        pos_ = static_cast<size_t>(end - text_.c_str());
        return number;
    }

    // Reads a quoted text with pos_ on its opening quote, turning JSON escapes into their
    // characters.
    std::string String() {
        std::string out;
        for (++pos_; Peek() != '"'; ++pos_) {
            if (Peek() == '\0') Fail("unterminated text");
            if (Peek() != '\\') {
                out += Peek();
                continue;
            }
            ++pos_;
            static constexpr char kEscapes[] = "nrtbf";
            static constexpr char kCharacters[] = "\n\r\t\b\f";
            // strchr would find the terminating NUL of kEscapes for a '\0', so a backslash at the
            // line's end is kept out of the table lookup.
            const char* known = Peek() != '\0' ? std::strchr(kEscapes, Peek()) : nullptr;
            if (Peek() == 'u') {
                out += ControlCharacter();
            } else if (known != nullptr) {
                // Both tables list their escapes in the same order, so the letter's position picks
                // the character: 't' is at index 2, giving '\t'.
                out += kCharacters[known - kEscapes];
            } else {
                out += Peek();  // \" \\ \/
            }
        }
        // Steps past the closing quote.
        ++pos_;
        return out;
    }

    // The character of a \uXXXX escape (pos_ at the 'u'). The fixtures hold their texts as UTF-8, so
    // their escapes are control characters; anything else is a malformed fixture.
    char ControlCharacter() {
        // The four hex digits sit at pos_+1 to pos_+4, so pos_+4 must still be inside the text.
        if (pos_ + 4 >= text_.size()) Fail("short \\u escape");
        // stoul throws if the digits do not start with a hex number.
        const unsigned long value = std::stoul(text_.substr(pos_ + 1, 4), nullptr, 16);
        if (value >= 0x80) Fail("\\u escape of a non-ASCII character");
        // Leaves pos_ on the last hex digit; the loop in String then steps past it.
        pos_ += 4;
        return static_cast<char>(value);
    }

    std::string text_;
    size_t pos_ = 0;
};

// A property whose recorded LibreOffice value differs from the file's; a null inFile means the
// file holds no such property.
struct Departure {
    Value libreOffice;
    Value inFile;
};

struct Fixture {
    std::vector<std::string> sheets;
    Facts defaults;
    std::map<CellId, Facts> cells;
    // Keyed by sheet, cell label and property name, e.g. ("Sheet1", "B3", "fill.pattern").
    std::map<std::tuple<std::string, std::string, std::string>, Departure> departures;
};

// Non-text values become a fixed placeholder, so a malformed key yields a key no reading produces
// instead of throwing.
const std::string& TextOf(const Value& value) {
    static const std::string none = "(not a text)";
    return std::holds_alternative<std::string>(value) ? std::get<std::string>(value) : none;
}

// Reads the fixture line by line: a "sheets" line, sections opened by a line ending in '[' and
// closed by one starting with ']', and one array entry per line inside them. Other lines, such as
// braces, are ignored.
Fixture ReadFixture(const std::string& path) {
    std::ifstream in(path);
    if (!in) throw std::runtime_error("cannot read " + path);
    Fixture fixture;
    std::string line, section;
    while (std::getline(in, line)) {
        const size_t start = line.find_first_not_of(' ');
        if (start == std::string::npos) continue;
        const std::string trimmed = line.substr(start);
        // Checked before the section test because this line also names a key and must not open a
        // section.
        if (trimmed.rfind("\"sheets\":", 0) == 0) {
            for (const Value& name : LineParser(trimmed).Array()) fixture.sheets.push_back(TextOf(name));
        } else if (trimmed.back() == '[') {
            // The section name is the text between the first two quotes: "cells": [ gives cells.
            section = trimmed.substr(1, trimmed.find('"', 1) - 1);
        } else if (trimmed[0] == ']') {
            section.clear();
        } else if (trimmed[0] == '[') {
            const std::vector<Value> entry = LineParser(trimmed).Array();
            // Each section has its own entry width: defaults are [property, value], cells [sheet,
            // cell, property, value], departures [sheet, cell, property, libreOffice, inFile]; any
            // other width throws. A later duplicate overwrites an earlier one.
            if (section == "defaults" && entry.size() == 2) {
                fixture.defaults[TextOf(entry[0])] = entry[1];
            } else if (section == "cells" && entry.size() == 4) {
                fixture.cells[{TextOf(entry[0]), TextOf(entry[1])}][TextOf(entry[2])] = entry[3];
            } else if (section == "departures" && entry.size() == 5) {
                fixture.departures[{TextOf(entry[0]), TextOf(entry[1]), TextOf(entry[2])}] = {entry[3],
                                                                                              entry[4]};
            } else {
                throw std::runtime_error("unexpected fixture line in " + section + ": " + trimmed);
            }
        }
    }
    return fixture;
}

// ---- our reading, in the fixture's properties ----

// The name of an enumeration value: `names` lists them in the enumeration's order from 0.
template <class Enum, size_t N>
std::string NameOf(Enum value, const char* const (&names)[N]) {
    const auto index = static_cast<size_t>(value);
    // Values past the table show as e.g. "unknown 14" rather than indexing out of range.
    return index < N ? names[index] : "unknown " + std::to_string(index);
}

// The name of an enumeration value whose values have gaps.
template <class Enum, size_t N>
std::string NameOf(Enum value, const std::pair<Enum, const char*> (&names)[N]) {
    // Linear search, for enumerations whose values cannot index an array.
    for (const auto& [known, name] : names) {
        if (known == value) return name;
    }
    return "unknown " + std::to_string(static_cast<int>(value));
}

// These tables are indexed by enumeration value, so their order must match the enumerations,
// starting at 0.
const char* const kHorizontal[] = {"general", "left",    "center",           "right",
                                   "fill",    "justify", "centerContinuous", "distributed"};
const char* const kVertical[] = {"top", "center", "bottom", "justify", "distributed"};
const char* const kBorder[] = {"none",
                               "thin",
                               "medium",
                               "dashed",
                               "dotted",
                               "thick",
                               "double",
                               "hair",
                               "mediumDashed",
                               "dashDot",
                               "mediumDashDot",
                               "dashDotDot",
                               "mediumDashDotDot",
                               "slantDashDot"};
const char* const kPattern[] = {"none",          "solid",          "mediumGray",   "darkGray",
                                "lightGray",     "darkHorizontal", "darkVertical", "darkDown",
                                "darkUp",        "darkGrid",       "darkTrellis",  "lightHorizontal",
                                "lightVertical", "lightDown",      "lightUp",      "lightGrid",
                                "lightTrellis",  "gray125",        "gray0625"};
const char* const kScript[] = {"normal", "superscript", "subscript"};
const std::pair<Underline, const char*> kUnderline[] = {{Underline::None, "none"},
                                                        {Underline::Single, "single"},
                                                        {Underline::Double, "double"},
                                                        {Underline::SingleAcc, "singleAccounting"},
                                                        {Underline::DoubleAcc, "doubleAccounting"}};
const std::pair<ErrorType, const char*> kErrors[] = {
    {ErrorType::Null, "#NULL!"}, {ErrorType::Div0, "#DIV/0!"}, {ErrorType::Value, "#VALUE!"},
    {ErrorType::Ref, "#REF!"},   {ErrorType::Name, "#NAME?"},  {ErrorType::Num, "#NUM!"},
    {ErrorType::NA, "#N/A"}};

// A palette colour as RRGGBB; the system colours and "automatic" as "auto".
std::string ColorText(IBookT& book, Color color) {
    // Only indices from Black to Gray80 are unpacked from the palette; anything outside that range
    // is reported as "auto".
    const int32_t index = static_cast<int32_t>(color);
    if (index < static_cast<int32_t>(Color::Black) || index > static_cast<int32_t>(Color::Gray80))
        return "auto";
    int32_t red = 0, green = 0, blue = 0;
    book.ColorUnpack(color, &red, &green, &blue);
    char text[8];
    // Each channel is masked to one byte, so the text is always six hex digits plus the NUL that
    // fits in text[8].
    std::snprintf(text, sizeof text, "%02X%02X%02X", red & 0xFF, green & 0xFF, blue & 0xFF);
    return text;
}

// A font's or a border's colour as it is drawn: automatic is black.
std::string DrawnColorText(IBookT& book, Color color) {
    const std::string text = ColorText(book, color);
    // Applied to font and border colours only; fill colours keep "auto" through ColorText.
    return text == "auto" ? "000000" : text;
}

void AddStyleFacts(IBookT& book, IFormatT& format, Facts& facts) {
    const int32_t numFormat = format.NumFormat();
    // Format ids below 164 are the built-in ones and are compared by id (14 gives "builtin 14");
    // higher ids are compared by their format string.
    facts["number_format"] =
        numFormat < 164 ? "builtin " + std::to_string(numFormat) : Utf8(book.CustomNumFormat(numFormat));
    IFontT& font = *format.Font();
    facts["font.name"] = Utf8(font.Name());
    facts["font.size"] = static_cast<double>(font.Size());
    facts["font.bold"] = font.Bold();
    facts["font.italic"] = font.Italic();
    facts["font.underline"] = NameOf(font.Underline(), kUnderline);
    facts["font.strike"] = font.StrikeOut();
    facts["font.script"] = NameOf(font.Script(), kScript);
    facts["font.color"] = DrawnColorText(book, font.Color());

    facts["align.horizontal"] = NameOf(format.AlignH(), kHorizontal);
    facts["align.vertical"] = NameOf(format.AlignV(), kVertical);
    facts["align.wrap"] = format.Wrap();
    facts["align.rotation"] = static_cast<double>(format.Rotation());
    facts["align.indent"] = static_cast<double>(format.Indent());
    facts["align.shrink"] = format.ShrinkToFit();

    const std::tuple<const char*, BorderStyle, Color> lines[] = {
        {"left", format.BorderLeft(), format.BorderLeftColor()},
        {"right", format.BorderRight(), format.BorderRightColor()},
        {"top", format.BorderTop(), format.BorderTopColor()},
        {"bottom", format.BorderBottom(), format.BorderBottomColor()},
        {"diagonal", format.BorderDiagonalStyle(), format.BorderDiagonalColor()}};
    for (const auto& [side, style, color] : lines) {
        facts[std::string("border.") + side + ".style"] = NameOf(style, kBorder);
        // A border side with no style has no colour fact, matching the fixture, which records none
        // for it.
        if (style != BorderStyle::None)
            facts[std::string("border.") + side + ".color"] = DrawnColorText(book, color);
    }
    const BorderDiagonal diagonal = format.BorderDiagonal();
    facts["border.diagonal.up"] = diagonal == BorderDiagonal::Up || diagonal == BorderDiagonal::Both;
    facts["border.diagonal.down"] = diagonal == BorderDiagonal::Down || diagonal == BorderDiagonal::Both;

    const FillPattern pattern = format.FillPattern();
    facts["fill.pattern"] = NameOf(pattern, kPattern);
    // A solid fill draws only its foreground, so the background colour is compared only for the
    // other patterns; with no pattern neither colour is compared.
    if (pattern != FillPattern::None) facts["fill.fg"] = ColorText(book, format.PatternForegroundColor());
    if (pattern != FillPattern::None && pattern != FillPattern::Solid)
        facts["fill.bg"] = ColorText(book, format.PatternBackgroundColor());

    facts["protect.locked"] = format.Locked();
    facts["protect.hidden"] = format.Hidden();
}

// Builds every property the fixture can name for one cell; the sheet API takes signed indices,
// while the comment lookup and cell labels take unsigned ones.
Facts OurFacts(IBookT& book, ISheetT& sheet, uint32_t row, uint32_t col) {
    const auto r = static_cast<int32_t>(row), c = static_cast<int32_t>(col);
    Facts facts;
    AddStyleFacts(book, *sheet.CellFormat(r, c), facts);
    switch (sheet.CellType(r, c)) {
        case CellType::Number:
            // Dates are stored as numbers, so the value stays numeric and only the type tells them
            // apart.
            facts["type"] = sheet.IsDate(r, c) ? "date" : "number";
            facts["value"] = sheet.ReadNum(r, c, nullptr);
            break;
        case CellType::String:
            facts["type"] = "string";
            facts["value"] = Utf8(sheet.ReadStr(r, c, nullptr));
            break;
        case CellType::Boolean:
            facts["type"] = "boolean";
            facts["value"] = sheet.ReadBool(r, c, nullptr);
            break;
        case CellType::Error:
            facts["type"] = "error";
            facts["value"] = NameOf(sheet.ReadError(r, c), kErrors);
            break;
        case CellType::Blank:
        // Blank and empty cells both show as "blank", the only type the fixture has for a cell
        // without a value.
        case CellType::Empty:
            facts["type"] = "blank";
            break;
    }
    // The leading '=' is added so our formula text has the form the fixture records.
    if (sheet.IsFormula(r, c)) facts["formula"] = "=" + Utf8(sheet.ReadFormula(r, c, nullptr));
    // The downcast relies on the sheet behind ISheetT being a Sheet.
    if (const Comment* comment = static_cast<Sheet&>(sheet).cells().CommentAt(row, col)) {
        facts["comment.text"] = MessageText(comment->text);
        facts["comment.author"] = MessageText(comment->author);
    }
    return facts;
}

// Every cell of the workbook that holds something (a value, a format or a comment), by sheet and cell.
std::map<CellId, Facts> OurCells(IBookT& book) {
    std::map<CellId, Facts> cells;
    for (int32_t i = 0; i < book.SheetCount(); ++i) {
        auto& sheet = static_cast<Sheet&>(*book.GetSheet(i));
        const std::string name = Utf8(book.GetSheetName(i));
        // A cell with both a record and a comment is added twice; the second call writes the same
        // facts over the first.
        auto add = [&](uint32_t row, uint32_t col) {
            cells[{name, CellLabel(row, col)}] = OurFacts(book, sheet, row, col);
        };
        for (const RowCells& row : sheet.cells().rows()) {
            for (const Cell& cell : row.cells) add(row.row, cell.col);
        }
        // Adds cells that hold only a comment and have no cell record.
        for (const auto& [key, comment] : sheet.cells().comments()) add(KeyRow(key), KeyCol(key));
    }
    return cells;
}

class LibreOfficeAgreement : public ::testing::TestWithParam<const char*> {};

TEST_P(LibreOfficeAgreement, OurReadingShowsWhatLibreOfficeShowsOrWhatTheFileHolds) {
    const std::string base = std::string(HQ_XLS_TEST_DIR) + "/fixtures/libreoffice/" + GetParam();
    const Fixture fixture = ReadFixture(base + ".json");
    // Stops the test if the fixture has no cells, rather than comparing against nothing.
    ASSERT_FALSE(fixture.cells.empty());
    BookPtr book = Load(ReadBytes(base + ".xls"));

    std::vector<std::string> names;
    for (int32_t i = 0; i < book->SheetCount(); ++i) names.push_back(Utf8(book->GetSheetName(i)));
    EXPECT_EQ(names, fixture.sheets);

    const std::map<CellId, Facts> ours = OurCells(*book);
    std::map<CellId, Facts> expected;
    for (const auto& [cell, facts] : fixture.cells) {
        // Each cell starts from the fixture's defaults, and its own recorded properties override
        // them.
        expected[cell] = fixture.defaults;
        for (const auto& [property, value] : facts) expected[cell][property] = value;
    }
    for (const auto& [key, departure] : fixture.departures) {
        const auto& [sheet, cell, property] = key;
        // operator[] creates an empty entry for a departure on a cell the fixture has no facts
        // for.
        Facts& facts = expected[{sheet, cell}];
        // The recorded departure starts from what LibreOffice showed.
        const auto shown = facts.find(property);
        // An absent property is compared as null, the default-constructed Value.
        EXPECT_EQ(shown == facts.end() ? Value{} : shown->second, departure.libreOffice)
            << sheet << "!" << cell << " " << property;
        // A null file value removes the property, since the file holds none; otherwise the file's
        // value replaces LibreOffice's.
        if (std::holds_alternative<std::monostate>(departure.inFile)) {
            facts.erase(property);
        } else {
            facts[property] = departure.inFile;
        }
    }

    for (const auto& [cell, want] : expected) {
        const auto found = ours.find(cell);
        // An entry can be empty when it was made by departures alone, or when they erased every
        // property of the cell.
        if (want.empty()) {  // LibreOffice shows a cell the file does not hold
            EXPECT_EQ(found, ours.end()) << "we read a cell " << cell.first << "!" << cell.second;
            continue;
        }
        ASSERT_NE(found, ours.end()) << "we read no cell " << cell.first << "!" << cell.second;
        // The union of both property sets; a property on one side only is compared against a
        // default (null) Value, so it fails and shows as null.
        std::map<std::string, std::pair<Value, Value>> both;  // property: expected, ours
        for (const auto& [property, value] : want) both[property].first = value;
        for (const auto& [property, value] : found->second) both[property].second = value;
        for (const auto& [property, values] : both) {
            EXPECT_EQ(values.second, values.first)
                << cell.first << "!" << cell.second << " " << property << ": ours " << Show(values.second)
                << ", expected " << Show(values.first);
        }
    }
    // The reverse check: every cell we read must have a non-empty expectation.
    for (const auto& [cell, facts] : ours) {
        EXPECT_TRUE(expected.count(cell) && !expected.at(cell).empty())
            << "neither LibreOffice nor the file shows a cell " << cell.first << "!" << cell.second;
    }
}

// Each parameter names a pair of fixture files, <name>.json and <name>.xls.
INSTANTIATE_TEST_SUITE_P(Samples, LibreOfficeAgreement, ::testing::Values("cells-and-formats", "comments"),
                         [](const auto& info) {
                             std::string name;
                             // Test names may hold only letters, digits and underscores, so
                             // "cells-and-formats" becomes cells_and_formats.
                             for (const char* p = info.param; *p; ++p) name += std::isalnum(*p) ? *p : '_';
                             return name;
                         });

}  // namespace
}  // namespace kit::xls::testing
