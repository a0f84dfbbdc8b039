// Reads the records of a BIFF8 stream: each record with the CONTINUE records that follow it, apart from
// what the records mean. A RecordCursor reads a record's data across its CONTINUE segments, including
// texts whose characters go on in the next segment after a repeated option byte.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace kit::xls {

// The longest record data that BIFF8 writers put in one record; longer data goes on in CONTINUE records.
inline constexpr size_t kMaxRecordData = 8224;

struct Record {
    uint16_t type = 0;
    size_t offset = 0;                                    // stream offset of the record's header
    std::span<const uint8_t> data;                        // the record's own data
    std::span<const std::span<const uint8_t>> continues;  // data of the CONTINUE records after it
};

class RecordReader {
  public:
    RecordReader(std::span<const uint8_t> stream, size_t offset) : stream_(stream), position_(offset) {}

    // The next record with its CONTINUE records; false at the end of the stream. Raises XlsError when a
    // record runs past the end of the stream. The record's spans stay valid until the next call.
    bool Next(Record& record);
    size_t position() const { return position_; }

  private:
    std::span<const uint8_t> stream_;
    size_t position_;
    std::vector<std::span<const uint8_t>> continues_;
};

class RecordCursor {
  public:
    // `what` names the record in messages, e.g. "the SST record".
    RecordCursor(const Record& record, const char* what);

    uint8_t U8();
    uint16_t U16();
    uint32_t U32();
    double F64();
    void Skip(size_t count);
    // Bytes that must lie in one segment: a field the format never splits. At a segment's end the
    // cursor first moves to the next segment; a field cut by a segment's end is refused.
    std::span<const uint8_t> Unsplit(size_t count, const char* field);

    // `count` characters, 8-bit (highByte false) or 16-bit; when they go on in the next segment, that
    // segment starts with an option byte that says their width again.
    std::u16string Chars(size_t count, bool highByte);
    // An XLUnicodeString (16-bit count, option byte, characters), its header kept in one segment.
    std::u16string String16();
    // A ShortXLUnicodeString (8-bit count).
    std::u16string String8();

    // Bytes left in the current segment and in all segments.
    size_t SegmentRemaining() const { return segment_.size() - position_; }
    size_t Remaining() const;
    bool AtEnd() const { return Remaining() == 0; }
    const char* what() const { return what_; }

  private:
    // Moves to the next segment when the current one is used up; false when there is none.
    bool NextSegmentIfDone();
    [[noreturn]] void Truncated() const;

    std::span<const uint8_t> segment_;
    std::span<const std::span<const uint8_t>> continues_;
    size_t nextContinue_ = 0;
    size_t position_ = 0;
    const char* what_;
};

// Appends `count` characters at `p` (8-bit or 16-bit little-endian) to `out`.
void AppendChars(std::u16string& out, const uint8_t* p, size_t count, bool highByte);

}  // namespace kit::xls
