// The central directory of a ZIP archive held in memory, read into one flat list of entries.
//
// The end of central directory record is searched for from the end of the archive, at most 65,535
// bytes of comment back; a ZIP64 locator just before it leads to the ZIP64 end record, whose counts,
// sizes and offsets then count. The directory must lie inside the archive before its end records, and
// the entry count is bounded by the limit and by what the directory's bytes can hold, so no count from
// the file decides an allocation on its own. Every entry's header, name, extra field and comment must
// lie inside the directory. Where an entry's data lies is checked only when it is read
// (zip_entry_inflate.h), so one damaged entry that is never read does not refuse the whole archive.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace kit::xlsx {

struct ZipDirectoryEntry {
    size_t nameOffset = 0;  // the name is ZipDirectory::names[nameOffset, nameOffset + nameLength)
    uint32_t nameLength = 0;
    uint16_t flags = 0;   // general purpose bits
    uint16_t method = 0;  // compression method
    uint32_t crc = 0;
    uint64_t compressedSize = 0;
    uint64_t size = 0;
    uint64_t localHeaderOffset = 0;
};

struct ZipDirectory {
    std::vector<ZipDirectoryEntry> entries;  // in the directory's order
    std::string names;                       // every entry's name as UTF-8, one after another

    std::string_view NameOf(const ZipDirectoryEntry& entry) const {
        return std::string_view(names).substr(entry.nameOffset, entry.nameLength);
    }
};

// Reads the directory of the archive in `bytes`. Raises PackageError when the bytes hold no end record
// ("not a ZIP archive"), when the archive has more than `maxEntries` entries, and when the end records
// or the directory are damaged.
ZipDirectory ReadZipDirectory(std::span<const uint8_t> bytes, uint64_t maxEntries);

}  // namespace kit::xlsx
