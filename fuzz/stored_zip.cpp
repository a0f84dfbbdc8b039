/*
 * Reads a stored ZIP archive leniently into name and data entries, and writes such entries back as
 * a well-formed stored archive. Reading walks local headers from offset 0, takes each name from
 * its header's lengths, and ends each entry's data where the next local or central header
 * signature turns up, whatever sizes the header records. Writing puts each local header and its
 * data into the output while building the central directory in a separate buffer. It then appends
 * that directory and an end record pointing at it.
 */
#include "stored_zip.h"

#include <algorithm>
#include <string_view>
#include <utility>

namespace kit::fuzz {

namespace {

constexpr uint32_t kLocalHeader = 0x04034b50;
constexpr uint32_t kCentralHeader = 0x02014b50;
constexpr uint32_t kEndOfCentralDirectory = 0x06054b50;
constexpr size_t kLocalHeaderSize = 30;
constexpr uint16_t kVersion = 20;
constexpr uint16_t kUtf8Names = 0x0800;
constexpr uint16_t kDosDate = (0 << 9) | (1 << 5) | 1;  // 1 January 1980
// More entries than a package of our seeds has; a fuzzed input gets no further.
constexpr size_t kMaxEntries = 256;

// Bitwise CRC-32 as ZIP uses it: start from all ones, reflected polynomial, invert at the end. `0u
// - (crc & 1u)` is all ones when the low bit is set and zero otherwise, so the polynomial is XORed
// in only then, with no branch.
uint32_t Crc32(std::string_view data) {
    uint32_t crc = 0xFFFFFFFFu;
    for (unsigned char byte : data) {
        crc ^= byte;
        for (int bit = 0; bit < 8; ++bit) crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
    }
    return ~crc;
}

// Little-endian; the caller keeps at + 1 in range. ReadStoredEntries does this by checking at + 30
// <= size before it reads offsets 26 to 29.
uint16_t Read16(std::span<const uint8_t> bytes, size_t at) {
    return static_cast<uint16_t>(bytes[at] | (bytes[at + 1] << 8));
}

// Returns false rather than reading past the end near the tail. The top byte is widened to
// uint32_t before the shift by 24 so the shift cannot reach an int's sign bit.
bool HeaderAt(std::span<const uint8_t> bytes, size_t at, uint32_t signature) {
    if (at + 4 > bytes.size()) return false;
    const uint32_t value = bytes[at] | (bytes[at + 1] << 8) | (bytes[at + 2] << 16) |
                           (static_cast<uint32_t>(bytes[at + 3]) << 24);
    return value == signature;
}

// Where the next local or central directory header starts at or after `from`, or the end.
size_t NextHeader(std::span<const uint8_t> bytes, size_t from) {
    // The one-byte test skips the full compare at most offsets. Entry data that itself holds a
    // signature is cut there, and the rest is read as the next header.
    for (size_t at = from; at + 4 <= bytes.size(); ++at) {
        if (bytes[at] == 'P' && (HeaderAt(bytes, at, kLocalHeader) || HeaderAt(bytes, at, kCentralHeader)))
            return at;
    }
    return bytes.size();
}

// Low byte first and truncated to 16 bits, so 0x1234 gives 34 12.
void Put16(std::vector<uint8_t>& out, uint32_t value) {
    out.push_back(static_cast<uint8_t>(value));
    out.push_back(static_cast<uint8_t>(value >> 8));
}

void Put32(std::vector<uint8_t>& out, uint32_t value) {
    Put16(out, value & 0xFFFF);
    Put16(out, value >> 16);
}

void PutBytes(std::vector<uint8_t>& out, std::string_view bytes) {
    out.insert(out.end(), bytes.begin(), bytes.end());
}

}  // namespace

std::vector<StoredEntry> ReadStoredEntries(std::span<const uint8_t> bytes) {
    std::vector<StoredEntry> entries;
    size_t at = 0;
    // Stops after kMaxEntries, when fewer than a header's 30 bytes remain, or at anything that is
    // not a local header, such as the central directory.
    while (entries.size() < kMaxEntries && at + kLocalHeaderSize <= bytes.size() &&
           HeaderAt(bytes, at, kLocalHeader)) {
        const size_t nameStart = at + kLocalHeaderSize;
        // The name length sits at offset 26 and the extra-field length at 28. Clamping to the end
        // turns a truncated header into a short name or empty data instead of an out-of-range
        // read.
        const size_t nameEnd = std::min(bytes.size(), nameStart + Read16(bytes, at + 26));
        const size_t dataStart = std::min(bytes.size(), nameEnd + Read16(bytes, at + 28));
        // dataStart is at least at + 30, so each pass moves forward and the loop ends.
        const size_t dataEnd = NextHeader(bytes, dataStart);
        StoredEntry entry;
        entry.name.assign(bytes.begin() + nameStart, bytes.begin() + nameEnd);
        entry.data.assign(bytes.begin() + dataStart, bytes.begin() + dataEnd);
        entries.push_back(std::move(entry));
        at = dataEnd;
    }
    return entries;
}

std::vector<uint8_t> WriteStoredZip(const std::vector<StoredEntry>& entries) {
    std::vector<uint8_t> out;
    std::vector<uint8_t> directory;
    for (const StoredEntry& entry : entries) {
        // The offset of the local header, recorded for the central directory entry; it wraps
        // beyond 32 bits.
        const uint32_t offset = static_cast<uint32_t>(out.size());
        const uint32_t crc = Crc32(entry.data);
        const auto size = static_cast<uint32_t>(entry.data.size());
        // Cut to 65535 bytes to fit the 16-bit field, and the same cut name is written in both
        // headers.
        const auto nameLength = static_cast<uint16_t>(std::min<size_t>(entry.name.size(), 0xFFFF));
        const std::string_view name(entry.name.data(), nameLength);

        Put32(out, kLocalHeader);
        // Version needed, flags, method 0 (stored), time 0, date.
        for (uint32_t value : {kVersion, kUtf8Names, uint16_t{0}, uint16_t{0}, kDosDate}) Put16(out, value);
        Put32(out, crc);
        Put32(out, size);
        // Compressed and uncompressed sizes are equal because nothing is compressed.
        Put32(out, size);
        Put16(out, nameLength);
        Put16(out, 0);
        PutBytes(out, name);
        PutBytes(out, entry.data);

        Put32(directory, kCentralHeader);
        // Version made by, version needed, flags, method, time, date.
        for (uint32_t value : {kVersion, kVersion, kUtf8Names, uint16_t{0}, uint16_t{0}, kDosDate})
            Put16(directory, value);
        Put32(directory, crc);
        Put32(directory, size);
        Put32(directory, size);
        Put16(directory, nameLength);
        for (int i = 0; i < 4; ++i) Put16(directory, 0);  // extra, comment, disk, internal attributes
        Put32(directory, 0);                              // external attributes
        Put32(directory, offset);
        PutBytes(directory, name);
    }
    const uint32_t directoryOffset = static_cast<uint32_t>(out.size());
    out.insert(out.end(), directory.begin(), directory.end());
    Put32(out, kEndOfCentralDirectory);
    // Both disk numbers are 0.
    Put16(out, 0);
    Put16(out, 0);
    // Entry counts on this disk and in total; they wrap above 65535.
    Put16(out, static_cast<uint32_t>(entries.size()));
    Put16(out, static_cast<uint32_t>(entries.size()));
    Put32(out, static_cast<uint32_t>(directory.size()));
    Put32(out, directoryOffset);
    Put16(out, 0);
    return out;
}

}  // namespace kit::fuzz
