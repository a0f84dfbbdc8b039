// Format recognition: one table of signatures, each with the reader of its header's size.
#include "model/picture_types.h"

#include <algorithm>
#include <cstring>

#include "model/picture_size.h"

namespace kit {

namespace {

constexpr PictureFormat kPng{static_cast<int32_t>(PictureType::Png), "png", "image/png"};
constexpr PictureFormat kJpeg{static_cast<int32_t>(PictureType::Jpeg), "jpeg", "image/jpeg"};
constexpr PictureFormat kGif{kGifPictureType, "gif", "image/gif"};
constexpr PictureFormat kDib{static_cast<int32_t>(PictureType::Dib), "bmp", "image/bmp"};
constexpr PictureFormat kWmf{static_cast<int32_t>(PictureType::Wmf), "wmf", "image/x-wmf"};
constexpr PictureFormat kEmf{static_cast<int32_t>(PictureType::Emf), "emf", "image/x-emf"};
constexpr PictureFormat kTiff{static_cast<int32_t>(PictureType::Tiff), "tiff", "image/tiff"};
constexpr PictureFormat kPict{static_cast<int32_t>(PictureType::Pict), "pict", "image/pict"};

using SizeReader = bool (*)(std::span<const uint8_t>, PixelSize*, std::string*);

bool StartsWith(std::span<const uint8_t> bytes, size_t at, std::string_view signature) {
    // The length test runs first, so memcmp never reads past the end, and input too short for the
    // signature simply fails to match.
    return bytes.size() >= at + signature.size() &&
           std::memcmp(bytes.data() + at, signature.data(), signature.size()) == 0;
}

// An EMF file starts with its header record (type 1) carrying " EMF" at offset 40.
bool IsEmf(std::span<const uint8_t> bytes) {
    // Both tests must pass, and the length check in StartsWith makes every input under 44 bytes
    // (40 plus the four signature bytes) fail.
    return StartsWith(bytes, 0, std::string_view("\x01\x00\x00\x00", 4)) && StartsWith(bytes, 40, " EMF");
}

// A PICT file has a 512-byte preamble, the picture's size and frame, then a version opcode.
bool IsPict(std::span<const uint8_t> bytes) {
    // Offset 522 is the 512-byte preamble plus the 10 bytes of size and frame. Either of two
    // opcode sequences there is accepted.
    return StartsWith(bytes, 522, std::string_view("\x00\x11\x02\xff", 4)) ||
           StartsWith(bytes, 522, std::string_view("\x11\x01", 2));
}

// Pairs a signature test with the format it names and the reader that pulls that format's size
// from the header.
struct Recogniser {
    bool (*matches)(std::span<const uint8_t>);
    const PictureFormat* format;
    SizeReader size;
};

// The table is walked in order and the first matching test is final: if its size reader then
// fails, no later entry is tried. An explicit length keeps the zero bytes of the TIFF signatures,
// which a plain literal conversion would cut at the first zero.
const Recogniser kRecognisers[] = {
    {[](std::span<const uint8_t> b) { return StartsWith(b, 0, "\x89PNG\r\n\x1a\n"); }, &kPng, PngSize},
    {[](std::span<const uint8_t> b) { return StartsWith(b, 0, "\xff\xd8\xff"); }, &kJpeg, JpegSize},
    {[](std::span<const uint8_t> b) { return StartsWith(b, 0, "GIF87a") || StartsWith(b, 0, "GIF89a"); },
     &kGif, GifSize},
    {[](std::span<const uint8_t> b) { return StartsWith(b, 0, "BM"); }, &kDib, BmpSize},
    {[](std::span<const uint8_t> b) { return StartsWith(b, 0, "\xd7\xcd\xc6\x9a"); }, &kWmf, WmfSize},
    {IsEmf, &kEmf, EmfSize},
    {[](std::span<const uint8_t> b) {
         return StartsWith(b, 0, std::string_view("II*\0", 4)) ||
                StartsWith(b, 0, std::string_view("MM\0*", 4));
     },
     &kTiff, TiffSize},
    {IsPict, &kPict, PictSize},
};

// This is a separate list for lookups by type or extension. GIF's entry carries kGifPictureType
// rather than a PictureType value.
constexpr const PictureFormat* kAllFormats[] = {&kPng, &kJpeg, &kGif, &kDib, &kWmf, &kEmf, &kTiff, &kPict};

}  // namespace

bool DetectPicture(std::span<const uint8_t> bytes, PictureInfo* info, std::string* why) {
    if (bytes.empty()) {
        *why = "the picture is empty: it holds no bytes";
        return false;
    }
    for (const Recogniser& recogniser : kRecognisers) {
        if (!recogniser.matches(bytes)) continue;
        // The format is written before the size is read, so info->format holds the matched format
        // even when false is returned.
        info->format = *recogniser.format;
        // The reader's reason goes into a local string, so the caller gets it wrapped with the
        // format, as in "the png picture is damaged: ...".
        std::string problem;
        if (!recogniser.size(bytes, &info->size, &problem)) {
            *why = std::string("the ") + recogniser.format->extension + " picture is damaged: " + problem;
            return false;
        }
        return true;
    }
    *why = "the picture's bytes are of no format the kit knows (PNG, JPEG, GIF, BMP, WMF, EMF, TIFF or PICT)";
    return false;
}

const PictureFormat* FormatOfType(int32_t type) {
    for (const PictureFormat* format : kAllFormats)
        if (format->type == type) return format;
    return nullptr;
}

const PictureFormat* FormatOfExtension(std::string_view extension) {
    // Aliases are tried before the table. Matching is exact, so "JPG" or ".jpg" finds nothing.
    if (extension == "jpg") return &kJpeg;
    if (extension == "tif") return &kTiff;
    if (extension == "dib") return &kDib;
    for (const PictureFormat* format : kAllFormats)
        if (extension == format->extension) return format;
    return nullptr;
}

}  // namespace kit
