/*
 * Parses a compound file container held in the caller's bytes and hands out the contents of
 * streams of its root storage. The constructor runs in a fixed order. The header gives the sector
 * size and the table positions. The FAT is assembled from the header's DIFAT entries and any DIFAT
 * sectors. The directory chain is followed through the FAT to collect the root's stream entries,
 * and the root entry's mini stream and the mini FAT are then loaded. ReadStream finds an entry by
 * name ignoring ASCII case, follows its chain in the mini FAT or the FAT with Chain, and copies
 * its bytes with Gather.
 */
#include "xls/cfb_reader.h"

#include <algorithm>
#include <string>

#include "xls/byte_reader.h"
#include "xls/cfb_format.h"
#include "xls/xls_error.h"

namespace kit::xls {

namespace {

using namespace cfb;

// Only a to z are folded; every other unit, including non-ASCII letters, compares as it is.
char16_t FoldAscii(char16_t c) {
    return c >= u'a' && c <= u'z' ? static_cast<char16_t>(c - u'a' + u'A') : c;
}

bool SameName(std::u16string_view a, std::u16string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char16_t x, char16_t y) {
               return FoldAscii(x) == FoldAscii(y);
           });
}

// A stream name made safe for a message (names come from the file).
std::string NameForMessage(std::u16string_view name) {
    // At most 40 units are kept, and anything outside printable ASCII becomes '?', so control
    // characters and surrogates from the file never reach a message.
    std::string text;
    for (char16_t c : name.substr(0, 40)) text += c >= 0x20 && c < 0x7F ? static_cast<char>(c) : '?';
    return text;
}

}  // namespace

bool IsCompoundFile(std::span<const uint8_t> bytes) {
    return bytes.size() >= kSignature.size() &&
           std::equal(kSignature.begin(), kSignature.end(), bytes.begin());
}

// The order is required: ReadFat needs the sector size and count from ReadHeader, ReadDirectory
// follows the FAT, and ReadMiniStream reads the root entry that ReadDirectory puts first.
CompoundFileReader::CompoundFileReader(std::span<const uint8_t> file) : file_(file) {
    if (!IsCompoundFile(file_)) ThrowNotXls("it is not a compound file");
    ReadHeader();
    ReadFat();
    ReadDirectory();
    ReadMiniStream();
}

void CompoundFileReader::ReadHeader() {
    if (file_.size() < kHeaderSize) ThrowDamaged("the compound file header is truncated");
    const uint8_t* h = file_.data();
    const uint16_t major = LoadU16(h + kMajorVersionAt);
    const uint16_t shift = LoadU16(h + kSectorShiftAt);
    if (LoadU16(h + kByteOrderAt) != 0xFFFE)
        ThrowDamaged("the compound file header has a wrong byte order mark");
    if (!((major == 3 && shift == 9) || (major == 4 && shift == 12))) {
        ThrowDamaged("the compound file has version " + std::to_string(major) + " with sector shift " +
                     std::to_string(shift) +
                     " (only version 3 with 512-byte and version 4 with 4096-byte "
                     "sectors exist)");
    }
    // The mini sector size must be 64 because Gather and ReadStream use kMiniSectorSize rather
    // than the header's value.
    if (LoadU16(h + kMiniSectorShiftAt) != 6) ThrowDamaged("the compound file has a wrong mini sector size");
    sectorSize_ = 1u << shift;
    // Sectors start after the header sector; a last sector cut short by the file's end still counts, and
    // reads of it are checked byte by byte.
    const uint64_t body = file_.size() > sectorSize_ ? file_.size() - sectorSize_ : 0;
    // Rounding up counts a cut-short last sector. With 512-byte sectors, a 1800-byte file gives a
    // body of 1288 bytes and 3 sectors, the third holding only 264 bytes.
    const uint64_t sectors = (body + sectorSize_ - 1) / sectorSize_;
    // The cap keeps the count within the range of regular sector numbers.
    sectorCount_ = static_cast<uint32_t>(std::min<uint64_t>(sectors, kMaxRegularSector));
    // The cutoff is taken from the file as it is; ReadStream compares stream sizes against it.
    miniCutoff_ = LoadU32(h + kMiniStreamCutoffAt);
    fatSectorCount_ = LoadU32(h + kFatSectorCountAt);
    firstDirectorySector_ = LoadU32(h + kFirstDirectorySectorAt);
    firstMiniFatSector_ = LoadU32(h + kFirstMiniFatSectorAt);
    firstDifatSector_ = LoadU32(h + kFirstDifatSectorAt);
    difatSectorCount_ = LoadU32(h + kDifatSectorCountAt);
}

