// Raw deflate (RFC 1951) of one stream fed in pieces, compressed in fixed chunks on a few threads.
//
// The input is cut into chunks of kDeflateChunkSize bytes, counted from the start of the stream. Each
// chunk is compressed on its own, primed with the 32 KiB of input before it, and every chunk but the last
// ends with a sync flush (an empty stored block), so the compressed chunks join on byte boundaries into
// one stream. A chunk is compressed only once input beyond it has arrived or the stream is finished, so
// which chunk is the last never depends on how the input was fed: the bytes depend on the input and the
// level only, never on the thread count, the piece sizes or timing. Every thread started in a call has
// finished when the call returns.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <span>
#include <vector>

namespace kit::xlsx {

inline constexpr size_t kDeflateChunkSize = 128 * 1024;
// The input gathered before the chunks in it are compressed together: about 1 MiB.
inline constexpr size_t kDeflateBatchChunks = 8;

struct DeflateOptions {
    int level = 5;         // zlib's levels 1 to 9
    unsigned threads = 0;  // threads that compress a batch; 0 takes up to 4 of the machine's cores
};

class ParallelDeflater {
  public:
    // `output` receives the compressed bytes in order; the view is valid during the call only.
    using Output = std::function<void(std::span<const uint8_t>)>;

    ParallelDeflater(DeflateOptions options, Output output);

    // Adds input. Raises std::bad_alloc when zlib has no memory.
    void Write(std::span<const uint8_t> bytes);
    // Compresses what is left and ends the stream; nothing may be written after it.
    void Finish();

    uint64_t bytesIn() const { return bytesIn_; }
    uint64_t bytesOut() const { return bytesOut_; }
    // CRC-32 of the input so far, as ZIP and gzip compute it.
    uint32_t crc() const { return crc_; }

  private:
    struct Chunk;
    // Compresses the first `chunks` chunks of the pending input, the last of them final when `last`.
    void CompressPending(size_t chunks, bool last);

    DeflateOptions options_;
    Output output_;
    std::vector<uint8_t> window_;   // the last 32 KiB of input already compressed
    std::vector<uint8_t> pending_;  // input not compressed yet
    uint64_t bytesIn_ = 0;
    uint64_t bytesOut_ = 0;
    uint32_t crc_ = 0;
    bool finished_ = false;
};

}  // namespace kit::xlsx
