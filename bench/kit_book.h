// Workbooks of the kit as the benchmarks hold them: released at the end of their scope, and filled with
// the shared workloads.
#pragma once

#include <kit/book.h>
#include <kit/factory.h>
#include <kit/sheet.h>

#include <memory>
#include <string>
#include <vector>

#include "bench_support.h"

namespace hqbench {

struct ReleaseBook {
    void operator()(kit::IBookT* book) const {
        if (book != nullptr) book->Release();
    }
};
using BookPtr = std::unique_ptr<kit::IBookT, ReleaseBook>;

// A new XLSX workbook with one empty sheet called name; null sheet when the kit refused (its message is
// in the book).
struct BookWithSheet {
    BookPtr book;
    kit::ISheetT* sheet = nullptr;
};
inline BookWithSheet NewXmlBookWithSheet(const char16_t* name) {
    BookWithSheet made;
    made.book.reset(kit::CreateXmlBook());
    if (made.book) made.sheet = made.book->AddSheet(name, nullptr);
    return made;
}

// Writes the numeric grid; false at the first write the kit refuses.
inline bool WriteNumbers(kit::ISheetT& sheet) {
    for (int32_t row = 0; row < kNumberRows; ++row) {
        for (int32_t col = 0; col < kNumberCols; ++col) {
            if (!sheet.WriteNum(row, col, NumberAt(row, col), nullptr)) return false;
        }
    }
    return true;
}

// Writes the strings row by row into kStringCols columns; false at the first write the kit refuses.
inline bool WriteStrings(kit::ISheetT& sheet, const std::vector<std::u16string>& strings) {
    for (size_t i = 0; i < strings.size(); ++i) {
        const auto row = static_cast<int32_t>(i / kStringCols);
        const auto col = static_cast<int32_t>(i % kStringCols);
        if (!sheet.WriteStr(row, col, strings[i].c_str(), nullptr, kit::CellType::String)) return false;
    }
    return true;
}

// Why the kit failed, for SkipWithError.
inline std::string Failure(const char* what, const kit::IBookT* book) {
    return std::string(what) + ": " + (book != nullptr ? book->ErrorMessage() : "no workbook");
}

}  // namespace hqbench
