/*
 * Extracts one entry's bytes from an archive held in memory, guided by its central directory
 * entry. Extract refuses encrypted entries and methods other than stored and deflate, then finds
 * the data after the local header through DataStart. It copies or inflates that data into a buffer
 * of the stated size and checks the CRC-32. The libdeflate decompressor is made at the first
 * deflated entry and reused for later ones until the inflater is destroyed.
 */
#include "xlsx/zip_entry_inflate.h"

#include <libdeflate.h>

#include <cstring>
#include <new>

#include "xlsx/package_error.h"
#include "xlsx/zip_little_endian.h"

namespace kit::xlsx {

namespace {

constexpr uint32_t kLocalHeaderSignature = 0x04034b50;
constexpr uint64_t kLocalHeaderSize = 30;
constexpr uint16_t kEncryptedFlag = 0x0001;
constexpr uint16_t kStored = 0;
constexpr uint16_t kDeflated = 8;
// Deflate cannot expand one byte into more than 1,032: a match of 258 bytes costs at least two bits.
constexpr uint64_t kMaxDeflateRatio = 1032;

[[noreturn]] void ThrowDamagedPart(std::string_view shownName, std::string_view why) {
    ThrowNotPackage("part " + std::string(shownName) + " is damaged (" + std::string(why) + ")");
}

// Where the entry's data starts, after its local header, name and extra field.
uint64_t DataStart(std::span<const uint8_t> bytes, const ZipDirectoryEntry& entry,
                   std::string_view shownName) {
    const uint64_t header = entry.localHeaderOffset;
    if (!ZipFits(header, kLocalHeaderSize, bytes.size()) || ZipRead32(bytes, header) != kLocalHeaderSignature)
        ThrowDamagedPart(shownName, "its local header is missing");
    // The local header's own name and extra lengths, at offsets 26 and 28, decide where the data
    // starts; they are summed in 64 bits.
    const uint64_t start =
        header + kLocalHeaderSize + ZipRead16(bytes, header + 26) + uint64_t{ZipRead16(bytes, header + 28)};
    // All of the stated compressed data must lie inside the archive.
    if (!ZipFits(start, entry.compressedSize, bytes.size()))
        ThrowDamagedPart(shownName, "its data runs past the end of the archive");
    return start;
}

}  // namespace

ZipEntryInflater::~ZipEntryInflater() {
    if (decompressor_) libdeflate_free_decompressor(decompressor_);
}

void ZipEntryInflater::Extract(std::span<const uint8_t> bytes, const ZipDirectoryEntry& entry,
                               std::string_view shownName, std::string& out) {
    if (entry.flags & kEncryptedFlag) ThrowNotPackage("part " + std::string(shownName) + " is encrypted");
    if (entry.method != kStored && entry.method != kDeflated) {
        ThrowNotPackage("part " + std::string(shownName) + " uses compression method " +
                        std::to_string(entry.method) + ", which is not supported");
    }
    const uint64_t start = DataStart(bytes, entry, shownName);
    const uint8_t* data = bytes.data() + start;
    if (entry.method == kStored) {
        // Stored data must be as long as both sizes.
        if (entry.compressedSize != entry.size) ThrowDamagedPart(shownName, "its sizes differ");
        out.assign(reinterpret_cast<const char*>(data), entry.size);
    } else {
        // Refused before any allocation: a stated size of 1,032,001 gives 1,000, which is more
        // than 999 compressed bytes.
        if (entry.size / kMaxDeflateRatio > entry.compressedSize)
            ThrowDamagedPart(shownName, "its size does not match its compressed data");
        if (!decompressor_) {
            decompressor_ = libdeflate_alloc_decompressor();
            if (!decompressor_) throw std::bad_alloc();
        }
        // Sized from the central directory; libdeflate writes straight into it.
        out.resize(entry.size);
        size_t produced = 0;
        const libdeflate_result result = libdeflate_deflate_decompress(
            decompressor_, data, entry.compressedSize, out.data(), out.size(), &produced);
        // Running out of room means the data holds more than stated, and success with fewer bytes
        // means it holds less.
        if (result == LIBDEFLATE_INSUFFICIENT_SPACE ||
            (result == LIBDEFLATE_SUCCESS && produced != entry.size))
            ThrowDamagedPart(shownName, "its size does not match its compressed data");
        if (result != LIBDEFLATE_SUCCESS) ThrowDamagedPart(shownName, "its compressed data is invalid");
    }
    // Checked over the whole buffer, for stored and deflated entries alike.
    if (libdeflate_crc32(0, out.data(), out.size()) != entry.crc)
        ThrowDamagedPart(shownName, "its checksum does not match");
}

}  // namespace kit::xlsx
