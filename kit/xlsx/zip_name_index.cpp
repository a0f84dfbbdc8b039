#include "xlsx/zip_name_index.h"

#include <cstdint>

namespace kit::xlsx {

namespace {

char Fold(char c) {
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

// FNV-1a over the case-folded bytes.
uint64_t FoldedHash(std::string_view name) {
    uint64_t hash = 0xcbf29ce484222325ull;
    for (char c : name) {
        hash ^= static_cast<uint8_t>(Fold(c));
        hash *= 0x100000001b3ull;
    }
    return hash;
}

bool FoldEqual(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i) {
        if (Fold(a[i]) != Fold(b[i])) return false;
    }
    return true;
}

}  // namespace

ZipNameIndex::ZipNameIndex(const ZipDirectory& directory) : directory_(&directory) {
    // At most half full, so probe runs stay short.
    size_t capacity = 16;
    while (capacity < directory.entries.size() * 2) capacity *= 2;
    slots_.assign(capacity, 0);
    mask_ = capacity - 1;
    for (size_t i = 0; i < directory.entries.size(); ++i) {
        const std::string_view name = directory.NameOf(directory.entries[i]);
        for (size_t slot = FoldedHash(name) & mask_;; slot = (slot + 1) & mask_) {
            if (slots_[slot] == 0) {
                slots_[slot] = i + 1;
                break;
            }
            if (FoldEqual(directory.NameOf(directory.entries[slots_[slot] - 1]), name))
                break;  // first counts
        }
    }
}

std::optional<size_t> ZipNameIndex::Find(std::string_view name) const {
    if (slots_.empty()) return std::nullopt;
    for (size_t slot = FoldedHash(name) & mask_; slots_[slot] != 0; slot = (slot + 1) & mask_) {
        const size_t entry = slots_[slot] - 1;
        if (FoldEqual(directory_->NameOf(directory_->entries[entry]), name)) return entry;
    }
    return std::nullopt;
}

}  // namespace kit::xlsx
