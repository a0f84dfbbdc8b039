/*
 * Encodes every formula of a book into tokens up front and keeps them by sheet and cell key until
 * the sheet records are written. The constructor fills the shared FormulaLinks: the book's defined
 * names first, then whatever sheet entries and hidden names the formulas need. Formulas the format
 * cannot hold are raised as XlsError with the cell named. Write later looks up a cell's stored
 * tokens and emits its FORMULA record.
 */
#include "xls/formula_cells.h"

#include <string>

#include "model/book.h"
#include "model/message_text.h"
#include "model/sheet.h"
#include "xls/formula_links.h"
#include "xls/formula_records.h"
#include "xls/formula_tokens_bridge.h"
#include "xls/name_records.h"
#include "xls/xls_error.h"

namespace kit::xls {

// Defined here so the header can hold it through a unique_ptr to a type it only declares; the
// destructor below is defaulted in this file, where the type is complete.
class FormulaLinks : public LinkTables {
  public:
    using LinkTables::LinkTables;
};

namespace {

// A FORMULA record is never continued: after its 22 bytes of cell, value and flags, its tokens and
// their constants fill at most the rest of one record.
constexpr size_t kMaxFormulaTokenBytes = 8224 - 22;

std::vector<std::u16string> SheetNames(const Book& book) {
    std::vector<std::u16string> names;
    for (const auto& sheet : book.sheets()) names.push_back(sheet->name());
    return names;
}

}  // namespace

// The links are built from the sheet names in book order, so sheet i here is sheet i in every
// EXTERNSHEET entry.
FormulaCells::FormulaCells(const Book& book)
    : book_(book), links_(std::make_unique<FormulaLinks>(SheetNames(book))), tokens_(book.sheets().size()) {
    AddBookNames(book, *links_);  // the names first: formulas count them from 1
    for (size_t i = 0; i < book.sheets().size(); ++i) {
        const Sheet& sheet = *book.sheets()[i];
        // Set before each sheet's formulas so an unprefixed name finds that sheet's own name
        // before a workbook name.
        links_->SetFormulaSheet(static_cast<int32_t>(i));
        sheet.cells().ForEachFormula([&](uint64_t key, std::u16string_view text) {
            std::string error;
            // The book keeps its formulas in the A1 style, whatever style its settings show.
            std::optional<FormulaTokens> tokens =
                EncodeCellFormula(text, *links_, false, KeyRow(key), KeyCol(key), &error);
            if (!tokens) {
                throw XlsError("the formula in " + MessageText(sheet.name()) + "!" +
                               CellLabel(KeyRow(key), KeyCol(key)) + " cannot be saved as XLS: " + error);
            }
            // 8224 - 22 leaves 8202 bytes for rgce plus extra together; a formula of 8203 bytes is
            // rejected here rather than split.
            if (tokens->rgce.size() + tokens->extra.size() > kMaxFormulaTokenBytes) {
                throw XlsError("the formula in " + MessageText(sheet.name()) + "!" +
                               CellLabel(KeyRow(key), KeyCol(key)) +
                               " cannot be saved as XLS: its tokens take " +
                               std::to_string(tokens->rgce.size() + tokens->extra.size()) +
                               " bytes, more than the 8202 a FORMULA record holds");
            }
            // Keyed by the same cell key that Write rebuilds from (row, col).
            tokens_[i].emplace(key, Tokens{std::move(tokens->rgce), std::move(tokens->extra)});
        });
    }
}

FormulaCells::~FormulaCells() = default;

LinkTables& FormulaCells::links() const {
    return *links_;
}

void FormulaCells::WriteLinks(RecordWriter& out) const {
    links_->Write(out);
}

// Writes nothing when the cell no longer exists or no tokens were stored for it.
void FormulaCells::Write(size_t sheet, uint32_t row, uint32_t col, uint16_t xf, RecordWriter& out) const {
    const Sheet& s = *book_.sheets()[sheet];
    const Cell* cell = s.cells().Find(row, col);
    const auto tokens = tokens_[sheet].find(CellKey(row, col));
    if (!cell || tokens == tokens_[sheet].end()) return;
    std::u16string_view text;
    // A string result is looked up only when its index is in the string table; otherwise the text
    // stays empty.
    if (cell->kind == CellKind::String && cell->value.string < book_.strings().Count())
        text = book_.strings().At(cell->value.string);
    WriteFormulaRecord(row, col, xf, *cell, text, tokens->second.rgce, tokens->second.extra, out);
}

}  // namespace kit::xls
