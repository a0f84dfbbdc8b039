/*
 * Creates an empty workbook for the XLS or the XLSX format and returns null instead of throwing
 * when memory runs out.
 */
#include "kit/factory.h"

#include <new>

#include "model/book.h"

namespace kit {

IBookT* CreateXlsBook() {
    try {
        return new Book(FileKind::Xls);
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}

IBookT* CreateXmlBook() {
    try {
        return new Book(FileKind::Xlsx);
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}

}  // namespace kit