void CompoundFileReader::ReadFat() {
    // The claim is checked before it sizes the reserve below, so it can never ask for more sectors
    // than the file has.
    if (fatSectorCount_ == 0 || fatSectorCount_ > sectorCount_) {
        ThrowDamaged("the header claims " + std::to_string(fatSectorCount_) +
                     " allocation table sectors, but the file holds " + std::to_string(sectorCount_) +
                     " sectors");
    }
    std::vector<uint32_t> fatSectors;
    fatSectors.reserve(fatSectorCount_);
    const uint8_t* h = file_.data();
    for (uint32_t i = 0; i < kHeaderDifatEntries && fatSectors.size() < fatSectorCount_; ++i) {
        fatSectors.push_back(LoadU32(h + kHeaderDifatAt + 4 * i));
    }
    // The rest are listed in DIFAT sectors, each ending with the number of the next.
    const uint32_t perDifatSector = sectorSize_ / 4 - 1;
    std::vector<bool> seen(sectorCount_);
    uint32_t next = firstDifatSector_;
    while (fatSectors.size() < fatSectorCount_) {
        if (next >= kMaxRegularSector)
            ThrowDamaged("the DIFAT lists fewer allocation table sectors than the header claims");
        if (next >= sectorCount_) ThrowDamaged("the DIFAT points past the end of the file");
        if (seen[next]) ThrowDamaged("the DIFAT chain loops");
        seen[next] = true;
        // Sector n begins at (n + 1) times the sector size because the header takes the first
        // sector; with 512-byte sectors, sector 3 starts at byte 2048.
        const uint64_t at = (uint64_t{next} + 1) * sectorSize_;
        // Unlike stream data, DIFAT and FAT sectors must be whole; a cut-short last sector is
        // refused here.
        if (at + sectorSize_ > file_.size()) ThrowDamaged("a DIFAT sector is truncated");
        const uint8_t* p = file_.data() + at;
        for (uint32_t i = 0; i < perDifatSector && fatSectors.size() < fatSectorCount_; ++i) {
            fatSectors.push_back(LoadU32(p + 4 * i));
        }
        // The loop stops as soon as enough FAT sector numbers are gathered, so the last DIFAT
        // sector's link is never checked.
        next = LoadU32(p + 4 * perDifatSector);
    }

    const uint32_t perSector = sectorSize_ / 4;
    fat_.reserve(size_t{fatSectorCount_} * perSector);
    for (uint32_t sector : fatSectors) {
        if (sector >= sectorCount_) ThrowDamaged("an allocation table sector lies past the end of the file");
        const uint64_t at = (uint64_t{sector} + 1) * sectorSize_;
        if (at + sectorSize_ > file_.size()) ThrowDamaged("an allocation table sector is truncated");
        const uint8_t* p = file_.data() + at;
        // Entry n of fat_ names the sector that follows sector n. The table may list more entries
        // than the file has sectors; Chain refuses those.
        for (uint32_t i = 0; i < perSector; ++i) fat_.push_back(LoadU32(p + 4 * i));
    }
}

// The seen list is sized by the smaller of the sector count and the table, so the past-the-end
// check also keeps table[sector] in range. A start of kEndOfChain gives an empty chain. Stopping
// at maxSectors means a stream's chain is followed only as far as its size needs, so what follows
// that point is never examined.
std::vector<uint32_t> CompoundFileReader::Chain(uint32_t start, const std::vector<uint32_t>& table,
                                                uint32_t sectorCount, size_t maxSectors,
                                                const char* what) const {
    std::vector<uint32_t> chain;
    std::vector<bool> seen(std::min<size_t>(sectorCount, table.size()));
    uint32_t sector = start;
    while (sector != kEndOfChain && chain.size() < maxSectors) {
        // Besides the markers refused after each step, this catches the two reserved values
        // 0xFFFFFFFA and 0xFFFFFFFB.
        if (sector >= kMaxRegularSector)
            ThrowDamaged(std::string(what) + " runs into a free or reserved sector");
        if (sector >= seen.size()) ThrowDamaged(std::string(what) + " points past the end of the file");
        if (seen[sector]) ThrowDamaged(std::string(what) + " loops");
        seen[sector] = true;
        chain.push_back(sector);
        sector = table[sector];
        // A sector of a chain is followed by another sector or the chain's end, never by the markers of
        // the allocation tables or of free space: such a chain has run into another table.
        if (sector == kFatSector || sector == kDifatSector || sector == kFreeSector) {
            ThrowDamaged(std::string(what) + " runs into the allocation tables or free space");
        }
    }
    return chain;
}

