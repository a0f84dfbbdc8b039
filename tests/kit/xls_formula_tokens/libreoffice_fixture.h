// The LibreOffice fixtures of the token tests (recorded by scripts/record-libreoffice-formulas): its formula
// cells, the workbook context its tokens refer to, and a canonical form of formula text for comparisons.
#pragma once

#include <cmath>
#include <string>
#include <vector>

#include "formula/formula.h"
#include "formula_test_fixtures.h"
#include "formula_test_support.h"
#include "xls/formula_tokens.h"
#include "xls/formula_tokens_codes.h"

namespace kit::xls::test {

// One formula cell as recorded, with the BIFF8 token list LibreOffice wrote and that list's array
// data.
struct LibreOfficeCell {
    std::string sheet;
    int32_t row = 0, col = 0;
    std::u16string given, written, readBack;  // our input, LibreOffice's XLSX text, its reading of its XLS
    std::vector<uint8_t> rgce, extra;
};

// Reads hex digits two at a time, so "1e01" gives {0x1e, 0x01}. A trailing odd digit is dropped,
// and std::stoi throws on a pair with no hex digit.
inline std::vector<uint8_t> FromHex(const std::string& hex) {
    std::vector<uint8_t> out;
    for (size_t i = 0; i + 1 < hex.size(); i += 2) {
        out.push_back(static_cast<uint8_t>(std::stoi(hex.substr(i, 2), nullptr, 16)));
    }
    return out;
}

// Rows with fewer than eight fields are skipped. Fields 1 and 2 are the cell's zero-based row and
// column, and fields 6 and 7 are hex.
inline std::vector<LibreOfficeCell> LibreOfficeCells() {
    std::vector<LibreOfficeCell> cells;
    for (const auto& row : formula::test::ReadFixture("libreoffice_formulas.tsv")) {
        if (row.size() < 8) continue;
        cells.push_back(LibreOfficeCell{row[0], std::stoi(row[1]), std::stoi(row[2]),
                                        formula::test::U16(row[3]), formula::test::U16(row[4]),
                                        formula::test::U16(row[5]), FromHex(row[6]), FromHex(row[7])});
    }
    return cells;
}

// The sheets, EXTERNSHEET entries, names and add-in names of LibreOffice's XLS.
class LibreOfficeContext : public FormulaContext {
  public:
    // Fixture order matters: an EXTERNSHEET entry's index is its position among the "externsheet"
    // rows, and a name's index is its position among the "name" rows plus one.
    LibreOfficeContext() {
        for (const auto& row : formula::test::ReadFixture("libreoffice_formulas_context.tsv")) {
            if (row[0] == "externsheet" && row.size() >= 3) {
                entries_.push_back(formula::test::U16(row[2]));
            } else if (row[0] == "name" && row.size() >= 3) {
                names_.push_back(formula::test::U16(row[2]));
            } else if (row[0] == "externname" && row.size() >= 4) {
                externalNames_.push_back({static_cast<uint16_t>(std::stoi(row[1])),
                                          static_cast<uint16_t>(std::stoi(row[2])),
                                          formula::test::U16(row[3])});
            }
        }
    }
    // A range of sheets is looked up as "first:last", e.g. "Data:My Sheet"; a single sheet is
    // looked up by its own name. The first matching entry wins, and -1 means none matched.
    int32_t ExternSheetIndex(std::u16string_view first, std::u16string_view last) override {
        std::u16string text(first);
        if (first != last) text += u":" + std::u16string(last);
        for (size_t i = 0; i < entries_.size(); ++i) {
            if (formula::SameSheetName(entries_[i], text)) return static_cast<int32_t>(i);
        }
        return -1;
    }
    // An index past the last entry gives empty text rather than throwing.
    std::u16string ExternSheetText(uint16_t ixti) override {
        return ixti < entries_.size() ? entries_[ixti] : u"";
    }
    // Indexes are 1-based, so the first name is 1 and 0 means no match; NameText undoes the same
    // offset.
    uint16_t NameIndex(std::u16string_view name) override {
        for (size_t i = 0; i < names_.size(); ++i) {
            if (formula::SameNameIgnoringCase(names_[i], name)) return static_cast<uint16_t>(i + 1);
        }
        return 0;
    }
    std::u16string NameText(uint16_t index) override {
        return index >= 1 && index <= names_.size() ? names_[index - 1] : u"";
    }
    // The first external name whose text matches, ignoring case, gives its (ixti, index) pair.
    std::optional<std::pair<uint16_t, uint16_t>> AddInFunction(std::u16string_view name) override {
        for (const auto& external : externalNames_) {
            if (formula::SameNameIgnoringCase(external.text, name))
                return std::make_pair(external.ixti, external.index);
        }
        return std::nullopt;
    }
    std::u16string ExternalNameText(uint16_t ixti, uint16_t index) override {
        for (const auto& name : externalNames_) {
            if (name.ixti == ixti && name.index == index) return name.text;
        }
        return u"";
    }

