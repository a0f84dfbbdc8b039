// DataVect: the arguments of a call, indexed from 0. An index at or past the end is refused
// (code 2), which is how a getter learns that an optional argument is absent.
#include <fmwrapper/host.h>

#include "guard.h"
#include "values.h"

using fmwrapper::detail::Guard;
using fmwrapper::detail::Refuse;
using fmwrapper::detail::Require;

namespace {

const fmx_Data& ValueAt(const fmx_DataVect* self, uint32_t index) {
    const std::vector<fmx_Data>& values = Require(self).values;
    if (index >= values.size()) Refuse();
    return values[index];
}

}  // namespace

extern "C" {

uint32_t FM_DataVect_Size(const fmx_DataVect* self, fmx_ErrorRecord* err) {
    return Guard(err, 0u, [&] { return static_cast<uint32_t>(Require(self).values.size()); });
}

const fmx_Text* FM_DataVect_AtAsText(const fmx_DataVect* self, uint32_t index, fmx_ErrorRecord* err) {
    return Guard(err, static_cast<const fmx_Text*>(nullptr),
                 [&] { return &fmwrapper::detail::ReadAsText(ValueAt(self, index)); });
}

const fmx_FixPt* FM_DataVect_AtAsNumber(const fmx_DataVect* self, uint32_t index, fmx_ErrorRecord* err) {
    return Guard(err, static_cast<const fmx_FixPt*>(nullptr),
                 [&] { return &fmwrapper::detail::ReadAsNumber(ValueAt(self, index)); });
}

bool FM_DataVect_AtAsBoolean(const fmx_DataVect* self, uint32_t index, fmx_ErrorRecord* err) {
    return Guard(err, false, [&] { return fmwrapper::detail::ReadAsBoolean(ValueAt(self, index)); });
}

const fmx_BinaryData* FM_DataVect_AtAsBinaryData(const fmx_DataVect* self, uint32_t index,
                                                 fmx_ErrorRecord* err) {
    return Guard(err, static_cast<const fmx_BinaryData*>(nullptr),
                 [&] { return &fmwrapper::detail::ReadAsContainer(ValueAt(self, index)); });
}

}  // extern "C"