// The chain must be able to hold `size` bytes. Each unit is copied whole except the last, which is
// cut to what remains: 1000 bytes over 512-byte sectors copies 512, then 488. Mini sectors are
// offsets into miniStream_ from 0; file sectors skip the header sector.
std::vector<uint8_t> CompoundFileReader::Gather(const std::vector<uint32_t>& chain, uint64_t size, bool mini,
                                                const char* what) const {
    const uint32_t unit = mini ? kMiniSectorSize : sectorSize_;
    if (size > uint64_t{chain.size()} * unit) ThrowDamaged(std::string(what) + " is truncated");
    std::vector<uint8_t> out;
    out.reserve(static_cast<size_t>(size));
    std::span<const uint8_t> source = mini ? std::span<const uint8_t>(miniStream_) : file_;
    for (uint32_t sector : chain) {
        // Chain sectors beyond what `size` needs are ignored.
        if (out.size() == size) break;
        const uint64_t at = mini ? uint64_t{sector} * unit : (uint64_t{sector} + 1) * unit;
        const uint64_t want = std::min<uint64_t>(unit, size - out.size());
        // Testing `at` before subtracting avoids underflow. A sector cut short by the file's end
        // passes as long as the bytes needed from it are present.
        if (at > source.size() || source.size() - at < want)
            ThrowDamaged(std::string(what) + " is truncated");
        out.insert(out.end(), source.begin() + static_cast<ptrdiff_t>(at),
                   source.begin() + static_cast<ptrdiff_t>(at + want));
    }
    return out;
}

void CompoundFileReader::ReadDirectory() {
    const std::vector<uint32_t> chain =
        Chain(firstDirectorySector_, fat_, sectorCount_, sectorCount_, "the directory chain");
    std::vector<uint8_t> directory;
    directory.reserve(chain.size() * size_t{sectorSize_});
    for (uint32_t sector : chain) {
        const uint64_t at = (uint64_t{sector} + 1) * sectorSize_;
        // The directory takes what exists of a cut-short last sector; a partial trailing entry is
        // dropped by the division below.
        const uint64_t end = std::min<uint64_t>(at + sectorSize_, file_.size());
        if (at >= end) break;
        directory.insert(directory.end(), file_.begin() + static_cast<ptrdiff_t>(at),
                         file_.begin() + static_cast<ptrdiff_t>(end));
    }
    const size_t count = directory.size() / kDirectoryEntrySize;
    // At least one whole entry exists here, so byte kEntryTypeAt of entry 0 is in range.
    if (count == 0 || directory[kEntryTypeAt] != static_cast<uint8_t>(EntryType::Root)) {
        ThrowDamaged("the directory has no root entry");
    }
    // Version 3 stores 32-bit stream sizes, so only version 4 reads the full 64-bit field.
    const bool version3 = sectorSize_ == 512;
    auto entryAt = [&](uint32_t id) { return directory.data() + size_t{id} * kDirectoryEntrySize; };

    // The root entry describes the mini stream.
    Entry root;
    root.startSector = LoadU32(entryAt(0) + kEntryStartSectorAt);
    root.size = version3 ? LoadU32(entryAt(0) + kEntrySizeAt) : LoadU64(entryAt(0) + kEntrySizeAt);
    // Refusing a size beyond the file keeps the mini stream's reserve in Gather bounded by the
    // file.
    if (root.size > file_.size()) ThrowDamaged("the directory claims a mini stream larger than the file");
    // The root is always entries_[0]; FindEntry skips it, and ReadMiniStream reads it.
    entries_.push_back(root);

    // The root storage's children form a tree through their sibling links; walk it without recursion,
    // visiting each entry once.
    std::vector<bool> seen(count);
    // Marking the root seen makes a link back to it count as a loop.
    seen[0] = true;
    std::vector<uint32_t> pending = {LoadU32(entryAt(0) + kEntryChildAt)};
    while (!pending.empty()) {
        const uint32_t id = pending.back();
        pending.pop_back();
        if (id == kNoStream) continue;
        if (id >= count) ThrowDamaged("a directory entry links past the end of the directory");
        // This refuses an entry reached twice, whether through a cycle or through two links to the
        // same entry.
        if (seen[id]) ThrowDamaged("the directory tree loops");
        seen[id] = true;
        const uint8_t* e = entryAt(id);
        pending.push_back(LoadU32(e + kEntryLeftAt));
        pending.push_back(LoadU32(e + kEntryRightAt));
        // Siblings are pushed first, so the tree walk continues past storages, but no child link
        // is ever followed; only streams directly in the root storage are collected.
        if (e[kEntryTypeAt] != static_cast<uint8_t>(EntryType::Stream)) continue;
        const uint16_t nameBytes = LoadU16(e + kEntryNameLengthAt);
        // The length is in bytes and includes the terminating null. A length of 18 gives 9 units,
        // of which the loop copies 8. A length of 2 gives an empty name.
        if (nameBytes < 2 || nameBytes > 64 || nameBytes % 2 != 0) {
            ThrowDamaged("a directory entry has a bad name length");
        }
        Entry entry;
        for (uint16_t i = 0; i + 1 < nameBytes / 2; ++i)
            entry.name += static_cast<char16_t>(LoadU16(e + 2 * i));
        entry.startSector = LoadU32(e + kEntryStartSectorAt);
        entry.size = version3 ? LoadU32(e + kEntrySizeAt) : LoadU64(e + kEntrySizeAt);
        // Smaller but still false sizes are caught later, when Gather finds the chain too short.
        if (entry.size > file_.size()) {
            ThrowDamaged("the stream " + NameForMessage(entry.name) + " claims " +
                         std::to_string(entry.size) + " bytes, more than the whole file");
        }
        // Names follow the walk's stack order: an entry, then its whole right subtree, then its
        // left.
        names_.push_back(entry.name);
        entries_.push_back(std::move(entry));
    }
}

