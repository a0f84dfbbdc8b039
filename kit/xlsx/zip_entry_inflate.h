// Reads one entry of a ZIP archive held in memory into a buffer of the size the central directory
// states, in one pass: stored entries are copied, deflated ones inflated with libdeflate straight into
// the buffer. The sizes and the CRC-32 come from the central directory (entries written with a data
// descriptor carry none in their local header), and the result must match both.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "xlsx/zip_central_directory.h"

struct libdeflate_decompressor;

namespace kit::xlsx {

class ZipEntryInflater {
  public:
    ZipEntryInflater() = default;
    ~ZipEntryInflater();
    ZipEntryInflater(const ZipEntryInflater&) = delete;
    ZipEntryInflater& operator=(const ZipEntryInflater&) = delete;

    // Fills `out` with the bytes of `entry` of the archive `bytes`. Raises PackageError naming the part
    // as `shownName` when the local header is missing or runs past the archive, the data lies outside
    // it, the entry is encrypted or compressed by a method other than stored or deflate, or the data
    // does not come out at the stated size with the stated CRC-32. The caller has checked the stated
    // size against its limits.
    void Extract(std::span<const uint8_t> bytes, const ZipDirectoryEntry& entry, std::string_view shownName,
                 std::string& out);

  private:
    libdeflate_decompressor* decompressor_ = nullptr;  // made at the first deflated entry
};

}  // namespace kit::xlsx
