// The example script of the README runs through fmhost without a failing line, and the workbook it
// writes is read by an independent reader (openpyxl) with its sheets, values, formulas and comment.
#include <gtest/gtest.h>
#include <sim/fmhost_cli.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace {

namespace fs = std::filesystem;

// Runs fmhost from `dir` as the README does from the repository root.
int RunScriptIn(const fs::path& dir, const std::string& script, std::string& output) {
    const fs::path previous = fs::current_path();
    fs::current_path(dir);
    std::istringstream in;
    std::ostringstream out;
    std::ostringstream err;
    const int code = sim::RunFmhost({"--module", HQ_MODULE_PATH, script}, in, out, err);
    fs::current_path(previous);
    output = out.str() + err.str();
    return code;
}

TEST(ReportExample, WritesAWorkbookThatOpenpyxlReads) {
    const fs::path dir = fs::path(::testing::TempDir()) / "hq_report_example";
    fs::remove_all(dir);
    fs::create_directories(dir / "out");

    std::string output;
    ASSERT_EQ(RunScriptIn(dir, std::string(HQ_SOURCE_DIR) + "/examples/report.fmcalc", output), 0) << output;
    EXPECT_EQ(output.find("-1\t"), std::string::npos) << output;
    ASSERT_TRUE(fs::exists(dir / "out/report.xlsx")) << output;

    const fs::path check = dir / "check.py";
    {
        std::ofstream script(check);
        script << "import sys, openpyxl\n"
                  "wb = openpyxl.load_workbook(sys.argv[1])\n"
                  "assert wb.sheetnames == ['Sales', 'Summary'], wb.sheetnames\n"
                  "s = wb['Sales']\n"
                  "assert s['A1'].value == 'Region'\n"
                  "assert s['B2'].value == 120.5 and s['C3'].value == 101.5\n"
                  "assert s['D4'].value == '=SUM(D2:D3)', s['D4'].value\n"
                  "assert s['A1'].comment is not None and 'thousands' in s['A1'].comment.text\n"
                  "values = openpyxl.load_workbook(sys.argv[1], data_only=True)\n"
                  "assert values['Summary']['B1'].value == 452.25\n"
                  "assert values['Summary']['B3'].value is True\n";
    }
    const std::string command =
        std::string(HQ_PYTHON3) + " " + check.string() + " " + (dir / "out/report.xlsx").string();
    EXPECT_EQ(std::system(command.c_str()), 0);
}

}  // namespace
