// The chunked deflate: every length around the chunk edges inflates back to its input with the
// right CRC, and the bytes never depend on the thread count or on how the input was cut into writes.
#include <gtest/gtest.h>
#include <zlib.h>

#include <cstdint>
#include <string>
#include <vector>

#include "xlsx/parallel_deflate.h"

namespace kit::xlsx {
namespace {

// Worksheet-like text that compresses about as XML parts do, the same on every run.
std::string SheetLikeText(size_t length) {
    std::string text;
    uint32_t state = 12345;
    while (text.size() < length) {
        state = state * 1103515245u + 12345u;
        text +=
            "<c r=\"B" + std::to_string(state % 100000) + "\"><v>" + std::to_string(state >> 7) + "</v></c>";
    }
    text.resize(length);
    return text;
}

std::span<const uint8_t> Bytes(const std::string& text) {
    return {reinterpret_cast<const uint8_t*>(text.data()), text.size()};
}

struct Compressed {
    std::vector<uint8_t> bytes;
    uint32_t crc = 0;
    uint64_t in = 0;
    uint64_t out = 0;
    size_t threads = 0;
};

// Compresses `input` fed in pieces of `piece` bytes (the whole at once when 0).
Compressed Deflate(const std::string& input, unsigned threads, size_t piece = 0, int level = 5) {
    Compressed result;
    ParallelDeflater deflater({level, threads}, [&](std::span<const uint8_t> bytes) {
        result.bytes.insert(result.bytes.end(), bytes.begin(), bytes.end());
    });
    const std::span<const uint8_t> all = Bytes(input);
    if (piece == 0) piece = all.size() + 1;
    for (size_t at = 0; at < all.size(); at += piece)
        deflater.Write(all.subspan(at, std::min(piece, all.size() - at)));
    deflater.Finish();
    result.crc = deflater.crc();
    result.in = deflater.bytesIn();
    result.out = deflater.bytesOut();
    result.threads = deflater.threadsStarted();
    return result;
}

// Inflates a raw deflate stream that must end exactly at its last byte.
std::string Inflate(const std::vector<uint8_t>& compressed, size_t expectedSize) {
    std::string out(expectedSize + 16, '\0');
    z_stream stream{};
    EXPECT_EQ(inflateInit2(&stream, -15), Z_OK);
    stream.next_in = const_cast<Bytef*>(compressed.data());
    stream.avail_in = static_cast<uInt>(compressed.size());
    stream.next_out = reinterpret_cast<Bytef*>(out.data());
    stream.avail_out = static_cast<uInt>(out.size());
    const int result = inflate(&stream, Z_FINISH);
    EXPECT_EQ(result, Z_STREAM_END);
    EXPECT_EQ(stream.avail_in, 0u) << "bytes after the end of the stream";
    out.resize(stream.total_out);
    inflateEnd(&stream);
    return out;
}

uint32_t ZlibCrc(const std::string& text) {
    return static_cast<uint32_t>(
        crc32(0, reinterpret_cast<const Bytef*>(text.data()), static_cast<uInt>(text.size())));
}

constexpr size_t kChunk = kDeflateChunkSize;

TEST(ParallelDeflate, EveryLengthAroundTheEdgesInflatesBack) {
    // Up to twice as many chunks as threads are in flight, so the longest input queues past that.
    const size_t lengths[] = {0, 1, 100, kChunk - 1, kChunk, kChunk + 1, 2 * kChunk, 9 * kChunk + 5};
    for (size_t length : lengths) {
        SCOPED_TRACE(length);
        const std::string input = SheetLikeText(length);
        const Compressed compressed = Deflate(input, 4);
        EXPECT_EQ(Inflate(compressed.bytes, input.size()), input);
        EXPECT_EQ(compressed.crc, ZlibCrc(input));
        EXPECT_EQ(compressed.in, input.size());
        EXPECT_EQ(compressed.out, compressed.bytes.size());
    }
}

// Most parts of a package fit one chunk: those are compressed on the calling thread, and threads start
// only for a stream that reaches a second chunk.
TEST(ParallelDeflate, ThreadsStartOnlyFromTheSecondChunk) {
    const struct {
        size_t length;
        size_t threads;
    } cases[] = {{0, 0}, {100, 0}, {kChunk, 0}, {kChunk + 1, 4}, {3 * kChunk, 4}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.length);
        const std::string input = SheetLikeText(c.length);
        const Compressed compressed = Deflate(input, 4);
        EXPECT_EQ(compressed.threads, c.threads);
        EXPECT_EQ(Inflate(compressed.bytes, input.size()), input);
    }
}

TEST(ParallelDeflate, BytesDependOnTheInputOnly) {
    const std::string input = SheetLikeText(3 * kChunk + 4321);
    const Compressed reference = Deflate(input, 1);
    struct Case {
        unsigned threads;
        size_t piece;
    };
    const Case cases[] = {{2, 0},      {3, 0},      {8, 0},          {0, 0}, {4, 1000},
                          {4, kChunk}, {1, kChunk}, {2, kChunk + 1}, {3, 7}};
    for (const Case& c : cases) {
        SCOPED_TRACE("threads " + std::to_string(c.threads) + ", pieces of " + std::to_string(c.piece));
        EXPECT_EQ(Deflate(input, c.threads, c.piece).bytes, reference.bytes);
    }
}

// An input that ends exactly on a chunk edge is one whose last full chunk cannot be handed on before
// the end is known: its bytes must still match a single write.
TEST(ParallelDeflate, InputEndingOnAChunkEdgeMatchesOneWrite) {
    const std::string input = SheetLikeText(2 * kChunk);
    EXPECT_EQ(Deflate(input, 4, kChunk).bytes, Deflate(input, 1).bytes);
}

TEST(ParallelDeflate, CompressesLikeOneZlibStream) {
    // The chunks are primed with the input before them, so the result stays close to plain zlib at the
    // same level.
    const std::string input = SheetLikeText(4 * kChunk);
    const Compressed chunked = Deflate(input, 4);
    z_stream stream{};
    ASSERT_EQ(deflateInit2(&stream, 5, Z_DEFLATED, -15, 8, Z_DEFAULT_STRATEGY), Z_OK);
    std::vector<uint8_t> plain(deflateBound(&stream, input.size()));
    stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(input.data()));
    stream.avail_in = static_cast<uInt>(input.size());
    stream.next_out = plain.data();
    stream.avail_out = static_cast<uInt>(plain.size());
    ASSERT_EQ(deflate(&stream, Z_FINISH), Z_STREAM_END);
    const double plainSize = static_cast<double>(stream.total_out);
    deflateEnd(&stream);
    EXPECT_LT(static_cast<double>(chunked.bytes.size()), plainSize * 1.01);
}

TEST(ParallelDeflate, RefusesWritesAfterTheEnd) {
    ParallelDeflater deflater({}, [](std::span<const uint8_t>) {});
    deflater.Finish();
    const uint8_t byte = 'x';
    EXPECT_THROW(deflater.Write({&byte, 1}), std::logic_error);
}

}  // namespace
}  // namespace kit::xlsx
