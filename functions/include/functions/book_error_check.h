// The workbook error check: after a kit operation, the workbook behind the call's first handle says
// whether the operation failed. Kit operations report failure only through their workbook's error
// message, so every result of a family function passes through here before it is set.
#pragma once

#include <fmx/sdk.h>

#include <cstdint>
#include <string>

namespace hq {

// Clears the last error message, walks from the handle to its root workbook and asks it for its error
// message; a text other than "ok" (and not empty) becomes the last error message and the check returns
// 1, else 0. A handle this thread does not hold gives 0. A root that is not held throws
// ZdPlugin_Exception ("ZdPlugin_Exception", 10). Never writes the last error code.
int16_t CheckBookError(int32_t handle);

// CheckBookError, then the result only when the check gave 0. Returns the check's result.
int16_t SetResultNumberChecked(int32_t handle, double value, fmx::Data& result);
int16_t SetResultWideChecked(int32_t handle, const std::u16string& text, fmx::Data& result);
int16_t SetResultUtf8Checked(int32_t handle, const std::string& text, fmx::Data& result);

}  // namespace hq
