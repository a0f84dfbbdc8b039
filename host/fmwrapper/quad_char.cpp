// QuadChar: four single-byte characters, the type tag of a container stream and a creator id.
#include <fmwrapper/host.h>

#include "guard.h"

using fmwrapper::detail::Guard;
using fmwrapper::detail::Refuse;
using fmwrapper::detail::Require;

extern "C" {

// The four bytes start at zero through the member initialiser. An injected fault or a failed
// allocation answers null, with the code left in err.
fmx_QuadChar* FM_QuadChar_Constructor(fmx_ErrorRecord* err) {
    return Guard(err, static_cast<fmx_QuadChar*>(nullptr), [] { return new fmx_QuadChar; });
}

// The outer braces are for fmx_QuadChar, the middle ones for std::array and the inner ones for its
// built-in array, so c0 lands in chars[0].
fmx_QuadChar* FM_QuadChar_ConstructorChars(char c0, char c1, char c2, char c3, fmx_ErrorRecord* err) {
    return Guard(err, static_cast<fmx_QuadChar*>(nullptr), [&] {
        return new fmx_QuadChar{{{c0, c1, c2, c3}}};
    });
}

// A null other is refused inside the guard and reported as the other-error code, with null
// answered.
fmx_QuadChar* FM_QuadChar_ConstructorCopy(const fmx_QuadChar* other, fmx_ErrorRecord* err) {
    return Guard(err, static_cast<fmx_QuadChar*>(nullptr), [&] { return new fmx_QuadChar(Require(other)); });
}

void FM_QuadChar_Assign(fmx_QuadChar* self, const fmx_QuadChar* other, fmx_ErrorRecord* err) {
    Guard(err, [&] { Require(self) = Require(other); });
}

// All four bytes are compared. False is also the failure value, so only err tells a mismatch from
// a refused null.
bool FM_QuadChar_Equal(const fmx_QuadChar* self, const fmx_QuadChar* other, fmx_ErrorRecord* err) {
    return Guard(err, false, [&] { return Require(self).chars == Require(other).chars; });
}

// Only indexes 0 to 3 are accepted. The char goes through uint8_t, so a negative char such as -1
// reads as 255.
uint8_t FM_QuadChar_At(const fmx_QuadChar* self, int32_t index, fmx_ErrorRecord* err) {
    return Guard(err, uint8_t{0}, [&] {
        const fmx_QuadChar& quad = Require(self);
        if (index < 0 || index > 3) Refuse();
        return static_cast<uint8_t>(quad.chars[static_cast<size_t>(index)]);
    });
}

// The object is freed even when a fault is injected for this call. A null self reports the
// other-error code.
void FM_QuadChar_Delete(fmx_QuadChar* self, fmx_ErrorRecord* err) {
    fmwrapper::detail::GuardDelete(err, self);
}

}  // extern "C"
