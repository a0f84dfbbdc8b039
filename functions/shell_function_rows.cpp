// Registration entries of the version and last-error functions, which the shell provides.
#include "functions/family_rows.h"
#include "shell/shell_functions.h"

namespace hq {
namespace {

constexpr FunctionEntry kRows[] = {
    {10, &QT_Version, 0, 0},
    {20, &QT_VersionAutoUpdate, 0, 0},
    {30, &QT_GetLastErrorMessage, 0, 0},
    {40, &QT_GetLastError, 0, 0},
};

}  // namespace

std::span<const FunctionEntry> ShellFunctionRows() {
    return kRows;
}

}  // namespace hq
