#include "xlsx/zip_sink.h"

#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string>

#include "xlsx/package_error.h"

namespace kit::xlsx {

FileSink::FileSink(int fd) : fd_(fd) {
    buffer_.reserve(kBufferSize);
}

void FileSink::Write(std::span<const uint8_t> bytes) {
    if (buffer_.size() + bytes.size() <= kBufferSize) {
        buffer_.insert(buffer_.end(), bytes.begin(), bytes.end());
        return;
    }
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
    while (!bytes.empty()) {
        const ssize_t done = ::write(fd_, bytes.data(), bytes.size());
        if (done < 0) {
            if (errno == EINTR) continue;
            throw PackageError(std::string("cannot save file: ") + std::strerror(errno));
        }
        written_ += static_cast<uint64_t>(done);
        bytes = bytes.subspan(static_cast<size_t>(done));
    }
}

}  // namespace kit::xlsx
