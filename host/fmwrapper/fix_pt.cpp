// FixPt: the host's number. This host keeps it as a double; the precision is stored with it but
// rounds nothing beyond what a double does.
#include <fmwrapper/host.h>

#include <cmath>
#include <limits>

#include "guard.h"

using fmwrapper::detail::Guard;
using fmwrapper::detail::Require;

namespace {

// Toward zero, saturated to the 32-bit range; NaN reads as 0.
int32_t TruncateToInt32(double value) {
    if (std::isnan(value)) return 0;
    constexpr double kMin = std::numeric_limits<int32_t>::min();
    constexpr double kMax = std::numeric_limits<int32_t>::max();
    if (value <= kMin) return std::numeric_limits<int32_t>::min();
    if (value >= kMax) return std::numeric_limits<int32_t>::max();
    return static_cast<int32_t>(value);
}

}  // namespace

extern "C" {

fmx_FixPt* FM_FixPt_Constructor(int32_t value, int32_t precision, fmx_ErrorRecord* err) {
    return Guard(err, static_cast<fmx_FixPt*>(nullptr), [&] {
        return new fmx_FixPt{static_cast<double>(value), precision};
    });
}

void FM_FixPt_Delete(fmx_FixPt* self, fmx_ErrorRecord* err) {
    fmwrapper::detail::GuardDelete(err, self);
}

void FM_FixPt_AssignDouble(fmx_FixPt* self, double value, fmx_ErrorRecord* err) {
    Guard(err, [&] { Require(self).value = value; });
}

int32_t FM_FixPt_AsLong(const fmx_FixPt* self, fmx_ErrorRecord* err) {
    return Guard(err, int32_t{0}, [&] { return TruncateToInt32(Require(self).value); });
}

double FM_FixPt_AsFloat(const fmx_FixPt* self, fmx_ErrorRecord* err) {
    return Guard(err, 0.0, [&] { return Require(self).value; });
}

}  // extern "C"
