/*
 * Builds BIFF8 records in a shared byte buffer and splits any data longer than 8224 bytes over
 * CONTINUE records. RecordWriter either writes a whole record or patches the length of a Begin/End
 * record afterwards, rewriting it in pieces only when it is too long. ContinuedRecord tracks the
 * header of the record it is filling. It patches that header's length when it starts a CONTINUE
 * and on Finish, and decides field by field whether to break first. The Put functions write
 * strings unsplit for records that never need CONTINUE.
 */
#include "xls/record_writer.h"

#include <algorithm>

#include "xls/byte_reader.h"
#include "xls/record_ids.h"
#include "xls/record_reader.h"

namespace kit::xls {

bool FitsEightBits(std::u16string_view text) {
    return std::all_of(text.begin(), text.end(), [](char16_t c) { return c <= 0xFF; });
}

void RecordWriter::Write(uint16_t type, std::span<const uint8_t> data) {
    size_t done = 0;
    // A do-while, so empty data still writes one record of length 0.
    do {
        const size_t length = std::min(data.size() - done, kMaxRecordData);
        bytes_.U16(done == 0 ? type : rec::kContinue);
        bytes_.U16(static_cast<uint16_t>(length));
        bytes_.Bytes(data.subspan(done, length));
        done += length;
    } while (done < data.size());
}

void RecordWriter::Begin(uint16_t type) {
    recordStart_ = out_.size();
    bytes_.U16(type);
    bytes_.U16(0);
}

void RecordWriter::End() {
    const size_t length = out_.size() - recordStart_ - 4;
    // When the data fits, only the placeholder length written by Begin needs patching.
    if (length <= kMaxRecordData) {
        bytes_.PatchU16(recordStart_ + 2, static_cast<uint16_t>(length));
        return;
    }
    // Rare: move the data out and write it again in pieces.
    const uint16_t type = LoadU16(out_.data() + recordStart_);
    // The data is copied out because Write appends to the same vector it would be reading from.
    std::vector<uint8_t> data(out_.begin() + static_cast<ptrdiff_t>(recordStart_ + 4), out_.end());
    out_.resize(recordStart_);
    Write(type, data);
}

ContinuedRecord::ContinuedRecord(RecordWriter& writer, uint16_t type) : writer_(writer) {
    writer_.Begin(type);
    // Begin has just written the 4 header bytes, so the header starts four bytes back.
    recordStart_ = writer_.position() - 4;
}

ContinuedRecord::~ContinuedRecord() {
    Finish();
}

void ContinuedRecord::Finish() {
    if (finished_) return;
    finished_ = true;
    writer_.bytes().PatchU16(recordStart_ + 2, static_cast<uint16_t>(writer_.position() - recordStart_ - 4));
}

size_t ContinuedRecord::Room() const {
    return kMaxRecordData - (writer_.position() - recordStart_ - 4);
}

void ContinuedRecord::StartContinue() {
    // Closes the current record by patching its length, then opens a CONTINUE whose length stays 0
    // until it is patched in turn.
    writer_.bytes().PatchU16(recordStart_ + 2, static_cast<uint16_t>(writer_.position() - recordStart_ - 4));
    recordStart_ = writer_.position();
    writer_.bytes().U16(rec::kContinue);
    writer_.bytes().U16(0);
}

void ContinuedRecord::KeepTogether(size_t count) {
    if (Room() < count) StartContinue();
}

void ContinuedRecord::U8(uint8_t v) {
    KeepTogether(1);
    writer_.bytes().U8(v);
}

void ContinuedRecord::U16(uint16_t v) {
    // Byte by byte, so a number may be cut at the record limit as plain data allows.
    U8(static_cast<uint8_t>(v));
    U8(static_cast<uint8_t>(v >> 8));
}

void ContinuedRecord::U32(uint32_t v) {
    U16(static_cast<uint16_t>(v));
    U16(static_cast<uint16_t>(v >> 16));
}

void ContinuedRecord::Bytes(std::span<const uint8_t> bytes) {
    size_t done = 0;
    while (done < bytes.size()) {
        // Opens a CONTINUE when the current record is full, so `take` is never zero.
        KeepTogether(1);
        const size_t take = std::min(bytes.size() - done, Room());
        writer_.bytes().Bytes(bytes.subspan(done, take));
        done += take;
    }
}

void ContinuedRecord::Chars(std::u16string_view text, bool highByte) {
    const size_t unit = highByte ? 2 : 1;
    size_t done = 0;
    ByteWriter& out = writer_.bytes();
    while (done < text.size()) {
        // Example: 1 byte of room with 16-bit text opens a CONTINUE whose first byte repeats the
        // width; the first chunk in the current record gets no option byte.
        if (Room() < unit) {
            StartContinue();
            out.U8(highByte ? 1 : 0);
        }
        // Dividing by the unit drops an odd trailing byte for 16-bit text, so a character is never
        // cut.
        const size_t take = std::min(text.size() - done, Room() / unit);
        std::vector<uint8_t>& buffer = out.buffer();
        const size_t at = buffer.size();
        buffer.resize(at + take * unit);
        uint8_t* p = buffer.data() + at;
        for (size_t i = 0; i < take; ++i) {
            const char16_t c = text[done + i];
            if (highByte) {
                p[2 * i] = static_cast<uint8_t>(c);
                p[2 * i + 1] = static_cast<uint8_t>(c >> 8);
            } else {
                p[i] = static_cast<uint8_t>(c);
            }
        }
        done += take;
    }
}

void ContinuedRecord::String16(std::u16string_view text) {
    const bool highByte = !FitsEightBits(text);
    // The header and the first character must fit together; empty text needs only the 3 header
    // bytes.
    KeepTogether(3 + (text.empty() ? 0 : (highByte ? 2 : 1)));
    ByteWriter& out = writer_.bytes();
    out.U16(static_cast<uint16_t>(text.size()));
    out.U8(highByte ? 1 : 0);
    Chars(text, highByte);
}

}  // namespace kit::xls

namespace kit::xls {

namespace {

void PutChars(ByteWriter& out, std::u16string_view text, bool highByte) {
    for (char16_t c : text) {
        if (highByte)
            out.U16(c);
        else
            out.U8(static_cast<uint8_t>(c));
    }
}

}  // namespace

void PutString16(ByteWriter& out, std::u16string_view text) {
    const bool highByte = !FitsEightBits(text);
    out.U16(static_cast<uint16_t>(text.size()));
    out.U8(highByte ? 1 : 0);
    PutChars(out, text, highByte);
}

void PutString8(ByteWriter& out, std::u16string_view text) {
    const bool highByte = !FitsEightBits(text);
    out.U8(static_cast<uint8_t>(text.size()));
    out.U8(highByte ? 1 : 0);
    PutChars(out, text, highByte);
}

}  // namespace kit::xls
