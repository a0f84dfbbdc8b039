// Containers (BinaryData) and QuadChar: typed streams, bounds of reads, the host's metadata streams.
#include <fmwrapper/host.h>
#include <fmx/sdk.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Stream types used as keys below. A container holds at most one stream of each type.
const fmx::QuadChar kFile('F', 'I', 'L', 'E');
const fmx::QuadChar kPng('P', 'N', 'G', 'f');

std::vector<uint8_t> Bytes(const std::string& text) {
    return std::vector<uint8_t>(text.begin(), text.end());
}

// Sizes the buffer from GetSize and reads the whole stream from offset 0. A return of 0 means
// success.
std::vector<uint8_t> StreamBytes(const fmx::BinaryData& container, int32_t index) {
    std::vector<uint8_t> bytes(container.GetSize(index));
    EXPECT_EQ(container.GetData(index, 0, static_cast<uint32_t>(bytes.size()), bytes.data()), 0);
    return bytes;
}

TEST(FmwrapperContainers, StreamsAreFoundByTypeAndIndex) {
    fmx::BinaryData container;
    EXPECT_EQ(container.GetCount(), 0);
    // An absent type gives index -1. Indexes follow the order streams were added, and an
    // out-of-range or negative index throws HostError.
    EXPECT_EQ(container.GetIndex(kFile), -1);
    EXPECT_EQ(container.Add(kPng, 4, "\x89PNG"), 0);
    EXPECT_EQ(container.Add(kFile, 0, nullptr), 0);  // an empty stream needs no bytes
    EXPECT_EQ(container.GetCount(), 2);
    EXPECT_EQ(container.GetIndex(kPng), 0);
    EXPECT_EQ(container.GetIndex(kFile), 1);
    EXPECT_EQ(container.GetSize(1), 0u);
    fmx::QuadChar type;
    container.GetType(0, type);
    EXPECT_TRUE(type == kPng);
    EXPECT_EQ(type[3], 'f');
    EXPECT_EQ(StreamBytes(container, 0), Bytes("\x89PNG"));
    EXPECT_THROW(container.GetType(2, type), fmx::HostError);
    EXPECT_THROW(container.GetSize(-1), fmx::HostError);
}

TEST(FmwrapperContainers, GetDataRefusesARangePastTheStream) {
    fmx::BinaryData container;
    container.Add(kFile, 6, "abcdef");
    struct Case {
        uint32_t offset;
        uint32_t amount;
        bool fits;
    };
    // A read fits when offset + amount is at most the stream size, so offset 6 with amount 0 is
    // allowed on 6 bytes and offset 7 is not. 0xFFFFFFFF + 2 wraps to 1 in 32 bits, yet the read
    // must still be refused.
    const std::vector<Case> cases = {
        {0, 6, true},
        {2, 4, true},
        {6, 0, true},
        {0, 7, false},
        {5, 2, false},
        {7, 0, false},
        {0xFFFFFFFFu, 2, false},  // offset + amount wraps in 32 bits
    };
    for (const Case& c : cases) {
        std::string buffer(8, '#');
        if (c.fits) {
            EXPECT_EQ(container.GetData(0, c.offset, c.amount, buffer.data()), 0);
            EXPECT_EQ(buffer.substr(0, c.amount), std::string("abcdef").substr(c.offset, c.amount));
        } else {
            EXPECT_THROW(container.GetData(0, c.offset, c.amount, buffer.data()), fmx::HostError)
                << c.offset << "+" << c.amount;
            // A refused read leaves the caller's buffer untouched.
            EXPECT_EQ(buffer, std::string(8, '#'));
        }
    }
}

TEST(FmwrapperContainers, ASecondStreamOfTheSameTypeIsRefused) {
    fmx::BinaryData container;
    container.Add(kFile, 3, "one");
    EXPECT_THROW(container.Add(kFile, 3, "two"), fmx::HostError);
    ASSERT_EQ(container.GetCount(), 1);
    EXPECT_EQ(StreamBytes(container, 0), Bytes("one"));
    // The C call answers the code as well as reporting it.
    fmx_ErrorRecord err{1, 0};
    EXPECT_EQ(FM_BinaryData_Add(container.get(), kFile.get(), 1, "x", &err), kFmxErrorOther);
    EXPECT_EQ(err.code, kFmxErrorOther);
}

