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

std::string ErrorText(zip_error_t* error) {
    const char* text = zip_error_strerror(error);
    return text ? text : "unknown error";
}

struct ErrorHolder {
    zip_error_t error;
    ErrorHolder() { zip_error_init(&error); }
    ~ErrorHolder() { zip_error_fini(&error); }
};

// Package part names compare without regard to ASCII case; other bytes compare as they are.
std::string FoldCase(std::string_view name) {
    std::string folded(name);
    for (char& c : folded) {
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    }
    return folded;
}

std::string SizeText(uint64_t bytes) {
    if (bytes >= (1u << 20) && bytes % (1u << 20) == 0) return std::to_string(bytes >> 20) + " MiB";
    return std::to_string(bytes) + " bytes";
}

}  // namespace

ZipReader::ZipReader(std::span<const uint8_t> bytes, ZipLimits limits) : limits_(limits) {
    ErrorHolder err;
    if (bytes.empty()) ThrowNotPackage("the data is empty");
    zip_source_t* source = zip_source_buffer_create(bytes.data(), bytes.size(), 0, &err.error);
    if (!source) throw std::bad_alloc();
    archive_ = zip_open_from_source(source, ZIP_RDONLY, &err.error);
    if (!archive_) {
        zip_source_free(source);
        int code = zip_error_code_zip(&err.error);
        if (code == ZIP_ER_NOZIP) ThrowNotPackage("not a ZIP archive");
        if (code == ZIP_ER_MEMORY) throw std::bad_alloc();
        ThrowNotPackage("damaged ZIP archive (" + ErrorText(&err.error) + ")");
    }
    zip_int64_t count = zip_get_num_entries(archive_, 0);
    if (count < 0 || static_cast<uint64_t>(count) > limits_.maxEntries) {
        zip_discard(archive_);
        archive_ = nullptr;
        ThrowNotPackage("the archive has more than " + std::to_string(limits_.maxEntries) + " entries");
    }
    try {
        entries_.reserve(static_cast<size_t>(count));
        for (zip_int64_t i = 0; i < count; ++i) {
            const char* name = zip_get_name(archive_, static_cast<zip_uint64_t>(i), ZIP_FL_ENC_GUESS);
            if (name) entries_.emplace(FoldCase(name), i);
        }
    } catch (...) {
        zip_discard(archive_);
        archive_ = nullptr;
        throw;
    }
}

ZipReader::~ZipReader() {
    if (archive_) zip_discard(archive_);
}

int64_t ZipReader::Locate(std::string_view name) const {
    if (name.empty() || name.find('\0') != std::string_view::npos) return -1;
    auto it = entries_.find(FoldCase(name));
    return it != entries_.end() ? it->second : -1;
}

bool ZipReader::Has(std::string_view name) const {
    return Locate(name) >= 0;
}

std::optional<std::string> ZipReader::Read(std::string_view name) {
    int64_t index = Locate(name);
    if (index < 0) return std::nullopt;
    const std::string shownName = NameForMessage(name);
    zip_stat_t st;
    zip_stat_init(&st);
    if (zip_stat_index(archive_, static_cast<zip_uint64_t>(index), 0, &st) != 0) {
        ThrowNotPackage("part " + shownName + " cannot be read");
    }
    // The stated size only decides an early refusal and the first reservation; the loop below counts
    // the bytes that really come out.
    uint64_t stated = (st.valid & ZIP_STAT_SIZE) ? st.size : 0;
    if (stated > limits_.maxEntrySize) {
        ThrowNotPackage("part " + shownName + " is larger than " + SizeText(limits_.maxEntrySize));
    }
    zip_file_t* file = zip_fopen_index(archive_, static_cast<zip_uint64_t>(index), 0);
    if (!file)
        ThrowNotPackage("part " + shownName + " cannot be read (" + ErrorText(zip_get_error(archive_)) + ")");
    std::unique_ptr<zip_file_t, int (*)(zip_file_t*)> guard(file, zip_fclose);

    std::string data;
    data.reserve(static_cast<size_t>(std::min<uint64_t>(stated, 64u << 20)));
    char buffer[64 * 1024];
    for (;;) {
        zip_int64_t got = zip_fread(file, buffer, sizeof buffer);
        if (got < 0) {
            ThrowNotPackage("part " + shownName + " is damaged (" + ErrorText(zip_file_get_error(file)) +
                            ")");
        }
        if (got == 0) break;
        if (data.size() + static_cast<uint64_t>(got) > limits_.maxEntrySize) {
            ThrowNotPackage("part " + shownName + " is larger than " + SizeText(limits_.maxEntrySize));
        }
        totalRead_ += static_cast<uint64_t>(got);
        if (totalRead_ > limits_.maxTotalRead) {
            ThrowNotPackage("the parts add up to more than " + SizeText(limits_.maxTotalRead));
        }
        data.append(buffer, static_cast<size_t>(got));
    }
    return data;
}

