#include "xlsx/zip_name_index.h"

#include <cstdint>

#include "xlsx/package_error.h"
#include "xlsx/zip_name_fold.h"

namespace kit::xlsx {

ZipNameIndex::ZipNameIndex(const ZipDirectory& directory) : directory_(&directory) {
    const std::vector<ZipDirectoryEntry>& entries = directory.entries;
    if (entries.size() >= UINT32_MAX) ThrowNotPackage("the archive has more entries than can be indexed");
    // At most half full, so probe runs stay short.
    size_t capacity = 16;
    while (capacity < entries.size() * 2) capacity *= 2;
    slots_.assign(capacity, Slot{});
    mask_ = capacity - 1;
    // Each insertion fetches the slot of an entry a few places ahead, so the table's cache misses
    // overlap instead of coming one after another.
    constexpr size_t kAhead = 8;
    for (size_t i = 0; i < entries.size(); ++i) {
        if (i + kAhead < entries.size()) __builtin_prefetch(&slots_[entries[i + kAhead].nameHash & mask_]);
        const uint64_t hash = entries[i].nameHash;
        const auto tag = static_cast<uint32_t>(hash >> 32);
        for (size_t slot = hash & mask_;; slot = (slot + 1) & mask_) {
            if (slots_[slot].entry == 0) {
                slots_[slot] = Slot{static_cast<uint32_t>(i + 1), tag};
                break;
            }
            // Of names that fold alike the first counts.
            if (slots_[slot].tag == tag && FoldedNamesEqual(directory.NameOf(entries[slots_[slot].entry - 1]),
                                                            directory.NameOf(entries[i]))) {
                break;
            }
        }
    }
}

std::optional<size_t> ZipNameIndex::Find(std::string_view name) const {
    if (slots_.empty()) return std::nullopt;
    const uint64_t hash = FoldedNameHash(name);
    const auto tag = static_cast<uint32_t>(hash >> 32);
    for (size_t slot = hash & mask_; slots_[slot].entry != 0; slot = (slot + 1) & mask_) {
        const size_t entry = slots_[slot].entry - 1;
        if (slots_[slot].tag == tag && FoldedNamesEqual(directory_->NameOf(directory_->entries[entry]), name))
            return entry;
    }
    return std::nullopt;
}

}  // namespace kit::xlsx
