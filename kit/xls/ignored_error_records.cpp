#include "xls/ignored_error_records.h"

#include <algorithm>
#include <vector>

#include "model/sheet.h"
#include "xls/byte_reader.h"
#include "xls/record_ids.h"
#include "xls/record_reader.h"
#include "xls/record_writer.h"

namespace kit::xls {

namespace {

constexpr uint16_t kIgnoredErrorsKind = 0x0003;
constexpr uint32_t kLastRow = 0xFFFF;
constexpr uint32_t kLastColumn = 0xFF;
// Future record header (12), feature kind (2), reserved (1 + 4), range count (2), feature data size (4),
// reserved (2); the ranges (8 each) and the 32-bit flags follow.
constexpr size_t kFeatHeaderSize = 27;
constexpr size_t kRangeSize = 8;
constexpr size_t kFlagsSize = 4;
// Ranges per FEAT record, so that a record stays within the 8224 bytes BIFF8 allows without CONTINUE.
constexpr size_t kRangesPerRecord = 1000;

struct FlagGroup {
    int32_t flags;
    std::vector<CellRange> ranges;
};

// The entries grouped by their flags, in the order the flags first appear; ranges that start outside
// the XLS grid are left out and the others end at its edge.
std::vector<FlagGroup> Groups(const std::vector<IgnoredErrorRange>& entries) {
    std::vector<FlagGroup> groups;
    for (const IgnoredErrorRange& entry : entries) {
        const int32_t flags = entry.flags & kAllIgnoredErrorFlags;
        if (flags == 0 || entry.range.rowFirst > kLastRow || entry.range.colFirst > kLastColumn) continue;
        CellRange range = entry.range;
        range.rowLast = std::min(range.rowLast, kLastRow);
        range.colLast = std::min(range.colLast, kLastColumn);
        auto group =
            std::find_if(groups.begin(), groups.end(), [&](const FlagGroup& g) { return g.flags == flags; });
        if (group == groups.end()) group = groups.insert(groups.end(), FlagGroup{flags, {}});
        group->ranges.push_back(range);
    }
    return groups;
}

void PutFutureHeader(ByteWriter& b, uint16_t type) {
    b.U16(type);
    b.U16(0);
    b.U32(0);
    b.U32(0);
}

void WriteHeader(RecordWriter& out) {
    out.Begin(rec::kFeatHeadr);
    ByteWriter& b = out.bytes();
    PutFutureHeader(b, rec::kFeatHeadr);
    b.U16(kIgnoredErrorsKind);
    b.U8(1);
    b.U32(0);  // no header data for this kind
    out.End();
}

void WriteFeat(int32_t flags, std::span<const CellRange> ranges, RecordWriter& out) {
    out.Begin(rec::kFeat);
    ByteWriter& b = out.bytes();
    PutFutureHeader(b, rec::kFeat);
    b.U16(kIgnoredErrorsKind);
    b.U8(0);
    b.U32(0);
    b.U16(static_cast<uint16_t>(ranges.size()));
    b.U32(0);  // the feature data's size follows from the record's
    b.U16(0);
    for (const CellRange& range : ranges) {
        b.U16(static_cast<uint16_t>(range.rowFirst));
        b.U16(static_cast<uint16_t>(range.rowLast));
        b.U16(static_cast<uint16_t>(range.colFirst));
        b.U16(static_cast<uint16_t>(range.colLast));
    }
    b.U32(static_cast<uint32_t>(flags));
    out.End();
}

}  // namespace

void WriteIgnoredErrors(const Sheet& sheet, RecordWriter& out) {
    const std::vector<FlagGroup> groups = Groups(sheet.content().filters.ignoredErrors);
    if (groups.empty()) return;
    WriteHeader(out);
    for (const FlagGroup& group : groups) {
        const std::span<const CellRange> ranges(group.ranges);
        for (size_t at = 0; at < ranges.size(); at += kRangesPerRecord)
            WriteFeat(group.flags, ranges.subspan(at, std::min(kRangesPerRecord, ranges.size() - at)), out);
    }
}

bool ReadIgnoredErrors(const Record& record, Sheet& sheet) {
    if (record.type != rec::kFeat) return false;
    const std::span<const uint8_t> d = record.data;
    if (d.size() < kFeatHeaderSize || LoadU16(d.data() + 12) != kIgnoredErrorsKind) return true;
    const size_t count = LoadU16(d.data() + 19);
    if (d.size() < kFeatHeaderSize + count * kRangeSize + kFlagsSize) return true;
    const uint8_t* flagsAt = d.data() + kFeatHeaderSize + count * kRangeSize;
    const auto flags = static_cast<int32_t>(LoadU32(flagsAt) & kAllIgnoredErrorFlags);
    if (flags == 0) return true;
    std::vector<IgnoredErrorRange> read;
    read.reserve(count);
    for (size_t k = 0; k < count; ++k) {
        const uint8_t* p = d.data() + kFeatHeaderSize + k * kRangeSize;
        const CellRange range{LoadU16(p), LoadU16(p + 2), LoadU16(p + 4), LoadU16(p + 6)};
        if (range.rowFirst > range.rowLast || range.colFirst > range.colLast || range.colLast > kLastColumn)
            return true;
        read.push_back({range, flags});
    }
    std::vector<IgnoredErrorRange>& entries = sheet.content().filters.ignoredErrors;
    entries.insert(entries.end(), read.begin(), read.end());
    return true;
}

}  // namespace kit::xls