  private:
    struct ExternalName {
        uint16_t ixti, index;
        std::u16string text;
    };
    std::vector<std::u16string> entries_;
    std::vector<std::u16string> names_;
    std::vector<ExternalName> externalNames_;
};

// What a formula means, without how it is spelled: no whitespace or parentheses (the tree keeps the
// grouping), numbers and references written one way, TRUE() as TRUE, function names without file prefixes.
inline void Canonicalize(formula::Node& node) {
    using formula::NodeKind;
    // Children are canonicalized first, so a Parens node's child is already canonical when it
    // takes the parent's place. Nested parentheses such as ((1)) therefore collapse to 1.
    for (formula::Node& child : node.children) Canonicalize(child);
    if (node.kind == NodeKind::Parens) {
        // The child is moved out before the assignment because it lives inside node.children,
        // which the assignment destroys.
        formula::Node inner = std::move(node.children.at(0));
        node = std::move(inner);
        return;
    }
    switch (node.kind) {
        case NodeKind::Number: {
            std::string ascii = formula::test::U8(node.text);
            // Parsing with strtod and formatting again gives one spelling: "0.50" and ".5" both
            // become the text FormatFormulaNumber gives for 0.5.
            node.text = FormatFormulaNumber(std::strtod(ascii.c_str(), nullptr));
            break;
        }
        case NodeKind::Function: {
            std::u16string name = formula::AsciiUpper(node.text);
            // The longer prefix is tried first. "_XLFN._XLWS.SORT" loses both parts, whereas
            // stripping "_XLFN." first would leave "_XLWS.SORT", which the second prefix no longer
            // matches.
            for (std::u16string_view prefix :
                 {std::u16string_view(u"_XLFN._XLWS."), std::u16string_view(u"_XLFN.")}) {
                if (name.starts_with(prefix)) name.erase(0, prefix.size());
            }
            node.text = name;
            // TRUE() with no arguments becomes a Boolean node, so it compares equal to the literal
            // TRUE.
            if (node.children.empty() && (name == u"TRUE" || name == u"FALSE")) node.kind = NodeKind::Boolean;
            break;
        }
        case NodeKind::Reference:
            // The reference body is rebuilt from the parsed reference, and the sheet prefix from
            // the sheet, so spellings that parse to the same reference give the same text.
            node.text = formula::FormatReferenceBody(node.ref);
            if (node.sheet) node.prefixText = formula::FormatSheetPrefix(*node.sheet);
            break;
        default:
            break;
    }
}

// Formulas compare equal when their canonical trees print the same structure string, whatever
// their spacing, parentheses or number spelling.
inline std::string Canonical(std::u16string_view text) {
    formula::Formula formula = formula::Parse(text);
    Canonicalize(formula.root);
    return formula::test::Structure(formula.root);
}

}  // namespace kit::xls::test
