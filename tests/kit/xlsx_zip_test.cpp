// The ZIP layer: round trips, deterministic output, limits and damaged archives.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "xlsx/package_error.h"
#include "xlsx/zip_archive.h"

namespace kit::xlsx {
namespace {

std::string MessageOf(const std::function<void()>& action) {
    try {
        action();
    } catch (const PackageError& e) {
        return e.what();
    }
    return "no error";
}

std::vector<ZipEntry> SampleEntries() {
    return {
        {"[Content_Types].xml", "<Types/>"}, {"xl/workbook.xml", std::string(100000, 'x')}, {"empty", ""}};
}

TEST(Zip, EntriesRoundTrip) {
    std::vector<uint8_t> bytes = WriteZip(SampleEntries());
    ZipReader reader(bytes);
    EXPECT_EQ(reader.Names(), (std::vector<std::string>{"[Content_Types].xml", "xl/workbook.xml", "empty"}));
    for (const ZipEntry& entry : SampleEntries())
        EXPECT_EQ(reader.Read(entry.name), entry.data) << entry.name;
    EXPECT_EQ(reader.Read("XL/Workbook.XML"), std::string(100000, 'x'));  // part names ignore case
    EXPECT_FALSE(reader.Read("missing"));
    EXPECT_FALSE(reader.Has("missing"));
}

TEST(Zip, SameEntriesGiveSameBytes) {
    std::vector<uint8_t> first = WriteZip(SampleEntries());
    std::vector<uint8_t> second = WriteZip(SampleEntries());
    EXPECT_EQ(first, second);
    // The DOS date of every entry is the fixed 1 January 1980 (date field 0x0021 at offset 12 of the
    // local header), not the time of writing.
    ASSERT_GT(first.size(), 14u);
    EXPECT_EQ(first[12] | (first[13] << 8), 0x21);
}

TEST(Zip, RefusesBytesThatAreNoArchive) {
    std::vector<uint8_t> empty;
    EXPECT_EQ(MessageOf([&] { ZipReader r(empty); }), "file is not an XLSX package: the data is empty");
    std::vector<uint8_t> garbage(5000, 0x41);
    EXPECT_EQ(MessageOf([&] { ZipReader r(garbage); }), "file is not an XLSX package: not a ZIP archive");
}

TEST(Zip, RefusesATruncatedArchive) {
    std::vector<uint8_t> bytes = WriteZip(SampleEntries());
    bytes.resize(bytes.size() / 2);
    std::string message = MessageOf([&] {
        ZipReader r(bytes);
        r.Read("xl/workbook.xml");
    });
    EXPECT_EQ(message.rfind("file is not an XLSX package: ", 0), 0u) << message;
}

TEST(Zip, RefusesADamagedEntry) {
    std::vector<ZipEntry> entries = {{"a.xml", std::string(20000, 'a') + std::string(20000, 'b')}};
    std::vector<uint8_t> bytes = WriteZip(entries);
    // Flip bytes in the middle of the compressed data: inflating fails or the checksum does not match.
    for (size_t i = 60; i < 70 && i < bytes.size(); ++i) bytes[i] ^= 0x5A;
    std::string message = MessageOf([&] {
        ZipReader r(bytes);
        r.Read("a.xml");
    });
    EXPECT_EQ(message.rfind("file is not an XLSX package: part a.xml is damaged", 0), 0u) << message;
}

TEST(Zip, RefusesAnEntryOverTheSizeLimit) {
    std::vector<uint8_t> bytes = WriteZip({{"big.xml", std::string(5000, 'z')}, {"small.xml", "ok"}});
    ZipLimits limits;
    limits.maxEntrySize = 4096;
    ZipReader reader(bytes, limits);
    EXPECT_EQ(reader.Read("small.xml"), "ok");
    EXPECT_EQ(MessageOf([&] { reader.Read("big.xml"); }),
              "file is not an XLSX package: part big.xml is larger than 4096 bytes");
}

// The stated size in the directory is checked before anything is inflated.
TEST(Zip, RefusesAnEntryWhoseStatedSizeIsOverTheLimit) {
    std::vector<uint8_t> bytes = WriteZip({{"big.xml", "tiny"}});
    // Patch the uncompressed size in the central directory header (signature PK\1\2, size at +24).
    for (size_t i = 0; i + 4 < bytes.size(); ++i) {
        if (bytes[i] == 'P' && bytes[i + 1] == 'K' && bytes[i + 2] == 1 && bytes[i + 3] == 2) {
            bytes[i + 24] = 0;
            bytes[i + 25] = 0;
            bytes[i + 26] = 0;
            bytes[i + 27] = 0x40;  // 1 GiB
        }
    }
    ZipReader reader(bytes);
    EXPECT_EQ(MessageOf([&] { reader.Read("big.xml"); }),
              "file is not an XLSX package: part big.xml is larger than 512 MiB");
}

TEST(Zip, RefusesTooManyEntries) {
    std::vector<ZipEntry> entries;
    for (int i = 0; i < 20; ++i) entries.push_back({"e" + std::to_string(i), "x"});
    std::vector<uint8_t> bytes = WriteZip(entries);
    ZipLimits limits;
    limits.maxEntries = 10;
    EXPECT_EQ(MessageOf([&] { ZipReader r(bytes, limits); }),
              "file is not an XLSX package: the archive has more than 10 entries");
}

}  // namespace
}  // namespace kit::xlsx
