// The host's own layout of the metadata streams of a container. Integers are big-endian.
//   "FNAM": version (16 bits, 1), name length in bytes (16 bits), the name in UTF-8.
//   "SIZE": width (16 bits, signed), height (16 bits, signed).
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace fmwrapper::detail {

inline constexpr std::array<char, 4> kFileNameType{{'F', 'N', 'A', 'M'}};
inline constexpr std::array<char, 4> kSizeType{{'S', 'I', 'Z', 'E'}};
inline constexpr uint16_t kFileNameVersion = 1;

// The "FNAM" bytes of a name; refuses a name longer than the 16-bit length can tell.
std::vector<uint8_t> EncodeFileName(const std::u16string& name);
// The name in "FNAM" bytes, or false when they are not in this layout.
bool DecodeFileName(const std::vector<uint8_t>& bytes, std::u16string& name);

std::vector<uint8_t> EncodeImageSize(int16_t width, int16_t height);
bool DecodeImageSize(const std::vector<uint8_t>& bytes, int16_t& width, int16_t& height);

}  // namespace fmwrapper::detail
