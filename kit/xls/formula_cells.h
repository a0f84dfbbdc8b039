// The formulas of a workbook being written: the book's defined names and then every formula are turned
// into tokens before the globals are written, so the EXTERNSHEET entries and NAME indexes they need are
// known; the sheets then write each formula cell from those tokens.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <vector>

namespace kit {
class Book;
}

namespace kit::xls {

class RecordWriter;
class FormulaLinks;
class LinkTables;

class FormulaCells {
  public:
    // Encodes every formula of the book; raises XlsError naming the cell of a formula the file format
    // cannot hold.
    explicit FormulaCells(const Book& book);
    ~FormulaCells();

    // The links the formulas resolve against; other formulas of the workbook (validations) add theirs
    // before the globals are written.
    LinkTables& links() const;
    // The SUPBOOK and EXTERNSHEET records when a name or formula refers to sheets, then the NAME records
    // of the book's names and of the functions formulas call by name.
    void WriteLinks(RecordWriter& out) const;
    // The FORMULA (and STRING) record of the formula cell at (row, col) of sheet `sheet`.
    void Write(size_t sheet, uint32_t row, uint32_t col, uint16_t xf, RecordWriter& out) const;

  private:
    struct Tokens {
        std::vector<uint8_t> rgce;
        std::vector<uint8_t> extra;
    };
    const Book& book_;
    std::unique_ptr<FormulaLinks> links_;
    std::vector<std::map<uint64_t, Tokens>> tokens_;  // by sheet, then by cell key
};

}  // namespace kit::xls
