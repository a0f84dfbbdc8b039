/*
 * Holds a thread-local error record with a code and a message, and provides the calls that clear,
 * set or report into it. Each thread sees and changes only its own record.
 */
#include <shell/last_error.h>

#include <utility>

namespace hq {

LastError& ThreadLastError() {
    thread_local LastError lastError;
    return lastError;
}

int16_t ClearLastError() {
    ThreadLastError().code = 0;
    return 0;
}

uint16_t ReportError(int16_t code, bool overwrite) {
    return ReportError(ThreadLastError(), code, overwrite);
}

uint16_t ReportError(LastError& last, int16_t code, bool overwrite) {
    if (overwrite) {
        last.code = static_cast<uint16_t>(code);
        return static_cast<uint16_t>(code);
    }
    // Without overwrite, the first nonzero code stays. With 5 stored and 3 reported, the call
    // returns 0xFFFF and keeps 5. Only when both codes are 0 does it return 0.
    const uint16_t result = (code != 0 || last.code != 0) ? 0xFFFF : 0;
    if (last.code == 0) last.code = static_cast<uint16_t>(code);
    return result;
}

void SetLastErrorCode(int16_t code) {
    ThreadLastError().code = static_cast<uint16_t>(code);
}

void SetLastErrorMessage(std::string message) {
    ThreadLastError().message = std::move(message);
}

}  // namespace hq
