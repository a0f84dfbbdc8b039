// Writes a compound file (version 3, 512-byte sectors) holding streams in its root storage. Streams of
// 4096 bytes and more get sectors of their own; smaller ones go into the mini stream. The same streams
// always give the same bytes: no timestamps, no class ids, a fixed sector order.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace kit::xls {

struct StreamToWrite {
    std::u16string name;  // at most 31 UTF-16 units
    std::span<const uint8_t> data;
};

std::vector<uint8_t> WriteCompoundFile(std::span<const StreamToWrite> streams);

}  // namespace kit::xls
