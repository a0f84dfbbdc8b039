// RK numbers: the 32-bit form BIFF8 uses for numbers that fit it exactly (30-bit integers, doubles whose
// low 34 bits are zero, and either divided by 100).
#pragma once

#include <cstdint>
#include <optional>

namespace kit::xls {

double DecodeRk(uint32_t rk);
// The RK form of `value` when it gives back exactly the same double; nothing otherwise.
std::optional<uint32_t> EncodeRk(double value);

}  // namespace kit::xls
