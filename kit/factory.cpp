/*
 * Creates a Book of the Xls or Xlsx kind over io::MakeBookFiles() behind IBookT; a std::bad_alloc
 * gives nullptr, and any other exception passes through.
 */
#include "kit/factory.h"

#include <new>

#include "io/book_files.h"
#include "model/book.h"

namespace kit {

namespace {

IBookT* NewBook(FileKind kind) {
    try {
        return new Book(kind, io::MakeBookFiles());
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}

}  // namespace

IBookT* CreateXlsBook() {
    return NewBook(FileKind::Xls);
}

IBookT* CreateXmlBook() {
    return NewBook(FileKind::Xlsx);
}

}  // namespace kit
