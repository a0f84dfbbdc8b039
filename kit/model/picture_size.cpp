// Header readers for the natural size of each picture format, in pixels at 96 DPI.
#include "model/picture_size.h"

#include <cmath>
#include <cstdlib>
#include <limits>
#include <optional>
#include <set>

namespace kit {

namespace {

constexpr double kScreenDpi = 96;
constexpr double kMillimetresPerInch = 25.4;

// Bounds-checked little- and big-endian reads; nullopt past the end.
std::optional<uint32_t> Read(std::span<const uint8_t> bytes, size_t at, int count, bool bigEndian) {
    // The offset is tested against the size first, so bytes.size() - at cannot wrap. A huge offset
    // taken from a file header gives nullopt.
    if (at > bytes.size() || bytes.size() - at < static_cast<size_t>(count)) return std::nullopt;
    uint32_t value = 0;
    for (int i = 0; i < count; ++i) {
        // Big-endian takes the bytes in file order and little-endian takes them from last to
        // first, so the value is always built most significant byte first.
        const uint32_t byte = bytes[at + static_cast<size_t>(bigEndian ? i : count - 1 - i)];
        value = (value << 8) | byte;
    }
    return value;
}
std::optional<uint32_t> Be16(std::span<const uint8_t> b, size_t at) {
    return Read(b, at, 2, true);
}
std::optional<uint32_t> Be32(std::span<const uint8_t> b, size_t at) {
    return Read(b, at, 4, true);
}
std::optional<uint32_t> Le16(std::span<const uint8_t> b, size_t at) {
    return Read(b, at, 2, false);
}
std::optional<uint32_t> Le32(std::span<const uint8_t> b, size_t at) {
    return Read(b, at, 4, false);
}
int32_t Signed16(uint32_t value) {
    return static_cast<int16_t>(static_cast<uint16_t>(value));
}
int32_t Signed32(uint32_t value) {
    return static_cast<int32_t>(value);
}

// Sets the reason and gives false, so a reader can return the call directly. why must not be null,
// because every reader here writes it unchecked.
bool Truncated(std::string* why) {
    *why = "its header ends early";
    return false;
}

// Stores width x height device units at `dpiX` x `dpiY` as pixels at 96 DPI.
bool Store(double width, double height, double dpiX, double dpiY, PixelSize* size, std::string* why) {
    // Scales device units to 96 DPI and rounds. For example, 200 units at 72 DPI give 200 * 96 /
    // 72 = 266.67, stored as 267.
    const double w = std::round(width * kScreenDpi / dpiX);
    const double h = std::round(height * kScreenDpi / dpiY);
    constexpr double kMax = std::numeric_limits<int32_t>::max();
    // Written as a negated comparison so that a NaN result is refused as well.
    if (!(w >= 0 && h >= 0)) {
        *why = "its header gives a negative size";
        return false;
    }
    if (!(w <= kMax && h <= kMax)) {
        *why = "its header claims a size beyond " + std::to_string(std::numeric_limits<int32_t>::max()) +
               " pixels";
        return false;
    }
    size->width = static_cast<int32_t>(w);
    size->height = static_cast<int32_t>(h);
    return true;
}

bool StorePixels(double width, double height, PixelSize* size, std::string* why) {
    return Store(width, height, kScreenDpi, kScreenDpi, size, why);
}

}  // namespace

bool PngSize(std::span<const uint8_t> bytes, PixelSize* size, std::string* why) {
    // IHDR is the first chunk: length, type, width, height.
    const auto ihdrType = Be32(bytes, 12);
    const auto width = Be32(bytes, 16);
    const auto height = Be32(bytes, 20);
    if (!ihdrType || !width || !height) return Truncated(why);
    if (*ihdrType != 0x49484452) {
        *why = "its first chunk is not IHDR";
        return false;
    }
    // A pHYs chunk before the image data gives the resolution in pixels per metre (unit 1).
    double dpiX = kScreenDpi, dpiY = kScreenDpi;
    // Walks the chunks from the first one. Each chunk is a length, a type, the data and a CRC: 12
    // bytes plus the data.
    size_t at = 8;
    while (at < bytes.size()) {
        const auto length = Be32(bytes, at);
        const auto type = Be32(bytes, at + 4);
        // pHYs only counts before the image data, so the walk stops at IDAT or IEND, or at a chunk
        // header that cannot be read.
        if (!length || !type || *type == 0x49444154 /* IDAT */ || *type == 0x49454E44 /* IEND */) break;
        if (*type == 0x70485973 /* pHYs */ && *length == 9) {
            const auto x = Be32(bytes, at + 8), y = Be32(bytes, at + 12);
            const auto unit = Read(bytes, at + 16, 1, true);
            if (x && y && unit && *unit == 1 && *x > 0 && *y > 0) {
                // Converts pixels per metre to DPI: 3780 per metre gives 3780 * 25.4 / 1000 =
                // 96.012.
                dpiX = *x * kMillimetresPerInch / 1000;
                dpiY = *y * kMillimetresPerInch / 1000;
            }
            break;
        }
        // Compares the remaining bytes instead of adding to at, so a huge length cannot wrap. A
        // chunk that runs past the end ends the walk with the default density.
        if (bytes.size() - at < 12 || bytes.size() - at - 12 < *length) break;
        at += 12 + static_cast<size_t>(*length);
    }
    return Store(*width, *height, dpiX, dpiY, size, why);
}

bool JpegSize(std::span<const uint8_t> bytes, PixelSize* size, std::string* why) {
    double dpiX = kScreenDpi, dpiY = kScreenDpi;
    // Skips the two bytes of the start-of-image marker without checking them.
    size_t at = 2;
    // Each step passes one marker segment, so the walk ends within the file.
    while (at < bytes.size()) {
        if (bytes[at] != 0xff) {
            *why = "a segment does not start with a marker";
            return false;
        }
        while (at < bytes.size() && bytes[at] == 0xff) ++at;  // fill bytes
        if (at >= bytes.size()) break;
        const uint8_t marker = bytes[at++];
        if (marker == 0x01 || (marker >= 0xd0 && marker <= 0xd7)) continue;  // no length
        // Reaching the end-of-image or start-of-scan marker means no frame header came first,
        // which leads to the failure below.
        if (marker == 0xd9 || marker == 0xda) break;                         // end, or scan data
        const auto length = Be16(bytes, at);
        // The length counts its own two bytes but not the marker, so at + length is the next
        // marker. Requiring at least 2 and a fit within the file makes each step advance and stay
        // in bounds.
        if (!length || *length < 2 || bytes.size() - at < *length) return Truncated(why);
        const bool frame =
            marker >= 0xc0 && marker <= 0xcf && marker != 0xc4 && marker != 0xc8 && marker != 0xcc;
        if (frame) {
            // After the length and one precision byte, the frame gives height before width, at at
            // + 3 and at + 5.
            const auto height = Be16(bytes, at + 3), width = Be16(bytes, at + 5);
            if (!height || !width || *length < 7) return Truncated(why);
            return Store(*width, *height, dpiX, dpiY, size, why);
        }
        // JFIF APP0: units (1 dots per inch, 2 per centimetre) and densities.
        if (marker == 0xe0 && *length >= 14 && Be32(bytes, at + 2) == 0x4A464946u) {
            const auto units = Read(bytes, at + 9, 1, true);
            const auto x = Be16(bytes, at + 10), y = Be16(bytes, at + 12);
            if (units && x && y && *x > 0 && *y > 0 && (*units == 1 || *units == 2)) {
                // Converts dots per centimetre to DPI: 38 per centimetre gives 96.52.
                const double factor = *units == 2 ? 2.54 : 1;
                dpiX = *x * factor;
                dpiY = *y * factor;
            }
        }
        at += *length;
    }
    *why = "no frame header gives its size";
    return false;
}

bool GifSize(std::span<const uint8_t> bytes, PixelSize* size, std::string* why) {
    // The logical screen width and height are at offsets 6 and 8, little-endian. With no
    // resolution to apply, they are stored as pixels.
    const auto width = Le16(bytes, 6), height = Le16(bytes, 8);
    if (!width || !height) return Truncated(why);
    return StorePixels(*width, *height, size, why);
}

bool BmpSize(std::span<const uint8_t> bytes, PixelSize* size, std::string* why) {
    const auto headerSize = Le32(bytes, 14);
    if (!headerSize) return Truncated(why);
    if (*headerSize == 12) {  // OS/2 core header: 16-bit sizes
        const auto width = Le16(bytes, 18), height = Le16(bytes, 20);
        if (!width || !height) return Truncated(why);
        return StorePixels(*width, *height, size, why);
    }
    // Headers of 40 bytes or more share the layout read below: signed 32-bit sizes, with
    // resolutions in pixels per metre at offsets 38 and 42.
    if (*headerSize < 40) {
        *why = "its bitmap header is of an unknown size (" + std::to_string(*headerSize) + " bytes)";
        return false;
    }
    const auto width = Le32(bytes, 18), height = Le32(bytes, 22);
    const auto ppmX = Le32(bytes, 38), ppmY = Le32(bytes, 42);
    if (!width || !height || !ppmX || !ppmY) return Truncated(why);
    // A negative height marks rows stored top down.
    const double w = Signed32(*width), h = std::abs(static_cast<double>(Signed32(*height)));
    double dpiX = kScreenDpi, dpiY = kScreenDpi;
    // A zero or negative resolution in either direction leaves both directions at 96 DPI.
    if (Signed32(*ppmX) > 0 && Signed32(*ppmY) > 0) {
        dpiX = Signed32(*ppmX) * kMillimetresPerInch / 1000;
        dpiY = Signed32(*ppmY) * kMillimetresPerInch / 1000;
    }
    return Store(w, h, dpiX, dpiY, size, why);
}

namespace {

// Reads one TIFF value of a SHORT (3) or LONG (4) entry held in the entry itself.
std::optional<uint32_t> TiffInteger(std::span<const uint8_t> bytes, size_t entry, bool bigEndian) {
    // The value field starts at entry + 8, and a SHORT reads its first two bytes. Any other type,
    // or an unreadable entry, gives nullopt.
    const auto type = Read(bytes, entry + 2, 2, bigEndian);
    if (type == 3u) return Read(bytes, entry + 8, 2, bigEndian);
    if (type == 4u) return Read(bytes, entry + 8, 4, bigEndian);
    return std::nullopt;
}

// A RATIONAL (5) entry's value, stored at the offset the entry holds.
std::optional<double> TiffRational(std::span<const uint8_t> bytes, size_t entry, bool bigEndian) {
    if (Read(bytes, entry + 2, 2, bigEndian) != 5u) return std::nullopt;
    const auto offset = Read(bytes, entry + 8, 4, bigEndian);
    if (!offset) return std::nullopt;
    const auto numerator = Read(bytes, *offset, 4, bigEndian);
    const auto denominator = Read(bytes, static_cast<size_t>(*offset) + 4, 4, bigEndian);
    // A zero denominator gives nullopt rather than an infinite resolution.
    if (!numerator || !denominator || *denominator == 0) return std::nullopt;
    return static_cast<double>(*numerator) / *denominator;
}

// The most image directories a TIFF file may chain; more is taken for a damaged file.
constexpr int kMaxTiffDirectories = 1024;

}  // namespace

bool TiffSize(std::span<const uint8_t> bytes, PixelSize* size, std::string* why) {
    // 'M' at the start marks big-endian byte order; anything else is read as little-endian.
    const bool bigEndian = bytes[0] == 'M';
    // Bytes 4 to 7 hold the offset of the first image directory. An offset of 0 skips the loop and
    // ends in the missing width and height message.
    auto offset = Read(bytes, 4, 4, bigEndian);
    if (!offset) return Truncated(why);
    std::optional<uint32_t> width, height;
    std::optional<double> resX, resY;
    uint32_t unit = 2;  // inches unless the file says otherwise
    std::set<uint32_t> visited;
    // The size comes from the first directory; the chain is walked to its end to refuse a damaged one.
    while (*offset != 0) {
        // A directory offset that was seen before means the chain loops, and the walk would
        // otherwise never end.
        if (!visited.insert(*offset).second) {
            *why = "its image directories loop back on themselves";
            return false;
        }
        if (visited.size() > kMaxTiffDirectories) {
            *why = "it chains more than " + std::to_string(kMaxTiffDirectories) + " image directories";
            return false;
        }
        const auto count = Read(bytes, *offset, 2, bigEndian);
        // Each entry is 12 bytes. Because the count was read, offset + 2 lies within the file and
        // the subtraction cannot wrap.
        if (!count || (bytes.size() - *offset - 2) / 12 < *count) return Truncated(why);
        const bool first = visited.size() == 1;
        for (uint32_t i = 0; first && i < *count; ++i) {
            const size_t entry = static_cast<size_t>(*offset) + 2 + static_cast<size_t>(i) * 12;
            const auto tag = Read(bytes, entry, 2, bigEndian);
            if (tag == 256u) width = TiffInteger(bytes, entry, bigEndian);
            if (tag == 257u) height = TiffInteger(bytes, entry, bigEndian);
            if (tag == 282u) resX = TiffRational(bytes, entry, bigEndian);
            if (tag == 283u) resY = TiffRational(bytes, entry, bigEndian);
            // ResolutionUnit: 2 is inches and 3 is centimetres; an unreadable value falls back to
            // 2.
            if (tag == 296u) unit = TiffInteger(bytes, entry, bigEndian).value_or(2);
        }
        offset =
            Read(bytes, static_cast<size_t>(*offset) + 2 + static_cast<size_t>(*count) * 12, 4, bigEndian);
        if (!offset) return Truncated(why);
    }
    if (!width || !height) {
        *why = "its first image directory gives no width and height";
        return false;
    }
    double dpiX = kScreenDpi, dpiY = kScreenDpi;
    // Unit 1 or any other value keeps 96 DPI, as does a missing or zero resolution.
    if ((unit == 2 || unit == 3) && resX && resY && *resX > 0 && *resY > 0) {
        const double factor = unit == 3 ? 2.54 : 1;
        dpiX = *resX * factor;
        dpiY = *resY * factor;
    }
    return Store(*width, *height, dpiX, dpiY, size, why);
}

bool EmfSize(std::span<const uint8_t> bytes, PixelSize* size, std::string* why) {
    // The frame rectangle, inclusive, in hundredths of a millimetre.
    const auto left = Le32(bytes, 24), top = Le32(bytes, 28), right = Le32(bytes, 32),
               bottom = Le32(bytes, 36);
    if (!left || !top || !right || !bottom) return Truncated(why);
    // Converts hundredths of a millimetre to millimetres. Store, given 25.4 units per inch, then
    // turns millimetres into pixels: 2540 hundredths give 25.4 mm and 96 pixels.
    const double widthMm = (static_cast<double>(Signed32(*right)) - Signed32(*left)) / 100;
    const double heightMm = (static_cast<double>(Signed32(*bottom)) - Signed32(*top)) / 100;
    return Store(widthMm, heightMm, kMillimetresPerInch, kMillimetresPerInch, size, why);
}

bool WmfSize(std::span<const uint8_t> bytes, PixelSize* size, std::string* why) {
    // The placeable header's bounding box in logical units, and the units per inch.
    const auto left = Le16(bytes, 6), top = Le16(bytes, 8), right = Le16(bytes, 10), bottom = Le16(bytes, 12);
    // The number of logical units per inch: a box 1440 units wide at 1440 per inch gives 96
    // pixels.
    const auto perInch = Le16(bytes, 14);
    if (!left || !top || !right || !bottom || !perInch) return Truncated(why);
    if (*perInch == 0) {
        *why = "its header gives 0 units per inch";
        return false;
    }
    const double width = std::abs(Signed16(*right) - Signed16(*left));
    const double height = std::abs(Signed16(*bottom) - Signed16(*top));
    return Store(width, height, *perInch, *perInch, size, why);
}

bool PictSize(std::span<const uint8_t> bytes, PixelSize* size, std::string* why) {
    // The picture frame after the preamble and the size word, in points (72 per inch).
    const auto top = Be16(bytes, 514), left = Be16(bytes, 516), bottom = Be16(bytes, 518),
               right = Be16(bytes, 520);
    if (!top || !left || !bottom || !right) return Truncated(why);
    // Points at 72 per inch, so a frame 72 points wide gives 96 pixels; abs keeps the size
    // positive when the corners are swapped.
    const double width = std::abs(Signed16(*right) - Signed16(*left));
    const double height = std::abs(Signed16(*bottom) - Signed16(*top));
    return Store(width, height, 72, 72, size, why);
}

}  // namespace kit
