// What a picture's bytes are: the format, told by the bytes alone (never by a file name), and the size
// the picture shows at 96 DPI as its header gives it.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "kit/enums.h"

namespace kit {

// GIF has no picture-type constant of its own; the workbook answers this number for it.
inline constexpr int32_t kGifPictureType = 2;

// A picture format the kit recognises: its type number, the file extension its media part takes and
// its MIME content type.
struct PictureFormat {
    int32_t type;
    const char* extension;
    const char* contentType;
};

// The natural size in pixels at 96 DPI.
struct PixelSize {
    int32_t width = 0;
    int32_t height = 0;

    friend bool operator==(const PixelSize&, const PixelSize&) = default;
};

struct PictureInfo {
    PictureFormat format{};
    PixelSize size;
};

// Recognises the format and reads the natural size of the picture in `bytes`. False with *why set for
// bytes of no known format, a truncated or inconsistent header, or a size beyond 32-bit pixels.
bool DetectPicture(std::span<const uint8_t> bytes, PictureInfo* info, std::string* why);

// The format of a type number the kit gives (PictureType values and kGifPictureType); null for others.
const PictureFormat* FormatOfType(int32_t type);
// The format whose extension is `extension` (lower case, without the dot; "jpg" and "tif" too); null
// when none.
const PictureFormat* FormatOfExtension(std::string_view extension);

}  // namespace kit
