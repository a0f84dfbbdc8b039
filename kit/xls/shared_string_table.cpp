/*
 * Builds and reads the SST record. The builder's Use gives each workbook text an SST index on its
 * first use and counts every use. Write then emits the used texts in that first-use order,
 * followed by an EXTSST record that locates every bucket-th text by its stream offset.
 * ReadSharedStringTable walks an SST record's texts and keeps only their characters. Write reads
 * order_ and uses_ as they stand, so it belongs after the last Use call.
 */
#include "xls/shared_string_table.h"

#include <algorithm>

#include "model/shared_strings.h"
#include "xls/byte_reader.h"
#include "xls/record_ids.h"
#include "xls/record_reader.h"
#include "xls/record_writer.h"
#include "xls/xls_error.h"

namespace kit::xls {

namespace {

constexpr uint8_t kHighByte = 0x01;
constexpr uint8_t kHasPhonetic = 0x04;
constexpr uint8_t kHasRuns = 0x08;

// Strings per EXTSST bucket: at least 8, and so many that there are at most 128 buckets.
uint16_t BucketSize(size_t count) {
    // Example: 1000 texts give max(8, 1127 / 128 = 8) = 8 per bucket, so 125 buckets; 20 texts
    // also give 8, so 3 buckets.
    return static_cast<uint16_t>(std::max<size_t>(8, (count + 127) / 128));
}

}  // namespace

// Calling Use(5), Use(2), Use(5) returns 0, 1, 0, leaves order_ as {5, 2} and uses_ at 3.
// bookIndex must be below the size given to the constructor.
uint32_t SharedStringTableBuilder::Use(uint32_t bookIndex) {
    ++uses_;
    uint32_t& index = sstIndex_[bookIndex];
    if (index == kNone) {
        index = static_cast<uint32_t>(order_.size());
        order_.push_back(bookIndex);
    }
    return index;
}

void SharedStringTableBuilder::Write(const SharedStrings& strings, RecordWriter& out) const {
    const uint16_t bucket = BucketSize(order_.size());
    struct BucketStart {
        uint32_t streamOffset;
        uint16_t recordOffset;
    };
    std::vector<BucketStart> buckets;
    {
        ContinuedRecord sst(out, rec::kSst);
        sst.U32(uses_);
        sst.U32(static_cast<uint32_t>(order_.size()));
        for (size_t i = 0; i < order_.size(); ++i) {
            const std::u16string_view text = strings.At(order_[i]);
            const bool highByte = !FitsEightBits(text);
            // The header stays with the first character, so a text never starts at a record's end.
            sst.KeepTogether(3 + (text.empty() ? 0 : highByte ? 2 : 1));
            // Recorded after KeepTogether, so the offsets point to where the header actually
            // lands, which may be the start of a continuation record.
            if (i % bucket == 0) {
                buckets.push_back({static_cast<uint32_t>(sst.position()),
                                   static_cast<uint16_t>(sst.position() - sst.recordStart())});
            }
            sst.U16(static_cast<uint16_t>(text.size()));
            sst.U8(highByte ? kHighByte : 0);
            sst.Chars(text, highByte);
        }
    }
    // Begun only after the scope above has ended `sst`.
    out.Begin(rec::kExtSst);
    out.bytes().U16(bucket);
    for (const BucketStart& start : buckets) {
        out.bytes().U32(start.streamOffset);
        out.bytes().U16(start.recordOffset);
        out.bytes().U16(0);
    }
    out.End();
}

std::vector<std::u16string> ReadSharedStringTable(const Record& record) {
    RecordCursor in(record, "the SST record");
    in.U32();  // total uses
    const uint32_t count = in.U32();
    std::vector<std::u16string> texts;
    // Every text takes at least 3 bytes, which bounds what a false count can make us reserve.
    texts.reserve(std::min<size_t>(count, in.Remaining() / 3));
    for (uint32_t i = 0; i < count; ++i) {
        if (in.AtEnd()) {
            ThrowDamaged("the SST record claims " + std::to_string(count) + " texts but holds " +
                         std::to_string(i));
        }
        // Header layout: a 2-byte character count, then an option byte whose bits say whether
        // characters take two bytes and whether a run count and a phonetic size follow, in that
        // order.
        std::span<const uint8_t> header = in.Unsplit(3, "string header");
        const uint16_t length = LoadU16(header.data());
        const uint8_t options = header[2];
        const uint16_t runs = (options & kHasRuns) ? LoadU16(in.Unsplit(2, "string header").data()) : 0;
        const uint32_t phonetic =
            (options & kHasPhonetic) ? LoadU32(in.Unsplit(4, "string header").data()) : 0;
        texts.push_back(in.Chars(length, (options & kHighByte) != 0));
        // Runs (4 bytes each) and phonetic data come after the characters, so they are skipped
        // only once the text has been read.
        in.Skip(size_t{runs} * 4);
        in.Skip(phonetic);
    }
    return texts;
}

}  // namespace kit::xls
