// Container arguments (which stream is read) and container results (which streams are built).
#include <shell/containers.h>
#include <shell/image.h>

#include "shell_test_support.h"

namespace hq::test {
namespace {

using ContainersTest = ShellTest;

// One stream of a test container: a type of four characters and its bytes.
struct StreamSpec {
    std::string type;
    std::string bytes;
};

// Streams are kept in the given order, and ChooseStream answers with an index into this order.
fmx_BinaryData Container(const std::vector<StreamSpec>& streams) {
    fmx_BinaryData container;
    for (const StreamSpec& s : streams) container.streams.push_back(Stream(s.type, Bytes(s.bytes)));
    return container;
}

// `expected` is the index of the stream that is read, or -1 when there is none.
TEST_F(ContainersTest, StreamChoiceOrder) {
    struct Case {
        const char* name;
        std::vector<StreamSpec> streams;
        int32_t expected;
    };
    // Traced from the cases: a stream named by MAIN wins first, then FILE, ZLIB, "snd " and the
    // first picture type. JPEG is chosen only when no other data stream exists, and then the last
    // JPEG. Metadata types are never chosen. So a MAIN naming the absent GIFf falls back to FILE
    // at index 2.
    const Case cases[] = {
        {"any other type wins over JPEG", {{"FNAM", "n"}, {"JPEG", "j"}, {"PNGf", "p"}}, 2},
        {"JPEG when it is the only data", {{"FNAM", "n"}, {"SIZE", "s"}, {"JPEG", "j"}}, 2},
        {"the last JPEG", {{"JPEG", "1"}, {"FNAM", "n"}, {"JPEG", "2"}}, 2},
        {"metadata only", {{"FNAM", "n"}, {"DPI_", "d"}}, -1},
        {"MAIN names the stream", {{"FILE", "f"}, {"MAIN", "PNGf"}, {"PNGf", "p"}}, 2},
        {"MAIN names an absent type", {{"MAIN", "GIFf"}, {"PNGf", "p"}, {"FILE", "f"}}, 2},
        {"FILE before ZLIB", {{"ZLIB", "z"}, {"FILE", "f"}}, 1},
        {"ZLIB before snd", {{"snd ", "s"}, {"ZLIB", "z"}}, 1},
        {"snd before pictures", {{"PNGf", "p"}, {"snd ", "s"}}, 1},
        {"first picture in order", {{"FNAM", "n"}, {"GIFf", "g"}, {"PNGf", "p"}}, 1},
        {"empty", {}, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const fmx_BinaryData raw = Container(c.streams);
        // The wrapper holds a pointer to `raw`, so `raw` must outlive it.
        const fmx::BinaryData container(&raw);
        EXPECT_EQ(ChooseStream(container), c.expected);
    }
}

TEST_F(ContainersTest, BytesOfAContainerArgument) {
    // Text arguments come back as UTF-8, so U+6F22 becomes the three bytes E6 BC A2.
    const Args args(
        {fmwrapper::ContainerValue(Container({{"FNAM", "pic.png"}, {"JPEG", "jpeg"}, {"PNGf", "png!"}})),
         fmwrapper::ContainerValue(Container({{"MAIN", "PNGf"}, {"FILE", "file"}, {"PNGf", "png"}})),
         fmwrapper::TextValue(u"abc"), fmwrapper::TextValue(u"\u6F22")});
    SetLastErrorCode(0);
    EXPECT_EQ(ParamAsBytes(args.view(), 0), Bytes("png!"));
    EXPECT_EQ(ParamAsBytes(args.view(), 1), Bytes("png"));
    EXPECT_EQ(ParamAsBytes(args.view(), 2), Bytes("abc"));
    EXPECT_EQ(ParamAsBytes(args.view(), 3), Bytes("\xE6\xBC\xA2"));
    // Asking past the last argument gives empty bytes and leaves the error code at 0.
    EXPECT_TRUE(ParamAsBytes(args.view(), 4).empty());  // past the end: nothing recorded
    EXPECT_EQ(ThreadLastError().code, 0);
}

TEST_F(ContainersTest, ContainerWithoutDataRecordsCode10AndGoesOn) {
    const Args args({fmwrapper::ContainerValue(Container({{"FNAM", "x"}, {"DPI_", "72"}}))});
    // Code 10 replaces the earlier code, while the earlier message stays.
    SetLastErrorCode(1);  // written over, not kept as the first failure
    SetLastErrorMessage("kept");
    EXPECT_TRUE(ParamAsBytes(args.view(), 0).empty());
    EXPECT_EQ(ThreadLastError().code, 10);
    EXPECT_EQ(ThreadLastError().message, "kept");
}

TEST_F(ContainersTest, ShortMainStreamIsAFailureNotAnOverread) {
    const Args args({fmwrapper::ContainerValue(Container({{"MAIN", "PN"}, {"FILE", "f"}}))});
    // A MAIN stream of two bytes cannot name a four-character type, and the call throws instead of
    // reading past the stream.
    EXPECT_THROW(ParamAsBytes(args.view(), 0), std::exception);
}

TEST_F(ContainersTest, HostFailuresWhileReadingPassToTheCaller) {
    const Args args({fmwrapper::ContainerValue(Container({{"FNAM", "n"}, {"PNGf", "png"}}))});
    // Traced from the test: code 1 makes the nth host call throw bad_alloc and code 2 makes it
    // throw runtime_error. ClearFaults restores normal reads.
    fmwrapper::FailNthCall(2, 1);  // the copy of the container
    EXPECT_THROW(ParamAsBytes(args.view(), 0), std::bad_alloc);
    fmwrapper::FailNthCall(2, 2);
    EXPECT_THROW(ParamAsBytes(args.view(), 0), std::runtime_error);
    fmwrapper::ClearFaults();
    EXPECT_EQ(ParamAsBytes(args.view(), 0), Bytes("png"));
}

TEST_F(ContainersTest, QuadCharNeedsExactlyFourCharacters) {
    EXPECT_EQ(QuadCharToString(MakeQuadChar("PNGf")), "PNGf");
    EXPECT_TRUE(IsType(MakeQuadChar("snd "), "snd "));
    // Too short, empty and too long types all throw out_of_range with the same message.
    for (const char* bad : {"PNG", "", "PNGff"}) {
        SCOPED_TRACE(bad);
        try {
            MakeQuadChar(bad);
            ADD_FAILURE() << "accepted";
        } catch (const std::out_of_range& e) {
            EXPECT_STREQ(e.what(), "Type must be exactly 4 characters long");
        }
    }
}

TEST_F(ContainersTest, TypePredicates) {
    for (const char* type : {"JPEG", "GIFf", "EPS ", "META", "PNGf", "BMPf", "PDF "}) {
        EXPECT_TRUE(IsImageType(MakeQuadChar(type))) << type;
        EXPECT_FALSE(IsMetadataType(MakeQuadChar(type))) << type;
    }
    // "jpeg" is not an image type, so the type comparison is case-sensitive.
    for (const char* type : {"FILE", "ZLIB", "snd ", "MAIN", "FNAM", "jpeg"})
        EXPECT_FALSE(IsImageType(MakeQuadChar(type))) << type;
    for (const char* type : {"DPI_", "FNAM", "SIZE"}) EXPECT_TRUE(IsMetadataType(MakeQuadChar(type))) << type;
    EXPECT_TRUE(IsJpegType(MakeQuadChar("JPEG")));
    EXPECT_TRUE(IsFileType(MakeQuadChar("FILE")));
    EXPECT_TRUE(IsForkType(MakeQuadChar("FORK")));
    EXPECT_TRUE(IsZlibType(MakeQuadChar("ZLIB")));
    const fmx_BinaryData withZlib = Container({{"ZLIB", "z"}});
    const fmx_BinaryData withoutZlib = Container({{"FILE", "f"}});
    EXPECT_TRUE(HasZlibStream(fmx::BinaryData(&withZlib)));
    EXPECT_FALSE(HasZlibStream(fmx::BinaryData(&withoutZlib)));
}

// Lists a result's stream types in order, for comparison with expected lists.
std::vector<std::string> StreamTypes(const fmx_Data& result) {
    std::vector<std::string> types;
    for (const fmx_Stream& stream : result.container.streams) types.push_back(TypeOf(stream));
    return types;
}

TEST_F(ContainersTest, FileResultHoldsNameAndData) {
    const std::vector<uint8_t> bytes(1024, 0xAB);
    Result result;
    // The result has a FNAM stream first, then a FILE stream holding the bytes unchanged.
    SetResultFile("book.xlsx", bytes, result.data);
    ASSERT_EQ(result.raw.kind, fmx_Data::Kind::Container);
    ASSERT_EQ(StreamTypes(result.raw), (std::vector<std::string>{"FNAM", "FILE"}));
    EXPECT_EQ(result.raw.container.streams[1].bytes, bytes);
}

TEST_F(ContainersTest, SizeStreamOnlyForPicturesWithBothSizes) {
    struct Case {
        std::string type;
        int16_t width, height;
        std::vector<std::string> streams;
    };
    // SIZE is added only for picture types whose width and height are both at least 0, and 0 x 0
    // counts. A FILE result never gets one, even with sizes.
    const Case cases[] = {
        {"PNGf", 100, 50, {"FNAM", "SIZE", "PNGf"}}, {"JPEG", 0, 0, {"FNAM", "SIZE", "JPEG"}},
        {"PNGf", -1, 50, {"FNAM", "PNGf"}},          {"PNGf", 100, -1, {"FNAM", "PNGf"}},
        {"FILE", 100, 50, {"FNAM", "FILE"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.type << " " << c.width << "x" << c.height);
        Result result;
        SetResultContainer("picture", Bytes("data"), c.type, c.width, c.height, result.data);
        ASSERT_EQ(result.raw.kind, fmx_Data::Kind::Container);
        EXPECT_EQ(StreamTypes(result.raw), c.streams);
        EXPECT_EQ(result.raw.container.streams.back().bytes, Bytes("data"));
    }
}

TEST_F(ContainersTest, ResultWithoutNameIsTextUpToTheFirstZeroByte) {
    Result result;
    // With no name the result is text, not a container, and the bytes stop at the first zero byte.
    SetResultContainer("", Bytes(std::string("abc\0def", 7)), "FILE", 0, 0, result.data);
    EXPECT_EQ(result.raw.kind, fmx_Data::Kind::Text);
    EXPECT_EQ(result.raw.text.units, u"abc");
}

TEST_F(ContainersTest, BadTypeSetsNoResult) {
    for (const char* name : {"picture.png", ""}) {
        SCOPED_TRACE(name);
        Result result;
        // The invalid type throws before anything is stored, so the result stays Empty with or
        // without a name.
        EXPECT_THROW(SetResultContainer(name, Bytes("data"), "PNG", 1, 1, result.data), std::out_of_range);
        EXPECT_EQ(result.raw.kind, fmx_Data::Kind::Empty);
    }
}

TEST_F(ContainersTest, ImageResultCarriesItsTypeAndNoSizeWhenNotGiven) {
    ZdImage image(Bytes("jpegbytes"));
    // A new image has an empty type and a width of -1, which is why its result has no SIZE stream.
    EXPECT_EQ(image.type(), "");
    EXPECT_EQ(image.width(), -1);
    image.SetType("JPEG");

    Result result;
    SetResultImage("photo.jpg", image, result.data);
    ASSERT_EQ(StreamTypes(result.raw), (std::vector<std::string>{"FNAM", "JPEG"}));
    EXPECT_EQ(result.raw.container.streams[1].bytes, Bytes("jpegbytes"));

    ZdImage sized(Bytes("png"), 640, 480);
    sized.SetType("PNGf");
    Result sizedResult;
    SetResultImage("p.png", sized, sizedResult.data);
    EXPECT_EQ(StreamTypes(sizedResult.raw), (std::vector<std::string>{"FNAM", "SIZE", "PNGf"}));
}

TEST_F(ContainersTest, HostFailuresWhileBuildingPassToTheCallerAndLeaveNoResult) {
    // Counts the host calls one successful build makes, then fails each of those calls in turn
    // with each failure code.
    const uint64_t before = fmwrapper::CallCount();
    {
        Result probe;
        SetResultContainer("a.png", Bytes("x"), "PNGf", 1, 1, probe.data);
    }
    const auto calls = static_cast<int32_t>(fmwrapper::CallCount() - before);
    for (int32_t code : {1, 2}) {
        for (int32_t n = 1; n <= calls; ++n) {
            SCOPED_TRACE(testing::Message() << "call " << n << " fails with " << code);
            Result result;
            fmwrapper::FailNthCall(n, code);
            bool threw = false;
            try {
                SetResultContainer("a.png", Bytes("x"), "PNGf", 1, 1, result.data);
            } catch (const std::bad_alloc&) {
                // `threw` is true only when the exception's kind matches the code injected.
                threw = code == 1;
            } catch (const std::exception&) {
                threw = code == 2;
            }
            fmwrapper::ClearFaults();
            // Either the failure reached the caller with its kind, or it hit a delete, after which
            // the result stands complete.
            if (threw) {
                EXPECT_EQ(result.raw.kind, fmx_Data::Kind::Empty);
            } else {
                EXPECT_EQ(StreamTypes(result.raw), (std::vector<std::string>{"FNAM", "SIZE", "PNGf"}));
            }
        }
    }
}

}  // namespace
}  // namespace hq::test
