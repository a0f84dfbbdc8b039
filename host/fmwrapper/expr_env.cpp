// ExprEnv: registration of a module's external functions with the host's calculation engine.
#include <fmwrapper/host.h>

#include "guard.h"
#include "registry.h"

using fmwrapper::detail::GuardCode;
using fmwrapper::detail::Require;

namespace {

// Every pointer goes through Require or NonNull, so a null argument is refused here, before
// AddRegistration is ever reached. minArgs and maxArgs are copied without any check.
fmwrapper::Registration Describe(const fmx_QuadChar* creator, int16_t functionId, const fmx_Text* name,
                                 const fmx_Text* prototype, int16_t minArgs, int16_t maxArgs,
                                 uint32_t displayFlags, fmx_ExternalFunction callback) {
    fmwrapper::Registration registration;
    registration.creator = Require(creator).chars;
    registration.id = functionId;
    registration.name = Require(name).units;
    registration.prototype = Require(prototype).units;
    registration.minArgs = minArgs;
    registration.maxArgs = maxArgs;
    registration.displayFlags = displayFlags;
    registration.callback = fmwrapper::detail::NonNull(callback);
    return registration;
}

}  // namespace

extern "C" {

fmx_errcode FM_ExprEnv_RegisterExternalFunction(const fmx_QuadChar* creator, int16_t functionId,
                                                const fmx_Text* name, const fmx_Text* prototype,
                                                int16_t minArgs, int16_t maxArgs, uint32_t displayFlags,
                                                fmx_ExternalFunction callback, fmx_ErrorRecord* err) {
    return GuardCode(err, [&] {
        // AddRegistration's result is the code returned to the caller.
        return fmwrapper::detail::AddRegistration(
            Describe(creator, functionId, name, prototype, minArgs, maxArgs, displayFlags, callback));
    });
}

fmx_errcode FM_ExprEnv_RegisterExternalFunctionEx(const fmx_QuadChar* creator, int16_t functionId,
                                                  const fmx_Text* name, const fmx_Text* prototype,
                                                  const fmx_Text* description, int16_t minArgs,
                                                  int16_t maxArgs, uint32_t displayFlags,
                                                  fmx_ExternalFunction callback, fmx_ErrorRecord* err) {
    return GuardCode(err, [&] {
        fmwrapper::Registration registration =
            Describe(creator, functionId, name, prototype, minArgs, maxArgs, displayFlags, callback);
        // Description is read only after the shared fields. A null description is still refused
        // before anything is registered.
        registration.description = Require(description).units;
        // The flag tells an entry made through this call apart from one made without a
        // description, even when the description text is empty.
        registration.hasDescription = true;
        return fmwrapper::detail::AddRegistration(std::move(registration));
    });
}

// Removes the id whichever creator asks; every call is logged in Unregistrations().
fmx_errcode FM_ExprEnv_UnRegisterExternalFunction(const fmx_QuadChar* creator, int16_t functionId,
                                                  fmx_ErrorRecord* err) {
    return GuardCode(err, [&] {
        // The creator must be non-null, but removal goes by functionId alone.
        Require(creator);
        return fmwrapper::detail::RemoveRegistration(functionId);
    });
}

}  // extern "C"