void CompoundFileReader::ReadMiniStream() {
    const Entry& root = entries_.front();
    // With no mini stream, miniFat_ stays empty, so any nonempty stream below the cutoff fails in
    // ReadStream.
    if (root.size == 0) return;
    // The chain is followed only for the sectors root.size needs, and miniStream_ ends up exactly
    // root.size bytes long.
    const size_t sectors = static_cast<size_t>((root.size + sectorSize_ - 1) / sectorSize_);
    miniStream_ = Gather(Chain(root.startSector, fat_, sectorCount_, sectors, "the mini stream chain"),
                         root.size, false, "the mini stream");
    // Without a mini FAT, miniFat_ stays empty, and Chain refuses every mini sector number.
    if (firstMiniFatSector_ == kEndOfChain) return;
    const std::vector<uint32_t> chain =
        Chain(firstMiniFatSector_, fat_, sectorCount_, sectorCount_, "the mini allocation table chain");
    const std::vector<uint8_t> bytes =
        Gather(chain, uint64_t{chain.size()} * sectorSize_, false, "the mini allocation table");
    miniFat_.reserve(bytes.size() / 4);
    for (size_t at = 0; at + 4 <= bytes.size(); at += 4) miniFat_.push_back(LoadU32(bytes.data() + at));
}

// Returns a copy of the first entry whose name matches ignoring ASCII case.
std::optional<CompoundFileReader::Entry> CompoundFileReader::FindEntry(std::u16string_view name) const {
    for (size_t i = 1; i < entries_.size(); ++i) {
        if (SameName(entries_[i].name, name)) return entries_[i];
    }
    return std::nullopt;
}

std::optional<std::vector<uint8_t>> CompoundFileReader::ReadStream(std::u16string_view name) const {
    const std::optional<Entry> entry = FindEntry(name);
    if (!entry) return std::nullopt;
    // An empty stream is returned without looking at its start sector.
    if (entry->size == 0) return std::vector<uint8_t>();
    const std::string what = "the stream " + NameForMessage(entry->name);
    // A 100-byte stream under a 4096 cutoff is read from the mini stream; it needs (100 + 63) / 64
    // = 2 mini sectors.
    if (entry->size < miniCutoff_) {
        if (entry->size > miniStream_.size())
            ThrowDamaged(what + " claims more bytes than the mini stream holds");
        // The mini stream's sector count bounds the chain, so mini sector numbers past the mini
        // stream are refused.
        const uint32_t miniSectors =
            static_cast<uint32_t>((miniStream_.size() + kMiniSectorSize - 1) / kMiniSectorSize);
        const size_t needed = static_cast<size_t>((entry->size + kMiniSectorSize - 1) / kMiniSectorSize);
        return Gather(Chain(entry->startSector, miniFat_, miniSectors, needed, (what + "'s chain").c_str()),
                      entry->size, true, what.c_str());
    }
    // A 5000-byte stream with 512-byte sectors needs (5000 + 511) / 512 = 10 sectors.
    const size_t needed = static_cast<size_t>((entry->size + sectorSize_ - 1) / sectorSize_);
    return Gather(Chain(entry->startSector, fat_, sectorCount_, needed, (what + "'s chain").c_str()),
                  entry->size, false, what.c_str());
}

}  // namespace kit::xls
