#include "xlsx/parallel_deflate.h"

#include <zlib.h>

#include <algorithm>
#include <atomic>
#include <exception>
#include <new>
#include <stdexcept>
#include <thread>

namespace kit::xlsx {

namespace {

constexpr size_t kWindowSize = 32 * 1024;  // the farthest back a deflate match may reach
constexpr size_t kBatchSize = kDeflateChunkSize * kDeflateBatchChunks;

unsigned ThreadsFor(const DeflateOptions& options) {
    if (options.threads > 0) return options.threads;
    return std::clamp(std::thread::hardware_concurrency(), 1u, 4u);
}

// One zlib stream per thread, reset for each chunk it compresses.
class ChunkCompressor {
  public:
    explicit ChunkCompressor(int level) {
        if (deflateInit2(&stream_, level, Z_DEFLATED, -15, 8, Z_DEFAULT_STRATEGY) != Z_OK)
            throw std::bad_alloc();
    }
    ~ChunkCompressor() { deflateEnd(&stream_); }
    ChunkCompressor(const ChunkCompressor&) = delete;
    ChunkCompressor& operator=(const ChunkCompressor&) = delete;

    // Compresses `input` after `dictionary` into `out`: closed with a sync flush, or ending the stream
    // when `last`.
    void Compress(std::span<const uint8_t> dictionary, std::span<const uint8_t> input, bool last,
                  std::vector<uint8_t>& out) {
        if (deflateReset(&stream_) != Z_OK) throw std::runtime_error("the deflate stream cannot be reset");
        if (!dictionary.empty() &&
            deflateSetDictionary(&stream_, dictionary.data(), static_cast<uInt>(dictionary.size())) != Z_OK) {
            throw std::runtime_error("the deflate dictionary was refused");
        }
        // The bound covers a finished stream; a sync flush adds at most a few bytes more.
        out.resize(deflateBound(&stream_, static_cast<uLong>(input.size())) + 16);
        stream_.next_in = const_cast<Bytef*>(input.data());
        stream_.avail_in = static_cast<uInt>(input.size());
        size_t produced = 0;
        const int flush = last ? Z_FINISH : Z_SYNC_FLUSH;
        for (;;) {
            stream_.next_out = out.data() + produced;
            stream_.avail_out = static_cast<uInt>(out.size() - produced);
            const int result = deflate(&stream_, flush);
            produced = out.size() - stream_.avail_out;
            if (result == Z_STREAM_END || (!last && result == Z_OK && stream_.avail_out > 0)) break;
            if (result != Z_OK && result != Z_BUF_ERROR) throw std::runtime_error("deflate failed");
            out.resize(out.size() * 2);
        }
        out.resize(produced);
    }

  private:
    z_stream stream_{};
};

}  // namespace

struct ParallelDeflater::Chunk {
    std::span<const uint8_t> dictionary;
    std::span<const uint8_t> input;
    std::vector<uint8_t> compressed;
    uint32_t crc = 0;
    std::exception_ptr error;
};

ParallelDeflater::ParallelDeflater(DeflateOptions options, Output output)
    : options_(options), output_(std::move(output)) {
    pending_.reserve(kBatchSize + 1);
}

void ParallelDeflater::Write(std::span<const uint8_t> bytes) {
    if (finished_) throw std::logic_error("deflate stream written after its end");
    bytesIn_ += bytes.size();
    while (!bytes.empty()) {
        // The batch is compressed once a byte beyond it is here, so its last chunk is never the final one.
        const size_t take = std::min(kBatchSize + 1 - pending_.size(), bytes.size());
        pending_.insert(pending_.end(), bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(take));
        bytes = bytes.subspan(take);
        if (pending_.size() > kBatchSize) CompressPending(kDeflateBatchChunks, false);
    }
}

void ParallelDeflater::Finish() {
    if (finished_) return;
    const size_t chunks = std::max<size_t>(1, (pending_.size() + kDeflateChunkSize - 1) / kDeflateChunkSize);
    CompressPending(chunks, true);
    finished_ = true;
}

void ParallelDeflater::CompressPending(size_t count, bool last) {
    const std::span<const uint8_t> pending(pending_);
    const size_t consumed = last ? pending.size() : count * kDeflateChunkSize;
    std::vector<Chunk> chunks(count);
    for (size_t i = 0; i < count; ++i) {
        const size_t begin = i * kDeflateChunkSize;
        const size_t end = std::min(consumed, begin + kDeflateChunkSize);
        chunks[i].input = pending.subspan(begin, end - begin);
        chunks[i].dictionary =
            i == 0 ? std::span<const uint8_t>(window_) : pending.subspan(begin - kWindowSize, kWindowSize);
    }

    std::atomic<size_t> next{0};
    auto work = [&] {
        std::unique_ptr<ChunkCompressor> compressor;
        for (size_t i = next++; i < count; i = next++) {
            Chunk& chunk = chunks[i];
            try {
                if (!compressor) compressor = std::make_unique<ChunkCompressor>(options_.level);
                compressor->Compress(chunk.dictionary, chunk.input, last && i + 1 == count, chunk.compressed);
                chunk.crc = static_cast<uint32_t>(
                    crc32(0, chunk.input.data(), static_cast<uInt>(chunk.input.size())));
            } catch (...) {
                chunk.error = std::current_exception();
            }
        }
    };
    {
        std::vector<std::thread> helpers;
        const size_t wanted = std::min<size_t>(ThreadsFor(options_), count);
        try {
            while (helpers.size() + 1 < wanted) helpers.emplace_back(work);
        } catch (const std::system_error&) {
            // Fewer threads only take longer; the chunks and so the bytes stay the same.
        }
        work();
        for (std::thread& helper : helpers) helper.join();
    }

    for (Chunk& chunk : chunks) {
        if (chunk.error) std::rethrow_exception(chunk.error);
    }
    for (const Chunk& chunk : chunks) {
        output_(chunk.compressed);
        bytesOut_ += chunk.compressed.size();
        crc_ =
            static_cast<uint32_t>(crc32_combine(crc_, chunk.crc, static_cast<z_off_t>(chunk.input.size())));
    }

    // Keep the window the next chunk is primed with, then drop the compressed input.
    if (consumed >= kWindowSize) {
        window_.assign(pending_.begin() + static_cast<std::ptrdiff_t>(consumed - kWindowSize),
                       pending_.begin() + static_cast<std::ptrdiff_t>(consumed));
    } else {
        window_.insert(window_.end(), pending_.begin(),
                       pending_.begin() + static_cast<std::ptrdiff_t>(consumed));
        if (window_.size() > kWindowSize)
            window_.erase(window_.begin(), window_.end() - static_cast<std::ptrdiff_t>(kWindowSize));
    }
    pending_.erase(pending_.begin(), pending_.begin() + static_cast<std::ptrdiff_t>(consumed));
}

}  // namespace kit::xlsx
