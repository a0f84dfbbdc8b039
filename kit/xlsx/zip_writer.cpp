/*
 * Builds a ZIP archive in a single forward pass over a ByteSink. BeginEntry writes a local header
 * with zero CRC and sizes and opens an Encoder. Write sends data through that Encoder, which
 * either deflates it with a ParallelDeflater or stores it with a running CRC. EndEntry closes the
 * Encoder and writes a data descriptor with the final values. Each entry's name, flags, offset,
 * CRC and sizes are kept in entries_, so Finish can write the central directory and the end
 * records, switching any value above the options' limits to its ZIP64 form. Each entry needs
 * Begin, any number of Writes, then End, and Finish comes once, last.
 */
#include "xlsx/zip_writer.h"

#include <zlib.h>

#include <algorithm>
#include <stdexcept>

#include "xlsx/package_error.h"

namespace kit::xlsx {

namespace {

// Record signatures; U32 writes them low byte first, which is the byte order the format reads.
constexpr uint32_t kLocalHeaderSignature = 0x04034b50;
constexpr uint32_t kDataDescriptorSignature = 0x08074b50;
constexpr uint32_t kCentralHeaderSignature = 0x02014b50;
constexpr uint32_t kZip64EndSignature = 0x06064b50;
constexpr uint32_t kZip64LocatorSignature = 0x07064b50;
constexpr uint32_t kEndSignature = 0x06054b50;

// Bit 3 says the CRC and sizes follow the data in a descriptor; bit 11 marks the name as UTF-8.
constexpr uint16_t kFlagDataDescriptor = 1 << 3;
constexpr uint16_t kFlagUtf8Name = 1 << 11;
// Header ID of the ZIP64 extended information extra field.
constexpr uint16_t kZip64ExtraId = 0x0001;

// Version 4.5 (ZIP64) of the format, made on MS-DOS (host 0): attributes are left zero.
constexpr uint16_t kVersionMadeBy = 45;
// Version needed to extract, as major times ten plus minor: 1.0 for stored data, 2.0 for deflate,
// 4.5 for ZIP64.
constexpr uint16_t kVersionStore = 10;
constexpr uint16_t kVersionDeflate = 20;
constexpr uint16_t kVersionZip64 = 45;

// 1 January 1980, 00:00:00: the earliest DOS date, the same for every entry.
constexpr uint16_t kDosDate = (0 << 9) | (1 << 5) | 1;
constexpr uint16_t kDosTime = 0;

// A field holding one of these values tells a reader to take the real value from the ZIP64 extra
// field or the ZIP64 end record.
constexpr uint32_t kOverflow32 = 0xFFFFFFFF;
constexpr uint16_t kOverflow16 = 0xFFFF;

// Little-endian fields of one record.
class Record {
  public:
    // Put emits the lowest byte first; for example, U16(0x1234) appends 0x34 and then 0x12.
    Record& U16(uint16_t v) { return Put(v, 2); }
    Record& U32(uint32_t v) { return Put(v, 4); }
    Record& U64(uint64_t v) { return Put(v, 8); }
    Record& Text(std::string_view text) {
        bytes_.insert(bytes_.end(), text.begin(), text.end());
        return *this;
    }
    Record& Append(const Record& other) {
        bytes_.insert(bytes_.end(), other.bytes_.begin(), other.bytes_.end());
        return *this;
    }
    size_t size() const { return bytes_.size(); }
    void WriteTo(ByteSink& sink) const { sink.Write(bytes_); }

  private:
    Record& Put(uint64_t v, int count) {
        for (int i = 0; i < count; ++i) bytes_.push_back(static_cast<uint8_t>(v >> (8 * i)));
        return *this;
    }
    std::vector<uint8_t> bytes_;
};

// A byte at or above 0x80 makes BeginEntry set the UTF-8 name flag; a plain ASCII name reads the
// same either way, so it is left unflagged.
bool IsAscii(std::string_view name) {
    return std::all_of(name.begin(), name.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; });
}

uint32_t Crc32(uint32_t crc, std::span<const uint8_t> bytes) {
    // zlib's length is 32 bits wide, so larger pieces go in steps.
    while (!bytes.empty()) {
        // crc32 carries on from the running value, so 1 GiB steps give the same result as one call
        // over the whole span.
        const size_t step = std::min<size_t>(bytes.size(), 1u << 30);
        crc = static_cast<uint32_t>(::crc32(crc, bytes.data(), static_cast<uInt>(step)));
        bytes = bytes.subspan(step);
    }
    return crc;
}

}  // namespace

