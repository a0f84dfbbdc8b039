// Where a ZIP writer puts its bytes: a growing memory buffer, or an open file written through a buffer
// of about 1 MiB. Both only append.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "model/byte_sink.h"

namespace kit::xlsx {

class ByteSink {
  public:
    virtual ~ByteSink() = default;
    // Appends bytes. Raises PackageError when they cannot be written, std::bad_alloc without memory.
    virtual void Write(std::span<const uint8_t> bytes) = 0;
    // Bytes written so far.
    virtual uint64_t size() const = 0;
};

class MemorySink : public ByteSink {
  public:
    void Write(std::span<const uint8_t> bytes) override {
        bytes_.insert(bytes_.end(), bytes.begin(), bytes.end());
    }
    uint64_t size() const override { return bytes_.size(); }
    const std::vector<uint8_t>& bytes() const { return bytes_; }
    std::vector<uint8_t> Take() { return std::move(bytes_); }

  private:
    std::vector<uint8_t> bytes_;
};

// Writes to a file descriptor that the caller opened and closes; the sink neither opens nor closes it,
// so the caller decides where the file goes (a temporary file to be renamed, for instance).
class FileSink : public ByteSink {
  public:
    static constexpr size_t kBufferSize = 1 << 20;

    explicit FileSink(int fd);
    // Whatever is still buffered is lost unless Flush() was called: a destructor cannot report a failed
    // write.
    ~FileSink() override = default;
    FileSink(const FileSink&) = delete;
    FileSink& operator=(const FileSink&) = delete;

    void Write(std::span<const uint8_t> bytes) override;
    uint64_t size() const override { return written_ + buffer_.size(); }
    // Writes out the buffer. Raises PackageError "cannot save file: <reason>" on a failed write.
    void Flush();

  private:
    void WriteOut(std::span<const uint8_t> bytes);

    int fd_;
    std::vector<uint8_t> buffer_;
    uint64_t written_ = 0;
};

// Passes the bytes on to a workbook file's sink (model/byte_sink.h) through a buffer of about 1 MiB, so
// the many small records of a ZIP archive reach it in a few large writes.
class ForwardingSink : public ByteSink {
  public:
    static constexpr size_t kBufferSize = 1 << 20;

    explicit ForwardingSink(kit::ByteSink& out);
    ForwardingSink(const ForwardingSink&) = delete;
    ForwardingSink& operator=(const ForwardingSink&) = delete;

    void Write(std::span<const uint8_t> bytes) override;
    uint64_t size() const override { return passed_ + buffer_.size(); }
    // Passes on what is still buffered; nothing is passed on without it at the end.
    void Flush();

  private:
    kit::ByteSink& out_;
    std::vector<uint8_t> buffer_;
    uint64_t passed_ = 0;
};

}  // namespace kit::xlsx
