#include "xlsx/table_part.h"
#include "xlsx/worksheet_part.h"

#include <algorithm>
#include <cstdio>
#include <map>
#include <optional>
#include <unordered_map>
#include <vector>

#include "formula/formula.h"
#include "model/book.h"
#include "model/cell_loader.h"
#include "model/cell_ref.h"
#include "model/message_text.h"
#include "model/sheet.h"
#include "xlsx/cell_errors.h"
#include "xlsx/cell_values.h"
#include "xlsx/package_error.h"
#include "xlsx/shared_strings_part.h"
#include "xlsx/worksheet_filter.h"
#include "xlsx/worksheet_grid.h"
#include "xlsx/worksheet_page_view.h"
#include "xlsx/xml_pull_parser.h"
#include "xlsx/xml_reading.h"

namespace kit::xlsx {

namespace {

// What a cell's <f> makes of it.
struct CellFormula {
    enum class Kind { Own, SharedAnchor, SharedMember, Array } kind = Kind::Own;
    std::u16string text;  // the text for Own, SharedAnchor and Array
    uint32_t group = 0;   // the store's group, for SharedMember
    CellRange range{};    // the ref of SharedAnchor and Array
};

// The kinds of cell value a cell's t attribute names; anything unknown reads as a number.
enum class CellValueType { Number, SharedString, String, InlineString, Boolean, Error, Date };

CellValueType ValueTypeOf(std::optional<std::string_view> t) {
    if (!t) return CellValueType::Number;
    if (*t == "s") return CellValueType::SharedString;
    if (*t == "str") return CellValueType::String;
    if (*t == "inlineStr") return CellValueType::InlineString;
    if (*t == "b") return CellValueType::Boolean;
    if (*t == "e") return CellValueType::Error;
    if (*t == "d") return CellValueType::Date;
    return CellValueType::Number;
}

// An index as cells give it (of a format, of a shared string): plain digits are read in place, any
// other spelling by ParseInt, which gives the same value for plain digits.
std::optional<int64_t> ParseIndex(std::string_view text) {
    if (text.empty() || text.size() > 9) return ParseInt(text);
    int64_t value = 0;
    for (const char c : text) {
        if (c < '0' || c > '9') return ParseInt(text);
        value = value * 10 + (c - '0');
    }
    return value;
}

// What a <c> element holds, gathered while its children stream by. The buffers keep their capacity
// from cell to cell.
struct CellContent {
    bool hasValue = false;
    bool hasFormula = false;
    bool hasInline = false;
    std::string value;                // text of <v>
    std::string formula;              // text of <f>
    std::string formulaType;          // t of <f>
    std::optional<int64_t> sharedId;  // si of <f>
    std::string formulaRef;           // ref of <f>
    std::u16string inlineText;        // plain text of <is>

    void Clear() {
        hasValue = hasFormula = hasInline = false;
        value.clear();
        formula.clear();
        formulaType.clear();
        sharedId.reset();
        formulaRef.clear();
        inlineText.clear();
    }
};

// Streams the worksheet's <sheetData> into the sheet, a row at a time; the rest of the part is only
// checked for being well formed.
class WorksheetReader {
  public:
    WorksheetReader(std::string_view xml, std::string_view partName, Sheet& sheet,
                    WorksheetReadContext& context)
        : parser_(xml, partName),
          partName_(NameForMessage(partName)),
          sheet_(sheet),
          context_(context),
          grid_{context.xfMap, sheet.DigitPixels()},
          cells_(sheet.cells()) {}

