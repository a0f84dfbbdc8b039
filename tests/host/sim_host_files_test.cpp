// HostFile and HostExport: containers made from files and written back.
#include "sim/host_files.h"
#include "sim/output_format.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>

namespace {

namespace fs = std::filesystem;

// Each test gets a directory under the system temp directory, named with the process id so that
// concurrent test processes do not share files. TearDown removes the directory with everything in
// it.
class HostFilesTest : public testing::Test {
  protected:
    void SetUp() override {
        dir_ = fs::temp_directory_path() / ("sim_host_files_" + std::to_string(::getpid()));
        fs::create_directories(dir_);
    }
    void TearDown() override { fs::remove_all(dir_); }

    // The file is written in binary mode so no byte is translated. The temporary ofstream is
    // closed at the end of the statement, so the file is complete when the path is returned.
    std::string Write(const std::string& name, const std::vector<uint8_t>& bytes) {
        const fs::path path = dir_ / name;
        std::ofstream(path, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), bytes.size());
        return path.string();
    }
    static std::vector<uint8_t> Read(const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        return std::vector<uint8_t>((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    }

    fs::path dir_;
};

// The type comes from the extension alone, compared case-insensitively. A bare "png", a ".png"
// followed by another extension, or a name with no dot all fall back to FILE.
TEST(HostFiles, StreamTypeByExtension) {
    struct Case {
        const char* path;
        const char* type;
    };
    // Cases are listed together with their path so that a failing case names itself.
    for (const Case& c : {Case{"a.png", "PNGf"}, Case{"dir/B.PNG", "PNGf"}, Case{"c.jpg", "JPEG"},
                          Case{"d.JPEG", "JPEG"}, Case{"e.gif", "GIFf"}, Case{"f.xlsx", "FILE"},
                          Case{"png", "FILE"}, Case{"g.png.txt", "FILE"}, Case{"h", "FILE"}}) {
        EXPECT_EQ(sim::StreamTypeForFile(c.path), c.type) << c.path;
    }
}

TEST_F(HostFilesTest, ContainerHoldsTheNameThenTheTypedBytes) {
    // Bytes that are not text, with a NUL and a CR, must arrive unchanged.
    const std::vector<uint8_t> bytes = {0x89, 'P', 'N', 'G', 0x00, 0x0D, 0x0A, 0xFF};
    const std::string path = Write("logo.png", bytes);

    // The name stream comes first and the data stream follows it, typed from the extension.
    const fmx_Data value = sim::ContainerFromFile(path);
    ASSERT_EQ(value.kind, fmx_Data::Kind::Container);
    const auto& streams = value.container.streams;
    ASSERT_EQ(streams.size(), 2u);
    EXPECT_EQ(std::string(streams[0].type.data(), 4), "FNAM");
    EXPECT_EQ(std::string(streams[1].type.data(), 4), "PNGf");
    // A NUL, a CR and 0xFF all survive, so no text conversion happens on the way in.
    EXPECT_EQ(streams[1].bytes, bytes);
    // The name is the file's own name, not the path it was read from.
    EXPECT_EQ(sim::ContainerFileName(value.container), "logo.png");
}

TEST_F(HostFilesTest, ExportWritesTheFirstDataStream) {
    const std::vector<uint8_t> bytes = {'P', 'K', 3, 4, 0, 1, 2};
    // An .xlsx file gets the FILE stream type, and it is still exported like any other.
    const fmx_Data value = sim::ContainerFromFile(Write("book.xlsx", bytes));

    const std::string out = (dir_ / "copy.xlsx").string();
    // Export skips the FNAM stream and writes only the bytes of the data stream.
    sim::ExportContainer(value, out);
    EXPECT_EQ(Read(out), bytes);

    // A stream before the data that is metadata (SIZE here) is passed over as well.
    fmx_BinaryData container;
    // A hand-built container with no FNAM at all, where the first stream is SIZE and the second
    // holds the data.
    fmx_Stream size, data;
    size.type = {'S', 'I', 'Z', 'E'};
    size.bytes = {0, 1, 0, 1};
    data.type = {'J', 'P', 'E', 'G'};
    data.bytes = {0xFF, 0xD8};
    container.streams = {size, data};
    // Only the JPEG bytes reach the file; the SIZE stream's bytes are not written.
    sim::ExportContainer(fmwrapper::ContainerValue(container), out);
    EXPECT_EQ(Read(out), data.bytes);
}

// Each action must throw a HostError whose message contains the given part. An action that returns
// normally is reported as a failure of its own.
TEST_F(HostFilesTest, FileFailuresNameThePath) {
    struct Case {
        std::function<void()> action;
        const char* message;
    };
    const std::string missing = (dir_ / "missing.png").string();
    // This path cannot be written because its parent directory is never created.
    const std::string unwritable = (dir_ / "no-such-dir" / "out.bin").string();
    const fmx_Data file = sim::ContainerFromFile(Write("data.bin", {1, 2, 3}));
    fmx_BinaryData onlyName;
    // Starts from the two streams of a real file's container, FNAM and then the data.
    onlyName.streams = file.container.streams;
    // pop_back drops the data stream, which is the last of the two, leaving only the name.
    onlyName.streams.pop_back();

    const Case cases[] = {
        {[&] { sim::ContainerFromFile(missing); }, "HostFile: cannot open"},
        {[&] { sim::ContainerFromFile(dir_.string()); }, "is a directory"},
        {[&] { sim::ExportContainer(file, unwritable); }, "HostExport: cannot create"},
        {[&] { sim::ExportContainer(fmwrapper::TextValue(u"x"), unwritable); }, "is not a container"},
        {[&] { sim::ExportContainer(fmx_Data{}, unwritable); }, "is not a container"},
        {[&] { sim::ExportContainer(fmwrapper::ContainerValue(onlyName), unwritable); },
         "holds no data stream"},
    };
    // Every case runs, even after an earlier case fails, so each message is checked.
    for (const Case& c : cases) {
        try {
            c.action();
            ADD_FAILURE() << "no error for: " << c.message;
        } catch (const sim::HostError& error) {
            EXPECT_NE(std::string(error.what()).find(c.message), std::string::npos) << error.what();
        }
    }
    // None of the failed exports created the missing directory or the file.
    EXPECT_FALSE(fs::exists(unwritable));
}

}  // namespace
