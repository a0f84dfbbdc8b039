// The entries of a ZIP directory by name, without regard to ASCII case, as package part names are
// matched: one open-addressing table of entry numbers, built once in one pass over the directory, so a
// lookup never walks the entries however many the archive holds. Of names that fold alike the first
// entry counts.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include "xlsx/zip_central_directory.h"

namespace kit::xlsx {

class ZipNameIndex {
  public:
    ZipNameIndex() = default;
    // `directory` must outlive the index and stay unchanged.
    explicit ZipNameIndex(const ZipDirectory& directory);

    // The number of the first entry whose name folds like `name`.
    std::optional<size_t> Find(std::string_view name) const;

  private:
    struct Slot {
        uint32_t entry = 0;  // entry number + 1; 0 is an empty slot
        uint32_t tag = 0;    // the high half of the name's hash: most names that differ are told apart here
    };

    const ZipDirectory* directory_ = nullptr;
    std::vector<Slot> slots_;
    size_t mask_ = 0;
};

}  // namespace kit::xlsx
