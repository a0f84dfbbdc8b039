/*
 * Locates and reads the central directory of a ZIP archive held in memory into a ZipDirectory.
 * FindEndRecord scans back for the end record. ReadEndRecords takes the directory's place from
 * that record, or from the ZIP64 end record it leads to, and checks the place against the archive.
 * ReadZipDirectory then walks the headers, filling in ZIP64 values through ReadZip64Extra. Names
 * that are already UTF-8 are referred to in the archive's bytes, others are converted and stored
 * in the result, and each entry's folded-name hash is taken as it is read.
 */
#include "xlsx/zip_central_directory.h"

#include "xlsx/package_error.h"
#include "xlsx/zip_little_endian.h"
#include "xlsx/zip_name_encoding.h"
#include "xlsx/zip_name_fold.h"

namespace kit::xlsx {

namespace {

constexpr uint32_t kEndSignature = 0x06054b50;
constexpr uint32_t kZip64LocatorSignature = 0x07064b50;
constexpr uint32_t kZip64EndSignature = 0x06064b50;
constexpr uint32_t kCentralHeaderSignature = 0x02014b50;
// These sizes are the fixed parts of their records; the end record's variable comment follows its
// fixed part.
constexpr uint64_t kEndSize = 22;
constexpr uint64_t kZip64LocatorSize = 20;
constexpr uint64_t kZip64EndSize = 56;
constexpr uint64_t kCentralHeaderSize = 46;
// The comment length is a 16-bit field, which bounds how far back the end record can be.
constexpr uint64_t kMaxComment = 0xFFFF;
constexpr uint16_t kZip64ExtraId = 0x0001;
constexpr uint16_t kUtf8NameFlag = 0x0800;

// Where the archive's directory is, as its end records say.
struct DirectoryPlace {
    uint64_t offset = 0;
    uint64_t size = 0;
    uint64_t entries = 0;
    uint64_t end = 0;  // where the end records start: the directory must end before it
};

[[noreturn]] void ThrowDamaged(std::string_view why) {
    ThrowNotPackage("damaged ZIP archive (" + std::string(why) + ")");
}

// The last end record whose comment fits in the bytes, searched back over at most a full comment.
uint64_t FindEndRecord(std::span<const uint8_t> bytes) {
    if (bytes.size() < kEndSize) ThrowNotPackage("not a ZIP archive");
    // These are the last place an end record can start and the earliest place a full comment
    // allows: a 1,000,000-byte archive is searched from 999,978 back to 934,443.
    const uint64_t last = bytes.size() - kEndSize;
    const uint64_t first = last > kMaxComment ? last - kMaxComment : 0;
    // Counts down from last to first, inclusive, without unsigned wrap-around; the first match
    // from the end wins.
    for (uint64_t at = last + 1; at-- > first;) {
        // A one-byte test skips most positions before the four-byte read.
        if (bytes[at] != 'P' || ZipRead32(bytes, at) != kEndSignature) continue;
        // A signature whose stated comment runs past the data is skipped, and the search goes on
        // backwards.
        if (at + kEndSize + ZipRead16(bytes, at + 20) <= bytes.size()) return at;
    }
    ThrowNotPackage("not a ZIP archive");
}

DirectoryPlace ReadEndRecords(std::span<const uint8_t> bytes) {
    const uint64_t end = FindEndRecord(bytes);
    DirectoryPlace place;
    uint64_t disk = ZipRead16(bytes, end + 4);
    uint64_t directoryDisk = ZipRead16(bytes, end + 6);
    uint64_t entriesOnDisk = ZipRead16(bytes, end + 8);
    place.entries = ZipRead16(bytes, end + 10);
    place.size = ZipRead32(bytes, end + 12);
    place.offset = ZipRead32(bytes, end + 16);
    place.end = end;

    // A ZIP64 locator right before the end record makes the ZIP64 end record's wider fields
    // replace the 16- and 32-bit ones.
    if (end >= kZip64LocatorSize && ZipRead32(bytes, end - kZip64LocatorSize) == kZip64LocatorSignature) {
        const uint64_t locator = end - kZip64LocatorSize;
        const uint64_t record = ZipRead64(bytes, locator + 8);
        // The ZIP64 end record must lie wholly before the locator.
        if (!ZipFits(record, kZip64EndSize, locator) || ZipRead32(bytes, record) != kZip64EndSignature)
            ThrowDamaged("the ZIP64 end record is missing");
        disk = ZipRead32(bytes, record + 16);
        directoryDisk = ZipRead32(bytes, record + 20);
        entriesOnDisk = ZipRead64(bytes, record + 24);
        place.entries = ZipRead64(bytes, record + 32);
        place.size = ZipRead64(bytes, record + 40);
        place.offset = ZipRead64(bytes, record + 48);
        // From here on, the directory must end before the ZIP64 end record.
        place.end = record;
    }
    // The entries on this disk must be all the entries.
    if (disk != 0 || directoryDisk != 0 || entriesOnDisk != place.entries)
        ThrowNotPackage("the ZIP archive is split over several files");
    // This check keeps the subspan taken in ReadZipDirectory inside the bytes.
    if (!ZipFits(place.offset, place.size, place.end))
        ThrowDamaged("the central directory lies outside the archive");
    return place;
}

// Replaces the fields that hold all ones by the values of the entry's ZIP64 extra field, which come in
// the order size, compressed size, local header offset.
void ReadZip64Extra(std::span<const uint8_t> extra, ZipDirectoryEntry& entry) {
    uint64_t at = 0;
    while (at + 4 <= extra.size()) {
        const uint16_t id = ZipRead16(extra, at);
        const uint16_t length = ZipRead16(extra, at + 2);
        at += 4;
        // at + 4 <= size holds here, so the subtraction cannot wrap.
        if (length > extra.size() - at) ThrowDamaged("an extra field runs past its entry");
        if (id == kZip64ExtraId) {
            std::span<const uint8_t> values = extra.subspan(at, length);
            uint64_t next = 0;
            // For example, with the size and offset all ones and the compressed size not, the
            // first eight bytes give the size and the next eight give the offset.
            for (uint64_t* field : {&entry.size, &entry.compressedSize, &entry.localHeaderOffset}) {
                if (*field != 0xFFFFFFFF) continue;
                // A field with no value left for it stays all ones.
                if (next + 8 > values.size()) break;
                *field = ZipRead64(values, next);
                next += 8;
            }
            // Only the first ZIP64 field is used.
            return;
        }
        at += length;
    }
}

}  // namespace

ZipDirectory ReadZipDirectory(std::span<const uint8_t> bytes, uint64_t maxEntries) {
    const DirectoryPlace place = ReadEndRecords(bytes);
    // Each header takes at least 46 bytes, so a 460-byte directory holds at most 10 entries; this
    // also bounds the reserve below.
    if (place.entries > place.size / kCentralHeaderSize)
        ThrowDamaged("the central directory holds fewer entries than it declares");
    if (place.entries > maxEntries)
        ThrowNotPackage("the archive has more than " + std::to_string(maxEntries) + " entries");

    const std::span<const uint8_t> directory = bytes.subspan(place.offset, place.size);
    ZipDirectory result;
    result.entries.reserve(place.entries);
    // Names are kept as offsets into these bytes or into convertedNames, not as views, so they
    // stay correct as convertedNames grows and when result is moved out.
    result.directoryBytes =
        std::string_view(reinterpret_cast<const char*>(directory.data()), directory.size());
    uint64_t at = 0;
    for (uint64_t i = 0; i < place.entries; ++i) {
        // Each header must fit in what is left of the directory and start with the header
        // signature.
        if (!ZipFits(at, kCentralHeaderSize, directory.size()) ||
            ZipRead32(directory, at) != kCentralHeaderSignature) {
            ThrowDamaged("entry " + std::to_string(i + 1) + " of the central directory is missing");
        }
        const uint16_t nameLength = ZipRead16(directory, at + 28);
        const uint16_t extraLength = ZipRead16(directory, at + 30);
        const uint16_t commentLength = ZipRead16(directory, at + 32);
        // Summed in 64 bits, so the three 16-bit lengths cannot overflow.
        const uint64_t variable = uint64_t{nameLength} + extraLength + commentLength;
        if (!ZipFits(at + kCentralHeaderSize, variable, directory.size()))
            ThrowDamaged("entry " + std::to_string(i + 1) + " of the central directory runs past its end");

        ZipDirectoryEntry entry;
        entry.flags = ZipRead16(directory, at + 8);
        entry.method = ZipRead16(directory, at + 10);
        entry.crc = ZipRead32(directory, at + 16);
        entry.compressedSize = ZipRead32(directory, at + 20);
        entry.size = ZipRead32(directory, at + 24);
        entry.localHeaderOffset = ZipRead32(directory, at + 42);
        const uint64_t nameAt = at + kCentralHeaderSize;
        // The extra field follows the name; the check above keeps this subspan inside the
        // directory.
        ReadZip64Extra(directory.subspan(nameAt + nameLength, extraLength), entry);

        const std::string_view rawName = result.directoryBytes.substr(nameAt, nameLength);
        if (ZipNameIsUtf8(rawName, (entry.flags & kUtf8NameFlag) != 0)) {
            entry.nameOffset = nameAt;
            entry.nameLength = nameLength;
        } else {
            entry.nameConverted = true;
            entry.nameOffset = result.convertedNames.size();
            AppendCp437Name(rawName, result.convertedNames);
            // The length is measured after conversion rather than taken from nameLength.
            entry.nameLength = static_cast<uint32_t>(result.convertedNames.size() - entry.nameOffset);
        }
        // Hashed now, while the name is at hand; the index uses this hash without hashing the name
        // again.
        entry.nameHash = FoldedNameHash(result.NameOf(entry));
        result.entries.push_back(entry);
        // The next header follows this one's comment.
        at = nameAt + variable;
    }
    return result;
}

}  // namespace kit::xlsx
