/*
 * Builds the XLS benchmark workloads, checks loaded sheets against them, and moves workbooks to
 * and from .xls files through the codec directly. NewXlsBookWith makes an XLS book, adds the
 * workload's sheet and fills it either with the number grid or with the shared distinct strings.
 * XlsSheetMatches samples a sheet against the same rules. SaveXlsFile and LoadXlsFile go around
 * the book's own save and load: they cast the kit interface to the model Book, run the codec over
 * bytes held in memory, do the file I/O with stdio and turn I/O failures into std::runtime_error.
 */
#include "xls_workloads.h"

#include <cstdio>
#include <memory>
#include <stdexcept>

#include "model/book.h"
#include "xls/xls_codec.h"

namespace hqbench {

namespace {

// The deleter closes the file on every early throw.
struct CloseFile {
    void operator()(std::FILE* file) const { std::fclose(file); }
};
using FilePtr = std::unique_ptr<std::FILE, CloseFile>;

bool WriteNumberGrid(kit::ISheetT& sheet) {
    for (int32_t row = 0; row < kXlsNumberRows; ++row) {
        for (int32_t col = 0; col < kXlsNumberCols; ++col) {
            if (!sheet.WriteNum(row, col, XlsNumberAt(row, col), nullptr)) return false;
        }
    }
    return true;
}

// Samples 1,001 positions: rows step evenly from 0 to the last row, and the column is step*7 mod
// 100. For example, step 500 gives row 9999*500/1000 = 4999 and column 3500 % 100 = 0. Values are
// compared exactly, and each cell must also be typed Number.
bool NumbersMatch(kit::ISheetT& sheet) {
    for (int32_t step = 0; step <= 1000; ++step) {
        const auto row = static_cast<int32_t>(int64_t{kXlsNumberRows - 1} * step / 1000);
        const int32_t col = (step * 7) % kXlsNumberCols;
        if (sheet.CellType(row, col) != kit::CellType::Number) return false;
        if (sheet.ReadNum(row, col, nullptr) != XlsNumberAt(row, col)) return false;
    }
    // The last cell is checked on its own because step 1000 lands on column 7000 % 100 = 0, never
    // on the last column.
    return sheet.ReadNum(kXlsNumberRows - 1, kXlsNumberCols - 1, nullptr) ==
           XlsNumberAt(kXlsNumberRows - 1, kXlsNumberCols - 1);
}

bool StringsMatch(kit::ISheetT& sheet) {
    const std::vector<std::u16string>& strings = XlsStrings();
    // Every 97th string index maps to row i / kStringCols and column i % kStringCols, the
    // row-by-row order the strings were written in; a null text counts as a mismatch.
    for (int32_t i = 0; i < kStringCount; i += 97) {
        const char16_t* text = sheet.ReadStr(i / kStringCols, i % kStringCols, nullptr);
        if (text == nullptr || strings[static_cast<size_t>(i)] != text) return false;
    }
    const char16_t* last = sheet.ReadStr(kStringRows - 1, kStringCols - 1, nullptr);
    // The stride of 97 may step past the final string, so it is compared separately.
    return last != nullptr && strings.back() == last;
}

kit::Book& Model(kit::IBookT& book) {
    // The static_cast requires the book to be a kit::Book; the shown callers pass books made by
    // CreateXlsBook.
    return static_cast<kit::Book&>(book);
}

}  // namespace

XlsWorkloadShape ShapeOf(XlsWorkload workload) {
    if (workload == XlsWorkload::Numbers) {
        return {"numbers", u"Numbers", kXlsNumberRows, kXlsNumberCols, kXlsNumberCells};
    }
    // Any workload other than Numbers gets the strings shape.
    return {"strings", u"Strings", kStringRows, kStringCols, kStringCount};
}

const std::vector<std::u16string>& XlsStrings() {
    // Built once, on first use, and shared by writing and checking, so both see the same strings.
    static const std::vector<std::u16string> strings = DistinctStrings(kStringCount);
    return strings;
}

BookWithSheet NewXlsBookWith(XlsWorkload workload) {
    BookWithSheet made;
    made.book.reset(kit::CreateXlsBook());
    // Returning with a null sheet lets callers build their message from the book, which is itself
    // null here.
    if (!made.book) return made;
    kit::ISheetT* sheet = made.book->AddSheet(ShapeOf(workload).sheet, nullptr);
    if (sheet == nullptr) return made;
    const bool written =
        workload == XlsWorkload::Numbers ? WriteNumberGrid(*sheet) : WriteStrings(*sheet, XlsStrings());
    // The sheet stays null when any write fails, which is how callers detect the failure.
    if (written) made.sheet = sheet;
    return made;
}

bool XlsSheetMatches(kit::ISheetT& sheet, XlsWorkload workload) {
    return workload == XlsWorkload::Numbers ? NumbersMatch(sheet) : StringsMatch(sheet);
}

void SaveXlsFile(kit::IBookT& book, const std::filesystem::path& path) {
    const std::vector<uint8_t> bytes = kit::xls::WriteWorkbook(Model(book));
    FilePtr file(std::fopen(path.c_str(), "wb"));
    // Closing through release() lets the close's result be checked; if the write fails, the
    // FilePtr still closes the file.
    if (!file || std::fwrite(bytes.data(), 1, bytes.size(), file.get()) != bytes.size() ||
        std::fclose(file.release()) != 0) {
        throw std::runtime_error("cannot write " + path.string());
    }
}

BookPtr LoadXlsFile(const std::filesystem::path& path) {
    FilePtr file(std::fopen(path.c_str(), "rb"));
    std::error_code error;
    // The error_code overload keeps a missing file from throwing filesystem_error, so it reaches
    // the runtime_error below instead.
    const uintmax_t size = std::filesystem::file_size(path, error);
    if (!file || error) throw std::runtime_error("cannot read " + path.string());
    std::vector<uint8_t> bytes(static_cast<size_t>(size));
    if (std::fread(bytes.data(), 1, bytes.size(), file.get()) != bytes.size()) {
        throw std::runtime_error("cannot read " + path.string());
    }
    BookPtr book(kit::CreateXlsBook());
    if (!book) throw std::runtime_error("the kit made no XLS workbook");
    // The bytes are decoded with default ReadOptions straight into the new book's model.
    kit::xls::ReadWorkbook(bytes, kit::xls::ReadOptions{}, Model(*book));
    return book;
}

}  // namespace hqbench
