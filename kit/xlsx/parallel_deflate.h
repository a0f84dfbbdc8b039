// Raw deflate (RFC 1951) of one stream fed in pieces, compressed in fixed chunks on a few threads while
// the caller goes on producing input.
//
// The input is cut into chunks of kDeflateChunkSize bytes, counted from the start of the stream. Each
// chunk is compressed on its own, primed with the 32 KiB of input before it, and every chunk but the last
// ends with a sync flush (an empty stored block), so the compressed chunks join on byte boundaries into
// one stream. A chunk is handed on only once input beyond it has arrived or the stream is finished, so
// which chunk is the last never depends on how the input was fed: the bytes depend on the input and the
// level only, never on the thread count, the piece sizes or timing.
//
// Compressed chunks reach the output in order, always on the calling thread, during Write() and
// Finish(). Beside the chunk being filled, at most one chunk per thread is in flight (so a save holds a
// few MiB of chunks, whatever its size); a Write() that would exceed that waits for the oldest. The threads
// start with the first full chunk and have all ended when Finish() returns (or the deflater is destroyed).
#pragma once

#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <span>
#include <thread>
#include <vector>

namespace kit::xlsx {

class ChunkCompressor;

inline constexpr size_t kDeflateChunkSize = 1 << 20;

struct DeflateOptions {
    int level = 5;  // zlib's levels 1 to 9
    // Threads that compress: 1 compresses on the calling thread and starts none; 0 takes up to 4 of the
    // machine's cores.
    unsigned threads = 0;
};

class ParallelDeflater {
  public:
    // `output` receives the compressed bytes in order; the view is valid during the call only.
    using Output = std::function<void(std::span<const uint8_t>)>;

    ParallelDeflater(DeflateOptions options, Output output);
    ~ParallelDeflater();
    ParallelDeflater(const ParallelDeflater&) = delete;
    ParallelDeflater& operator=(const ParallelDeflater&) = delete;

    // Adds input. Raises std::bad_alloc when zlib has no memory, and whatever the output raises.
    void Write(std::span<const uint8_t> bytes);
    // Compresses what is left, ends the stream and stops the threads; nothing may be written after it.
    void Finish();

    uint64_t bytesIn() const { return bytesIn_; }
    uint64_t bytesOut() const { return bytesOut_; }
    // CRC-32 of the input so far, as ZIP and gzip compute it.
    uint32_t crc() const { return crc_; }
    // How many compressing threads the stream started (none for a stream of one chunk).
    size_t threadsStarted() const { return threadsStarted_; }

  private:
    struct Job;

    void Submit(bool last);
    // An empty job, reusing the buffers of one already written out when there is one.
    std::unique_ptr<Job> NewJob();
    void Compress(Job& job, std::unique_ptr<ChunkCompressor>& compressor);
    void WorkerLoop();
    void StartWorkers();
    void StopWorkers();
    // Writes out the finished jobs at the head of the queue; waits for the oldest while more than
    // `keep` jobs are queued.
    void Drain(size_t keep);

    DeflateOptions options_;
    Output output_;
    std::unique_ptr<ChunkCompressor>
        callerCompressor_;                     // compresses on the calling thread when no worker runs
    std::unique_ptr<Job> filling_;             // the chunk being filled
    std::deque<std::unique_ptr<Job>> queue_;   // handed on, oldest first
    std::vector<std::unique_ptr<Job>> spare_;  // written out, kept for their buffers
    std::vector<std::thread> workers_;
    std::mutex mutex_;
    std::condition_variable work_;  // a job was queued, or the workers are to stop
    std::condition_variable done_;  // a job was finished
    size_t started_ = 0;            // jobs of queue_ that a worker has taken
    bool stopping_ = false;
    bool workersTried_ = false;
    size_t threadsStarted_ = 0;
    uint64_t bytesIn_ = 0;
    uint64_t bytesOut_ = 0;
    uint32_t crc_ = 0;
    bool finished_ = false;
};

}  // namespace kit::xlsx
