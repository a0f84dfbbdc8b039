// The file operations of a workbook: loading and saving through the codec of its format, from and to
// files or bytes.
//
// A load reads into a new workbook and moves that content over only when the whole file was read, so
// a failed load leaves the workbook as it was. A save writes a temporary file beside the target and
// renames it over the target only when the whole workbook was written.
#include "io/book_files.h"

#include <exception>
#include <new>
#include <span>
#include <string>

#include "io/codec.h"
#include "io/file_io.h"
#include "io/skipped_content_save.h"
#include "model/book.h"
#include "model/file_error.h"
#include "model/text_codec.h"

namespace kit::io {

namespace {

// Runs a file operation with the codec of the workbook's kind: its failure becomes the workbook's
// error message; out of memory goes on.
template <typename Action>
bool Guarded(Book& book, Action&& action) {
    const std::unique_ptr<const Codec> codec = CodecFor(book.fileKind());
    try {
        action(*codec);
    } catch (const std::bad_alloc&) {
        throw;
    } catch (const std::exception& e) {
        return book.Fail(e.what());
    }
    book.Ok();
    return true;
}

std::string PathOf(const char16_t* filename) {
    if (filename == nullptr || *filename == u'\0') throw FileError("no file name given");
    return ToUtf8(filename);
}

void LoadBytes(const Codec& codec, Book& book, std::span<const uint8_t> bytes, const ReadOptions& options) {
    if (options.firstRow >= 0 && options.lastRow >= 0 && options.firstRow > options.lastRow) {
        throw FileError("invalid row range: the first row is after the last row");
    }
    Book loaded(book.fileKind());
    codec.Read(bytes, options, loaded);
    // A save must not write the sheets or rows a partial load skipped as empty.
    const bool partial = options.sheetIndex >= 0 || options.firstRow > 0 || options.lastRow >= 0;
    if (options.infoOnly) {
        loaded.saveRefusal() =
            "the workbook was loaded with its sheet list only, so a save would write every sheet empty: load "
            "the whole file first";
    } else if (partial && !codec.KeepsSkippedContent()) {
        loaded.saveRefusal() =
            "the workbook was loaded in part and a save would lose what the load skipped: load the whole "
            "file "
            "first";
    }
    book.AdoptContent(loaded);
}

// Spreadsheet programs refuse a workbook without sheets, so such a workbook is not written at all.
void RequireSheets(const Book& book) {
    if (book.sheets().empty()) throw FileError("the workbook has no sheet: add a sheet before saving");
}

void LoadFile(const Codec& codec, Book& book, const char16_t* filename, const ReadOptions& options) {
    std::vector<uint8_t> bytes = ReadWholeFile(PathOf(filename));
    LoadBytes(codec, book, bytes, options);
}

class BookFiles final : public FileOperations {
  public:
    bool Load(Book& book, const char16_t* filename, const char16_t* /*tempFile*/) override {
        return Guarded(book, [&](const Codec& codec) { LoadFile(codec, book, filename, {}); });
    }

    bool LoadSheet(Book& book, const char16_t* filename, int32_t sheetIndex,
                   const char16_t* /*tempFile*/) override {
        return Guarded(book, [&](const Codec& codec) {
            if (sheetIndex < 0) throw FileError("invalid sheet index");
            ReadOptions options;
            options.sheetIndex = sheetIndex;
            LoadFile(codec, book, filename, options);
        });
    }

    bool LoadPartially(Book& book, const char16_t* filename, int32_t sheetIndex, int32_t firstRow,
                       int32_t lastRow, const char16_t* /*tempFile*/) override {
        return Guarded(book, [&](const Codec& codec) {
            if (sheetIndex < 0) throw FileError("invalid sheet index");
            ReadOptions options;
            options.sheetIndex = sheetIndex;
            options.firstRow = firstRow;
            options.lastRow = lastRow;
            LoadFile(codec, book, filename, options);
        });
    }

    bool LoadInfo(Book& book, const char16_t* filename) override {
        return Guarded(book, [&](const Codec& codec) {
            ReadOptions options;
            options.infoOnly = true;
            LoadFile(codec, book, filename, options);
        });
    }

    bool LoadRaw(Book& book, const uint8_t* data, uint32_t size, int32_t sheetIndex, int32_t firstRow,
                 int32_t lastRow) override {
        return Guarded(book, [&](const Codec& codec) {
            if (data == nullptr && size != 0) throw FileError("no data given");
            ReadOptions options;
            options.sheetIndex = sheetIndex;
            options.firstRow = firstRow;
            options.lastRow = lastRow;
            LoadBytes(codec, book, std::span<const uint8_t>(data, data ? size : 0), options);
        });
    }

    bool Save(Book& book, const char16_t* filename, bool /*useTemp*/) override {
        // Every save goes through a temporary file beside the target, whatever the caller asks.
        return Guarded(book, [&](const Codec& codec) {
            std::string path = PathOf(filename);
            RequireSheets(book);
            book.ResolveAutoFitWidths();
            SkippedContentShown shown(book);
            ReplacingFile file(path);
            codec.Write(book, file);
            file.Commit();
        });
    }

    // The workbook has set *data and *size to none already.
    bool SaveRaw(Book& book, const uint8_t** data, uint32_t* size) override {
        return Guarded(book, [&](const Codec& codec) {
            if (data == nullptr || size == nullptr) throw FileError("no place given for the saved data");
            RequireSheets(book);
            book.ResolveAutoFitWidths();
            SkippedContentShown shown(book);
            std::vector<uint8_t> bytes = codec.WriteBytes(book);
            if (bytes.size() > UINT32_MAX) throw FileError("the workbook is too large to save as data");
            book.rawBuffer() = std::move(bytes);
            *data = book.rawBuffer().data();
            *size = static_cast<uint32_t>(book.rawBuffer().size());
        });
    }
};

}  // namespace

std::unique_ptr<FileOperations> MakeBookFiles() {
    return std::make_unique<BookFiles>();
}

}  // namespace kit::io
