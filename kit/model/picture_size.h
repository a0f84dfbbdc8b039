// The natural size of a picture of each format, read from its header. Every read is bounds checked and
// every walk through the file bounded; nothing is allocated by what a header claims.
#pragma once

#include <cstdint>
#include <span>
#include <string>

#include "model/picture_types.h"

namespace kit {

// Each reader assumes the format's signature was recognised. False with *why set when the header is
// truncated or inconsistent, or claims a size beyond 32-bit pixels.
bool PngSize(std::span<const uint8_t> bytes, PixelSize* size, std::string* why);
bool JpegSize(std::span<const uint8_t> bytes, PixelSize* size, std::string* why);
bool GifSize(std::span<const uint8_t> bytes, PixelSize* size, std::string* why);
bool BmpSize(std::span<const uint8_t> bytes, PixelSize* size, std::string* why);
bool TiffSize(std::span<const uint8_t> bytes, PixelSize* size, std::string* why);
bool EmfSize(std::span<const uint8_t> bytes, PixelSize* size, std::string* why);
bool WmfSize(std::span<const uint8_t> bytes, PixelSize* size, std::string* why);
bool PictSize(std::span<const uint8_t> bytes, PixelSize* size, std::string* why);

}  // namespace kit
