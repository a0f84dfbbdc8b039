/*
 * Host-callable functions that return the version texts and the calling thread's last error
 * message and code. Each wraps the host's result in fmx::Data inside ProtectedCall.
 */
#include <shell/last_error.h>
#include <shell/protected_call.h>
#include <shell/results.h>
#include <shell/shell_functions.h>

namespace hq {

fmx_errcode QT_Version(int16_t, const fmx_ExprEnv*, const fmx_DataVect*, fmx_Data* result) {
    return ProtectedCall<CallRules::Shell>([&] {
        fmx::Data data(result);
        return SetResultNative(kVersionText, data);
    });
}

fmx_errcode QT_VersionAutoUpdate(int16_t, const fmx_ExprEnv*, const fmx_DataVect*, fmx_Data* result) {
    return ProtectedCall<CallRules::Shell>([&] {
        fmx::Data data(result);
        return SetResultNative(kVersionAutoUpdateText, data);
    });
}

fmx_errcode QT_GetLastErrorMessage(int16_t, const fmx_ExprEnv*, const fmx_DataVect*, fmx_Data* result) {
    return ProtectedCall<CallRules::Shell>([&] {
        fmx::Data data(result);
        return SetResultNative(ThreadLastError().message, data);
    });
}

fmx_errcode QT_GetLastError(int16_t, const fmx_ExprEnv*, const fmx_DataVect*, fmx_Data* result) {
    return ProtectedCall<CallRules::Shell>([&] {
        fmx::Data data(result);
        // The stored code is unsigned 16-bit, and casting to int16_t first brings 0xFFFF back as
        // -1.
        SetResultNumber(static_cast<int16_t>(ThreadLastError().code), data);
        return kCodeOk;
    });
}

}  // namespace hq