// The data of one entry on its way to the sink: deflated, or stored as it is.
class ZipWriter::Encoder {
  public:
    // Only Deflate gets a ParallelDeflater; for Store, deflater_ stays null and Write takes the
    // stored path. The callback sends the compressed bytes to sink_ in whatever pieces the
    // deflater emits.
    Encoder(ZipMethod method, const DeflateOptions& options, ByteSink& sink) : sink_(sink) {
        if (method == ZipMethod::Deflate) {
            deflater_ = std::make_unique<ParallelDeflater>(
                options, [this](std::span<const uint8_t> bytes) { sink_.Write(bytes); });
        }
    }

    void Write(std::span<const uint8_t> bytes) {
        if (deflater_) {
            deflater_->Write(bytes);
            return;
        }
        // Stored data keeps its own CRC and byte count, because no deflater tracks them. The CRC
        // starts from zero, zlib's starting value.
        crc_ = Crc32(crc_, bytes);
        size_ += bytes.size();
        sink_.Write(bytes);
    }

    // The deflater's counts are read only after its Finish; a stored entry's size and
    // compressedSize are equal.
    void Finish(Entry& entry) {
        if (deflater_) {
            deflater_->Finish();
            entry.crc = deflater_->crc();
            entry.size = deflater_->bytesIn();
            entry.compressedSize = deflater_->bytesOut();
        } else {
            entry.crc = crc_;
            entry.size = entry.compressedSize = size_;
        }
    }

  private:
    ByteSink& sink_;
    std::unique_ptr<ParallelDeflater> deflater_;
    uint32_t crc_ = 0;
    uint64_t size_ = 0;
};

ZipWriter::ZipWriter(ByteSink& sink, ZipWriterOptions options) : sink_(sink), options_(options) {}

ZipWriter::~ZipWriter() = default;

void ZipWriter::BeginEntry(std::string_view name, ZipMethod method) {
    // Calls made in the wrong order raise logic_error, while bad input raises PackageError.
    if (finished_ || open_) throw std::logic_error("ZIP entry begun while another is open or after the end");
    if (name.empty()) throw PackageError("cannot create the package: an entry has no name");
    // The local and central headers hold the name length in a 16-bit field.
    if (name.size() > 0xFFFF) throw PackageError("cannot create the package: an entry name is too long");

    Entry entry{std::string(name), method, kFlagDataDescriptor};
    if (!IsAscii(name)) entry.flags |= kFlagUtf8Name;
    // The offset is taken before the header is written, so it points at the header's signature.
    // Because sink size() includes buffered bytes, the offset is exact before any flush.
    entry.offset = sink_.size();
    Record header;
    header.U32(kLocalHeaderSignature)
        .U16(method == ZipMethod::Deflate ? kVersionDeflate : kVersionStore)
        .U16(entry.flags)
        .U16(static_cast<uint16_t>(method))
        .U16(kDosTime)
        .U16(kDosDate)
        .U32(0)  // CRC and sizes follow the data, in the descriptor
        .U32(0)
        .U32(0)
        .U16(static_cast<uint16_t>(name.size()))
        .U16(0)
        .Text(name);
    open_ = std::make_unique<Encoder>(method, options_.deflate, sink_);
    entries_.push_back(std::move(entry));
    header.WriteTo(sink_);
}

void ZipWriter::Write(std::span<const uint8_t> bytes) {
    if (!open_) throw std::logic_error("ZIP data written outside an entry");
    open_->Write(bytes);
}

void ZipWriter::EndEntry() {
    if (!open_) throw std::logic_error("ZIP entry ended without being begun");
    // BeginEntry pushes the open entry last, so back() is the entry now being ended.
    Entry& entry = entries_.back();
    open_->Finish(entry);
    // open_ is cleared before the descriptor is written, so a failed descriptor write still leaves
    // no entry open.
    open_.reset();
    Record descriptor;
    descriptor.U32(kDataDescriptorSignature).U32(entry.crc);
    // When either size is above zip64Bytes, both are written as 8 bytes, compressed size first.
    // Example: a 6 GiB entry that compresses to 1 GiB still gets two 8-byte fields.
    if (Zip64Size(entry.size) || Zip64Size(entry.compressedSize)) {
        descriptor.U64(entry.compressedSize).U64(entry.size);
    } else {
        descriptor.U32(static_cast<uint32_t>(entry.compressedSize)).U32(static_cast<uint32_t>(entry.size));
    }
    descriptor.WriteTo(sink_);
}

void ZipWriter::AddEntry(std::string_view name, std::string_view data, ZipMethod method) {
    BeginEntry(name, method);
    Write(data);
    EndEntry();
}

