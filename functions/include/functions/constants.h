// The QT_k_ constant functions: one callback for all of them and the table of their values.
#pragma once

#include <fmx/abi.h>

#include <array>
#include <cstddef>
#include <cstdint>

namespace hq {

inline constexpr uint16_t kFirstConstantId = 5000;
inline constexpr uint16_t kLastConstantId = 5361;
inline constexpr size_t kConstantCount = kLastConstantId - kFirstConstantId + 1;
// QT_k_PROT_SORT: it has a name and a value but is not registered with the host.
inline constexpr uint16_t kUnregisteredConstantId = 5331;

// Values of the constants 5000-5361, indexed by id - kFirstConstantId.
const std::array<int32_t, kConstantCount>& ConstantValues();

// The value of constant `id`; std::out_of_range for an id outside 5000-5361.
int32_t ConstantValue(int32_t id);

// Callback of every QT_k_ function: clears the last error code, answers the value of `id` as a number,
// and never touches the last error message.
fmx_errcode ConstantFunction(int16_t id, const fmx_ExprEnv* env, const fmx_DataVect* args, fmx_Data* result);

}  // namespace hq
