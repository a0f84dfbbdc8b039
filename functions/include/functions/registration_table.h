// The table of every external function the module registers with the host.
#pragma once

#include <shell/registration.h>

#include <span>

namespace hq {

// One source's rows, under the name a reader of the table knows it by.
struct FunctionFamily {
    const char* name;
    std::span<const FunctionEntry> (*rows)();
};

// Every source of external functions, each once.
std::span<const FunctionFamily> FunctionFamilies();

// Every family's rows merged into one table in ascending id order; built once, on first use.
std::span<const FunctionEntry> RegistrationTable();

}  // namespace hq
