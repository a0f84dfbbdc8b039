/*
 * Builds a version 3 compound file in memory from streams of its root storage. Sector numbers are
 * first assigned in a fixed order: big streams, the mini stream, the mini FAT, the directory, the
 * FAT, then the DIFAT. The FAT and DIFAT are sized by repeating the count until it stops changing,
 * since they must also list their own sectors. The zero-filled output is then filled with
 * consecutive FAT chains and stream data, then the mini stream and mini FAT, then a directory
 * whose entries form a balanced red-black tree sorted by name, then DIFAT sectors, and finally the
 * header.
 */
#include "xls/cfb_writer.h"

#include <algorithm>
#include <cstring>
#include <numeric>

#include "xls/byte_writer.h"
#include "xls/cfb_format.h"
#include "xls/xls_error.h"

namespace kit::xls {

namespace {

using namespace cfb;

// With 512-byte sectors a FAT sector holds 128 entries, a DIFAT sector 127 (its last slot links
// the next one) and a directory sector 4 entries.
constexpr uint32_t kSectorSize = 512;
constexpr uint32_t kEntriesPerFatSector = kSectorSize / 4;
constexpr uint32_t kEntriesPerDifatSector = kSectorSize / 4 - 1;
constexpr uint32_t kEntriesPerDirectorySector = kSectorSize / kDirectoryEntrySize;

// The result is truncated to 32 bits; CeilDiv(5000, 512) is 10.
uint32_t CeilDiv(uint64_t value, uint64_t unit) {
    return static_cast<uint32_t>((value + unit - 1) / unit);
}

// Directory order: shorter names first, then by upper-cased UTF-16 units.
bool DirectoryLess(const std::u16string& a, const std::u16string& b) {
    // Length alone decides between names of different lengths, so "ZZ" sorts before "AAA".
    if (a.size() != b.size()) return a.size() < b.size();
    for (size_t i = 0; i < a.size(); ++i) {
        auto upper = [](char16_t c) { return c >= u'a' && c <= u'z' ? static_cast<char16_t>(c - 32) : c; };
        // Names differing only in ASCII case compare equal, so the sort leaves their order
        // unspecified.
        if (upper(a[i]) != upper(b[i])) return upper(a[i]) < upper(b[i]);
    }
    return false;
}

// Children are entry ids; depth counts from the tree's root at 0 and decides the colour.
struct DirectoryNode {
    uint32_t left = kNoStream;
    uint32_t right = kNoStream;
    uint32_t depth = 0;
};

// Builds a balanced tree over entries order[lo, hi) (entry ids sorted in directory order); gives the
// subtree's root id.
uint32_t BuildTree(const std::vector<uint32_t>& order, size_t lo, size_t hi, uint32_t depth,
                   std::vector<DirectoryNode>& nodes) {
    if (lo >= hi) return kNoStream;
    // The middle entry becomes the subtree root. For 5 sorted ids, index 2 is at depth 0, indexes
    // 1 and 4 at depth 1, and 0 and 3 at depth 2; the halves differ by at most one entry, so
    // leaves differ in depth by at most one.
    const size_t mid = lo + (hi - lo) / 2;
    const uint32_t id = order[mid];
    nodes[id].depth = depth;
    nodes[id].left = BuildTree(order, lo, mid, depth + 1, nodes);
    nodes[id].right = BuildTree(order, mid + 1, hi, depth + 1, nodes);
    return id;
}

// The name has no explicit terminator: the output is zero-filled, so the unit after it is already
// 0, and the length field counts it as 2 × (units + 1). Timestamps and class id stay zero, and the
// size field is 32-bit.
void WriteEntry(uint8_t* e, std::u16string_view name, EntryType type, uint8_t color, uint32_t left,
                uint32_t right, uint32_t child, uint32_t start, uint32_t size) {
    for (size_t i = 0; i < name.size(); ++i) StoreU16(e + 2 * i, name[i]);
    StoreU16(e + kEntryNameLengthAt, static_cast<uint16_t>(name.empty() ? 0 : 2 * (name.size() + 1)));
    e[kEntryTypeAt] = static_cast<uint8_t>(type);
    e[kEntryColorAt] = color;
    StoreU32(e + kEntryLeftAt, left);
    StoreU32(e + kEntryRightAt, right);
    StoreU32(e + kEntryChildAt, child);
    StoreU32(e + kEntryStartSectorAt, start);
    StoreU32(e + kEntrySizeAt, size);
}

}  // namespace

std::vector<uint8_t> WriteCompoundFile(std::span<const StreamToWrite> streams) {
    const size_t count = streams.size();
    for (const StreamToWrite& s : streams) {
        // 31 units plus the terminator fill the 64-byte name field.
        if (s.name.empty() || s.name.size() > 31)
            throw XlsError("a stream name must have 1 to 31 characters");
        // The cap keeps each size within the 32-bit entry size field and the 32-bit sector
        // arithmetic.
        if (s.data.size() > 0x7FFFFFFFu) throw XlsError("the workbook is too large for an XLS file");
    }

    // Sector layout: big streams, the mini stream, the mini FAT, the directory, the FAT, the DIFAT.
    std::vector<uint32_t> start(count, kEndOfChain);
    uint32_t next = 0;
    uint32_t miniSectors = 0;
    for (size_t i = 0; i < count; ++i) {
        const uint64_t size = streams[i].data.size();
        if (size == 0) continue;
        // With streams of 5000, 100 and 0 bytes, the first gets sectors 0 to 9 and next becomes
        // 10, the second gets mini sectors 0 and 1, and the third keeps kEndOfChain.
        if (size >= kMiniStreamCutoff) {
            start[i] = next;
            next += CeilDiv(size, kSectorSize);
        } else {
            start[i] = miniSectors;
            miniSectors += CeilDiv(size, kMiniSectorSize);
        }
    }
    // Continuing that example, the 128-byte mini stream takes sector 10, its 8-byte mini FAT takes
    // sector 11, and 4 directory entries take sector 12, leaving next at 13.
    const uint32_t miniStreamSize = miniSectors * kMiniSectorSize;
    const uint32_t miniStreamStart = miniSectors ? next : kEndOfChain;
    next += CeilDiv(miniStreamSize, kSectorSize);
    const uint32_t miniFatSectors = CeilDiv(uint64_t{miniSectors} * 4, kSectorSize);
    const uint32_t miniFatStart = miniFatSectors ? next : kEndOfChain;
    next += miniFatSectors;
    const uint32_t directorySectors = CeilDiv(count + 1, kEntriesPerDirectorySector);
    const uint32_t directoryStart = next;
    next += directorySectors;

    uint32_t fatSectors = 0, difatSectors = 0;
    // Each pass counts the FAT and DIFAT sectors from the previous pass as well. In the example,
    // 13 sectors need one FAT sector, and 14 still need one, so the loop stops with the FAT at
    // sector 13 and 14 sectors in total.
    for (;;) {
        const uint32_t fat = CeilDiv(uint64_t{next} + fatSectors + difatSectors, kEntriesPerFatSector);
        const uint32_t difat =
            fat > kHeaderDifatEntries ? CeilDiv(fat - kHeaderDifatEntries, kEntriesPerDifatSector) : 0;
        if (fat == fatSectors && difat == difatSectors) break;
        fatSectors = fat;
        difatSectors = difat;
    }
    const uint32_t fatStart = next;
    const uint32_t difatStart = fatStart + fatSectors;
    const uint32_t total = difatStart + difatSectors;

    std::vector<uint8_t> out(kHeaderSize + size_t{total} * kSectorSize, 0);
    auto sector = [&](uint32_t n) { return out.data() + kHeaderSize + size_t{n} * kSectorSize; };

    // FAT: consecutive chains for everything.
    std::vector<uint32_t> fat(size_t{fatSectors} * kEntriesPerFatSector, kFreeSector);
    // Links consecutive sectors: first 4, length 3 gives 4→5, 5→6, 6→end of chain.
    auto chain = [&](uint32_t first, uint32_t length) {
        for (uint32_t i = 0; i < length; ++i) fat[first + i] = i + 1 < length ? first + i + 1 : kEndOfChain;
    };
    for (size_t i = 0; i < count; ++i) {
        const uint64_t size = streams[i].data.size();
        if (size >= kMiniStreamCutoff) {
            chain(start[i], CeilDiv(size, kSectorSize));
            // Only `size` bytes are copied; the rest of the last sector stays zero.
            std::memcpy(sector(start[i]), streams[i].data.data(), size);
        }
    }
    if (miniSectors) chain(miniStreamStart, CeilDiv(miniStreamSize, kSectorSize));
    if (miniFatSectors) chain(miniFatStart, miniFatSectors);
    chain(directoryStart, directorySectors);
    // The FAT and DIFAT sectors carry their markers rather than chains.
    for (uint32_t i = 0; i < fatSectors; ++i) fat[fatStart + i] = kFatSector;
    for (uint32_t i = 0; i < difatSectors; ++i) fat[difatStart + i] = kDifatSector;
    for (size_t i = 0; i < fat.size(); ++i) StoreU32(sector(fatStart) + 4 * i, fat[i]);

    // Mini stream and mini FAT.
    if (miniSectors) {
        uint8_t* mini = sector(miniStreamStart);
        std::vector<uint32_t> miniFat(size_t{miniFatSectors} * kEntriesPerFatSector, kFreeSector);
        for (size_t i = 0; i < count; ++i) {
            const uint64_t size = streams[i].data.size();
            if (size == 0 || size >= kMiniStreamCutoff) continue;
            // Mini sector n starts n × 64 bytes into the mini stream; its mini FAT entries are
            // chained the same way as the FAT's.
            std::memcpy(mini + size_t{start[i]} * kMiniSectorSize, streams[i].data.data(), size);
            const uint32_t length = CeilDiv(size, kMiniSectorSize);
            for (uint32_t k = 0; k < length; ++k) {
                miniFat[start[i] + k] = k + 1 < length ? start[i] + k + 1 : kEndOfChain;
            }
        }
        for (size_t i = 0; i < miniFat.size(); ++i) StoreU32(sector(miniFatStart) + 4 * i, miniFat[i]);
    }

    // Directory: the root entry, then the streams; their tree is balanced, with the deepest level red
    // so that every path holds the same number of black entries.
    std::vector<uint32_t> order(count);
    // Ids start at 1 because entry 0 is the root.
    std::iota(order.begin(), order.end(), 1u);
    std::sort(order.begin(), order.end(), [&](uint32_t a, uint32_t b) {
        return DirectoryLess(streams[a - 1].name, streams[b - 1].name);
    });
    std::vector<DirectoryNode> nodes(count + 1);
    const uint32_t treeRoot = BuildTree(order, 0, order.size(), 0, nodes);
    uint32_t maxDepth = 0;
    for (const DirectoryNode& node : nodes) maxDepth = std::max(maxDepth, node.depth);
    uint8_t* directory = sector(directoryStart);
    // Every slot is first written as unused with empty links, so slots past the last stream are
    // valid unused entries.
    for (uint32_t i = 0; i < directorySectors * kEntriesPerDirectorySector; ++i) {
        WriteEntry(directory + size_t{i} * kDirectoryEntrySize, u"", EntryType::Unused, kRed, kNoStream,
                   kNoStream, kNoStream, 0, 0);
    }
    WriteEntry(directory, u"Root Entry", EntryType::Root, kBlack, kNoStream, kNoStream, treeRoot,
               miniStreamStart, miniStreamSize);
    for (uint32_t id = 1; id <= count; ++id) {
        const DirectoryNode& node = nodes[id];
        // With one stream maxDepth is 0 and the lone entry stays black. Entries at the deepest
        // level have no children, so no red entry has a red child.
        const uint8_t color = maxDepth > 0 && node.depth == maxDepth ? kRed : kBlack;
        WriteEntry(directory + size_t{id} * kDirectoryEntrySize, streams[id - 1].name, EntryType::Stream,
                   color, node.left, node.right, kNoStream, start[id - 1],
                   static_cast<uint32_t>(streams[id - 1].data.size()));
    }

    // DIFAT sectors: FAT sector numbers past the header's 109, each sector ending with the next one.
    for (uint32_t d = 0; d < difatSectors; ++d) {
        uint8_t* p = sector(difatStart + d);
        for (uint32_t k = 0; k < kEntriesPerDifatSector; ++k) {
            // The header lists the first 109 FAT sectors, so slot k of DIFAT sector d lists FAT
            // sector 109 + 127d + k; slots past the last FAT sector are free.
            const uint64_t index = kHeaderDifatEntries + uint64_t{d} * kEntriesPerDifatSector + k;
            StoreU32(p + 4 * k, index < fatSectors ? fatStart + static_cast<uint32_t>(index) : kFreeSector);
        }
        StoreU32(p + 4 * kEntriesPerDifatSector, d + 1 < difatSectors ? difatStart + d + 1 : kEndOfChain);
    }

    uint8_t* h = out.data();
    std::memcpy(h, kSignature.data(), kSignature.size());
    // Version 3 with sector shift 9 and mini sector shift 6 is a combination that
    // CompoundFileReader accepts.
    StoreU16(h + kMinorVersionAt, 0x003E);
    StoreU16(h + kMajorVersionAt, 3);
    StoreU16(h + kByteOrderAt, 0xFFFE);
    StoreU16(h + kSectorShiftAt, 9);
    StoreU16(h + kMiniSectorShiftAt, 6);
    // Version 3 requires this count to be 0.
    StoreU32(h + kDirectorySectorCountAt, 0);
    StoreU32(h + kFatSectorCountAt, fatSectors);
    StoreU32(h + kFirstDirectorySectorAt, directoryStart);
    StoreU32(h + kMiniStreamCutoffAt, kMiniStreamCutoff);
    StoreU32(h + kFirstMiniFatSectorAt, miniFatStart);
    StoreU32(h + kMiniFatSectorCountAt, miniFatSectors);
    StoreU32(h + kFirstDifatSectorAt, difatSectors ? difatStart : kEndOfChain);
    StoreU32(h + kDifatSectorCountAt, difatSectors);
    // Header DIFAT slots beyond the FAT sectors are marked free.
    for (uint32_t i = 0; i < kHeaderDifatEntries; ++i) {
        StoreU32(h + kHeaderDifatAt + 4 * i, i < fatSectors ? fatStart + i : kFreeSector);
    }
    return out;
}

}  // namespace kit::xls
