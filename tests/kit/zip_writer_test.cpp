// The streaming ZIP writer: archives read back through the kit's ZIP reader and through Python's
// zipfile, with empty entries, non-ASCII names, entries across chunk edges, the ZIP64 forms, stored
// entries, the file sink, and the same bytes on every run.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdint>
#include <string>
#include <vector>

#include "xlsx/package_error.h"
#include "xlsx/zip_archive.h"
#include "xlsx/zip_writer.h"
#include "xlsx_test_support.h"

namespace kit::xlsx {
namespace {

using testing::ReadText;
using testing::RunPeerScript;
using testing::TempDir;
using testing::WriteBytes;

// One entry to write: its name, its bytes and its method, which is Deflate unless given.
// ExpectPythonSees prints the method's integer value as the fourth column it expects from
// zip_entries.py.
struct TestEntry {
    std::string name;
    std::string data;
    ZipMethod method = ZipMethod::Deflate;
};

// Builds rows of XML whose values change from row to row (row n holds n * 7919 mod 100003, so row
// 1 holds 7919), then returns exactly `length` bytes. The repetition gives deflate something to
// compress, and the changing values keep the output from being trivial.
std::string SheetLikeText(size_t length) {
    std::string text;
    for (uint32_t n = 0; text.size() < length; ++n)
        text += "<row r=\"" + std::to_string(n) + "\"><c><v>" + std::to_string(n * 7919u % 100003u) +
                "</v></c></row>";
    // The loop stops once the text reaches at least `length`, so this cut can end inside a row.
    // That is fine, because only the byte count matters.
    text.resize(length);
    return text;
}

// The set covers deflated and stored entries, an empty entry of each method, a multi-MiB entry and
// a name with two- and three-byte UTF-8 characters. Several tests compare their results against
// this one set.
std::vector<TestEntry> MixedEntries() {
    return {
        {"[Content_Types].xml", "<?xml version=\"1.0\"?><Types/>"},
        {"empty.xml", ""},
        {"xl/worksheets/sheet1.xml", SheetLikeText(5 * (1 << 20) + 12345)},  // several MiB, across chunks
        {"xl/m\xc3\xa9"
         "dia/\xd0\xba\xd0\xbd\xd0\xb8\xd0\xb3\xd0\xb0-\xe6\x97\xa5\xe6\x9c\xac.xml",
         "non-ASCII name"},
        {"stored.bin", std::string("\x00\x01\x02\xff stored as it is", 20), ZipMethod::Store},
        {"empty-stored", "", ZipMethod::Store},
    };
}

// Writes the entries, each in pieces of `piece` bytes.
std::vector<uint8_t> WriteArchive(const std::vector<TestEntry>& entries, ZipWriterOptions options = {},
                                  size_t piece = 100000) {
    MemorySink sink;
    ZipWriter zip(sink, options);
    for (const TestEntry& entry : entries) {
        zip.BeginEntry(entry.name, entry.method);
        // Splits each entry into Write calls of at most `piece` bytes, with a shorter last piece.
        // For example, the sheet entry of 5 * 1048576 + 12345 = 5255225 bytes makes 52 full pieces
        // and one of 55225 bytes. An empty entry gets no Write call at all, only BeginEntry and
        // EndEntry.
        for (size_t at = 0; at < entry.data.size(); at += piece)
            zip.Write(std::string_view(entry.data).substr(at, piece));
        zip.EndEntry();
    }
    zip.Finish();
    return sink.Take();
}

// The entries' names read back by the kit's reader, in order, and the bytes of every `step`th entry and
// the last (the reader finds a name by a linear search).
void ExpectKitReaderSees(const std::vector<uint8_t>& archive, const std::vector<TestEntry>& entries,
                         size_t step = 1) {
    ZipLimits limits;
    // The limit is set one above the entry count so the reader's entry limit never refuses an
    // archive these tests write, including the one with more than 65535 entries.
    limits.maxEntries = entries.size() + 1;
    ZipReader reader(archive, limits);
    std::vector<std::string> names;
    for (const TestEntry& entry : entries) names.push_back(entry.name);
    EXPECT_EQ(reader.Names(), names);
    auto expectEntry = [&](const TestEntry& entry) {
        std::optional<std::string> data = reader.Read(entry.name);
        ASSERT_TRUE(data) << entry.name;
        EXPECT_TRUE(*data == entry.data) << entry.name << ": " << data->size() << " bytes read";
    };
    // Reads entries 0, step, 2 * step and so on. For 65546 entries with a step of 10000 this reads
    // 0 through 60000, and the next line adds 65545 because 65545 % 10000 is not 0.
    for (size_t i = 0; i < entries.size(); i += step) expectEntry(entries[i]);
    if (!entries.empty() && (entries.size() - 1) % step != 0) expectEntry(entries.back());
}

// Gives two lowercase hex digits per byte, most significant nibble first, so that non-ASCII names
// compare byte for byte with the name column of zip_entries.py.
std::string Hex(const std::string& bytes) {
    static const char* const kDigits = "0123456789abcdef";
    std::string hex;
    for (unsigned char c : bytes) {
        hex += kDigits[c >> 4];
        hex += kDigits[c & 15];
    }
    return hex;
}

// Every entry read back by Python's zipfile (CRCs checked), names and bytes compared.
void ExpectPythonSees(const std::vector<uint8_t>& archive, const std::vector<TestEntry>& entries) {
    TempDir dir;
    const std::string path = dir.File("archive.zip");
    WriteBytes(path, archive);
    std::string output;
    const std::string dataPath = dir.File("data");
    ASSERT_EQ(RunPeerScript("zip_entries.py", {path, dataPath}, &output, dir), 0) << output;
    std::string expected;
    std::string allData;
    for (size_t i = 0; i < entries.size(); ++i) {
        // Each line holds the index, the name in hex, the size and the method number, separated by
        // tabs. Here the method column is compared too, since the test knows which method it asked
        // for.
        expected += std::to_string(i) + "\t" + Hex(entries[i].name) + "\t" +
                    std::to_string(entries[i].data.size()) + "\t" +
                    std::to_string(static_cast<int>(entries[i].method)) + "\n";
        allData += entries[i].data;
    }
    EXPECT_EQ(output, expected);
    EXPECT_TRUE(ReadText(dataPath) == allData) << "the entries' bytes differ";

    // `-m zipfile -t` checks every entry's CRC. The path is wrapped in single quotes for the
    // shell, and the output is discarded, so only the exit status counts.
    const std::string command = std::string(HQ_PYTHON3) + " -m zipfile -t '" + path + "' > /dev/null 2>&1";
    EXPECT_EQ(std::system(command.c_str()), 0) << "python3 -m zipfile -t refused the archive";
}

TEST(ZipWriter, EntriesReadBackThroughBothReaders) {
    const std::vector<TestEntry> entries = MixedEntries();
    const std::vector<uint8_t> archive = WriteArchive(entries);
    ExpectKitReaderSees(archive, entries);
    ExpectPythonSees(archive, entries);
}

TEST(ZipWriter, ArchiveOfOneEmptyEntryAndArchiveOfNone) {
    const std::vector<TestEntry> one = {{"only.xml", ""}};
    ExpectKitReaderSees(WriteArchive(one), one);
    ExpectPythonSees(WriteArchive(one), one);
    ExpectPythonSees(WriteArchive({}), {});
}

TEST(ZipWriter, SameEntriesGiveTheSameBytes) {
    const std::vector<TestEntry> entries = MixedEntries();
    const std::vector<uint8_t> reference = WriteArchive(entries);
    EXPECT_EQ(WriteArchive(entries), reference);
    ZipWriterOptions oneThread;
    oneThread.deflate.threads = 1;
    // The bytes must not depend on how the data is split across Write calls or on the deflate
    // thread count. One thread with 1 MiB pieces and seven threads with 4 KiB pieces must both
    // equal the default run.
    EXPECT_EQ(WriteArchive(entries, oneThread, 1 << 20), reference);
    ZipWriterOptions manyThreads;
    manyThreads.deflate.threads = 7;
    EXPECT_EQ(WriteArchive(entries, manyThreads, 4096), reference);
}

TEST(ZipWriter, HeadersCarryTheFixedDateAndTheUtf8Flag) {
    const std::vector<uint8_t> archive = WriteArchive({{"a.xml", "x"}, {"\xc3\xa9.xml", "y"}});
    // Reads a little-endian 16-bit field, the byte order ZIP headers use.
    auto u16 = [&](size_t at) { return archive[at] | (archive[at + 1] << 8); };
    // First local header: flags at 6 (data descriptor only), time at 10, date at 12 (1 January 1980).
    EXPECT_EQ(u16(6), 0x0008);
    EXPECT_EQ(u16(10), 0);
    EXPECT_EQ(u16(12), 0x21);
    // The second local header follows the first entry's data and descriptor: its flags add UTF-8.
    size_t second = 0;
    // The search starts at 4 to skip the first local header's own signature at offset 0. The first
    // match after that is the second entry's header.
    for (size_t at = 4; at + 4 <= archive.size(); ++at) {
        if (archive[at] == 'P' && archive[at + 1] == 'K' && archive[at + 2] == 3 && archive[at + 3] == 4) {
            second = at;
            break;
        }
    }
    ASSERT_NE(second, 0u);
    // 0x0808 is bit 3 (sizes in a data descriptor) plus bit 11 (UTF-8 name). The ASCII name before
    // it carries only bit 3.
    EXPECT_EQ(u16(second + 6), 0x0808);
}

TEST(ZipWriter, Zip64FormsReadBack) {
    // The thresholds lowered so small entries take every ZIP64 form: sizes and offsets in the extra
    // field, 8-byte descriptor sizes, the ZIP64 end records.
    ZipWriterOptions options;
    // With 1000 bytes and 3 entries as thresholds, the 300000-byte entry, the 5000-byte stored
    // entry, the later offsets and the five-entry count all cross into the ZIP64 forms.
    options.zip64Bytes = 1000;
    options.zip64Entries = 3;
    const std::vector<TestEntry> entries = {{"small", "below the limit"},
                                            {"big.xml", SheetLikeText(300000)},
                                            {"stored-big", SheetLikeText(5000), ZipMethod::Store},
                                            {"after-the-limit", "its offset is past the limit"},
                                            {"empty", ""}};
    const std::vector<uint8_t> archive = WriteArchive(entries, options);
    ExpectKitReaderSees(archive, entries);
    ExpectPythonSees(archive, entries);
}

TEST(ZipWriter, MoreThan65535EntriesUseTheZip64End) {
    std::vector<TestEntry> entries;
    // 65546 entries is more than the largest count a 16-bit field can hold (65535). Stored empty
    // entries keep the archive small, and one entry with data checks that offsets stay right that
    // deep into the archive.
    for (int i = 0; i < 65536 + 10; ++i) entries.push_back({"e" + std::to_string(i), "", ZipMethod::Store});
    entries[40000].data = "one with data";
    const std::vector<uint8_t> archive = WriteArchive(entries);
    // The end record says 0xFFFF entries and defers to the ZIP64 end record.
    ASSERT_GT(archive.size(), 22u);
    // The end of central directory record is 22 bytes long when it has no comment, and its total
    // entry count sits at offset 10.
    const size_t end = archive.size() - 22;
    EXPECT_EQ(archive[end + 10] | (archive[end + 11] << 8), 0xFFFF);
    ExpectKitReaderSees(archive, entries, 10000);
    ExpectPythonSees(archive, entries);
}

TEST(ZipWriter, RefusesBadNamesAndMisuse) {
    MemorySink sink;
    ZipWriter zip(sink);
    auto message = [](auto&& action) {
        try {
            action();
        } catch (const PackageError& e) {
            return std::string(e.what());
        }
        return std::string("no error");
    };
    // Name errors are PackageErrors and leave the writer usable, since BeginEntry("open") succeeds
    // afterwards.
    EXPECT_EQ(message([&] { zip.BeginEntry(""); }), "cannot create the package: an entry has no name");
    EXPECT_EQ(message([&] { zip.BeginEntry(std::string(70000, 'n')); }),
              "cannot create the package: an entry name is too long");
    // These calls throw logic_error: Write or EndEntry with no open entry, BeginEntry or Finish
    // while an entry is open, and BeginEntry after Finish.
    EXPECT_THROW(zip.Write(std::string_view("x")), std::logic_error);
    EXPECT_THROW(zip.EndEntry(), std::logic_error);
    zip.BeginEntry("open");
    EXPECT_THROW(zip.BeginEntry("second"), std::logic_error);
    EXPECT_THROW(zip.Finish(), std::logic_error);
    zip.EndEntry();
    zip.Finish();
    EXPECT_THROW(zip.BeginEntry("late"), std::logic_error);
}

TEST(ZipWriter, FileSinkWritesTheSameBytesAsMemory) {
    const std::vector<TestEntry> entries = MixedEntries();
    TempDir dir;
    const std::string path = dir.File("out.zip");
    // O_TRUNC makes the file start empty, so its bytes can be compared whole with the in-memory
    // archive.
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    ASSERT_GE(fd, 0);
    {
        FileSink sink(fd);
        ZipWriter zip(sink);
        for (const TestEntry& entry : entries) zip.AddEntry(entry.name, entry.data, entry.method);
        zip.Finish();
        // Flushing first lets sink.size() match the file's length on disk.
        sink.Flush();
        EXPECT_EQ(sink.size(), testing::ReadBytes(path).size());
    }
    ::close(fd);
    EXPECT_EQ(testing::ReadBytes(path), WriteArchive(entries));
}

TEST(ZipWriter, FileSinkReportsAFailedWrite) {
    // Every write to /dev/full fails with ENOSPC. The error may come from AddEntry, Finish or
    // Flush, and all three run inside the try.
    const int fd = ::open("/dev/full", O_WRONLY | O_CLOEXEC);
    if (fd < 0) GTEST_SKIP() << "no /dev/full";
    FileSink sink(fd);
    ZipWriter zip(sink);
    std::string message = "no error";
    try {
        zip.AddEntry("sheet.xml", SheetLikeText(3 << 20));
        zip.Finish();
        sink.Flush();
    } catch (const PackageError& e) {
        message = e.what();
    }
    ::close(fd);
    // The text after the prefix is the system's message for the failed write.
    EXPECT_EQ(message, "cannot save file: No space left on device");
}

}  // namespace
}  // namespace kit::xlsx
