// How the host reads one calculation value as each kind an argument getter asks for. A converted
// value is kept in the value's views, so the pointer handed out stays valid until the value is
// destroyed (a later read of the value rewrites what it points to).
#pragma once

#include <fmwrapper/host.h>

namespace fmwrapper::detail {

const fmx_Text& ReadAsText(const fmx_Data& data);
// The value as a number; refuses a value that holds no number (a text without one, a container, an
// empty value).
const fmx_FixPt& ConvertToNumber(const fmx_Data& data);
// The same, with a number value (the common argument) answered here without a further call.
inline const fmx_FixPt& ReadAsNumber(const fmx_Data& data) {
    return data.kind == fmx_Data::Kind::Number ? data.number : ConvertToNumber(data);
}
bool ReadAsBoolean(const fmx_Data& data);
const fmx_BinaryData& ReadAsContainer(const fmx_Data& data);

}  // namespace fmwrapper::detail
