/*
 * Splits a BIFF8 stream into records, each with the CONTINUE records that follow it, and reads a
 * record's data through a cursor that walks those segments in order. Next keeps the CONTINUE spans
 * in a member vector that the returned Record points into, so the next call overwrites them.
 * RecordCursor reads numbers byte by byte across segment boundaries and refuses fields that must
 * not be split. It also reads texts whose option byte is repeated at the start of each new
 * segment.
 */
#include "xls/record_reader.h"

#include "xls/byte_reader.h"
#include "xls/record_ids.h"
#include "xls/xls_error.h"

namespace kit::xls {

bool RecordReader::Next(Record& record) {
    // Fewer than four bytes cannot hold a header, so trailing bytes are skipped by jumping to the
    // end.
    if (stream_.size() - position_ < 4) {
        position_ = stream_.size();
        return false;
    }
    auto readHeader = [&](size_t at, uint16_t* type, size_t* length) {
        *type = LoadU16(stream_.data() + at);
        *length = LoadU16(stream_.data() + at + 2);
        // Written as a subtraction from the size so the check cannot overflow; callers only get
        // here with at least four bytes left after `at`.
        if (stream_.size() - at - 4 < *length) {
            ThrowDamaged("a record at offset " + std::to_string(at) + " runs past the end of its stream");
        }
    };
    size_t length = 0;
    record.offset = position_;
    readHeader(position_, &record.type, &length);
    record.data = stream_.subspan(position_ + 4, length);
    position_ += 4 + length;

    continues_.clear();
    // Only CONTINUE records are gathered; the first record of any other type ends the group and is
    // read by the next call.
    while (stream_.size() - position_ >= 4 && LoadU16(stream_.data() + position_) == rec::kContinue) {
        uint16_t type = 0;
        readHeader(position_, &type, &length);
        continues_.push_back(stream_.subspan(position_ + 4, length));
        position_ += 4 + length;
    }
    record.continues = continues_;
    return true;
}

void AppendChars(std::u16string& out, const uint8_t* p, size_t count, bool highByte) {
    const size_t at = out.size();
    out.resize(at + count);
    char16_t* dst = out.data() + at;
    if (highByte) {
        for (size_t i = 0; i < count; ++i) dst[i] = static_cast<char16_t>(p[2 * i] | (p[2 * i + 1] << 8));
    } else {
        for (size_t i = 0; i < count; ++i) dst[i] = p[i];
    }
}

RecordCursor::RecordCursor(const Record& record, const char* what)
    : segment_(record.data), continues_(record.continues), what_(what) {}

size_t RecordCursor::Remaining() const {
    size_t total = SegmentRemaining();
    for (size_t i = nextContinue_; i < continues_.size(); ++i) total += continues_[i].size();
    return total;
}

bool RecordCursor::NextSegmentIfDone() {
    // A loop, so empty CONTINUE segments are passed over as well.
    while (position_ == segment_.size()) {
        if (nextContinue_ == continues_.size()) return false;
        segment_ = continues_[nextContinue_++];
        position_ = 0;
    }
    return true;
}

void RecordCursor::Truncated() const {
    ThrowDamaged(std::string(what_) + " is truncated");
}

uint8_t RecordCursor::U8() {
    if (!NextSegmentIfDone()) Truncated();
    return segment_[position_++];
}

uint16_t RecordCursor::U16() {
    // Fast path inside one segment; otherwise each byte goes through U8, which crosses segments,
    // so a number cut by a CONTINUE boundary still reads.
    if (SegmentRemaining() >= 2) {
        position_ += 2;
        return LoadU16(segment_.data() + position_ - 2);
    }
    const uint8_t lo = U8();
    return static_cast<uint16_t>(lo | (U8() << 8));
}

uint32_t RecordCursor::U32() {
    const uint32_t lo = U16();
    return lo | (static_cast<uint32_t>(U16()) << 16);
}

double RecordCursor::F64() {
    uint8_t bytes[8];
    for (uint8_t& b : bytes) b = U8();
    return LoadF64(bytes);
}

void RecordCursor::Skip(size_t count) {
    while (count > 0) {
        if (!NextSegmentIfDone()) Truncated();
        const size_t step = std::min(count, SegmentRemaining());
        position_ += step;
        count -= step;
    }
}

std::span<const uint8_t> RecordCursor::Unsplit(size_t count, const char* field) {
    if (count == 0) return {};
    if (!NextSegmentIfDone()) Truncated();
    if (SegmentRemaining() < count) {
        // Too few bytes in all segments is truncation; enough bytes that are cut across segments
        // is reported as a split field instead.
        if (Remaining() < count) Truncated();
        ThrowDamaged(std::string(what_) + " has a " + field + " split across records");
    }
    position_ += count;
    return segment_.subspan(position_ - count, count);
}

std::u16string RecordCursor::Chars(size_t count, bool highByte) {
    std::u16string out;
    // Capped by the bytes left, so a huge count in damaged data cannot reserve more than the
    // record holds.
    out.reserve(std::min(count, Remaining()));
    bool first = true;
    while (out.size() < count) {
        // The first pass uses the caller's width unless the current segment is already used up;
        // any later pass means the previous segment ran out mid-text.
        if (!first || position_ == segment_.size()) {
            // The characters go on in the next segment, which repeats their option byte.
            if (position_ != segment_.size()) {
                ThrowDamaged(std::string(what_) + " has a character split across records");
            }
            if (nextContinue_ == continues_.size()) Truncated();
            segment_ = continues_[nextContinue_++];
            position_ = 0;
            if (segment_.empty()) Truncated();
            highByte = (segment_[position_++] & 0x01) != 0;
        }
        first = false;
        const size_t unit = highByte ? 2 : 1;
        // Example: 5 16-bit characters with 7 bytes left take 3 characters (6 bytes); the next
        // pass finds 1 byte left and throws.
        const size_t take = std::min(count - out.size(), SegmentRemaining() / unit);
        AppendChars(out, segment_.data() + position_, take, highByte);
        position_ += take * unit;
    }
    return out;
}

std::u16string RecordCursor::String16() {
    // The count and option byte must lie in one segment, while the characters may go on in the
    // next one.
    std::span<const uint8_t> header = Unsplit(3, "string header");
    const uint16_t count = LoadU16(header.data());
    return Chars(count, (header[2] & 0x01) != 0);
}

std::u16string RecordCursor::String8() {
    std::span<const uint8_t> header = Unsplit(2, "string header");
    return Chars(header[0], (header[1] & 0x01) != 0);
}

}  // namespace kit::xls
