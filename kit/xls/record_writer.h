// Writes BIFF8 records into one growing stream buffer, apart from what the records mean. Data longer
// than a record may hold goes on in CONTINUE records: plain data is cut anywhere, texts are cut between
// characters with their option byte repeated at the start of the next CONTINUE record, and fields the
// format keeps together (string headers) move whole to the next record.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

#include "xls/byte_writer.h"

namespace kit::xls {

// True when every character fits 8 bits, so the text can be stored compressed.
bool FitsEightBits(std::u16string_view text);

class RecordWriter {
  public:
    explicit RecordWriter(std::vector<uint8_t>& stream) : out_(stream), bytes_(stream) {}

    size_t position() const { return out_.size(); }
    std::vector<uint8_t>& buffer() { return out_; }
    ByteWriter& bytes() { return bytes_; }

    // A whole record; data past the record limit goes on in CONTINUE records.
    void Write(uint16_t type, std::span<const uint8_t> data);
    // A record built field by field through bytes() between Begin and End; End splits it like Write.
    void Begin(uint16_t type);
    void End();

  private:
    std::vector<uint8_t>& out_;
    ByteWriter bytes_;
    size_t recordStart_ = 0;
};

// A record whose data goes on in CONTINUE records where it must, written piece by piece.
class ContinuedRecord {
  public:
    // Starts a record of `type` (CONTINUE for the text records that follow a TXO).
    ContinuedRecord(RecordWriter& writer, uint16_t type);
    ~ContinuedRecord();
    ContinuedRecord(const ContinuedRecord&) = delete;
    ContinuedRecord& operator=(const ContinuedRecord&) = delete;

    // Starts a CONTINUE record now unless `count` more bytes fit in the current record.
    void KeepTogether(size_t count);
    // Plain data that may be cut anywhere.
    void U8(uint8_t v);
    void U16(uint16_t v);
    void U32(uint32_t v);
    void Bytes(std::span<const uint8_t> bytes);
    // Characters, 16-bit when highByte is set, else 8-bit; cut between characters, and every CONTINUE
    // record they go on in starts with the option byte.
    void Chars(std::u16string_view text, bool highByte);
    // An XLUnicodeString: 16-bit count and option byte kept together with the first character.
    void String16(std::u16string_view text);

    // Stream offset of the next byte and of the current record's header.
    size_t position() const { return writer_.position(); }
    size_t recordStart() const { return recordStart_; }
    // Closes the last record; the destructor does it when not yet done.
    void Finish();

  private:
    size_t Room() const;
    void StartContinue();

    RecordWriter& writer_;
    size_t recordStart_;
    bool finished_ = false;
};

}  // namespace kit::xls

namespace kit::xls {

// An XLUnicodeString (16-bit count) or ShortXLUnicodeString (8-bit count) for records that never split
// it: compressed when every character fits 8 bits. The caller keeps the length within the count's range.
void PutString16(ByteWriter& out, std::u16string_view text);
void PutString8(ByteWriter& out, std::u16string_view text);

}  // namespace kit::xls
