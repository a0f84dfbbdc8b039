// The table of every external function the module registers with the host.
#pragma once

#include <span>

#include "shell/registration.h"

namespace hq {

// Every family's entries merged into one table in ascending id order; built once, on first use.
std::span<const FunctionEntry> RegistrationTable();

}  // namespace hq
