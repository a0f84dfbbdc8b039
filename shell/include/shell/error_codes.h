// The codes a call records in the thread's last error (QT_GetLastError reads them back, as signed
// 16-bit values). The host itself receives only 0 or -1 from a call (ReportError).
#pragma once

#include <cstdint>

namespace hq {

inline constexpr int16_t kCodeOk = 0;
// The workbook reported an error after the operation, or a workbook factory gave no workbook.
inline constexpr int16_t kCodeKitError = 1;
// An allocation failed, or a host call reported out of memory.
inline constexpr int16_t kCodeOutOfMemory = 7;
// No such object, or a container argument without a readable stream.
inline constexpr int16_t kCodeNotFound = 10;
// Any other failure, a host call's other errors included.
inline constexpr int16_t kCodeFailure = -1;
// A handle of another kind than the call expects.
inline constexpr int16_t kCodeWrongKind = -2;
// A cell that QT_Sheet_ReadCell cannot read.
inline constexpr int16_t kCodeUnreadableCell = 10300;

}  // namespace hq