    void Read() {
        using Token = XmlPullParser::Token;
        while (parser_.Next() != Token::StartElement) {
        }
        bool seenSheetData = false;
        for (;;) {
            Token token = parser_.Next();
            if (token == Token::EndElement) break;  // the document element's end
            if (token != Token::StartElement) continue;
            const std::string_view name = parser_.LocalName();
            if (!seenSheetData && name == "sheetData") {
                seenSheetData = true;
                ReadSheetData();
            } else if (name == "sheetPr") {
                ReadSheetProperties(parser_, sheet_);
            } else if (name == "sheetViews") {
                ReadSheetViews(parser_, sheet_);
            } else if (name == "sheetProtection") {
                ReadSheetProtection(parser_, sheet_);
            } else if (name == "printOptions") {
                ReadPrintOptions(parser_, sheet_.content().page);
            } else if (name == "pageMargins") {
                ReadPageMargins(parser_, sheet_);
            } else if (name == "pageSetup") {
                ReadPageSetupElement(parser_, sheet_.content().page);
            } else if (name == "headerFooter") {
                ReadHeaderFooter(parser_, sheet_.content().page);
            } else if (name == "rowBreaks" || name == "colBreaks") {
                const bool rows = name == "rowBreaks";
                const GridLimits grid = sheet_.book().limits();
                ReadPageBreaks(parser_,
                               rows ? sheet_.content().page.rowBreaks : sheet_.content().page.colBreaks,
                               rows ? grid.rows : grid.columns);
            } else if (name == "sheetFormatPr") {
                ReadSheetFormat(parser_, sheet_.grid(), grid_, sheet_.DefaultRowHeight());
            } else if (name == "cols") {
                ReadColumns(parser_, sheet_.grid(), grid_);
            } else if (name == "mergeCells") {
                ReadMergedRanges(parser_, merges_);
            } else if (name == "hyperlinks") {
                ReadHyperlinks(parser_, context_.hyperlinks);
            } else if (name == "autoFilter") {
                ReadAutoFilter(parser_, sheet_);
            } else if (name == "dataValidations") {
                ReadDataValidations(parser_, sheet_);
            } else if (name == "ignoredErrors") {
                ReadIgnoredErrors(parser_, sheet_);
            } else if (name == "tableParts") {
                ReadTableParts(parser_, context_.tableRelIds);
            } else {
                parser_.SkipElement();
            }
        }
        while (parser_.Next() != Token::EndOfDocument) {
        }
        // A partial load keeps the ranges that reach into its rows.
        std::erase_if(merges_, [&](const CellRange& range) {
            return static_cast<int64_t>(range.rowLast) < context_.firstRow ||
                   static_cast<int64_t>(range.rowFirst) > context_.lastRow;
        });
        sheet_.grid().merges.AssignDroppingOverlaps(std::move(merges_));
    }

  private:
    using Token = XmlPullParser::Token;

    [[noreturn]] void Fail(const std::string& why) { ThrowNotPackage("part " + partName_ + ": " + why); }

    // Calls `child` for each child element of the element that just started, until its end; `child`
    // consumes the element it is given.
    template <typename ChildFn>
    void ForEachChild(ChildFn&& child) {
        for (;;) {
            Token token = parser_.Next();
            if (token == Token::EndElement || token == Token::EndOfDocument) return;
            if (token == Token::StartElement) child(parser_.LocalName());
        }
    }

    void ReadSheetData() {
        int32_t row = -1;
        ForEachChild([&](std::string_view name) {
            if (name != "row") return parser_.SkipElement();
            std::optional<int64_t> r;
            if (auto text = parser_.Attribute("r")) r = ParseInt(*text);
            if (r) {
                if (*r < 1 || *r > kMaxRows) Fail("a row number is outside the grid");
                row = static_cast<int32_t>(*r - 1);
            } else {
                if (row + 1 >= kMaxRows) Fail("a row number is outside the grid");
                ++row;
            }
            const RowAttributes attributes = ReadRowAttributes(parser_, grid_);
            if (row >= context_.firstRow && row <= context_.lastRow && !attributes.IsPlain())
                rowRecords_.push_back({static_cast<uint32_t>(row), attributes});
            ReadRow(row);
        });
        StoreInOrder();
    }

    // Rows and cells may come in any order: they are sorted once at the end of the sheet data. Of two
    // records of one row the first counts; of two cells at one position the later one.
    void StoreInOrder() {
        cells_.Finish();
        for (size_t i = 0; i < pendingFormulas_.size(); ++i) {
            PendingFormula& pending = pendingFormulas_[i];
            if (lastFormula_[CellKey(pending.row, pending.col)] == i)
                StoreFormula(pending.row, pending.col, pending.formula);
        }
        pendingFormulas_.clear();
        lastFormula_.clear();
        std::stable_sort(rowRecords_.begin(), rowRecords_.end(),
                         [](const RowRecord& a, const RowRecord& b) { return a.row < b.row; });
        for (const RowRecord& record : rowRecords_) sheet_.grid().rows.Append(record);
        rowRecords_.clear();
    }

