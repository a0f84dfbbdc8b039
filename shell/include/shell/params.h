// Getters that read one argument of a call by position. They never fail: whatever the host reports
// for the argument (an absent optional argument included) gives the default, and nothing is recorded.
//
// Each getter comes in two forms: over a call's Arguments, whose size is already known, and over the
// host's argument vector alone, which asks the host for the size first.
#pragma once

#include <fmx/sdk.h>
#include <shell/arguments.h>

#include <cstdint>
#include <string>

namespace hq {

int32_t ParamAsLong(const Arguments& args, uint32_t pos, int32_t def);
bool ParamAsBool(const Arguments& args, uint32_t pos, bool def);
double ParamAsDouble(const Arguments& args, uint32_t pos, double def);

// The argument as UTF-16, up to its first U+0000; the empty text on any failure.
std::u16string ParamAsWide(const Arguments& args, uint32_t pos);

// The argument as UTF-8; the default when reading the argument fails, the empty text when the
// conversion itself fails.
std::string ParamAsUtf8(const Arguments& args, uint32_t pos, const std::string& def);

int32_t ParamAsLong(const fmx::DataVect& args, uint32_t pos, int32_t def);
bool ParamAsBool(const fmx::DataVect& args, uint32_t pos, bool def);
double ParamAsDouble(const fmx::DataVect& args, uint32_t pos, double def);
std::u16string ParamAsWide(const fmx::DataVect& args, uint32_t pos);
std::string ParamAsUtf8(const fmx::DataVect& args, uint32_t pos, const std::string& def);

// The whole text as UTF-8, up to its first zero byte; the empty text when a host call fails.
std::string TextToUtf8(const fmx::Text& text);

}  // namespace hq