TEST(FmwrapperContainers, FileNameAndSizeStreamsUseTheHostsLayout) {
    fmx::BinaryData container;
    fmx::Text name;
    name.Assign("R\xC3\xA9sum\xC3\xA9.png", kFmxEncodingUtf8);  // "Résumé.png", 12 bytes in UTF-8
    EXPECT_TRUE(container.AddFNAMData(name));
    EXPECT_TRUE(container.AddSIZEData(640, -1));
    EXPECT_EQ(fmwrapper::ContainerFileName(*container.get()), u"R\u00E9sum\u00E9.png");
    const auto size = fmwrapper::ContainerImageSize(*container.get());
    ASSERT_TRUE(size.has_value());
    EXPECT_EQ(size->width, 640);
    EXPECT_EQ(size->height, -1);

    const int32_t fnam = container.GetIndex(fmx::QuadChar('F', 'N', 'A', 'M'));
    ASSERT_EQ(fnam, 0);
    // Expected layout: the bytes 0 and 1, then the UTF-8 length as a big-endian 16-bit value (0,
    // 12), then the name's bytes.
    std::vector<uint8_t> expected = {0, 1, 0, 12};
    const std::string utf8 = "R\xC3\xA9sum\xC3\xA9.png";
    expected.insert(expected.end(), utf8.begin(), utf8.end());
    EXPECT_EQ(StreamBytes(container, fnam), expected);
    EXPECT_EQ(StreamBytes(container, container.GetIndex(fmx::QuadChar('S', 'I', 'Z', 'E'))),
              (std::vector<uint8_t>{0x02, 0x80, 0xFF, 0xFF}));
}

TEST(FmwrapperContainers, FileNameOfAMalformedOrMissingStreamIsEmpty) {
    // Each is malformed in its own way: empty, a header cut short, a leading pair other than 0 and
    // 1, and a length of 5 with only 2 bytes behind it.
    const std::vector<std::vector<uint8_t>> malformed = {
        {},
        {0, 1, 0},
        {0, 2, 0, 1, 'a'},
        {0, 1, 0, 5, 'a', 'b'},
    };
    for (const auto& bytes : malformed) {
        fmx_BinaryData container;
        container.streams.push_back(fmx_Stream{{'F', 'N', 'A', 'M'}, bytes});
        EXPECT_EQ(fmwrapper::ContainerFileName(container), u"") << bytes.size() << " bytes";
    }
    EXPECT_EQ(fmwrapper::ContainerFileName(fmx_BinaryData{}), u"");
    EXPECT_FALSE(fmwrapper::ContainerImageSize(fmx_BinaryData{}).has_value());
}

TEST(FmwrapperContainers, AFileNameTooLongForTheLayoutIsRefused) {
    fmx::BinaryData container;
    fmx::Text name;
    // 65536 bytes cannot fit the 16-bit length, so the add throws and nothing is added. 65535 is
    // the largest length accepted.
    name.Assign(std::string(65536, 'n').c_str(), kFmxEncodingUtf8);
    EXPECT_THROW(container.AddFNAMData(name), fmx::HostError);
    EXPECT_EQ(container.GetCount(), 0);
    name.Assign(std::string(65535, 'n').c_str(), kFmxEncodingUtf8);
    EXPECT_TRUE(container.AddFNAMData(name));
    EXPECT_EQ(fmwrapper::ContainerFileName(*container.get()).size(), 65535u);
}

TEST(FmwrapperContainers, CopiesAreIndependent) {
    fmx::BinaryData original;
    original.Add(kFile, 3, "abc");
    // Built from the original's underlying data. Adding to the copy must not change the original,
    // and the copy keeps the original stream at index 0.
    fmx::BinaryData copy(original.get());
    copy.Add(kPng, 1, "p");
    EXPECT_EQ(original.GetCount(), 1);
    EXPECT_EQ(copy.GetCount(), 2);
    EXPECT_EQ(StreamBytes(copy, 0), Bytes("abc"));
}

TEST(FmwrapperContainers, QuadCharCompareCopyAndIndex) {
    fmx::QuadChar a('J', 'P', 'E', 'G');
    // A default QuadChar holds zeros. Only indexes 0 to 3 are valid, and any other index throws
    // HostError.
    fmx::QuadChar b;
    EXPECT_FALSE(a == b);
    EXPECT_EQ(b[0], 0);
    b = a;
    EXPECT_TRUE(a == b);
    const fmx::QuadChar c(a);
    EXPECT_TRUE(c == a);
    EXPECT_EQ(c[0], 'J');
    EXPECT_EQ(c[3], 'G');
    EXPECT_THROW(c[4], fmx::HostError);
    EXPECT_THROW(c[-1], fmx::HostError);
}

}  // namespace
