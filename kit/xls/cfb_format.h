// Constants of the compound file container (the OLE2 structured storage that holds an XLS workbook's
// streams): special sector numbers, header offsets and directory entry layout.
#pragma once

#include <array>
#include <cstdint>

namespace kit::xls::cfb {

inline constexpr std::array<uint8_t, 8> kSignature = {0xD0, 0xCF, 0x11, 0xE0, 0xA1, 0xB1, 0x1A, 0xE1};

// Sector numbers at or above kMaxRegularSector are markers, not sectors.
inline constexpr uint32_t kMaxRegularSector = 0xFFFFFFFA;
inline constexpr uint32_t kDifatSector = 0xFFFFFFFC;  // a sector of the DIFAT
inline constexpr uint32_t kFatSector = 0xFFFFFFFD;    // a sector of the FAT
inline constexpr uint32_t kEndOfChain = 0xFFFFFFFE;
inline constexpr uint32_t kFreeSector = 0xFFFFFFFF;
// Directory entry links: no sibling or child.
inline constexpr uint32_t kNoStream = 0xFFFFFFFF;

inline constexpr uint32_t kHeaderSize = 512;
inline constexpr uint32_t kHeaderDifatEntries = 109;
inline constexpr uint32_t kMiniStreamCutoff = 4096;
inline constexpr uint32_t kMiniSectorSize = 64;
inline constexpr uint32_t kDirectoryEntrySize = 128;

// Header field offsets.
inline constexpr uint32_t kMinorVersionAt = 0x18;
inline constexpr uint32_t kMajorVersionAt = 0x1A;
inline constexpr uint32_t kByteOrderAt = 0x1C;
inline constexpr uint32_t kSectorShiftAt = 0x1E;
inline constexpr uint32_t kMiniSectorShiftAt = 0x20;
inline constexpr uint32_t kDirectorySectorCountAt = 0x28;
inline constexpr uint32_t kFatSectorCountAt = 0x2C;
inline constexpr uint32_t kFirstDirectorySectorAt = 0x30;
inline constexpr uint32_t kMiniStreamCutoffAt = 0x38;
inline constexpr uint32_t kFirstMiniFatSectorAt = 0x3C;
inline constexpr uint32_t kMiniFatSectorCountAt = 0x40;
inline constexpr uint32_t kFirstDifatSectorAt = 0x44;
inline constexpr uint32_t kDifatSectorCountAt = 0x48;
inline constexpr uint32_t kHeaderDifatAt = 0x4C;

// Directory entry field offsets.
inline constexpr uint32_t kEntryNameLengthAt = 0x40;
inline constexpr uint32_t kEntryTypeAt = 0x42;
inline constexpr uint32_t kEntryColorAt = 0x43;
inline constexpr uint32_t kEntryLeftAt = 0x44;
inline constexpr uint32_t kEntryRightAt = 0x48;
inline constexpr uint32_t kEntryChildAt = 0x4C;
inline constexpr uint32_t kEntryStartSectorAt = 0x74;
inline constexpr uint32_t kEntrySizeAt = 0x78;

enum class EntryType : uint8_t { Unused = 0, Storage = 1, Stream = 2, Root = 5 };
inline constexpr uint8_t kRed = 0;
inline constexpr uint8_t kBlack = 1;

}  // namespace kit::xls::cfb
