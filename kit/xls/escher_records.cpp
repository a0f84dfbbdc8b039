/*
 * Walks a run of drawing records depth-first, checking each header and body against the bytes
 * around it.
 */
#include "xls/escher_records.h"

#include "xls/byte_reader.h"

namespace kit::xls::escher {

namespace {

// `base` is where `data` starts in the top-level run, so every record's offset counts from the
// bytes WalkRecords was given.
bool Walk(std::span<const uint8_t> data, size_t base, int depth,
          const std::function<void(const EscherRecord&)>& visit) {
    if (depth > kMaxDepth) return false;
    size_t pos = 0;
    while (pos < data.size()) {
        if (data.size() - pos < 8) return false;
        const uint16_t versionAndInstance = LoadU16(data.data() + pos);
        EscherRecord record;
        record.offset = base + pos;
        record.version = versionAndInstance & 0x000F;
        record.instance = versionAndInstance >> 4;
        record.type = LoadU16(data.data() + pos + 2);
        const uint32_t length = LoadU32(data.data() + pos + 4);
        pos += 8;
        if (length > data.size() - pos) return false;
        record.body = data.subspan(pos, length);
        record.depth = depth;
        // A record is visited before its children, and a failure inside a container ends the whole
        // walk.
        visit(record);
        if (record.container() && !Walk(record.body, base + pos, depth + 1, visit)) return false;
        pos += length;
    }
    return true;
}

}  // namespace

bool WalkRecords(std::span<const uint8_t> data, const std::function<void(const EscherRecord&)>& visit) {
    return Walk(data, 0, 0, visit);
}

}  // namespace kit::xls::escher
