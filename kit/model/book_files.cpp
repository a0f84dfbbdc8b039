// The file operations of a workbook: loading and saving XLSX packages, from and to files or bytes.
//
// A load reads into a new workbook and moves that content over only when the whole package was read,
// so a failed load leaves the workbook as it was. A save builds the whole package in memory first and
// then replaces the file in one rename.
#include <exception>
#include <new>
#include <span>

#include "model/book.h"
#include "xlsx/file_io.h"
#include "xlsx/package_error.h"
#include "xlsx/packager.h"
#include "xlsx/text_codec.h"
#include "xlsx/unpackager.h"

namespace kit {

namespace {

constexpr const char* kXlsNotSupported = "reading and writing XLS files is not supported yet";

// Runs a file operation: its failure becomes the workbook's error message; out of memory goes on.
template <typename Action>
bool Guarded(Book& book, Action&& action) {
    if (book.fileKind() == FileKind::Xls) return book.Fail(kXlsNotSupported);
    try {
        action();
    } catch (const std::bad_alloc&) {
        throw;
    } catch (const std::exception& e) {
        return book.Fail(e.what());
    }
    book.Ok();
    return true;
}

std::string PathOf(const char16_t* filename) {
    if (filename == nullptr || *filename == u'\0') throw xlsx::PackageError("no file name given");
    return xlsx::ToUtf8(filename);
}

void LoadBytes(Book& book, std::span<const uint8_t> bytes, const xlsx::ReadOptions& options) {
    if (options.firstRow >= 0 && options.lastRow >= 0 && options.firstRow > options.lastRow) {
        throw xlsx::PackageError("invalid row range: the first row is after the last row");
    }
    Book loaded(book.fileKind());
    xlsx::ReadPackage(bytes, options, loaded);
    book.AdoptContent(loaded);
}

// Spreadsheet programs refuse a workbook without sheets, so such a workbook is not written at all.
void RequireSheets(const Book& book) {
    if (book.sheets().empty()) throw xlsx::PackageError("the workbook has no sheet: add a sheet before saving");
}

void LoadFile(Book& book, const char16_t* filename, const xlsx::ReadOptions& options) {
    std::vector<uint8_t> bytes = xlsx::ReadWholeFile(PathOf(filename));
    LoadBytes(book, bytes, options);
}

}  // namespace

bool Book::Load(const char16_t* filename, const char16_t* /*tempFile*/) {
    return Guarded(*this, [&] { LoadFile(*this, filename, {}); });
}

bool Book::LoadSheet(const char16_t* filename, int32_t sheetIndex, const char16_t* /*tempFile*/) {
    return Guarded(*this, [&] {
        if (sheetIndex < 0) throw xlsx::PackageError("invalid sheet index");
        xlsx::ReadOptions options;
        options.sheetIndex = sheetIndex;
        LoadFile(*this, filename, options);
    });
}

bool Book::LoadPartially(const char16_t* filename, int32_t sheetIndex, int32_t firstRow, int32_t lastRow,
                         const char16_t* /*tempFile*/) {
    return Guarded(*this, [&] {
        if (sheetIndex < 0) throw xlsx::PackageError("invalid sheet index");
        xlsx::ReadOptions options;
        options.sheetIndex = sheetIndex;
        options.firstRow = firstRow;
        options.lastRow = lastRow;
        LoadFile(*this, filename, options);
    });
}

bool Book::LoadInfo(const char16_t* filename) {
    return Guarded(*this, [&] {
        xlsx::ReadOptions options;
        options.infoOnly = true;
        LoadFile(*this, filename, options);
    });
}

bool Book::LoadRaw(const uint8_t* data, uint32_t size, int32_t sheetIndex, int32_t firstRow,
                   int32_t lastRow) {
    return Guarded(*this, [&] {
        if (data == nullptr && size != 0) throw xlsx::PackageError("no data given");
        xlsx::ReadOptions options;
        options.sheetIndex = sheetIndex;
        options.firstRow = firstRow;
        options.lastRow = lastRow;
        LoadBytes(*this, std::span<const uint8_t>(data, data ? size : 0), options);
    });
}

bool Book::Save(const char16_t* filename, bool /*useTemp*/) {
    // Every save goes through a temporary file beside the target, whatever the caller asks.
    return Guarded(*this, [&] {
        std::string path = PathOf(filename);
        RequireSheets(*this);
        std::vector<uint8_t> bytes = xlsx::WritePackage(*this);
        xlsx::WriteFileReplacing(path, bytes);
    });
}

bool Book::SaveRaw(const uint8_t** data, uint32_t* size) {
    if (data) *data = nullptr;
    if (size) *size = 0;
    return Guarded(*this, [&] {
        if (data == nullptr || size == nullptr) throw xlsx::PackageError("no place given for the saved data");
        RequireSheets(*this);
        std::vector<uint8_t> bytes = xlsx::WritePackage(*this);
        if (bytes.size() > UINT32_MAX) throw xlsx::PackageError("the workbook is too large to save as data");
        rawBuffer() = std::move(bytes);
        *data = rawBuffer().data();
        *size = static_cast<uint32_t>(rawBuffer().size());
    });
}

}  // namespace kit
