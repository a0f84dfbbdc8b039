// The ZIP container of a package, over libzip, in memory.
//
// ZipReader reads entries of an archive held in memory, never trusting the sizes and counts that the
// archive states: an archive with too many entries, an entry larger than the limit, a damaged entry
// (bad compressed data or checksum) each raise PackageError. WriteZip builds an archive in memory with
// fixed timestamps and the entries in the order given, so the same entries give the same bytes.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

struct zip;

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

    // Entry names are matched without regard to case, as package part names are, through one map from
    // the case-folded name to the entry, built when the archive is opened: a lookup never walks the
    // entries, however many the archive holds. Of names that fold alike the first entry counts.
    bool Has(std::string_view name) const;
    // The entry's bytes, or nullopt when there is no such entry.
    std::optional<std::string> Read(std::string_view name);
    std::vector<std::string> Names() const;

  private:
    int64_t Locate(std::string_view name) const;

    zip* archive_ = nullptr;
    ZipLimits limits_;
    std::unordered_map<std::string, int64_t> entries_;  // case-folded name -> entry index
    uint64_t totalRead_ = 0;
};

struct ZipEntry {
    std::string name;
    std::string data;
};

// Builds a deflated archive of the entries, in their order, with a fixed timestamp on every entry.
std::vector<uint8_t> WriteZip(const std::vector<ZipEntry>& entries);

}  // namespace kit::xlsx
