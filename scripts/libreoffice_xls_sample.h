// What the XLS sample programs of the LibreOffice checks share: a workbook pointer that releases its book,
// the check that stops at the first operation the kit refuses, and the .xls file our codec writes.
#pragma once

#include <filesystem>
#include <fstream>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "kit/book.h"
#include "model/book.h"
#include "xls/xls_codec.h"

namespace xls_sample {

struct ReleaseBook {
    void operator()(kit::IBookT* book) const { book->Release(); }
};
using BookPtr = std::unique_ptr<kit::IBookT, ReleaseBook>;

// Stops at the first operation the kit refuses, with its message.
inline void Check(kit::IBookT& book, const std::string& what) {
    if (std::string(book.ErrorMessage()) != "ok") throw std::runtime_error(what + ": " + book.ErrorMessage());
}

// The whole .xls file of the workbook, as our codec writes it.
inline void Save(kit::IBookT& book, const std::filesystem::path& path) {
    const std::vector<uint8_t> bytes = kit::xls::WriteWorkbook(static_cast<kit::Book&>(book));
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    if (!out.flush()) throw std::runtime_error("cannot write " + path.string());
}

}  // namespace xls_sample
