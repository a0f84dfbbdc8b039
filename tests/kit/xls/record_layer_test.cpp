// The record layer: long records go on in CONTINUE records and read back whole; texts split across
// records repeat their option byte and read back; broken record streams are refused with a message.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "xls/byte_reader.h"
#include "xls/record_ids.h"
#include "xls/record_reader.h"
#include "xls/record_writer.h"
#include "xls/xls_error.h"

namespace kit::xls::testing {
namespace {

// Byte i is (i * 13 + 5) mod 256, so 0 gives 5, 1 gives 18 and 20 gives 9; the values do not
// repeat every few bytes, so a segment joined in the wrong place or order changes the data
// compared.
std::vector<uint8_t> Pattern(size_t size) {
    std::vector<uint8_t> bytes(size);
    for (size_t i = 0; i < size; ++i) bytes[i] = static_cast<uint8_t>(i * 13 + 5);
    return bytes;
}

// Reads one byte at a time until AtEnd, so the result is the record's first segment followed by
// every CONTINUE segment, with no headers in between.
std::vector<uint8_t> AllData(const Record& record) {
    RecordCursor cursor(record, "the record");
    std::vector<uint8_t> data;
    while (!cursor.AtEnd()) data.push_back(cursor.U8());
    return data;
}

TEST(RecordLayer, LongRecordsGoOnInContinueRecordsAndReadBackWhole) {
    // The sizes sit at and just past multiples of 8224 bytes. The expected CONTINUE count is (size
    // - 1) / kMaxRecordData, and size 0 is taken apart because size - 1 would wrap around in
    // size_t.
    for (size_t size : {0u, 1u, 8224u, 8225u, 20000u, 3u * 8224u}) {
        std::vector<uint8_t> stream;
        RecordWriter writer(stream);
        const std::vector<uint8_t> data = Pattern(size);
        writer.Write(0x1234, data);
        // An EOF record after the long one shows the reader stops exactly at the long record's
        // last CONTINUE and parses the next header cleanly.
        writer.Write(rec::kEof, {});

        RecordReader reader(stream, 0);
        Record record;
        ASSERT_TRUE(reader.Next(record));
        EXPECT_EQ(record.type, 0x1234);
        EXPECT_LE(record.data.size(), kMaxRecordData);
        EXPECT_EQ(record.continues.size(), size == 0 ? 0 : (size - 1) / kMaxRecordData) << size;
        EXPECT_EQ(AllData(record), data) << size;
        ASSERT_TRUE(reader.Next(record));
        EXPECT_EQ(record.type, rec::kEof);
        // Next returns false once the stream has no more records, rather than throwing.
        EXPECT_FALSE(reader.Next(record));
    }
}

// Here the record is not handed over whole: 5000 four-byte fields, 20000 bytes in all, go through
// writer.bytes() between Begin and End.
TEST(RecordLayer, RecordsBuiltFieldByFieldAreSplitToo) {
    std::vector<uint8_t> stream;
    RecordWriter writer(stream);
    writer.Begin(0x00AA);
    for (uint32_t i = 0; i < 5000; ++i) writer.bytes().U32(i);
    writer.End();
    RecordReader reader(stream, 0);
    Record record;
    ASSERT_TRUE(reader.Next(record));
    RecordCursor cursor(record, "the record");
    // Each U32 must come back in order, even where a field may straddle a segment boundary, and
    // nothing may be left over after the last one.
    for (uint32_t i = 0; i < 5000; ++i) ASSERT_EQ(cursor.U32(), i);
    EXPECT_TRUE(cursor.AtEnd());
    // Two CONTINUE records, the same count the first test expects for 20000 bytes.
    EXPECT_EQ(record.continues.size(), 2u);
}

// Texts of every kind, long enough that many are cut by a record's end.
std::vector<std::u16string> Texts() {
    std::vector<std::u16string> texts = {u"",
                                         u"a",
                                         u"Grüße",
                                         u"日本語のテキスト",
                                         std::u16string(9000, u'x'),
                                         std::u16string(5000, u'\u20AC')};
    // Adds 3000 short texts of "text " plus i % 17 repeated letters, which are é when i % 3 is 0
    // and y otherwise. Every fifth text also gets U+4E2D, which needs 16 bits, so 8-bit and 16-bit
    // texts alternate and land at many different offsets.
    for (int i = 0; i < 3000; ++i) {
        texts.push_back(u"text " + std::u16string(static_cast<size_t>(i % 17), i % 3 ? u'y' : u'\u00E9') +
                        (i % 5 == 0 ? u"\u4E2D" : u""));
    }
    return texts;
}

TEST(RecordLayer, TextsCutByARecordsEndReadBack) {
    const std::vector<std::u16string> texts = Texts();
    std::vector<uint8_t> stream;
    RecordWriter writer(stream);
    {
        // The inner block closes the ContinuedRecord before the stream is read back.
        ContinuedRecord record(writer, rec::kSst);
        record.U32(static_cast<uint32_t>(texts.size()));
        for (const auto& text : texts) record.String16(text);
    }
    RecordReader reader(stream, 0);
    Record record;
    ASSERT_TRUE(reader.Next(record));
    // The texts must spill over more than three record ends, so many strings are cut.
    EXPECT_GT(record.continues.size(), 3u);
    RecordCursor cursor(record, "the SST record");
    // The count field comes first, then every text in order; AtEnd proves no stray option byte or
    // padding is left.
    ASSERT_EQ(cursor.U32(), texts.size());
    for (const auto& text : texts) ASSERT_EQ(cursor.String16(), text);
    EXPECT_TRUE(cursor.AtEnd());
}

TEST(RecordLayer, EveryContinueInsideATextStartsWithItsOptionByte) {
    // One text of 20000 16-bit characters after a 4-byte field: the characters fill each record and go
    // on after one option byte of 1 in each CONTINUE record.
    std::vector<uint8_t> stream;
    RecordWriter writer(stream);
    // U+0416 needs 16 bits, so the text is 40000 character bytes after its header; the test
    // expects four CONTINUE records for it.
    const std::u16string text(20000, u'\u0416');
    {
        ContinuedRecord record(writer, rec::kString);
        record.U32(7);
        record.String16(text);
    }
    RecordReader reader(stream, 0);
    Record record;
    ASSERT_TRUE(reader.Next(record));
    ASSERT_EQ(record.continues.size(), 4u);
    for (const auto& segment : record.continues) {
        ASSERT_FALSE(segment.empty());
        EXPECT_EQ(segment[0], 1);
        // Odd sizes show no character is cut in two: one option byte, then an even number of
        // character bytes.
        EXPECT_EQ(segment.size() % 2, 1u);  // the option byte, then whole 16-bit characters
    }
}

// A record of `type` followed by CONTINUE records with the given data.
std::vector<uint8_t> Records(uint16_t type, const std::vector<std::vector<uint8_t>>& segments) {
    // Each record is a 16-bit type, a 16-bit data length and the data. The first segment takes
    // `type` and the rest take CONTINUE; an empty segment writes a record of length 0.
    std::vector<uint8_t> stream;
    ByteWriter out(stream);
    for (size_t i = 0; i < segments.size(); ++i) {
        out.U16(i == 0 ? type : rec::kContinue);
        out.U16(static_cast<uint16_t>(segments[i].size()));
        out.Bytes(segments[i]);
    }
    return stream;
}

// Turns every outcome into a string ("no record", "accepted" or the XlsError message), so one
// table of cases can compare them all.
std::string RefusalReadingString(const std::vector<uint8_t>& stream) {
    try {
        RecordReader reader(stream, 0);
        Record record;
        if (!reader.Next(record)) return "no record";
        RecordCursor cursor(record, "the SST record");
        cursor.String16();
        return "accepted";
    } catch (const XlsError& e) {
        return e.what();
    }
}

TEST(RecordLayer, BrokenTextsAreRefused) {
    struct Case {
        const char* what;
        std::vector<std::vector<uint8_t>> segments;
        const char* message;
    };
    // Each text starts with a 16-bit character count and an option byte, where 0 means 8-bit and 1
    // means 16-bit characters. For example, {2,0,0,'a'},{1,0x16,0x04} reads 'a' as 8-bit, then
    // U+0416 as 16-bit after the continuation's own option byte.
    const Case cases[] = {
        {"a whole text", {{3, 0, 0, 'a', 'b', 'c'}}, "accepted"},
        {"characters going on after their option byte", {{3, 0, 0, 'a'}, {0, 'b', 'c'}}, "accepted"},
        {"width changing in the continuation", {{2, 0, 0, 'a'}, {1, 0x16, 0x04}}, "accepted"},
        {"a CONTINUE in the middle of a string header",
         {{3, 0}, {0, 'a', 'b', 'c'}},
         "the XLS file is damaged: the SST record has a string header split across records"},
        {"a 16-bit character cut in two",
         {{2, 0, 1, 0x41, 0x00, 0x42}, {1, 0x00}},
         "the XLS file is damaged: the SST record has a character split across records"},
        {"more characters than the record holds",
         {{9, 0, 0, 'a', 'b'}},
         "the XLS file is damaged: the SST record is truncated"},
        {"a continuation without its option byte",
         {{2, 0, 0, 'a'}, {}},
         "the XLS file is damaged: the SST record is truncated"},
    };
    // Every case is wrapped as an SST record followed by its CONTINUE records.
    for (const Case& c : cases)
        EXPECT_EQ(RefusalReadingString(Records(rec::kSst, c.segments)), c.message) << c.what;
}

TEST(RecordLayer, RecordRunningPastItsStreamIsRefused) {
    // A NUMBER record whose header announces 14 bytes; dropping the last byte leaves 13, so its
    // declared length runs past the stream.
    std::vector<uint8_t> stream = Records(rec::kNumber, {Pattern(14)});
    stream.resize(stream.size() - 1);
    RecordReader reader(stream, 0);
    Record record;
    try {
        reader.Next(record);
        // Reached only if Next returns without throwing.
        FAIL() << "accepted";
    } catch (const XlsError& e) {
        EXPECT_STREQ(e.what(),
                     "the XLS file is damaged: a record at offset 0 runs past the end of its stream");
    }
}

TEST(RecordLayer, FieldsReadAcrossSegmentsAndStopAtTheEnd) {
    // The first segment holds 3 bytes and the CONTINUE holds 2.
    const std::vector<uint8_t> stream = Records(0x0017, {{0x01, 0x02, 0x03}, {0x04, 0x05}});
    RecordReader reader(stream, 0);
    Record record;
    ASSERT_TRUE(reader.Next(record));
    RecordCursor cursor(record, "the EXTERNSHEET record");
    // The U32 takes 01 02 03 from the first segment and 04 from the continuation, little-endian,
    // giving 0x04030201.
    EXPECT_EQ(cursor.U32(), 0x04030201u);
    EXPECT_EQ(cursor.U8(), 0x05);
    // After the fifth byte the cursor is at the end, so reading past it throws instead of
    // returning garbage.
    EXPECT_THROW(cursor.U8(), XlsError);
}

}  // namespace
}  // namespace kit::xls::testing
