// The plug-in's own external functions: version texts and the calling thread's last error.
// None clears or records anything.
#pragma once

#include <fmx/abi.h>

#include <cstdint>

namespace hq {

inline constexpr const char* kVersionText = "1.5";
inline constexpr const char* kVersionAutoUpdateText = "01050001";

fmx_errcode QT_Version(int16_t id, const fmx_ExprEnv* env, const fmx_DataVect* args, fmx_Data* result);
fmx_errcode QT_VersionAutoUpdate(int16_t id, const fmx_ExprEnv* env, const fmx_DataVect* args,
                                 fmx_Data* result);
fmx_errcode QT_GetLastErrorMessage(int16_t id, const fmx_ExprEnv* env, const fmx_DataVect* args,
                                   fmx_Data* result);
fmx_errcode QT_GetLastError(int16_t id, const fmx_ExprEnv* env, const fmx_DataVect* args, fmx_Data* result);

}  // namespace hq
