// Locale: the host's formatting locale of a text result; this host only records its type.
#include <fmwrapper/host.h>

#include "guard.h"

using fmwrapper::detail::Guard;

extern "C" {

fmx_Locale* FM_Locale_Constructor(int32_t type, fmx_ErrorRecord* err) {
    return Guard(err, static_cast<fmx_Locale*>(nullptr), [&] { return new fmx_Locale{type}; });
}

void FM_Locale_Delete(fmx_Locale* self, fmx_ErrorRecord* err) {
    fmwrapper::detail::GuardDelete(err, self);
}

}  // extern "C"
