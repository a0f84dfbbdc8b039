// Whole-file reads and safe file writes for workbook files.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "model/byte_sink.h"

namespace kit::io {

// Reads a whole file (path in UTF-8). Raises FileError with "cannot open file: <reason>" when it
// cannot be read, and refuses files over maxBytes.
std::vector<uint8_t> ReadWholeFile(const std::string& path, uint64_t maxBytes = 2048ull << 20);

// A file written through a temporary file in the target's folder: the bytes go to the temporary file,
// and Commit renames it over the target, so a failed save never leaves a half-written file in place of
// the old one. Without Commit the temporary file is removed. Raises FileError with
// "cannot save file: <reason>".
//
// A symbolic link is followed: the link stays and the file it leads to is replaced. An existing target
// that is not a regular file (a folder, pipe, device or socket) is refused. The new file keeps the old
// one's permission bits, and its owner and group as far as the process may set them. A hard link to
// the old file keeps the old content, since the rename gives the name a new file.
class ReplacingFile final : public ByteSink {
  public:
    explicit ReplacingFile(const std::string& path);
    ~ReplacingFile();
    ReplacingFile(const ReplacingFile&) = delete;
    ReplacingFile& operator=(const ReplacingFile&) = delete;

    void Write(std::span<const uint8_t> bytes) override;
    // Makes the written bytes the target's content.
    void Commit();

  private:
    [[noreturn]] void Fail(int error);

    std::string path_;
    std::string tempPath_;
    int fd_ = -1;
};

}  // namespace kit::io
