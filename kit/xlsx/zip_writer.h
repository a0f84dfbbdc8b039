// A streaming ZIP writer: each entry's bytes are compressed and handed to the sink as they come, in
// pieces of about 1 MiB, so no entry is ever held whole in memory.
//
//     MemorySink sink;                       // or FileSink over an open file
//     ZipWriter zip(sink);
//     zip.BeginEntry("xl/workbook.xml");
//     zip.Write(part1); zip.Write(part2);    // any number of pieces
//     zip.EndEntry();
//     zip.Finish();                          // the central directory
//
// Layout: every entry is a local header (CRC and sizes zero, general purpose flag 3 set), its data, and
// a data descriptor with the CRC and sizes, so the writer never seeks back; the central directory holds
// the same values. Sizes and offsets past 4 GiB, and more than 65,535 entries, take the ZIP64 forms
// (an 8-byte-size descriptor, the ZIP64 extra field in the central directory, the ZIP64 end records);
// local headers never carry ZIP64 fields. Every entry has the same DOS date and time (1 January 1980),
// and names that are not plain ASCII are flagged as UTF-8, so the same entries always give the same bytes.
#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "xlsx/parallel_deflate.h"
#include "xlsx/zip_sink.h"

namespace kit::xlsx {

enum class ZipMethod : uint16_t { Store = 0, Deflate = 8 };

struct ZipWriterOptions {
    DeflateOptions deflate;
    // Sizes and offsets above this many bytes, and entry counts above zip64Entries, are written in the
    // ZIP64 forms. The format's own limits by default; lower only to exercise the ZIP64 forms on small
    // archives.
    uint64_t zip64Bytes = 0xFFFFFFFF;
    uint64_t zip64Entries = 0xFFFF;
};

class ZipWriter {
  public:
    explicit ZipWriter(ByteSink& sink, ZipWriterOptions options = {});
    ~ZipWriter();
    ZipWriter(const ZipWriter&) = delete;
    ZipWriter& operator=(const ZipWriter&) = delete;

    // Starts an entry; the one before must have ended. Raises PackageError for a name that is empty or
    // longer than 65,535 bytes.
    void BeginEntry(std::string_view name, ZipMethod method = ZipMethod::Deflate);
    // Adds bytes to the open entry.
    void Write(std::span<const uint8_t> bytes);
    void Write(std::string_view text) {
        Write(std::span<const uint8_t>(reinterpret_cast<const uint8_t*>(text.data()), text.size()));
    }
    // Ends the open entry with its data descriptor.
    void EndEntry();
    // A whole entry at once.
    void AddEntry(std::string_view name, std::string_view data, ZipMethod method = ZipMethod::Deflate);
    // Writes the central directory and the end records; the archive is complete in the sink after it.
    void Finish();

    size_t entryCount() const { return entries_.size(); }

  private:
    struct Entry {
        std::string name;
        ZipMethod method;
        uint16_t flags;
        uint32_t crc = 0;
        uint64_t compressedSize = 0;
        uint64_t size = 0;
        uint64_t offset = 0;
    };
    class Encoder;

    bool Zip64Size(uint64_t value) const { return value > options_.zip64Bytes; }

    ByteSink& sink_;
    ZipWriterOptions options_;
    std::vector<Entry> entries_;
    std::unique_ptr<Encoder> open_;  // the open entry's encoder
    bool finished_ = false;
};

}  // namespace kit::xlsx
