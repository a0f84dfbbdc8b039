// The 16-byte identifier that the blip store keeps with each picture: the MD4 digest of its bytes, so
// the same picture always gets the same identifier.
#pragma once

#include <array>
#include <cstdint>
#include <span>

namespace kit::xls {

std::array<uint8_t, 16> PictureDigest(std::span<const uint8_t> bytes);

}  // namespace kit::xls