void ZipWriter::Finish() {
    if (finished_ || open_) throw std::logic_error("ZIP archive finished twice or with an entry open");
    // The central directory starts at the current end of the sink, right after the last
    // descriptor.
    const uint64_t directoryOffset = sink_.size();
    for (const Entry& entry : entries_) {
        // The ZIP64 extra field holds, in this order, those of the three values that do not fit.
        Record zip64;
        const bool bigSize = Zip64Size(entry.size);
        const bool bigCompressed = Zip64Size(entry.compressedSize);
        const bool bigOffset = Zip64Size(entry.offset);
        // Example: an entry of 6 GiB at offset 100 with a small compressed size puts only the
        // 8-byte size here. The extra field is then 12 bytes long, and only the central header's
        // uncompressed size becomes 0xFFFFFFFF.
        if (bigSize) zip64.U64(entry.size);
        if (bigCompressed) zip64.U64(entry.compressedSize);
        if (bigOffset) zip64.U64(entry.offset);
        Record extra;
        if (zip64.size() > 0) extra.U16(kZip64ExtraId).U16(static_cast<uint16_t>(zip64.size())).Append(zip64);

        // An entry that needs a ZIP64 extra field asks for version 4.5; otherwise the version
        // depends on the method, as in the local header.
        const uint16_t version = zip64.size() > 0                     ? kVersionZip64
                                 : entry.method == ZipMethod::Deflate ? kVersionDeflate
                                                                      : kVersionStore;
        Record header;
        header.U32(kCentralHeaderSignature)
            .U16(kVersionMadeBy)
            .U16(version)
            .U16(entry.flags)
            .U16(static_cast<uint16_t>(entry.method))
            .U16(kDosTime)
            .U16(kDosDate)
            .U32(entry.crc)
            .U32(bigCompressed ? kOverflow32 : static_cast<uint32_t>(entry.compressedSize))
            .U32(bigSize ? kOverflow32 : static_cast<uint32_t>(entry.size))
            .U16(static_cast<uint16_t>(entry.name.size()))
            .U16(static_cast<uint16_t>(extra.size()))
            .U16(0)  // comment
            .U16(0)  // disk
            .U16(0)  // internal attributes
            .U32(0)  // external attributes
            .U32(bigOffset ? kOverflow32 : static_cast<uint32_t>(entry.offset))
            .Text(entry.name)
            .Append(extra);
        header.WriteTo(sink_);
    }
    // The directory size is the difference between sink sizes before and after the central
    // headers.
    const uint64_t directorySize = sink_.size() - directoryOffset;
    const uint64_t count = entries_.size();
    // With the default limit of 0xFFFF, 65,535 entries still fit the 16-bit counts, and 65,536
    // entries switch to ZIP64.
    const bool manyEntries = count > options_.zip64Entries;
    const bool bigDirectory = Zip64Size(directorySize);
    const bool farDirectory = Zip64Size(directoryOffset);

    if (manyEntries || bigDirectory || farDirectory) {
        // This offset is taken before the ZIP64 end record is written, so the locator that follows
        // can point at it.
        const uint64_t zip64EndOffset = sink_.size();
        Record end64;
        // 44 is the record's 56 bytes minus the 4-byte signature and the 8-byte size field.
        end64.U32(kZip64EndSignature)
            .U64(44)  // the size of the rest of this record
            .U16(kVersionMadeBy)
            .U16(kVersionZip64)
            .U32(0)  // this disk
            .U32(0)  // the disk of the directory
            .U64(count)
            .U64(count)
            .U64(directorySize)
            .U64(directoryOffset);
        // The locator names disk 0, the ZIP64 end record's offset and a total of one disk. It goes
        // into the same Record, so both records reach the sink in one Write.
        end64.U32(kZip64LocatorSignature).U32(0).U64(zip64EndOffset).U32(1);
        end64.WriteTo(sink_);
    }
    // A count that does not fit becomes 0xFFFF, and readers then take the count from the ZIP64 end
    // record.
    const uint16_t count16 = manyEntries ? kOverflow16 : static_cast<uint16_t>(count);
    Record end;
    end.U32(kEndSignature)
        .U16(0)
        .U16(0)
        .U16(count16)
        .U16(count16)
        .U32(bigDirectory ? kOverflow32 : static_cast<uint32_t>(directorySize))
        .U32(farDirectory ? kOverflow32 : static_cast<uint32_t>(directoryOffset))
        .U16(0);  // comment
    end.WriteTo(sink_);
    // With a FileSink or ForwardingSink, the archive's tail may still be buffered; the caller's
    // Flush completes it.
    finished_ = true;
}

}  // namespace kit::xlsx
