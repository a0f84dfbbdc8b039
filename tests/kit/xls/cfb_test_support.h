// Helpers of the compound file tests: the header fields of a file our writer made, and a small builder
// of version 4 files (4096-byte sectors), which our writer does not make.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "xls/byte_reader.h"
#include "xls/byte_writer.h"
#include "xls/cfb_format.h"

namespace kit::xls::testing {

struct HeaderFields {
    uint32_t sectorSize;
    uint32_t fatSectors;
    uint32_t firstDirectorySector;
    uint32_t firstDifatSector;
    uint32_t difatSectors;
    uint32_t firstFatSector;  // the header's first DIFAT entry
};

inline HeaderFields ReadHeaderFields(const std::vector<uint8_t>& file) {
    const uint8_t* h = file.data();
    return {1u << LoadU16(h + cfb::kSectorShiftAt),    LoadU32(h + cfb::kFatSectorCountAt),
            LoadU32(h + cfb::kFirstDirectorySectorAt), LoadU32(h + cfb::kFirstDifatSectorAt),
            LoadU32(h + cfb::kDifatSectorCountAt),     LoadU32(h + cfb::kHeaderDifatAt)};
}

// Offset of sector n in a file of the given sector size.
inline size_t SectorOffset(uint32_t n, uint32_t sectorSize) {
    return (size_t{n} + 1) * sectorSize;
}

// Offset of FAT entry `index` of a file our writer made (whose FAT sectors are consecutive).
inline size_t FatEntryOffset(const std::vector<uint8_t>& file, uint32_t index) {
    const HeaderFields h = ReadHeaderFields(file);
    return SectorOffset(h.firstFatSector, h.sectorSize) + 4 * size_t{index};
}

// Offset of directory entry `id` of a file whose directory fits its first directory sector.
inline size_t DirectoryEntryOffset(const std::vector<uint8_t>& file, uint32_t id) {
    const HeaderFields h = ReadHeaderFields(file);
    return SectorOffset(h.firstDirectorySector, h.sectorSize) + size_t{id} * cfb::kDirectoryEntrySize;
}

// A version 4 compound file with one stream of at least 4096 bytes in the root storage: sector 0 the
// FAT, sector 1 the directory, sectors 2.. the stream.
inline std::vector<uint8_t> VersionFourFile(const std::u16string& name, std::span<const uint8_t> data) {
    constexpr uint32_t kSector = 4096;
    const uint32_t streamSectors = static_cast<uint32_t>((data.size() + kSector - 1) / kSector);
    std::vector<uint8_t> file(size_t{kSector} * (3 + streamSectors), 0);
    uint8_t* h = file.data();
    for (size_t i = 0; i < cfb::kSignature.size(); ++i) h[i] = cfb::kSignature[i];
    StoreU16(h + cfb::kMinorVersionAt, 0x3E);
    StoreU16(h + cfb::kMajorVersionAt, 4);
    StoreU16(h + cfb::kByteOrderAt, 0xFFFE);
    StoreU16(h + cfb::kSectorShiftAt, 12);
    StoreU16(h + cfb::kMiniSectorShiftAt, 6);
    StoreU32(h + cfb::kDirectorySectorCountAt, 1);
    StoreU32(h + cfb::kFatSectorCountAt, 1);
    StoreU32(h + cfb::kFirstDirectorySectorAt, 1);
    StoreU32(h + cfb::kMiniStreamCutoffAt, 4096);
    StoreU32(h + cfb::kFirstMiniFatSectorAt, cfb::kEndOfChain);
    StoreU32(h + cfb::kFirstDifatSectorAt, cfb::kEndOfChain);
    for (uint32_t i = 0; i < cfb::kHeaderDifatEntries; ++i) {
        StoreU32(h + cfb::kHeaderDifatAt + 4 * i, i == 0 ? 0 : cfb::kFreeSector);
    }
    uint8_t* fat = file.data() + SectorOffset(0, kSector);
    for (uint32_t i = 0; i < kSector / 4; ++i) StoreU32(fat + 4 * i, cfb::kFreeSector);
    StoreU32(fat, cfb::kFatSector);
    StoreU32(fat + 4, cfb::kEndOfChain);
    for (uint32_t i = 0; i < streamSectors; ++i) {
        StoreU32(fat + 4 * (2 + i), i + 1 < streamSectors ? 3 + i : cfb::kEndOfChain);
    }
    uint8_t* dir = file.data() + SectorOffset(1, kSector);
    auto entry = [&](uint32_t id, std::u16string_view entryName, cfb::EntryType type, uint32_t child,
                     uint32_t start, uint64_t size) {
        uint8_t* e = dir + size_t{id} * cfb::kDirectoryEntrySize;
        for (size_t i = 0; i < entryName.size(); ++i) StoreU16(e + 2 * i, entryName[i]);
        StoreU16(e + cfb::kEntryNameLengthAt, static_cast<uint16_t>(2 * (entryName.size() + 1)));
        e[cfb::kEntryTypeAt] = static_cast<uint8_t>(type);
        e[cfb::kEntryColorAt] = cfb::kBlack;
        StoreU32(e + cfb::kEntryLeftAt, cfb::kNoStream);
        StoreU32(e + cfb::kEntryRightAt, cfb::kNoStream);
        StoreU32(e + cfb::kEntryChildAt, child);
        StoreU32(e + cfb::kEntryStartSectorAt, start);
        StoreU64(e + cfb::kEntrySizeAt, size);
    };
    entry(0, u"Root Entry", cfb::EntryType::Root, 1, cfb::kEndOfChain, 0);
    entry(1, name, cfb::EntryType::Stream, cfb::kNoStream, 2, data.size());
    for (uint32_t id = 2; id < kSector / cfb::kDirectoryEntrySize; ++id) {
        uint8_t* e = dir + size_t{id} * cfb::kDirectoryEntrySize;
        StoreU32(e + cfb::kEntryLeftAt, cfb::kNoStream);
        StoreU32(e + cfb::kEntryRightAt, cfb::kNoStream);
        StoreU32(e + cfb::kEntryChildAt, cfb::kNoStream);
    }
    std::copy(data.begin(), data.end(), file.begin() + static_cast<ptrdiff_t>(SectorOffset(2, kSector)));
    return file;
}

}  // namespace kit::xls::testing
