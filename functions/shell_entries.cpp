// Registration entries of the version and last-error functions, which the shell provides.
#include "functions/family_tables.h"
#include "shell/shell_functions.h"

namespace hq {
namespace {

constexpr FunctionEntry kShellEntries[] = {
    {10, &QT_Version, 0, 0, false},
    {20, &QT_VersionAutoUpdate, 0, 0, false},
    {30, &QT_GetLastErrorMessage, 0, 0, false},
    {40, &QT_GetLastError, 0, 0, false},
};

}  // namespace

std::span<const FunctionEntry> ShellFunctionEntries() {
    return kShellEntries;
}

}  // namespace hq
