// Helpers shared by the model tests: workbooks that release themselves, and short names for the
// operations the tests repeat.
#pragma once

#include <memory>
#include <string>

#include "kit/book.h"
#include "kit/factory.h"
#include "kit/sheet.h"

namespace kit::testing {

struct ReleaseBook {
    void operator()(IBookT* book) const { book->Release(); }
};
using BookPtr = std::unique_ptr<IBookT, ReleaseBook>;

inline BookPtr NewXlsx() {
    return BookPtr(CreateXmlBook());
}
inline BookPtr NewXls() {
    return BookPtr(CreateXlsBook());
}

inline std::string Message(const IBookT& book) {
    return book.ErrorMessage();
}

// A text the kit returned, copied (or "<null>" for none) so it outlives the next call.
inline std::u16string Text(const char16_t* text) {
    return text ? std::u16string(text) : u"<null>";
}

}  // namespace kit::testing
