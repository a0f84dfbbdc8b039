/*
 * Turns the model's formula text into a worksheet's f elements (plain, array and shared formulas)
 * with the file's function prefixes put back. WithFilePrefixes scans a formula once. It skips
 * quoted and bracketed parts and inserts the prefix that FindFunction reports before each function
 * name. FormulaElementWriter is built once per CellStore, which numbers its intact shared groups.
 * Write is then called for each cell and reads that cell's formula, array and shared-group data
 * from the store.
 */
#include "xlsx/worksheet_formulas.h"

#include <optional>
#include <string>

#include "formula/formula.h"
#include "model/cell_ref.h"

namespace kit::xlsx {

namespace {

bool IsNameCharacter(char16_t c) {
    return (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z') || (c >= u'0' && c <= u'9') || c == u'.' ||
           c == u'_';
}

// The end of the quoted text that starts at `at` (a string in double quotes or a sheet name in single
// quotes; the quote doubled stands for itself): the position after its closing quote.
size_t SkipQuoted(std::u16string_view text, size_t at) {
    // Example: at the start of 'It''s'!A1 the doubled quote is passed over and the result points
    // at the "!"; an unclosed quote gives the text's end.
    const char16_t quote = text[at];
    for (size_t i = at + 1; i < text.size(); ++i) {
        if (text[i] != quote) continue;
        if (i + 1 < text.size() && text[i + 1] == quote) {
            ++i;
            continue;
        }
        return i + 1;
    }
    return text.size();
}

// The end of the bracketed part (a table reference or a workbook index) that starts at `at`.
size_t SkipBracketed(std::u16string_view text, size_t at) {
    int depth = 0;
    // Depth counts nesting, so Table1[[#Headers],[Col]] is skipped as one part up to its final
    // bracket; when the brackets never balance, the rest of the text is skipped.
    for (size_t i = at; i < text.size(); ++i) {
        if (text[i] == u'[') ++depth;
        if (text[i] == u']' && --depth == 0) return i + 1;
    }
    return text.size();
}

}  // namespace

std::optional<std::u16string> WithFilePrefixes(std::u16string_view text) {
    std::optional<std::u16string> out;
    size_t copied = 0;  // text before this position is in out (once out exists)
    for (size_t i = 0; i < text.size();) {
        const char16_t c = text[i];
        if (c == u'"' || c == u'\'') {
            i = SkipQuoted(text, i);
        } else if (c == u'[') {
            i = SkipBracketed(text, i);
        } else if (IsNameCharacter(c)) {
            const size_t start = i;
            while (i < text.size() && IsNameCharacter(text[i])) ++i;
            // Only a name directly followed by "(" is a function call; cell references and defined
            // names are left unchanged.
            if (i >= text.size() || text[i] != u'(') continue;
            const formula::FunctionInfo* info = formula::FindFunction(text.substr(start, i - start));
            if (!info || info->filePrefix.empty()) continue;
            // The copy is made only at the first prefix, so a formula that needs none returns
            // nothing and allocates nothing.
            if (!out) out.emplace().reserve(text.size() + 16);
            out->append(text.substr(copied, start - copied));
            out->append(info->filePrefix.begin(), info->filePrefix.end());
            // The prefix goes before the name and copying resumes at the name, so SUM(F(x)), with
            // prefix P for F, becomes SUM(PF(x)).
            copied = start;
        } else {
            ++i;
        }
    }
    if (out) out->append(text.substr(copied));
    return out;
}

namespace {

std::string RangeText(uint32_t rowFirst, uint32_t colFirst, uint32_t rowLast, uint32_t colLast) {
    std::string ref = FormatCellRef(static_cast<int32_t>(rowFirst), static_cast<int32_t>(colFirst));
    // A one-cell range is written as one reference without a colon.
    if (rowLast != rowFirst || colLast != colFirst)
        ref += ":" + FormatCellRef(static_cast<int32_t>(rowLast), static_cast<int32_t>(colLast));
    return ref;
}

}  // namespace

FormulaElementWriter::FormulaElementWriter(const CellStore& cells) : cells_(cells) {
    int64_t next = 0;
    sharedIndex_.reserve(cells.sharedFormulas().size());
    // Groups whose anchor is intact get consecutive si numbers from 0 and the others get -1;
    // groups that are intact, broken and intact give 0, -1 and 1.
    for (uint32_t group = 0; group < cells.sharedFormulas().size(); ++group)
        sharedIndex_.push_back(cells.SharedAnchorIntact(group) ? next++ : -1);
}

void FormulaElementWriter::WriteText(XmlWriter& xml, std::u16string_view text) const {
    if (std::optional<std::u16string> prefixed = WithFilePrefixes(text))
        xml.Text(*prefixed);
    else
        xml.Text(text);
}

void FormulaElementWriter::Write(XmlWriter& xml, uint32_t row, uint32_t col) const {
    // A cell's own formula takes precedence over any shared group; with an array range it is
    // written as the array's f, with ref running from this cell to the array's last cell.
    if (const std::u16string* own = cells_.Formula(row, col)) {
        if (const ArrayRange* array = cells_.ArrayRangeOf(row, col)) {
            xml.Raw("<f t=\"array\" ref=\"");
            xml.Raw(RangeText(row, col, array->rowLast, array->colLast));
            xml.Raw("\">");
        } else {
            xml.Raw("<f>");
        }
        WriteText(xml, *own);
        xml.Raw("</f>");
        return;
    }
    const std::optional<uint32_t> group = cells_.SharedGroupOf(row, col);
    if (!group) return;
    const SharedFormula& shared = cells_.sharedFormulas()[*group];
    const int64_t si = sharedIndex_[*group];
    if (si < 0) {
        // The anchor was written over: each remaining member stands alone.
        if (auto text = cells_.FormulaText(row, col)) {
            xml.Raw("<f>");
            WriteText(xml, *text);
            xml.Raw("</f>");
        }
        return;
    }
    xml.Raw("<f t=\"shared\"");
    // Only the anchor cell carries ref and the text; every other member writes just its si in an
    // empty element.
    if (row == shared.anchorRow && col == shared.anchorCol) {
        xml.Raw(" ref=\"");
        xml.Raw(RangeText(row, col, shared.rowLast, shared.colLast));
        xml.Raw("\" si=\"");
        xml.Raw(std::to_string(si));
        xml.Raw("\">");
        WriteText(xml, shared.text);
        xml.Raw("</f>");
    } else {
        xml.Raw(" si=\"");
        xml.Raw(std::to_string(si));
        xml.Raw("\"/>");
    }
}

}  // namespace kit::xlsx
