// The host's table of registered external functions, as the ExprEnv calls change it.
#pragma once

#include <fmwrapper/host.h>

namespace fmwrapper::detail {

// Stores the registration (replacing one with the same id) and answers 0, or answers
// kRegistrationRefused and stores nothing while the host refuses registrations.
fmx_errcode AddRegistration(Registration registration);

// Logs the id and removes its registration; answers 0, or kNotRegistered when the id had none.
fmx_errcode RemoveRegistration(int16_t id);

}  // namespace fmwrapper::detail
