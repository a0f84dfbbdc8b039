// What the formulas of a workbook refer to beyond their own sheet: the sheets of 3-D references (a
// SUPBOOK record for this workbook and the EXTERNSHEET entries that point into it) and the defined
// names (NAME records). Written from the names and formulas of a workbook; read from a file's globals.
//
// The names are one list, in NAME record order, so a tName token's 1-based index means the same name
// while writing and reading: the book's own names first, then the hidden "_xlfn." names that formulas
// calling newer functions need, added as the formulas are encoded.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace kit::xls {

class RecordWriter;
struct Record;

struct ExternSheetEntry {
    uint16_t book = 0;  // SUPBOOK index
    uint16_t firstSheet = 0;
    uint16_t lastSheet = 0;
};

// One NAME record.
struct LinkName {
    // As formulas call it; a built-in name as its reserved text ("_xlnm.Print_Area").
    std::u16string name;
    uint16_t sheet = 0;  // 0 for the workbook, else the 1-based index of the sheet it belongs to
    uint16_t flags = 0;  // the record's option flags (hidden, function, built-in, ...)
    std::vector<uint8_t> rgce;
    std::vector<uint8_t> extra;
};

// NAME option flags.
inline constexpr uint16_t kNameHidden = 0x0001;
inline constexpr uint16_t kNameFunction = 0x0002;
inline constexpr uint16_t kNameBuiltIn = 0x0020;

// The links as plain data, apart from the token form that uses them.
class LinkTables {
  public:
    explicit LinkTables(std::vector<std::u16string> sheetNames) : sheets_(std::move(sheetNames)) {}
    // The workbook's sheets, which a reader learns after the links.
    void SetSheetNames(std::vector<std::u16string> sheetNames) { sheets_ = std::move(sheetNames); }
    const std::vector<std::u16string>& sheetNames() const { return sheets_; }

    // The sheet (0-based) whose formulas are encoded or decoded now, or -1: a name without a sheet
    // prefix finds that sheet's own name before the workbook's, and decoding shows another sheet's name
    // with its sheet prefix.
    void SetFormulaSheet(int32_t sheet) { formulaSheet_ = sheet; }

    // Writing: the entry of a sheet range of this workbook, added when new; -1 for a sheet it lacks.
    int32_t ExternSheetIndex(std::u16string_view firstSheet, std::u16string_view lastSheet);
    // The sheet text of an entry ("Sheet1", "Sheet1:Sheet3", "[2]Sheet1" for another workbook), empty
    // when unknown.
    std::u16string ExternSheetText(uint16_t index) const;
    // The 1-based index of a name as a formula calls it ("Total", "Sheet1!Total", "'My Sheet'!Total"),
    // 0 when there is none.
    uint16_t NameIndex(std::u16string_view name) const;
    // The name of a 1-based index as the formula of the current sheet calls it.
    std::u16string NameText(uint16_t index) const;

    // Writing: a defined name of the book; gives its index. Its tokens are set once every name is known
    // (a definition may call a name defined after it).
    uint16_t AddName(LinkName name);
    void SetNameTokens(uint16_t index, std::vector<uint8_t> rgce, std::vector<uint8_t> extra);
    // Writing: a hidden name that a formula calls a function by ("_xlfn.CONCAT"); gives its index.
    uint16_t AddHiddenName(std::u16string_view name);

    // Every name, in index order.
    const std::vector<LinkName>& names() const { return names_; }

    // Reading the globals' SUPBOOK, EXTERNSHEET and NAME records.
    void ReadSupBook(const Record& record);
    void ReadExternSheet(const Record& record);
    void ReadName(const Record& record);

    // Writes SUPBOOK and EXTERNSHEET when any entry or name was made, then the NAME records.
    void Write(RecordWriter& out) const;

  private:
    struct Book {
        bool self = false;
        std::vector<std::u16string> sheets;  // of another workbook
    };
    int32_t SheetIndex(std::u16string_view name) const;

    std::vector<std::u16string> sheets_;
    std::vector<Book> books_;
    std::vector<ExternSheetEntry> entries_;
    std::vector<LinkName> names_;
    int32_t formulaSheet_ = -1;
};

}  // namespace kit::xls
