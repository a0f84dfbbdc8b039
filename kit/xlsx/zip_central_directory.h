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
    uint64_t nameOffset = 0;  // where the name starts in ZipDirectory::directoryBytes, or in its converted
    uint32_t nameLength = 0;  // names when nameConverted
    bool nameConverted = false;
    uint16_t flags = 0;   // general purpose bits
    uint16_t method = 0;  // compression method
    uint32_t crc = 0;
    uint64_t compressedSize = 0;
    uint64_t size = 0;
    uint64_t localHeaderOffset = 0;
    uint64_t nameHash = 0;  // FoldedNameHash of the name (zip_name_fold.h), for the name index
};

struct ZipDirectory {
    std::vector<ZipDirectoryEntry> entries;  // in the directory's order
    // The central directory's bytes in the archive, where the names that are UTF-8 already are read.
    std::string_view directoryBytes;
    std::string convertedNames;  // the names converted from code page 437, one after another

    // The entry's name as UTF-8; it lives as long as the archive's bytes and the directory.
    std::string_view NameOf(const ZipDirectoryEntry& entry) const {
        return (entry.nameConverted ? std::string_view(convertedNames) : directoryBytes)
            .substr(entry.nameOffset, entry.nameLength);
    }
};

// Reads the directory of the archive in `bytes`, which must outlive the result. Raises PackageError when the
// bytes hold no end record
// ("not a ZIP archive"), when the archive has more than `maxEntries` entries, and when the end records
// or the directory are damaged.
ZipDirectory ReadZipDirectory(std::span<const uint8_t> bytes, uint64_t maxEntries);

}  // namespace kit::xlsx
