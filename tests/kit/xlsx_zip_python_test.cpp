// The ZIP reader against Python's zipfile: archives zipfile writes (deflated, stored, ZIP64 extra fields,
// data descriptors, ZIP64 end records) read back entry for entry, and the packages of other programs in
// the fixtures give the same names and bytes through both readers.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "xlsx/zip_archive.h"
#include "xlsx_test_support.h"

namespace kit::xlsx {
namespace {

using testing::ReadBytes;
using testing::ReadText;
using testing::RunPeerScript;
using testing::TempDir;

constexpr int kPythonEntries = 6;
constexpr int kManyEntries = 70000;

// What zip_python_archives.py writes into entry j of its small archives.
std::string PythonEntryData(int j) {
    char row[64];
    std::snprintf(row, sizeof row, "<row r=\"%d\"><c><v>%d</v></c></row>", j, j * 7);
    std::string data;
    for (int k = 0; k < j * 300 + 1; ++k) data += row;
    return data;
}

class ZipPythonArchives : public ::testing::Test {
  protected:
    static void SetUpTestSuite() {
        dir_ = new TempDir();
        std::string output;
        made_ = RunPeerScript("zip_python_archives.py", {dir_->path().string(), std::to_string(kManyEntries)},
                              &output, *dir_) == 0;
        if (!made_) std::fprintf(stderr, "zip_python_archives.py failed: %s\n", output.c_str());
    }
    static void TearDownTestSuite() {
        delete dir_;
        dir_ = nullptr;
    }

    static TempDir* dir_;
    static bool made_;
};

TempDir* ZipPythonArchives::dir_ = nullptr;
bool ZipPythonArchives::made_ = false;

TEST_F(ZipPythonArchives, EveryFormReadsBack) {
    ASSERT_TRUE(made_);
    for (const char* archive : {"deflated.zip", "stored.zip", "zip64.zip", "streamed.zip"}) {
        SCOPED_TRACE(archive);
        const std::vector<uint8_t> bytes = ReadBytes(dir_->File(archive));
        ZipReader reader(bytes);
        std::vector<std::string> names;
        for (int j = 0; j < kPythonEntries; ++j) names.push_back("xl/part" + std::to_string(j) + ".xml");
        EXPECT_EQ(reader.Names(), names);
        for (int j = 0; j < kPythonEntries; ++j)
            EXPECT_EQ(reader.Read(names[j]), PythonEntryData(j)) << names[j];
    }
}

TEST_F(ZipPythonArchives, MoreEntriesThanTheEndRecordCanCount) {
    ASSERT_TRUE(made_);
    const std::vector<uint8_t> bytes = ReadBytes(dir_->File("many.zip"));
    ZipLimits limits;
    limits.maxEntries = kManyEntries;
    ZipReader reader(bytes, limits);
    const std::vector<std::string> names = reader.Names();
    ASSERT_EQ(names.size(), static_cast<size_t>(kManyEntries));
    for (int j : {0, 1, 65535, 65536, kManyEntries - 1}) {
        EXPECT_EQ(names[j], "e/" + std::to_string(j));
        EXPECT_EQ(reader.Read("E/" + std::to_string(j)), std::to_string(j));
    }
    limits.maxEntries = kManyEntries - 1;
    try {
        ZipReader refused(bytes, limits);
        ADD_FAILURE() << "an archive over the entry limit opened";
    } catch (const std::exception& e) {
        EXPECT_EQ(std::string(e.what()), "file is not an XLSX package: the archive has more than " +
                                             std::to_string(kManyEntries - 1) + " entries");
    }
}

// zip_entries.py prints one line per entry (position, name in hex, size, method) and writes the
// entries' bytes one after another; the kit's reader must see the same.
TEST(ZipForeignPackages, BothReadersSeeTheSameEntries) {
    for (const char* fixture : {"libreoffice-from-xlwt.xlsx", "openpyxl-features.xlsx",
                                "xlsxwriter-features.xlsx", "formulas-source.xlsx", "xlsxwriter-grid.xlsx"}) {
        SCOPED_TRACE(fixture);
        const std::string path = std::string(HQ_FIXTURES_DIR) + "/" + fixture;
        TempDir dir;
        std::string output;
        ASSERT_EQ(RunPeerScript("zip_entries.py", {path, dir.File("data")}, &output, dir), 0) << output;

        const std::vector<uint8_t> bytes = ReadBytes(path);
        ZipReader reader(bytes);
        std::string lines;
        std::string allData;
        const std::vector<std::string> names = reader.Names();
        ASSERT_FALSE(names.empty());
        for (size_t i = 0; i < names.size(); ++i) {
            const std::string data = *reader.Read(names[i]);
            std::string hex;
            for (unsigned char c : names[i]) {
                char pair[3];
                std::snprintf(pair, sizeof pair, "%02x", c);
                hex += pair;
            }
            lines += std::to_string(i) + "\t" + hex + "\t" + std::to_string(data.size()) + "\t";
            allData += data;
            // The method column is Python's view alone; take it over so the lines compare the rest.
            const size_t at = output.find(lines);
            ASSERT_EQ(at, 0u) << "entry " << i << " differs:\n" << output;
            const size_t lineEnd = output.find('\n', lines.size());
            ASSERT_NE(lineEnd, std::string::npos);
            lines = output.substr(0, lineEnd + 1);
        }
        EXPECT_EQ(lines, output) << "Python sees other entries";
        EXPECT_TRUE(ReadText(dir.File("data")) == allData) << "the entries' bytes differ";
    }
}

}  // namespace
}  // namespace kit::xlsx
