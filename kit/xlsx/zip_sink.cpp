/*
 * Two buffered sinks gather small appends in a 1 MiB vector and pass them on in large pieces:
 * FileSink writes them to a file descriptor, and ForwardingSink hands them to another
 * kit::ByteSink. Both report size() as the bytes already sent plus the bytes still buffered, so a
 * ZIP writer can read exact offsets before anything is flushed. After the last Write the caller
 * must call Flush(), or the tail stays in memory.
 */
#include "xlsx/zip_sink.h"

#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string>

#include "xlsx/package_error.h"

namespace kit::xlsx {

FileSink::FileSink(int fd) : fd_(fd) {
    // The full capacity is reserved up front, so appends within the limit never reallocate.
    buffer_.reserve(kBufferSize);
}

void FileSink::Write(std::span<const uint8_t> bytes) {
    // Example: with 1,000,000 bytes buffered and a 100,000-byte piece, the sum of 1,100,000
    // exceeds 1,048,576, so the buffer is flushed first and the piece is then buffered alone.
    if (buffer_.size() + bytes.size() <= kBufferSize) {
        buffer_.insert(buffer_.end(), bytes.begin(), bytes.end());
        return;
    }
    // The buffer is flushed before a large piece goes out directly, which keeps the file's bytes
    // in the order of the Write calls.
    Flush();
    if (bytes.size() >= kBufferSize) {
        WriteOut(bytes);  // a large piece goes straight to the file, without a copy
    } else {
        buffer_.insert(buffer_.end(), bytes.begin(), bytes.end());
    }
}

void FileSink::Flush() {
    WriteOut(buffer_);
    buffer_.clear();
}

void FileSink::WriteOut(std::span<const uint8_t> bytes) {
    // write may take fewer bytes than asked, so the loop steps past what was taken until nothing
    // is left; an empty span makes no call at all.
    while (!bytes.empty()) {
        const ssize_t done = ::write(fd_, bytes.data(), bytes.size());
        if (done < 0) {
            // An interrupted call wrote nothing, so it is simply retried.
            if (errno == EINTR) continue;
            throw PackageError(std::string("cannot save file: ") + std::strerror(errno));
        }
        written_ += static_cast<uint64_t>(done);
        bytes = bytes.subspan(static_cast<size_t>(done));
    }
}

ForwardingSink::ForwardingSink(kit::ByteSink& out) : out_(out) {
    buffer_.reserve(kBufferSize);
}

void ForwardingSink::Write(std::span<const uint8_t> bytes) {
    if (buffer_.size() + bytes.size() <= kBufferSize) {
        buffer_.insert(buffer_.end(), bytes.begin(), bytes.end());
        return;
    }
    Flush();
    if (bytes.size() >= kBufferSize) {
        out_.Write(bytes);  // a large piece goes straight on, without a copy
        passed_ += bytes.size();
    } else {
        buffer_.insert(buffer_.end(), bytes.begin(), bytes.end());
    }
}

void ForwardingSink::Flush() {
    // passed_ grows only after out_.Write returns, so if the write throws, the bytes still count
    // as buffered and are not cleared.
    if (buffer_.empty()) return;
    out_.Write(buffer_);
    passed_ += buffer_.size();
    buffer_.clear();
}

}  // namespace kit::xlsx
