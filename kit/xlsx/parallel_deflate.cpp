#include "xlsx/parallel_deflate.h"

#include <zlib.h>

#include <algorithm>
#include <exception>
#include <new>
#include <stdexcept>
#include <thread>
#include <utility>

namespace kit::xlsx {

namespace {

constexpr size_t kWindowSize = 32 * 1024;  // the farthest back a deflate match may reach

}  // namespace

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
        // Room for a quarter of the input to start with, doubled while deflate asks for more: the
        // sheets' XML shrinks far more than that, and a buffer the size of the input would keep a
        // mebibyte per chunk in flight resident for nothing.
        out.resize(input.size() / 4 + 4096);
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

struct ParallelDeflater::Job {
    std::vector<uint8_t> dictionary;  // the input just before this chunk, at most kWindowSize bytes
    std::vector<uint8_t> input;
    bool last = false;
    // Filled by whoever compresses the job; read once `done` is set.
    std::vector<uint8_t> output;
    uint32_t crc = 0;
    std::exception_ptr error;
    bool done = false;
};

ParallelDeflater::ParallelDeflater(DeflateOptions options, Output output)
    : options_(options), output_(std::move(output)), filling_(std::make_unique<Job>()) {}

std::unique_ptr<ParallelDeflater::Job> ParallelDeflater::NewJob() {
    if (spare_.empty()) return std::make_unique<Job>();
    std::unique_ptr<Job> job = std::move(spare_.back());
    spare_.pop_back();
    job->dictionary.clear();
    job->input.clear();
    job->output.clear();
    job->last = false;
    job->crc = 0;
    job->error = nullptr;
    job->done = false;
    return job;
}

ParallelDeflater::~ParallelDeflater() {
    StopWorkers();
}

void ParallelDeflater::Write(std::span<const uint8_t> bytes) {
    if (finished_) throw std::logic_error("deflate stream written after its end");
    bytesIn_ += bytes.size();
    while (!bytes.empty()) {
        // A full chunk is handed on only now that a byte beyond it is here, so it is never the last.
        if (filling_->input.size() == kDeflateChunkSize) Submit(false);
        const size_t take = std::min(kDeflateChunkSize - filling_->input.size(), bytes.size());
        filling_->input.insert(filling_->input.end(), bytes.begin(),
                               bytes.begin() + static_cast<std::ptrdiff_t>(take));
        bytes = bytes.subspan(take);
    }
}

void ParallelDeflater::Finish() {
    if (finished_) return;
    Submit(true);
    Drain(0);
    StopWorkers();
    finished_ = true;
}

void ParallelDeflater::Submit(bool last) {
    std::unique_ptr<Job> next = NewJob();
    if (!last) {
        const std::vector<uint8_t>& input = filling_->input;
        next->dictionary.assign(
            input.end() - static_cast<std::ptrdiff_t>(std::min(input.size(), kWindowSize)), input.end());
        next->input.reserve(kDeflateChunkSize);
    }
    std::unique_ptr<Job> job = std::exchange(filling_, std::move(next));
    job->last = last;
    // Threads pay only from the second chunk on: a stream that fits one chunk (most parts of a package)
    // is compressed on the calling thread without starting any.
    if (!workersTried_ && !last) StartWorkers();
    if (workers_.empty()) {
        Compress(*job, callerCompressor_);
        job->done = true;
        queue_.push_back(std::move(job));
    } else {
        {
            std::lock_guard lock(mutex_);
            queue_.push_back(std::move(job));
        }
        work_.notify_one();
    }
    Drain(std::max<size_t>(workers_.size(), 1));
}

void ParallelDeflater::Compress(Job& job, std::unique_ptr<ChunkCompressor>& compressor) {
    try {
        if (!compressor) compressor = std::make_unique<ChunkCompressor>(options_.level);
        compressor->Compress(job.dictionary, job.input, job.last, job.output);
        job.crc = static_cast<uint32_t>(crc32(0, job.input.data(), static_cast<uInt>(job.input.size())));
    } catch (...) {
        job.error = std::current_exception();
    }
}

void ParallelDeflater::WorkerLoop() {
    std::unique_ptr<ChunkCompressor> compressor;
    for (;;) {
        Job* job = nullptr;
        {
            std::unique_lock lock(mutex_);
            work_.wait(lock, [&] { return stopping_ || started_ < queue_.size(); });
            if (stopping_) return;
            job = queue_[started_++].get();
        }
        Compress(*job, compressor);
        {
            std::lock_guard lock(mutex_);
            job->done = true;
        }
        done_.notify_all();
    }
}

void ParallelDeflater::StartWorkers() {
    workersTried_ = true;
    const unsigned threads =
        options_.threads > 0 ? options_.threads : std::clamp(std::thread::hardware_concurrency(), 1u, 4u);
    if (threads <= 1) return;
    try {
        workers_.reserve(threads);
        for (unsigned i = 0; i < threads; ++i) workers_.emplace_back([this] { WorkerLoop(); });
    } catch (...) {
        // Fewer threads (or none: the calling thread compresses) only take longer; the bytes stay the same.
    }
}

void ParallelDeflater::StopWorkers() {
    threadsStarted_ = std::max(threadsStarted_, workers_.size());
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    work_.notify_all();
    for (std::thread& worker : workers_) worker.join();
    workers_.clear();
}

void ParallelDeflater::Drain(size_t keep) {
    for (;;) {
        std::unique_ptr<Job> job;
        {
            std::unique_lock lock(mutex_);
            if (queue_.empty()) return;
            if (!queue_.front()->done) {
                if (queue_.size() <= keep) return;
                done_.wait(lock, [&] { return queue_.front()->done; });
            }
            job = std::move(queue_.front());
            queue_.pop_front();
            if (started_ > 0) --started_;
        }
        if (job->error) std::rethrow_exception(job->error);
        output_(job->output);
        bytesOut_ += job->output.size();
        crc_ = static_cast<uint32_t>(crc32_combine(crc_, job->crc, static_cast<z_off_t>(job->input.size())));
        // Fresh 1 MiB buffers would cost page faults for every chunk; a few are kept for the next jobs.
        if (spare_.size() < 2) spare_.push_back(std::move(job));
    }
}

}  // namespace kit::xlsx
