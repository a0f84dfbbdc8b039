// The compound file container: our writer's files read back stream for stream, version 4 files and
// files past the header's 109 allocation table sectors read, and broken containers refused with a
// message.
#include <gtest/gtest.h>

#include <functional>
#include <numeric>
#include <string>
#include <vector>

#include "cfb_test_support.h"
#include "xls/cfb_reader.h"
#include "xls/cfb_writer.h"
#include "xls/xls_error.h"

namespace kit::xls::testing {
namespace {

// Adds i >> 9 because 512 * 7 = 3584 is a multiple of 256, so without it every 512-byte sector
// would be identical and a sector read from the wrong place in a chain would go unnoticed;
// different seeds make the streams differ too.
std::vector<uint8_t> Pattern(size_t size, uint8_t seed) {
    std::vector<uint8_t> bytes(size);
    for (size_t i = 0; i < size; ++i) bytes[i] = static_cast<uint8_t>(seed + i * 7 + (i >> 9));
    return bytes;
}

// Only XlsError is caught; the result of ReadStream is ignored, so a stream that is simply absent
// also counts as accepted.
std::string RefusalOf(const std::vector<uint8_t>& file, const std::u16string& stream = u"Workbook") {
    try {
        CompoundFileReader reader(file);
        reader.ReadStream(stream);
    } catch (const XlsError& e) {
        return e.what();
    }
    return "accepted";
}

TEST(CompoundFile, StreamsOfEverySizeReadBack) {
    // Sizes around the mini sector (64), the sector (512) and the mini stream cutoff (4096).
    const std::vector<size_t> sizes = {1, 63, 64, 65, 511, 512, 513, 4095, 4096, 4097, 70000};
    std::vector<std::vector<uint8_t>> contents;
    std::vector<StreamToWrite> streams;
    // Each size gets its own seed, so a stream read back from another stream's sectors would not
    // match.
    for (size_t i = 0; i < sizes.size(); ++i) contents.push_back(Pattern(sizes[i], static_cast<uint8_t>(i)));
    // Names "Sx", "Sxx" and so on keep all eleven names distinct.
    for (size_t i = 0; i < sizes.size(); ++i)
        streams.push_back({u"S" + std::u16string(i + 1, u'x'), contents[i]});

    const std::vector<uint8_t> file = WriteCompoundFile(streams);
    CompoundFileReader reader(file);
    ASSERT_EQ(reader.StreamNames().size(), sizes.size());
    for (size_t i = 0; i < sizes.size(); ++i) {
        auto data = reader.ReadStream(streams[i].name);
        ASSERT_TRUE(data) << sizes[i];
        EXPECT_EQ(*data, contents[i]) << "stream of " << sizes[i] << " bytes";
    }
    // A name that no directory entry holds yields an empty result rather than a refusal.
    EXPECT_FALSE(reader.ReadStream(u"Missing"));
}

TEST(CompoundFile, StreamNamesCompareIgnoringCase) {
    const std::vector<uint8_t> data = Pattern(5000, 1);
    const StreamToWrite streams[] = {{u"Workbook", data}};
    const std::vector<uint8_t> file = WriteCompoundFile(streams);
    CompoundFileReader reader(file);
    EXPECT_TRUE(reader.HasStream(u"WORKBOOK"));
    EXPECT_EQ(*reader.ReadStream(u"workbook"), data);
}

TEST(CompoundFile, SmallStreamsGoToTheMiniStreamAndBigOnesToSectors) {
    const std::vector<uint8_t> small = Pattern(4095, 3), big = Pattern(4096, 4);
    const StreamToWrite onlyBig[] = {{u"Big", big}};
    const StreamToWrite both[] = {{u"Big", big}, {u"Small", small}};
    const std::vector<uint8_t> bigFile = WriteCompoundFile(onlyBig);
    const std::vector<uint8_t> bothFile = WriteCompoundFile(both);
    // 4096 bytes is not below the cutoff, so a file holding only that stream has no mini FAT and
    // its header points nowhere.
    EXPECT_EQ(LoadU32(bigFile.data() + cfb::kFirstMiniFatSectorAt), cfb::kEndOfChain);
    EXPECT_NE(LoadU32(bothFile.data() + cfb::kFirstMiniFatSectorAt), cfb::kEndOfChain);
    // The mini stream is the root entry's stream: 4095 bytes take 64 mini sectors of 64 bytes.
    EXPECT_EQ(LoadU32(bothFile.data() + DirectoryEntryOffset(bothFile, 0) + cfb::kEntrySizeAt), 64u * 64u);
}

TEST(CompoundFile, StreamsPastTheHeadersAllocationTableEntriesReadBack) {
    // 109 FAT sectors cover 109 * 128 sectors of 512 bytes (about 7 MB); more needs DIFAT sectors.
    const std::vector<uint8_t> big = Pattern(9'000'000, 5);
    const StreamToWrite streams[] = {{u"Workbook", big}};
    const std::vector<uint8_t> file = WriteCompoundFile(streams);
    // 9,000,000 bytes need about 17,580 sectors, so about 138 FAT sectors at 128 entries each,
    // more than the 109 header slots; the remaining 29 or so fit in one DIFAT sector of 127
    // entries.
    const HeaderFields header = ReadHeaderFields(file);
    EXPECT_GT(header.fatSectors, 109u);
    EXPECT_EQ(header.difatSectors, 1u);
    CompoundFileReader reader(file);
    EXPECT_EQ(*reader.ReadStream(u"Workbook"), big);
}

TEST(CompoundFile, VersionFourFilesRead) {
    const std::vector<uint8_t> data = Pattern(10000, 6);
    const std::vector<uint8_t> file = VersionFourFile(u"Workbook", data);
    CompoundFileReader reader(file);
    EXPECT_EQ(*reader.ReadStream(u"Workbook"), data);
}

TEST(CompoundFile, FileCutInsideAStreamIsRefused) {
    // In this layout the allocation table comes first, so the cut leaves it whole.
    std::vector<uint8_t> file = VersionFourFile(u"Workbook", Pattern(10000, 6));
    // Removes half of the 10000-byte stream while the allocation table still names every sector of
    // its chain.
    file.resize(file.size() - 5000);
    EXPECT_EQ(RefusalOf(file),
              "the XLS file is damaged: the stream Workbook's chain points past the end of the file");
}

TEST(CompoundFile, SameStreamsGiveTheSameBytes) {
    const std::vector<uint8_t> a = Pattern(5000, 7), b = Pattern(100, 8);
    const StreamToWrite streams[] = {{u"Workbook", a}, {u"Other", b}};
    // Two writes of the same streams must match byte for byte, so the output depends only on the
    // streams.
    EXPECT_EQ(WriteCompoundFile(streams), WriteCompoundFile(streams));
}

// Black entries per path from `id` down, or -1 when the subtree breaks the red-black rules.
int BlackHeight(const std::vector<uint8_t>& file, uint32_t id, bool parentRed) {
    // A missing child counts as one black leaf, so a lone black entry with no children scores 2
    // and a lone red one scores 1.
    if (id == cfb::kNoStream) return 1;
    const uint8_t* e = file.data() + DirectoryEntryOffset(file, id);
    const bool red = e[cfb::kEntryColorAt] == cfb::kRed;
    if (red && parentRed) return -1;
    const int left = BlackHeight(file, LoadU32(e + cfb::kEntryLeftAt), red);
    const int right = BlackHeight(file, LoadU32(e + cfb::kEntryRightAt), red);
    // A -1 on the left is caught by the sign test and a -1 on the right by the inequality, since a
    // valid left height is at least 1.
    if (left < 0 || left != right) return -1;
    return left + (red ? 0 : 1);
}

TEST(CompoundFile, DirectoryTreeIsAValidRedBlackTree) {
    const std::vector<uint8_t> data = Pattern(10, 9);
    for (size_t count : {1u, 2u, 3u, 4u, 5u, 7u}) {
        std::vector<std::u16string> names;
        std::vector<StreamToWrite> streams;
        for (size_t i = 0; i < count; ++i) names.push_back(u"Stream" + std::u16string(1, u'A' + i));
        for (const auto& name : names) streams.push_back({name, data});
        const std::vector<uint8_t> file = WriteCompoundFile(streams);
        // The directory tree hangs from the root entry's child field; entry 0 itself is not part
        // of it.
        const uint32_t root = LoadU32(file.data() + DirectoryEntryOffset(file, 0) + cfb::kEntryChildAt);
        EXPECT_EQ(file[DirectoryEntryOffset(file, root) + cfb::kEntryColorAt], cfb::kBlack) << count;
        EXPECT_GT(BlackHeight(file, root, false), 0) << count << " streams";
        // Checks that every stream stays reachable through the tree, whatever its shape.
        EXPECT_EQ(CompoundFileReader(file).StreamNames().size(), count);
    }
}

struct BrokenFile {
    const char* what;
    std::function<void(std::vector<uint8_t>&)> breakIt;
    const char* message;
};

class BrokenCompoundFile : public ::testing::TestWithParam<BrokenFile> {};

// A file with the Workbook stream in sectors 0-9 (5000 bytes) and a small stream in the mini stream.
std::vector<uint8_t> GoodFile() {
    // Built once and reused, so every case breaks the same layout.
    static const std::vector<uint8_t> big = Pattern(5000, 10), small = Pattern(300, 11);
    const StreamToWrite streams[] = {{u"Workbook", big}, {u"Small", small}};
    return WriteCompoundFile(streams);
}

TEST_P(BrokenCompoundFile, IsRefusedWithAMessage) {
    std::vector<uint8_t> file = GoodFile();
    ASSERT_EQ(RefusalOf(file), "accepted");
    GetParam().breakIt(file);
    // Both streams are read because some breaks only reach the mini stream, where Small lives;
    // joining the two refusals lets the case's message match either.
    const std::string refusal = RefusalOf(file) + " / " + RefusalOf(file, u"Small");
    EXPECT_NE(refusal.find(GetParam().message), std::string::npos) << GetParam().what << ": " << refusal;
}

void SetU32(std::vector<uint8_t>& file, size_t at, uint32_t value) {
    StoreU32(file.data() + at, value);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, BrokenCompoundFile,
    ::testing::Values(
        BrokenFile{"signature only", [](auto& f) { f.resize(8); }, "compound file header is truncated"},
        BrokenFile{"looping FAT chain", [](auto& f) { SetU32(f, FatEntryOffset(f, 5), 2); }, "loops"},
        BrokenFile{"chain past the file", [](auto& f) { SetU32(f, FatEntryOffset(f, 5), 100000); },
                   "points past the end of the file"},
        BrokenFile{"chain into free space",
                   [](auto& f) { SetU32(f, FatEntryOffset(f, 5), cfb::kFreeSector); },
                   "runs into the allocation tables or free space"},
        BrokenFile{"chain into the FAT's own marker",
                   [](auto& f) { SetU32(f, FatEntryOffset(f, 5), cfb::kFatSector); },
                   "runs into the allocation tables or free space"},
        BrokenFile{"directory cycle",
                   [](auto& f) {
                       const uint32_t root =
                           LoadU32(f.data() + DirectoryEntryOffset(f, 0) + cfb::kEntryChildAt);
                       // Pointing the tree root's left link at itself makes a walk of the tree
                       // revisit the same entry.
                       SetU32(f, DirectoryEntryOffset(f, root) + cfb::kEntryLeftAt, root);
                   },
                   "directory tree loops"},
        BrokenFile{"sibling past the directory",
                   [](auto& f) {
                       const uint32_t root =
                           LoadU32(f.data() + DirectoryEntryOffset(f, 0) + cfb::kEntryChildAt);
                       // Entry 999 lies far beyond the few entries this file's directory holds.
                       SetU32(f, DirectoryEntryOffset(f, root) + cfb::kEntryRightAt, 999);
                   },
                   "links past the end of the directory"},
        BrokenFile{"stream larger than the file",
                   [](auto& f) { SetU32(f, DirectoryEntryOffset(f, 1) + cfb::kEntrySizeAt, 0x7FFFFFFF); },
                   "more than the whole file"},
        BrokenFile{"stream larger than its chain",
                   [](auto& f) { SetU32(f, DirectoryEntryOffset(f, 1) + cfb::kEntrySizeAt, 6000); },
                   "is truncated"},
        // Our writer puts the allocation table last, so a cut file loses it first.
        BrokenFile{"file cut short", [](auto& f) { f.resize(512 + 3 * 512 + 100); },
                   "lies past the end of the file"},
        BrokenFile{
            "bad name length",
            [](auto& f) { StoreU16(f.data() + DirectoryEntryOffset(f, 1) + cfb::kEntryNameLengthAt, 200); },
            "bad name length"},
        BrokenFile{"no root entry", [](auto& f) { f[DirectoryEntryOffset(f, 0) + cfb::kEntryTypeAt] = 1; },
                   "no root entry"},
        BrokenFile{"unknown version", [](auto& f) { StoreU16(f.data() + cfb::kMajorVersionAt, 5); },
                   "compound file has version 5"},
        BrokenFile{"more FAT sectors than the file", [](auto& f) { SetU32(f, cfb::kFatSectorCountAt, 5000); },
                   "allocation table sectors"},
        BrokenFile{"FAT sector past the file", [](auto& f) { SetU32(f, cfb::kHeaderDifatAt, 70000); },
                   "allocation table sector lies past the end of the file"},
        BrokenFile{"looping mini chain",
                   [](auto& f) {
                       const uint32_t miniFat = LoadU32(f.data() + cfb::kFirstMiniFatSectorAt);
                       // Each mini FAT entry takes 4 bytes, so this rewrites mini sector 2's link;
                       // Small is the only stream in the mini stream, and sending sector 2 back to
                       // 0 should close its chain on itself.
                       SetU32(f, SectorOffset(miniFat, 512) + 4 * 2, 0);
                   },
                   "loops"}),
    [](const ::testing::TestParamInfo<BrokenFile>& info) {
        // Builds test names the same way as the other suite, turning every character that is not a
        // letter or digit into an underscore.
        std::string name;
        for (const char* p = info.param.what; *p; ++p)
            name += std::isalnum(static_cast<unsigned char>(*p)) ? *p : '_';
        return name;
    });

TEST(CompoundFile, DifatChainThatLoopsIsRefused) {
    const std::vector<uint8_t> big = Pattern(9'000'000, 12);
    const StreamToWrite streams[] = {{u"Workbook", big}};
    std::vector<uint8_t> file = WriteCompoundFile(streams);
    const HeaderFields header = ReadHeaderFields(file);
    // Claim a second DIFAT sector that is the first one again.
    SetU32(file, cfb::kFatSectorCountAt, header.fatSectors + 200);
    // The last 4 bytes of a DIFAT sector link to the next one; with 200 more FAT sectors claimed
    // than this sector lists, the reader follows that link and comes back to the same sector.
    SetU32(file, SectorOffset(header.firstDifatSector, 512) + 508, header.firstDifatSector);
    EXPECT_NE(RefusalOf(file).find("DIFAT chain loops"), std::string::npos) << RefusalOf(file);
}

}  // namespace
}  // namespace kit::xls::testing
