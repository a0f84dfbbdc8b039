// Reads the streams of a compound file (version 3 with 512-byte sectors or version 4 with 4096-byte
// sectors): the header, the FAT through the DIFAT (including DIFAT sectors past the header's 109
// entries), the directory, the mini FAT and the mini stream.
//
// Nothing in the file is trusted: every sector number is checked against the file, every chain is
// followed at most once per sector (a loop is refused), chains may not run into free or reserved
// sectors, and no buffer is sized by a count the file claims beyond what the file can hold.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace kit::xls {

// True when the bytes start with the compound file signature.
bool IsCompoundFile(std::span<const uint8_t> bytes);

class CompoundFileReader {
  public:
    // Parses the container's tables; raises XlsError when they are broken. The reader reads `file` as
    // long as it lives, so the bytes must outlive it (a temporary buffer is refused at compile time).
    explicit CompoundFileReader(std::span<const uint8_t> file);
    explicit CompoundFileReader(std::vector<uint8_t>&&) = delete;

    // The names of the streams directly in the root storage, in directory order.
    const std::vector<std::u16string>& StreamNames() const { return names_; }
    // Whether the root storage holds a stream of that name (names compare ignoring ASCII case).
    bool HasStream(std::u16string_view name) const { return FindEntry(name).has_value(); }
    // The content of a stream of the root storage; nothing when there is none of that name. Raises
    // XlsError when its sectors are broken.
    std::optional<std::vector<uint8_t>> ReadStream(std::u16string_view name) const;

  private:
    struct Entry {
        std::u16string name;
        uint32_t startSector = 0;
        uint64_t size = 0;
    };

    void ReadHeader();
    void ReadFat();
    void ReadDirectory();
    void ReadMiniStream();
    // Follows a chain of `table` from `start`; stops after `maxSectors` sectors when that is enough for
    // the caller. `what` names the chain in messages.
    std::vector<uint32_t> Chain(uint32_t start, const std::vector<uint32_t>& table, uint32_t sectorCount,
                                size_t maxSectors, const char* what) const;
    // Copies `size` bytes of the sectors of `chain` (sectors of the file, or mini sectors of the mini
    // stream).
    std::vector<uint8_t> Gather(const std::vector<uint32_t>& chain, uint64_t size, bool mini,
                                const char* what) const;
    std::optional<Entry> FindEntry(std::u16string_view name) const;

    std::span<const uint8_t> file_;
    uint32_t sectorSize_ = 512;
    uint32_t sectorCount_ = 0;  // sectors that start inside the file
    uint32_t miniCutoff_ = 4096;
    uint32_t firstDirectorySector_ = 0;
    uint32_t firstMiniFatSector_ = 0;
    uint32_t firstDifatSector_ = 0;
    uint32_t difatSectorCount_ = 0;
    uint32_t fatSectorCount_ = 0;
    std::vector<uint32_t> fat_;
    std::vector<uint32_t> miniFat_;
    std::vector<uint8_t> miniStream_;
    std::vector<Entry> entries_;  // the root storage's streams
    std::vector<std::u16string> names_;
};

}  // namespace kit::xls
