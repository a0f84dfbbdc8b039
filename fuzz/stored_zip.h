// Packages as the fuzz targets see them: ZIP archives whose entries are stored, not compressed.
//
// The fuzzer changes bytes anywhere in a seed package, which would break the archive's sizes and
// checksums long before any part reader sees the change. ReadStoredEntries therefore takes the entries
// of a stored archive leniently (each entry runs up to the next ZIP header, whatever its header says),
// and WriteStoredZip builds a well-formed stored archive of them again, so the changes reach the part
// readers.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace kit::fuzz {

struct StoredEntry {
    std::string name;
    std::string data;
    bool operator==(const StoredEntry&) const = default;
};

// The entries of the local headers found from the start of `bytes`, in order: a name as its header
// gives it and the bytes up to the next local or central directory header. Stops at the first place
// that holds no local header; an input that starts with none gives no entries.
std::vector<StoredEntry> ReadStoredEntries(std::span<const uint8_t> bytes);

// An archive of the entries, stored, with their checksums, a fixed timestamp and a central directory.
std::vector<uint8_t> WriteStoredZip(const std::vector<StoredEntry>& entries);

}  // namespace kit::fuzz