    void ReadRow(int32_t row) {
        int32_t col = -1;
        ForEachChild([&](std::string_view name) {
            if (name != "c") return parser_.SkipElement();
            int32_t cellRow = row;
            if (auto ref = parser_.Attribute("r")) {
                auto parsed = ParseCellReference(*ref);
                if (!parsed) Fail("a cell reference is not valid");
                // Spreadsheet programs go by the cell's own reference, also when it names another row.
                cellRow = parsed->row;
                col = parsed->col;
            } else {
                if (col + 1 >= kMaxCols) Fail("a cell lies outside the grid");
                ++col;
            }
            if (cellRow >= context_.firstRow && cellRow <= context_.lastRow) {
                ReadCell(cellRow, col);
            } else {
                parser_.SkipElement();
            }
        });
    }

    uint32_t FormatOf(std::optional<std::string_view> s) {
        std::optional<int64_t> index = s ? ParseIndex(*s) : std::nullopt;
        if (!index || *index < 0 || static_cast<uint64_t>(*index) >= context_.xfMap.size()) return 0;
        return context_.xfMap[static_cast<size_t>(*index)];
    }

    // The part's texts went into the book's table in order when the shared strings part was read.
    uint32_t BookStringIndex(int64_t fileIndex) {
        if (fileIndex < 0 || static_cast<uint64_t>(fileIndex) >= context_.strings.count) {
            Fail("a cell refers to a shared string that does not exist");
        }
        return context_.strings.first + static_cast<uint32_t>(fileIndex);
    }

    // The plain text of an inline string (<is>): its <t> or the <t> of each run, in order; phonetic
    // guides are left out.
    void ReadInlineText(std::u16string& out) {
        ForEachChild([&](std::string_view name) {
            if (name == "t") {
                piece_.clear();
                parser_.AppendElementText(piece_);
                out += DecodeText(piece_);
            } else if (name == "r") {
                ForEachChild([&](std::string_view runChild) {
                    if (runChild != "t") return parser_.SkipElement();
                    piece_.clear();
                    parser_.AppendElementText(piece_);
                    out += DecodeText(piece_);
                });
            } else {
                parser_.SkipElement();
            }
        });
    }

    // Gathers the first <v>, <f> and <is> of the cell that just started, up to its end tag.
    void ReadCellContent() {
        content_.Clear();
        ForEachChild([&](std::string_view name) {
            if (name == "v" && !content_.hasValue) {
                content_.hasValue = true;
                if (std::optional<std::string_view> plain = parser_.TakePlainText())
                    content_.value.assign(*plain);
                else
                    parser_.AppendElementText(content_.value);
            } else if (name == "f" && !content_.hasFormula) {
                content_.hasFormula = true;
                if (auto t = parser_.Attribute("t")) content_.formulaType.assign(*t);
                if (auto si = parser_.Attribute("si")) content_.sharedId = ParseInt(*si);
                if (auto ref = parser_.Attribute("ref")) content_.formulaRef.assign(*ref);
                parser_.AppendElementText(content_.formula);
            } else if (name == "is" && !content_.hasInline) {
                content_.hasInline = true;
                ReadInlineText(content_.inlineText);
            } else {
                parser_.SkipElement();
            }
        });
    }

    // A refusal that names the sheet and the cell whose content cannot be read.
    [[noreturn]] void FailCell(int32_t row, int32_t col, const std::string& why) {
        throw PackageError("sheet '" + MessageText(sheet_.name()) + "' cell " +
                           CellLabel(static_cast<uint32_t>(row), static_cast<uint32_t>(col)) + ": " + why);
    }

    // A formula text as the model keeps it: function names without the file's "_xlfn." prefixes, and
    // no longer than a cell's formula may be.
    std::u16string FormulaText(int32_t row, int32_t col, std::string_view text) {
        std::u16string decoded = formula::StripFunctionPrefixes(DecodeText(text));
        if (decoded.size() > kMaxFormulaLength)
            FailCell(row, col,
                     "the formula has " + std::to_string(decoded.size()) +
                         " characters; a cell's formula holds at most 8192");
        return decoded;
    }