std::vector<std::string> ZipReader::Names() const {
    std::vector<std::string> names;
    zip_int64_t count = zip_get_num_entries(archive_, 0);
    for (zip_int64_t i = 0; i < count; ++i) {
        const char* name = zip_get_name(archive_, static_cast<zip_uint64_t>(i), ZIP_FL_ENC_GUESS);
        if (name) names.emplace_back(name);
    }
    return names;
}

std::vector<uint8_t> WriteZip(const std::vector<ZipEntry>& entries) {
    ErrorHolder err;
    zip_source_t* target = zip_source_buffer_create(nullptr, 0, 0, &err.error);
    if (!target) throw std::bad_alloc();
    zip_source_keep(target);
    std::unique_ptr<zip_source_t, void (*)(zip_source_t*)> targetGuard(target, zip_source_free);

    zip_t* archive = zip_open_from_source(target, ZIP_TRUNCATE, &err.error);
    if (!archive) throw PackageError("cannot create the package: " + ErrorText(&err.error));
    auto fail = [&](const std::string& what) {
        std::string text = what + ": " + ErrorText(zip_get_error(archive));
        zip_discard(archive);
        throw PackageError("cannot create the package: " + text);
    };
    for (const ZipEntry& entry : entries) {
        zip_source_t* data = zip_source_buffer(archive, entry.data.data(), entry.data.size(), 0);
        if (!data) fail("out of memory");
        zip_int64_t index = zip_file_add(archive, entry.name.c_str(), data, ZIP_FL_ENC_UTF_8);
        if (index < 0) {
            zip_source_free(data);
            fail("cannot add " + NameForMessage(entry.name));
        }
        auto at = static_cast<zip_uint64_t>(index);
        if (zip_set_file_compression(archive, at, ZIP_CM_DEFLATE, kDeflateLevel) != 0 ||
            zip_file_set_dostime(archive, at, kDosTime, kDosDate, 0) != 0) {
            fail("cannot set up " + NameForMessage(entry.name));
        }
    }
    if (zip_close(archive) != 0) fail("cannot finish the archive");

    if (zip_source_open(target) != 0) throw PackageError("cannot read back the package");
    std::unique_ptr<zip_source_t, int (*)(zip_source_t*)> openGuard(target, zip_source_close);
    zip_stat_t st;
    zip_stat_init(&st);
    if (zip_source_stat(target, &st) != 0 || !(st.valid & ZIP_STAT_SIZE)) {
        throw PackageError("cannot read back the package");
    }
    std::vector<uint8_t> bytes(static_cast<size_t>(st.size));
    zip_int64_t got = bytes.empty() ? 0 : zip_source_read(target, bytes.data(), bytes.size());
    if (got < 0 || static_cast<uint64_t>(got) != st.size) throw PackageError("cannot read back the package");
    return bytes;
}

}  // namespace kit::xlsx
