/*
 * Turns a workbook's own error message into a result code. CheckBookError walks a handle to its
 * root workbook and copies any message other than "ok" into this thread's last error. The three
 * Checked setters write their result only when that check returns 0.
 */
#include "functions/book_error_check.h"

#include <kit/book.h>
#include <shell/error_codes.h>
#include <shell/exception.h>
#include <shell/handles.h>
#include <shell/last_error.h>
#include <shell/results.h>

#include <cstring>

namespace hq {

int16_t CheckBookError(int32_t handle) {
    LastError& last = ThreadLastError();
    // Cleared first, so a handle that is not held, or a workbook registered as none, returns 0
    // with an empty message.
    last.message.clear();

    const HandleWithRoot found = FindHandleAndRoot(handle);
    if (found.entry == nullptr) return 0;
    // A held entry whose root is missing throws, while a missing entry returns 0.
    if (found.root == nullptr) throw ZdPlugin_Exception(kZdPluginExceptionText, kCodeNotFound);
    // The registry holds objects untyped; a "Book" entry always holds a kit::IBookT*.
    const kit::IBookT* book = static_cast<const kit::IBookT*>(found.root->object);
    // A workbook registered as none has nothing to report.
    if (book == nullptr) return 0;

    const char* message = book->ErrorMessage();
    // A null message or exactly "ok" counts as success, and an empty message also gives 0 through
    // the test below.
    if (message != nullptr && std::strcmp(message, "ok") != 0) last.message = message;
    return last.message.empty() ? 0 : 1;
}

int16_t SetResultNumberChecked(int32_t handle, double value, fmx::Data& result) {
    const int16_t code = CheckBookError(handle);
    if (code == 0) SetResultNumber(value, result);
    return code;
}

int16_t SetResultWideChecked(int32_t handle, const std::u16string& text, fmx::Data& result) {
    const int16_t code = CheckBookError(handle);
    if (code == 0) SetResultWide(text, result);
    return code;
}

int16_t SetResultUtf8Checked(int32_t handle, const std::string& text, fmx::Data& result) {
    const int16_t code = CheckBookError(handle);
    if (code == 0) SetResultUtf8(text, result);
    return code;
}

}  // namespace hq
