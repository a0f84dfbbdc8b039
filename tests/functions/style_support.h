// What the tests of formats, fonts and workbook settings share: new formats and fonts, property reads
// and writes by function name, a save and load through a file, and the openpyxl view of a saved
// workbook.
#pragma once

#include <array>
#include <cstdio>
#include <filesystem>
#include <map>
#include <sstream>
#include <string>

#include "module_fixture.h"

namespace hqtest {

// Cell reference -> property name -> the value openpyxl shows.
using PeerCells = std::map<std::string, std::map<std::string, std::string>>;

class StyleTest : public ModuleTest {
  protected:
    double NewFormat(double book) { return OkNumber("QT_Book_AddFormat", {Num(book)}); }
    double NewFont(double book) { return OkNumber("QT_Book_AddFont", {Num(book)}); }

    double Get(const std::string& getter, double handle) { return OkNumber(getter, {Num(handle)}); }

    // A setter without a result: it succeeds and leaves the host's result untouched.
    void Set(const std::string& setter, double handle, double value) {
        EXPECT_TRUE(IsUntouched(Ok(setter, {Num(handle), Num(value)}))) << setter << " set a result";
    }

    // A value the kit refuses: code 1 with the workbook's message, which names the value, and the
    // property keeps the good value set before.
    void ExpectRefusedAndKept(double book, double handle, const char* setter, const char* getter, double good,
                              double bad) {
        SCOPED_TRACE(std::string(setter) + " " + std::to_string(static_cast<long long>(bad)));
        Set(setter, handle, good);
        const LastErrorSeen seen = Fails(setter, {Num(handle), Num(bad)});
        EXPECT_EQ(seen.code, 1);
        EXPECT_EQ(seen.message, OkText("QT_Book_ErrorMessage", {Num(book)}));
        EXPECT_NE(seen.message.find(std::to_string(static_cast<long long>(bad))), std::string::npos)
            << seen.message;
        EXPECT_EQ(Get(getter, handle), good);
    }

    // A scratch file of this test's own.
    std::string ScratchPath(const std::string& fileName) {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        const std::filesystem::path dir =
            std::filesystem::path(::testing::TempDir()) /
            (std::string("hq_styles_") + info->test_suite_name() + "_" + info->name());
        std::filesystem::create_directories(dir);
        return (dir / fileName).string();
    }

    // Saves the workbook to a scratch file and loads that file into a new workbook of the kind.
    double SavedAndLoaded(double book, const std::string& path, const BookKind& kind = kXlsxKind) {
        EXPECT_EQ(OkNumber("QT_Book_Save", {Num(book), Txt(path)}), 1);
        const double loaded = NewBook(kind);
        EXPECT_EQ(OkNumber("QT_Book_Load", {Num(loaded), Txt(path)}), 1);
        return loaded;
    }

    // The first sheet's cells with a value, as openpyxl reads their formats
    // (tests/peers/cell_formats_peer.py).
    PeerCells PeerView(const std::string& path) {
        const std::string command = std::string(HQ_PYTHON3) + " '" + HQ_SOURCE_DIR +
                                    "/tests/peers/cell_formats_peer.py' '" + path + "' 2>&1";
        std::string output;
        FILE* pipe = popen(command.c_str(), "r");
        if (pipe == nullptr) {
            ADD_FAILURE() << "cannot run " << command;
            return {};
        }
        std::array<char, 4096> buffer{};
        size_t count = 0;
        while ((count = fread(buffer.data(), 1, buffer.size(), pipe)) > 0)
            output.append(buffer.data(), count);
        const int status = pclose(pipe);
        EXPECT_EQ(status, 0) << output;

        PeerCells cells;
        std::istringstream lines(output);
        std::string line;
        while (std::getline(lines, line)) {
            const size_t first = line.find('\t');
            const size_t second = line.find('\t', first + 1);
            if (first == std::string::npos || second == std::string::npos) continue;
            cells[line.substr(0, first)][line.substr(first + 1, second - first - 1)] =
                line.substr(second + 1);
        }
        return cells;
    }
};

}  // namespace hqtest
