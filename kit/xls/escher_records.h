// The Office drawing records that MSODRAWINGGROUP and MSODRAWING records carry: each has an 8-byte
// header (version in the low 4 bits and instance in the high 12 bits of the first 16-bit field, the
// record type, the body length); a container's body is a run of further records. Writing helpers and
// a bounded walk over a run of records for the readers.
#pragma once

#include <cstdint>
#include <functional>
#include <span>

#include "xls/byte_writer.h"

namespace kit::xls::escher {

// Record types.
inline constexpr uint16_t kDggContainer = 0xF000;
inline constexpr uint16_t kBStoreContainer = 0xF001;
inline constexpr uint16_t kDgContainer = 0xF002;
inline constexpr uint16_t kSpgrContainer = 0xF003;
inline constexpr uint16_t kSpContainer = 0xF004;
inline constexpr uint16_t kFdgg = 0xF006;
inline constexpr uint16_t kBse = 0xF007;
inline constexpr uint16_t kFdg = 0xF008;
inline constexpr uint16_t kFspgr = 0xF009;
inline constexpr uint16_t kFsp = 0xF00A;
inline constexpr uint16_t kFopt = 0xF00B;
inline constexpr uint16_t kClientTextbox = 0xF00D;
inline constexpr uint16_t kClientAnchor = 0xF010;
inline constexpr uint16_t kClientData = 0xF011;
inline constexpr uint16_t kSplitMenuColors = 0xF11E;
// Blips: the picture records of the blip store, first and last of the range.
inline constexpr uint16_t kBlipFirst = 0xF018;
inline constexpr uint16_t kBlipEmf = 0xF01A;
inline constexpr uint16_t kBlipWmf = 0xF01B;
inline constexpr uint16_t kBlipPict = 0xF01C;
inline constexpr uint16_t kBlipJpeg = 0xF01D;
inline constexpr uint16_t kBlipPng = 0xF01E;
inline constexpr uint16_t kBlipDib = 0xF01F;
inline constexpr uint16_t kBlipTiff = 0xF029;
inline constexpr uint16_t kBlipLast = 0xF117;

// Shape types.
inline constexpr uint16_t kShapePictureFrame = 75;
inline constexpr uint16_t kShapeTextBox = 202;

// Shape ids come in clusters of this many per drawing.
inline constexpr uint32_t kClusterSize = 1024;

// A shape's client anchor: its flags, then the top left and bottom right corners as cell and offset
// (1/1024 of the column's width, 1/256 of the row's height).
inline constexpr uint32_t kAnchorSize = 18;

inline void Header(ByteWriter& b, uint16_t versionAndInstance, uint16_t type, uint32_t length) {
    b.U16(versionAndInstance);
    b.U16(type);
    b.U32(length);
}

inline void Container(ByteWriter& b, uint16_t type, uint32_t length) {
    Header(b, 0x000F, type, length);
}

inline uint32_t ClustersFor(uint32_t shapes) {
    return (shapes + kClusterSize - 1) / kClusterSize;
}

// One record of a walk: where its header starts in the walked bytes, its header fields and its body.
struct EscherRecord {
    size_t offset = 0;
    uint16_t version = 0;
    uint16_t instance = 0;
    uint16_t type = 0;
    std::span<const uint8_t> body;
    int depth = 0;  // 0 for the records of the walked run itself

    bool container() const { return version == 0xF; }
};

// Containers nest no deeper than this in any drawing the formats define; deeper nesting is damage.
inline constexpr int kMaxDepth = 16;

// Visits every record of `data` in file order, a container before the records in it. False when a
// record's header or body runs past its container (or the data), or nesting passes kMaxDepth; the
// records before the damage have been visited.
bool WalkRecords(std::span<const uint8_t> data, const std::function<void(const EscherRecord&)>& visit);

}  // namespace kit::xls::escher