    // The range of an <f ref>, anchored at the cell; a missing or unreadable ref covers the cell alone.
    CellRange FormulaRange(int32_t row, int32_t col) const {
        const auto urow = static_cast<uint32_t>(row), ucol = static_cast<uint32_t>(col);
        CellRange range{urow, urow, ucol, ucol};
        std::string_view ref = content_.formulaRef;
        const size_t colon = ref.find(':');
        if (colon == std::string_view::npos) return range;
        auto last = ParseCellRef(ref.substr(colon + 1));
        if (!last || last->row < row || last->col < col) return range;
        range.rowLast = static_cast<uint32_t>(last->row);
        range.colLast = static_cast<uint32_t>(last->col);
        return range;
    }

    // The formula of the cell, or nullopt.
    std::optional<CellFormula> Formula(int32_t row, int32_t col) {
        if (!content_.hasFormula) return std::nullopt;
        const std::string& type = content_.formulaType;
        const std::string& text = content_.formula;
        if (type == "dataTable") return std::nullopt;
        if (type == "shared") {
            // The first cell of a shared formula holds its text; the others name it by si and derive
            // their own text from it when asked.
            const std::optional<int64_t>& si = content_.sharedId;
            if (!text.empty()) {
                if (!si) return CellFormula{CellFormula::Kind::Own, FormulaText(row, col, text), 0, {}};
                return CellFormula{CellFormula::Kind::SharedAnchor, FormulaText(row, col, text), 0,
                                   FormulaRange(row, col)};
            }
            if (!si) return std::nullopt;
            auto group = sharedGroups_.find(*si);
            if (group == sharedGroups_.end()) return std::nullopt;
            return CellFormula{CellFormula::Kind::SharedMember, {}, group->second, {}};
        }
        if (text.empty()) return std::nullopt;
        if (type == "array")
            return CellFormula{CellFormula::Kind::Array, FormulaText(row, col, text), 0,
                               FormulaRange(row, col)};
        return CellFormula{CellFormula::Kind::Own, FormulaText(row, col, text), 0, {}};
    }

    double Number(int32_t row, int32_t col, std::string_view text) {
        auto value = ParseCellNumber(text);
        if (!value) FailCell(row, col, "the number '" + NameForMessage(text) + "' cannot be read");
        return *value;
    }

    // Puts the formula beside the cell just stored.
    // Notes the formula of the cell just read. A shared formula's group is made at its anchor right
    // away, because the cells after it name the group while they are read.
    void NoteFormula(uint32_t row, uint32_t col, std::optional<CellFormula> formula) {
        const uint64_t key = CellKey(row, col);
        if (!formula) {
            if (!lastFormula_.empty()) lastFormula_.erase(key);
            return;
        }
        if (formula->kind == CellFormula::Kind::SharedAnchor) {
            const GridLimits grid = context_.book.limits();
            const uint32_t group = sheet_.cells().AddSharedFormula(SharedFormula{
                row, col, formula->range.rowLast, formula->range.colLast, std::move(formula->text),
                static_cast<int32_t>(grid.rows), static_cast<int32_t>(grid.columns)});
            sharedGroups_[*content_.sharedId] = group;
            formula->kind = CellFormula::Kind::SharedMember;
            formula->group = group;
        }
        lastFormula_[key] = pendingFormulas_.size();
        pendingFormulas_.push_back(PendingFormula{row, col, std::move(*formula)});
    }

    void StoreFormula(uint32_t row, uint32_t col, CellFormula& formula) {
        CellStore& cells = sheet_.cells();
        switch (formula.kind) {
            case CellFormula::Kind::Own:
                cells.SetFormula(row, col, std::move(formula.text));
                break;
            case CellFormula::Kind::Array:
                cells.SetFormula(row, col, std::move(formula.text));
                cells.SetArrayRange(row, col, ArrayRange{formula.range.rowLast, formula.range.colLast});
                break;
            case CellFormula::Kind::SharedAnchor:  // made a member of its new group when noted
            case CellFormula::Kind::SharedMember:
                cells.JoinSharedFormula(row, col, formula.group);
                break;
        }
    }

