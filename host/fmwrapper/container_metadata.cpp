// Encoding and decoding of the "FNAM" and "SIZE" streams, and the host helpers that read them.
#include "container_metadata.h"

#include <fmwrapper/host.h>

#include <algorithm>
#include <limits>

#include "guard.h"
#include "utf.h"

namespace fmwrapper {
namespace detail {
namespace {

// High byte first, as the container_metadata.h layout requires: 0x0102 gives 01 02.
void PutUint16(std::vector<uint8_t>& out, uint16_t value) {
    out.push_back(static_cast<uint8_t>(value >> 8));
    out.push_back(static_cast<uint8_t>(value & 0xFF));
}

// The caller keeps at + 1 in range. DecodeFileName checks for at least 4 bytes first, and
// DecodeImageSize for exactly 4.
uint16_t GetUint16(const std::vector<uint8_t>& bytes, size_t at) {
    return static_cast<uint16_t>((bytes[at] << 8) | bytes[at + 1]);
}

}  // namespace

std::vector<uint8_t> EncodeFileName(const std::u16string& name) {
    const std::string utf8 = Utf16ToUtf8(name);
    // The limit counts UTF-8 bytes, not UTF-16 units. 40000 units that each take two UTF-8 bytes
    // make 80000 bytes, so such a name is refused.
    if (utf8.size() > std::numeric_limits<uint16_t>::max()) Refuse();
    std::vector<uint8_t> bytes;
    bytes.reserve(4 + utf8.size());
    PutUint16(bytes, kFileNameVersion);
    PutUint16(bytes, static_cast<uint16_t>(utf8.size()));
    bytes.insert(bytes.end(), utf8.begin(), utf8.end());
    return bytes;
}

bool DecodeFileName(const std::vector<uint8_t>& bytes, std::u16string& name) {
    if (bytes.size() < 4 || GetUint16(bytes, 0) != kFileNameVersion) return false;
    const size_t length = GetUint16(bytes, 2);
    // bytes.size() - 4 cannot wrap here because size is at least 4. Bytes after the name are
    // ignored.
    if (length > bytes.size() - 4) return false;
    name = Utf8ToUtf16(std::string_view(reinterpret_cast<const char*>(bytes.data()) + 4, length));
    return true;
}

std::vector<uint8_t> EncodeImageSize(int16_t width, int16_t height) {
    std::vector<uint8_t> bytes;
    bytes.reserve(4);
    // Negative values keep their two's-complement bits: -1 becomes FF FF, and the casts in
    // DecodeImageSize turn it back into -1.
    PutUint16(bytes, static_cast<uint16_t>(width));
    PutUint16(bytes, static_cast<uint16_t>(height));
    return bytes;
}

bool DecodeImageSize(const std::vector<uint8_t>& bytes, int16_t& width, int16_t& height) {
    // Any other length leaves width and height untouched.
    if (bytes.size() != 4) return false;
    width = static_cast<int16_t>(GetUint16(bytes, 0));
    height = static_cast<int16_t>(GetUint16(bytes, 2));
    return true;
}

}  // namespace detail

// Returns the first stream of the type. The pointer refers into the vector, so adding a stream can
// invalidate it.
const fmx_Stream* FindContainerStream(const fmx_BinaryData& container, const std::array<char, 4>& type) {
    const auto found = std::find_if(container.streams.begin(), container.streams.end(),
                                    [&](const fmx_Stream& stream) { return stream.type == type; });
    return found == container.streams.end() ? nullptr : &*found;
}

std::u16string ContainerFileName(const fmx_BinaryData& container) {
    std::u16string name;
    const fmx_Stream* stream = FindContainerStream(container, detail::kFileNameType);
    // A missing stream and a malformed one both give an empty name, which callers cannot tell
    // apart from a stored empty name.
    if (stream == nullptr || !detail::DecodeFileName(stream->bytes, name)) return {};
    return name;
}

std::optional<ImageSize> ContainerImageSize(const fmx_BinaryData& container) {
    ImageSize size;
    const fmx_Stream* stream = FindContainerStream(container, detail::kSizeType);
    if (stream == nullptr || !detail::DecodeImageSize(stream->bytes, size.width, size.height))
        return std::nullopt;
    return size;
}

}  // namespace fmwrapper
