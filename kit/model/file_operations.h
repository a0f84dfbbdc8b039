// The file operations of a workbook, as the layer above the model provides them.
//
// The model knows no file format: a Book forwards its IBookT file operations to the FileOperations
// object it was made with, which picks the format's reader and writer. A Book made without one (the
// books readers fill, books in tests) refuses every file operation.
#pragma once

#include <cstdint>

namespace kit {

class Book;

class FileOperations {
  public:
    virtual ~FileOperations() = default;

    // The IBookT operations of the same names, on `book`; each leaves the workbook's error message.
    virtual bool Load(Book& book, const char16_t* filename, const char16_t* tempFile) = 0;
    virtual bool Save(Book& book, const char16_t* filename, bool useTemp) = 0;
    virtual bool LoadRaw(Book& book, const uint8_t* data, uint32_t size, int32_t sheetIndex, int32_t firstRow,
                         int32_t lastRow) = 0;
    virtual bool SaveRaw(Book& book, const uint8_t** data, uint32_t* size) = 0;
    virtual bool LoadSheet(Book& book, const char16_t* filename, int32_t sheetIndex,
                           const char16_t* tempFile) = 0;
    virtual bool LoadPartially(Book& book, const char16_t* filename, int32_t sheetIndex, int32_t firstRow,
                               int32_t lastRow, const char16_t* tempFile) = 0;
    virtual bool LoadInfo(Book& book, const char16_t* filename) = 0;
};

}  // namespace kit
