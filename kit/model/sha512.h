// SHA-512 (FIPS 180-4) and base64, for the password hashes files store.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace kit {

using Sha512Digest = std::array<uint8_t, 64>;

Sha512Digest Sha512(std::span<const uint8_t> data);

std::string Base64Encode(std::span<const uint8_t> data);

}  // namespace kit
