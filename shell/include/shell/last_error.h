// The calling thread's last error: the code and message that QT_GetLastError and
// QT_GetLastErrorMessage read back after a call answered -1 to the host.
#pragma once

#include <cstdint>
#include <string>

namespace hq {

struct LastError {
    uint16_t code = 0;  // stored unsigned, read back as signed 16-bit
    std::string message;
};

// The calling thread's record; each thread starts with code 0 and an empty message.
LastError& ThreadLastError();

// Sets the thread's code to 0 and keeps the message; returns 0.
int16_t ClearLastError();

// The host's return code for a call whose own outcome is `code`.
// overwrite true: stores code and returns it unchanged.
// overwrite false: returns 0xFFFF when code or the stored code is non-zero, else 0; stores code only
// when the stored code is 0, so the first failure of a call is the one that stays.
uint16_t ReportError(int16_t code, bool overwrite);
// The same on a record the caller already holds (the thread's own), sparing a second visit of the
// thread-local record in a call that has cleared it.
uint16_t ReportError(LastError& last, int16_t code, bool overwrite);

// Writes the code directly, over whatever is stored.
void SetLastErrorCode(int16_t code);

void SetLastErrorMessage(std::string message);

}  // namespace hq
