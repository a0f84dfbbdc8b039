// The one guard around every external function's body: whatever the body raises becomes an error
// code, so no exception reaches the host. What a call does with the thread's last error around its
// body depends on its kind of function.
#pragma once

#include <fmx/abi.h>
#include <shell/error_codes.h>
#include <shell/exception.h>
#include <shell/last_error.h>

#include <cstdint>
#include <new>

namespace hq {

enum class CallRules {
    // The spreadsheet functions: clear the last error code first; a ZdPlugin_Exception gives its code
    // and its text becomes the last error message; the host gets ReportError's answer.
    Family,
    // The constants: clear the last error code first; every failure is a code without a message, the
    // message is never touched; the host gets ReportError's answer.
    Constant,
    // The version and last-error functions: neither clear nor record anything; the host gets the
    // body's code itself.
    Shell,
};

// The failure's message becomes the last error message and its code the call's; when there is no
// memory left to copy the message, the call fails with out of memory instead.
inline int16_t RecordFailure(const ZdPlugin_Exception& failure) noexcept {
    try {
        SetLastErrorMessage(failure.what());
        return failure.code();
    } catch (...) {
        return kCodeOutOfMemory;
    }
}

// Out of memory leaves "out of memory" as the last error message, so the user sees why the call failed.
// The text fits in a string's own room, so recording it needs no memory.
inline void RecordOutOfMemory() noexcept {
    try {
        SetLastErrorMessage("out of memory");
    } catch (...) {
    }
}

// Runs body(), which answers the call's code. Out of memory gives 7 (under the Family rules with the
// message "out of memory"), any other exception -1 (a
// ZdPlugin_Exception its own code under the Family rules).
template <CallRules rules, class Body>
fmx_errcode ProtectedCall(Body&& body) noexcept {
    // The thread's record is fetched once for both the clearing and the report.
    LastError* last = nullptr;
    if constexpr (rules != CallRules::Shell) {
        last = &ThreadLastError();
        last->code = 0;
    }
    int16_t code = kCodeOk;
    try {
        code = body();
    } catch (const ZdPlugin_Exception& failure) {
        if constexpr (rules == CallRules::Family) {
            code = RecordFailure(failure);
        } else {
            code = kCodeFailure;
        }
    } catch (const std::bad_alloc&) {
        if constexpr (rules == CallRules::Family) RecordOutOfMemory();
        code = kCodeOutOfMemory;
    } catch (...) {
        code = kCodeFailure;
    }
    if constexpr (rules == CallRules::Shell) {
        return static_cast<fmx_errcode>(code);
    } else {
        return static_cast<fmx_errcode>(ReportError(*last, code, false));
    }
}

}  // namespace hq
