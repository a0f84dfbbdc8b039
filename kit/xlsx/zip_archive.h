// The ZIP container of a package, in memory.
//
// ZipReader reads entries of an archive held in memory with our own reader (zip_central_directory.h,
// zip_entry_inflate.h), never trusting the sizes and counts that the archive states: an archive with
// too many entries, an entry larger than the limit, a damaged directory or entry (bad compressed data,
// a size or checksum that does not match) each raise PackageError. WriteZip builds an archive in memory
// with libzip, with fixed timestamps and the entries in the order given, so the same entries give the
// same bytes; the tests use it as a writer independent of the package's own ZipWriter.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "xlsx/zip_central_directory.h"
#include "xlsx/zip_entry_inflate.h"
#include "xlsx/zip_name_index.h"

namespace kit::xlsx {

struct ZipLimits {
    uint64_t maxEntrySize = 512ull << 20;  // uncompressed bytes of one entry
    uint64_t maxEntries = 65536;
    uint64_t maxTotalRead = 2048ull << 20;  // uncompressed bytes read from one archive altogether
};

class ZipReader {
  public:
    // Opens the archive in `bytes`, which must stay alive and unchanged as long as the reader.
    explicit ZipReader(std::span<const uint8_t> bytes, ZipLimits limits = {});
    ~ZipReader();
    ZipReader(const ZipReader&) = delete;
    ZipReader& operator=(const ZipReader&) = delete;

    // Entry names are matched without regard to case, as package part names are, through one index of
    // the case-folded names, built when the archive is opened: a lookup never walks the entries,
    // however many the archive holds. Of names that fold alike the first entry counts.
    bool Has(std::string_view name) const;
    // The entry's bytes, or nullopt when there is no such entry.
    std::optional<std::string> Read(std::string_view name);
    // Every entry's name, in the directory's order, names that fold alike included.
    std::vector<std::string> Names() const;

  private:
    std::optional<size_t> Locate(std::string_view name) const;

    std::span<const uint8_t> bytes_;
    ZipLimits limits_;
    ZipDirectory directory_;
    ZipNameIndex index_;
    ZipEntryInflater inflater_;
    uint64_t totalRead_ = 0;
};

struct ZipEntry {
    std::string name;
    std::string data;
};

// Builds a deflated archive of the entries, in their order, with a fixed timestamp on every entry.
std::vector<uint8_t> WriteZip(const std::vector<ZipEntry>& entries);

}  // namespace kit::xlsx
