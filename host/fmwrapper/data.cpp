// Data: one calculation value. Each setter replaces the whole value (kind, native type and content),
// so nothing of an earlier value leaks into a later read.
#include <fmwrapper/host.h>

#include "guard.h"

using fmwrapper::detail::Guard;
using fmwrapper::detail::GuardCode;
using fmwrapper::detail::Require;

extern "C" {

// Stores the text with the native type the caller names; the locale is required but only checked.
bool FM_Data_SetAsText(fmx_Data* self, const fmx_Text* text, const fmx_Locale* locale, int32_t nativeType,
                       fmx_ErrorRecord* err) {
    return Guard(err, false, [&] {
        fmx_Data& data = Require(self);
        Require(locale);
        fmx_Data value = fmwrapper::TextValue(Require(text).units);
        value.nativeType = nativeType;
        data = std::move(value);
        return true;
    });
}

bool FM_Data_SetAsNumber(fmx_Data* self, const fmx_FixPt* number, int32_t nativeType, fmx_ErrorRecord* err) {
    return Guard(err, false, [&] {
        fmx_Data& data = Require(self);
        const fmx_FixPt& source = Require(number);
        // Field by field rather than through a whole new value: every number result passes here.
        data.kind = fmx_Data::Kind::Number;
        data.nativeType = nativeType;
        data.number = source;
        data.text.units.clear();
        data.container.streams.clear();
        return true;
    });
}

// Stores a copy of the container, with the binary native type whether or not the caller forces it.
fmx_errcode FM_Data_SetBinaryData(fmx_Data* self, const fmx_BinaryData* container, bool /*forceBinaryType*/,
                                  fmx_ErrorRecord* err) {
    return GuardCode(err, [&]() -> fmx_errcode {
        fmx_Data& data = Require(self);
        fmx_Data value = fmwrapper::ContainerValue(Require(container));
        data = std::move(value);
        return 0;
    });
}

}  // extern "C"
