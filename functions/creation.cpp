// QT_XlCreateBook and QT_XlCreateXMLBook: a new empty workbook and its root handle.
#include <kit/book.h>
#include <kit/factory.h>

#include "functions/family_rows.h"
#include "functions/shape.h"

namespace hq {

namespace {

// The new workbook is registered before its error check, so a workbook that reports an error at
// birth keeps its handle registered and the handle is not returned.
fmx_errcode CreateBook(kit::IBookT* (*factory)(), fmx_Data* result) {
    return RunProtected([&]() -> int16_t {
        kit::IBookT* book = factory();
        if (book == nullptr) return kCodeKitError;
        const int32_t handle = RegisterHandle(0, HandleKind::Book, static_cast<void*>(book));
        const int16_t code = CheckBookError(handle);
        if (code == 0) {
            fmx::Data out(result);
            SetResultNumber(handle, out);
        }
        return code;
    });
}

}  // namespace

fmx_errcode QT_XlCreateBook(int16_t, const fmx_ExprEnv*, const fmx_DataVect*, fmx_Data* result) {
    return CreateBook(&kit::CreateXlsBook, result);
}

fmx_errcode QT_XlCreateXMLBook(int16_t, const fmx_ExprEnv*, const fmx_DataVect*, fmx_Data* result) {
    return CreateBook(&kit::CreateXmlBook, result);
}

namespace {
const FunctionEntry kRows[] = {
    {1200, QT_XlCreateBook, 0, 0},
    {1400, QT_XlCreateXMLBook, 0, 0},
};
}  // namespace

std::span<const FunctionEntry> CreationRows() {
    return kRows;
}

}  // namespace hq
