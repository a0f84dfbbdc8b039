/*
 * Reads entries of a ZIP archive held in memory, and writes such archives through libzip.
 * ZipReader reads the central directory once when it is constructed and builds a case-folding name
 * index over it. Each Read then locates the entry, checks its stated size against the per-entry
 * limit and the running total, and hands it to the inflater. WriteZip adds each entry to a libzip
 * archive backed by a growable memory buffer, closes the archive so it is written into that
 * buffer, then reopens the buffer and copies its bytes out.
 */
#include "xlsx/zip_archive.h"

#include <zip.h>

#include <algorithm>
#include <memory>
#include <new>

#include "xlsx/package_error.h"

namespace kit::xlsx {

namespace {

// 1 January 1980, 00:00:00, the earliest DOS date: entries carry no trace of when they were written.
constexpr zip_uint16_t kDosDate = (0 << 9) | (1 << 5) | 1;
constexpr zip_uint16_t kDosTime = 0;

// Deflate level 5: on worksheet text it gives files within a fraction of a percent of level 6 (zlib's
// default) in about half the time, because level 6 follows much longer match chains through the
// repetitive markup for almost no gain.
constexpr int kDeflateLevel = 5;

// Falls back to a fixed text when libzip gives no message.
std::string ErrorText(zip_error_t* error) {
    const char* text = zip_error_strerror(error);
    return text ? text : "unknown error";
}

// Pairs zip_error_init with zip_error_fini, so the error is released on every return and throw of
// WriteZip.
struct ErrorHolder {
    zip_error_t error;
    ErrorHolder() { zip_error_init(&error); }
    ~ErrorHolder() { zip_error_fini(&error); }
};

// Whole mebibytes are shown as such and anything else in bytes: 536870912 gives "512 MiB", while
// 1000 gives "1000 bytes".
std::string SizeText(uint64_t bytes) {
    if (bytes >= (1u << 20) && bytes % (1u << 20) == 0) return std::to_string(bytes >> 20) + " MiB";
    return std::to_string(bytes) + " bytes";
}

}  // namespace

// directory_ is read before index_ is built from it, and the index keeps a pointer to directory_;
// a copy would leave the index pointing at the old directory, and copying is deleted.
ZipReader::ZipReader(std::span<const uint8_t> bytes, ZipLimits limits) : bytes_(bytes), limits_(limits) {
    // An empty span is refused here with its own message, before the end-record search runs.
    if (bytes.empty()) ThrowNotPackage("the data is empty");
    directory_ = ReadZipDirectory(bytes_, limits_.maxEntries);
    index_ = ZipNameIndex(directory_);
}

ZipReader::~ZipReader() = default;

std::optional<size_t> ZipReader::Locate(std::string_view name) const {
    // Empty names and names with an embedded NUL are reported as absent without a lookup.
    if (name.empty() || name.find('\0') != std::string_view::npos) return std::nullopt;
    return index_.Find(name);
}

bool ZipReader::Has(std::string_view name) const {
    return Locate(name).has_value();
}

std::optional<std::string> ZipReader::Read(std::string_view name) {
    const std::optional<size_t> index = Locate(name);
    if (!index) return std::nullopt;
    const ZipDirectoryEntry& entry = directory_.entries[*index];
    const std::string shownName = NameForMessage(name);
    // The stated size decides the buffer; the inflater refuses data that does not fill it exactly.
    if (entry.size > limits_.maxEntrySize) {
        ThrowNotPackage("part " + shownName + " is larger than " + SizeText(limits_.maxEntrySize));
    }
    // This is the room left in the total budget, with totalRead_ clamped so the subtraction cannot
    // wrap: with the 2048 MiB default and 2000 MiB already read, an entry over 48 MiB is refused.
    if (entry.size > limits_.maxTotalRead - std::min(totalRead_, limits_.maxTotalRead)) {
        ThrowNotPackage("the parts add up to more than " + SizeText(limits_.maxTotalRead));
    }
    std::string data;
    inflater_.Extract(bytes_, entry, shownName, data);
    // The stated size is counted only after Extract succeeds, and reading the same entry twice
    // counts it twice.
    totalRead_ += entry.size;
    return data;
}

std::vector<std::string> ZipReader::Names() const {
    std::vector<std::string> names;
    names.reserve(directory_.entries.size());
    for (const ZipDirectoryEntry& entry : directory_.entries) names.emplace_back(directory_.NameOf(entry));
    return names;
}

std::vector<uint8_t> WriteZip(const std::vector<ZipEntry>& entries) {
    ErrorHolder err;
    // A growable memory buffer that zip_close writes the finished archive into.
    zip_source_t* target = zip_source_buffer_create(nullptr, 0, 0, &err.error);
    if (!target) throw std::bad_alloc();
    // An extra reference keeps the buffer alive after zip_close releases the archive's reference,
    // so it can be read back; targetGuard drops that extra reference on return.
    zip_source_keep(target);
    std::unique_ptr<zip_source_t, void (*)(zip_source_t*)> targetGuard(target, zip_source_free);

    zip_t* archive = zip_open_from_source(target, ZIP_TRUNCATE, &err.error);
    if (!archive) throw PackageError("cannot create the package: " + ErrorText(&err.error));
    // The error text is taken before zip_discard frees the archive, which is then abandoned
    // without being written.
    auto fail = [&](const std::string& what) {
        std::string text = what + ": " + ErrorText(zip_get_error(archive));
        zip_discard(archive);
        throw PackageError("cannot create the package: " + text);
    };
    for (const ZipEntry& entry : entries) {
        // libzip reads these bytes at zip_close; they stay valid because entries is held for the
        // whole call.
        zip_source_t* data = zip_source_buffer(archive, entry.data.data(), entry.data.size(), 0);
        if (!data) fail("out of memory");
        zip_int64_t index = zip_file_add(archive, entry.name.c_str(), data, ZIP_FL_ENC_UTF_8);
        if (index < 0) {
            // The archive did not take this source over, so it is freed here.
            zip_source_free(data);
            fail("cannot add " + NameForMessage(entry.name));
        }
        auto at = static_cast<zip_uint64_t>(index);
        // The fixed date, time and level make the output depend only on the entries and their
        // order.
        if (zip_set_file_compression(archive, at, ZIP_CM_DEFLATE, kDeflateLevel) != 0 ||
            zip_file_set_dostime(archive, at, kDosTime, kDosDate, 0) != 0) {
            fail("cannot set up " + NameForMessage(entry.name));
        }
    }
    if (zip_close(archive) != 0) fail("cannot finish the archive");

    // The buffer is reopened to read back what zip_close wrote; openGuard is declared after
    // targetGuard, so it closes the source before the extra reference is dropped.
    if (zip_source_open(target) != 0) throw PackageError("cannot read back the package");
    std::unique_ptr<zip_source_t, int (*)(zip_source_t*)> openGuard(target, zip_source_close);
    zip_stat_t st;
    zip_stat_init(&st);
    if (zip_source_stat(target, &st) != 0 || !(st.valid & ZIP_STAT_SIZE)) {
        throw PackageError("cannot read back the package");
    }
    std::vector<uint8_t> bytes(static_cast<size_t>(st.size));
    // An empty buffer skips the read; a short read counts as failure below.
    zip_int64_t got = bytes.empty() ? 0 : zip_source_read(target, bytes.data(), bytes.size());
    if (got < 0 || static_cast<uint64_t>(got) != st.size) throw PackageError("cannot read back the package");
    return bytes;
}

}  // namespace kit::xlsx
