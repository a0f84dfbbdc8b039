// The reader and writer of one file format, as the file operations use it.
//
// A codec turns a file's bytes into a workbook and a workbook into bytes; it knows nothing of files,
// paths or the workbook's error message. Each format's codec lives in its own layer (kit/xlsx, kit/xls)
// and is adapted to this interface here in io, so the codecs never depend on io.
#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include "model/byte_sink.h"
#include "model/file_kind.h"
#include "model/read_options.h"

namespace kit {
class Book;
}

namespace kit::io {

class Codec {
  public:
    virtual ~Codec() = default;

    // Fills `into`, a new and empty workbook of the codec's kind, from a file's bytes, reading what
    // `options` asks for. Raises FileError with the message for the user when the bytes are not a
    // readable file of the format or the options name what the file does not hold.
    virtual void Read(std::span<const uint8_t> bytes, const ReadOptions& options, Book& into) const = 0;

    // Writes the workbook's file to `sink`. Raises FileError when the workbook cannot be written (and
    // whatever the sink raises). The same workbook always gives the same bytes.
    virtual void Write(const Book& book, ByteSink& sink) const = 0;

    // Write into memory.
    std::vector<uint8_t> WriteBytes(const Book& book) const;

    // Partial loads: whether Read keeps what a partial load skips (Sheet::skipped), so a save can
    // write it back. Without it a save after a partial load is refused.
    virtual bool KeepsSkippedContent() const { return false; }
};

// The codec of a workbook kind: the one place where a format's codec is chosen.
std::unique_ptr<const Codec> CodecFor(FileKind kind);

}  // namespace kit::io