    void ReadCell(int32_t row, int32_t col) {
        const CellValueType type = ValueTypeOf(parser_.Attribute("t"));
        const uint32_t format = FormatOf(parser_.Attribute("s"));
        ReadCellContent();
        const bool v = content_.hasValue;
        const std::string_view value = content_.value;
        std::optional<CellFormula> formula = Formula(row, col);

        Cell cell = Cell::Blank(format);
        switch (type) {
            case CellValueType::SharedString:
                if (v) {
                    auto index = ParseIndex(value);
                    if (!index)
                        FailCell(row, col,
                                 "the shared string index '" + NameForMessage(value) + "' is not a number");
                    cell = Cell::String(BookStringIndex(*index), format);
                }
                break;
            case CellValueType::String:
                if (v || formula)
                    cell = Cell::String(context_.book.strings().Intern(DecodeText(value)), format);
                break;
            case CellValueType::InlineString:
                if (content_.hasInline)
                    cell = Cell::String(context_.book.strings().Intern(content_.inlineText), format);
                else if (v)
                    cell = Cell::String(context_.book.strings().Intern(DecodeText(value)), format);
                break;
            case CellValueType::Boolean:
                if (v && !(formula && value.empty())) {
                    auto boolean = ParseCellBoolean(value);
                    if (!boolean)
                        FailCell(row, col, "the boolean '" + NameForMessage(value) + "' cannot be read");
                    cell = Cell::Boolean(*boolean, format);
                }
                break;
            case CellValueType::Error:
                if (v && !(formula && value.empty())) {
                    auto error = ParseErrorText(value);
                    cell = Cell::Error(static_cast<int32_t>(error.value_or(kit::ErrorType::NA)), format);
                }
                break;
            case CellValueType::Date:
                if (v && !value.empty()) cell = DateCell(value, format);
                break;
            case CellValueType::Number:
                if (v && !value.empty()) cell = Cell::Number(Number(row, col, value), format);
                break;
        }
        if (formula && cell.kind == CellKind::Blank) {
            // A formula without a cached value (no <v>, or an empty one) reads as 0 until a program
            // calculates it; a save asks programs to calculate it on load.
            cell = Cell::Number(0, format);
            cell.flags |= Cell::kNoCachedValue;
        }
        // The loader may hold the cell back until the sheet data ends, so its formula is noted now and
        // stored once the cell is in the store (StoreInOrder).
        const auto urow = static_cast<uint32_t>(row), ucol = static_cast<uint32_t>(col);
        cells_.Add(urow, ucol, cell, std::nullopt);
        NoteFormula(urow, ucol, std::move(formula));
    }

    // An ISO 8601 date and time ("2024-02-29T13:45:00"), as some writers store dates, becomes the serial
    // number of the workbook's date system; a text that is no such date stays a text.
    Cell DateCell(std::string_view text, uint32_t format) {
        DateParts parts;
        int matched = std::sscanf(std::string(text).c_str(), "%4d-%2d-%2dT%2d:%2d:%2d", &parts.year,
                                  &parts.month, &parts.day, &parts.hour, &parts.minute, &parts.second);
        if (matched >= 3) {
            std::string error;
            if (auto serial = PackDate(context_.dateSystem, parts, &error))
                return Cell::Number(*serial, format);
        }
        return Cell::String(context_.book.strings().Intern(DecodeText(text)), format);
    }

    XmlPullParser parser_;
    std::string partName_;
    Sheet& sheet_;
    WorksheetReadContext& context_;
    GridReadContext grid_;
    std::vector<CellRange> merges_;
    CellContent content_;
    std::string piece_;
    std::map<int64_t, uint32_t> sharedGroups_;  // si of the part -> the store's group
    CellLoader cells_;
    std::vector<RowRecord> rowRecords_;
    // Formulas of the cells read so far, in file order, and for each position the last one noted (a
    // later cell at the same position without a formula removes its entry).
    struct PendingFormula {
        uint32_t row;
        uint32_t col;
        CellFormula formula;
    };
    std::vector<PendingFormula> pendingFormulas_;
    std::unordered_map<uint64_t, size_t> lastFormula_;
};

}  // namespace

void ReadWorksheet(const std::string& xml, std::string_view partName, Sheet& sheet,
                   WorksheetReadContext& context) {
    WorksheetReader(xml, partName, sheet, context).Read();
}

}  // namespace kit::xlsx
