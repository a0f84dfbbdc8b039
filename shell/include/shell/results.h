// Setters that write a call's result. Host failures pass to the caller as std::bad_alloc or a
// std::exception, except for the *Code forms and SetResultNative, which answer 0, 7 or -1.
// Every text result carries a locale of type 1; a text ends at its first zero character.
#pragma once

#include <fmx/sdk.h>

#include <cstdint>
#include <string>
#include <vector>

namespace hq {

void SetResultNumber(double value, fmx::Data& result);
void SetResultText(const fmx::Text& text, fmx::Data& result);
void SetResultWide(const std::u16string& text, fmx::Data& result);
void SetResultUtf8(const std::string& text, fmx::Data& result);

// Text in the platform's native encoding. Returns 0, 7 on out of memory, -1 on any other failure.
int16_t SetResultNative(const std::string& text, fmx::Data& result);

// The bytes up to their first zero byte, read as UTF-8.
void SetResultBytesAsText(const std::vector<uint8_t>& bytes, fmx::Data& result);

// SetResultWide, answering 0, 7 on out of memory or -1 on any other failure.
int16_t SetResultWideCode(const std::u16string& text, fmx::Data& result);

// Takes ownership of a text allocated with new[], sets it with SetResultUtf8 and frees it with
// delete[] on every path. A null pointer sets the empty text.
void SetResultUtf8Ptr(char* owned, fmx::Data& result);

}  // namespace hq
