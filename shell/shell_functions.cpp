#include <shell/last_error.h>
#include <shell/results.h>
#include <shell/shell_functions.h>

#include <new>

namespace hq {

fmx_errcode QT_Version(int16_t, const fmx_ExprEnv*, const fmx_DataVect*, fmx_Data* result) {
    fmx::Data data(result);
    return SetResultNative(kVersionText, data);
}

fmx_errcode QT_VersionAutoUpdate(int16_t, const fmx_ExprEnv*, const fmx_DataVect*, fmx_Data* result) {
    fmx::Data data(result);
    return SetResultNative(kVersionAutoUpdateText, data);
}

fmx_errcode QT_GetLastErrorMessage(int16_t, const fmx_ExprEnv*, const fmx_DataVect*, fmx_Data* result) {
    fmx::Data data(result);
    try {
        const std::string message = ThreadLastError().message;
        return SetResultNative(message, data);
    } catch (const std::bad_alloc&) {
        return 7;  // copying the message
    }
}

fmx_errcode QT_GetLastError(int16_t, const fmx_ExprEnv*, const fmx_DataVect*, fmx_Data* result) {
    fmx::Data data(result);
    try {
        SetResultNumber(static_cast<int16_t>(ThreadLastError().code), data);
        return 0;
    } catch (const std::bad_alloc&) {
        return 7;
    } catch (...) {
        return -1;
    }
}

}  // namespace hq
