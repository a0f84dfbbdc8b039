// What the formulas of a workbook refer to beyond their own sheet: the sheets of 3-D references (a
// SUPBOOK record for this workbook and the EXTERNSHEET entries that point into it) and the defined
// names (NAME records). Written from the formulas of a workbook; read from a file's globals.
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

// The links as plain data, apart from the token form that uses them.
class LinkTables {
  public:
    explicit LinkTables(std::vector<std::u16string> sheetNames) : sheets_(std::move(sheetNames)) {}
    // The workbook's sheets, which a reader learns after the links.
    void SetSheetNames(std::vector<std::u16string> sheetNames) { sheets_ = std::move(sheetNames); }

    // Writing: the entry of a sheet range of this workbook, added when new; -1 for a sheet it lacks.
    int32_t ExternSheetIndex(std::u16string_view firstSheet, std::u16string_view lastSheet);
    // The sheet text of an entry ("Sheet1", "Sheet1:Sheet3", "[2]Sheet1" for another workbook), empty
    // when unknown.
    std::u16string ExternSheetText(uint16_t index) const;
    uint16_t NameIndex(std::u16string_view name) const;
    std::u16string NameText(uint16_t index) const;
    // Writing: a hidden name that a formula calls a function by ("_xlfn.CONCAT"); gives its index.
    uint16_t AddHiddenName(std::u16string_view name);

    // Reading the globals' SUPBOOK, EXTERNSHEET and NAME records.
    void ReadSupBook(const Record& record);
    void ReadExternSheet(const Record& record);
    void ReadName(const Record& record);

    // Writes SUPBOOK and EXTERNSHEET when any entry or hidden name was made, then the hidden names'
    // NAME records.
    void Write(RecordWriter& out) const;

  private:
    struct Book {
        bool self = false;
        std::vector<std::u16string> sheets;  // of another workbook
    };
    std::vector<std::u16string> sheets_;
    std::vector<Book> books_;
    std::vector<ExternSheetEntry> entries_;
    std::vector<std::u16string> names_;
    std::vector<std::u16string> hiddenNames_;  // made while writing, in index order after names_'s others
};

}  // namespace kit::xls
