// The fmhost command against the test module: its report, its listings and its failures.
#include "sim/fmhost_cli.h"

#include <gtest/gtest.h>

#include <sys/wait.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <streambuf>
#include <string>
#include <utility>
#include <vector>

namespace {

namespace fs = std::filesystem;

// Path of the test module, supplied by the build as a macro.
const std::string kTestModule = HQ_TEST_MODULE_PATH;

// Exit code and captured output of one fmhost run.
struct FmhostRun {
    int exitCode;
    std::string out;
    std::string err;
};

// Runs fmhost in this process; a script given as text is read from standard input ("-").
FmhostRun Fmhost(std::vector<std::string> args, const std::string& input = "") {
    // Runs fmhost in this process on string streams. With the default empty input, a "-" script
    // has no lines to read.
    std::istringstream in(input);
    std::ostringstream out, err;
    const int code = sim::RunFmhost(args, in, out, err);
    return FmhostRun{code, out.str(), err.str()};
}

// "-" as the script makes RunFmhost read the script from the input stream.
FmhostRun Script(const std::string& script) {
    return Fmhost({"--module", kTestModule, "-"}, script);
}

TEST(FmhostScript, PrintsOneLinePerCalculationAndTheErrorAfterMinusOne) {
    // Comment and blank lines print nothing. An assignment prints its value, and naming the
    // variable prints it again. A result of -1 prints "(no result)" followed by an "error" line
    // with code and message. QT_GetLastError still reports 12 after the successful TM_k_ANSWER in
    // between.
    const FmhostRun run = Script(
        "# comment\n"
        "\n"
        "TM_Add ( 1 ; 0.5 )\n"
        "$t = TM_Upper ( \"line\xC2\xB6next \xC3\xA9\" )\n"
        "$t\n"
        "TM_Fail ( 12 )\n"
        "TM_k_ANSWER\n"
        "QT_GetLastError\n");
    EXPECT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(run.out,
              "0\t1.5\n"
              "0\tLINE\xC2\xB6NEXT \xC3\xA9\n"
              "0\tLINE\xC2\xB6NEXT \xC3\xA9\n"
              "-1\t(no result)\n"
              "error\t12\ttest failure\xC2\xB6r\xC3\xA9sum\xC3\xA9\n"
              "0\t42\n"
              "0\t12\n");
    EXPECT_EQ(run.err, "");
}

TEST(FmhostScript, ContainersFromFilesAndBack) {
    const fs::path dir = fs::path(testing::TempDir()) / "fmhost_cli_files";
    fs::create_directories(dir);
    const std::string picture = (dir / "pic.jpg").string();
    const std::string copy = (dir / "copy.jpg").string();
    // The file holds 10 bytes (2 + 6 + 2), which is why the report below expects "JPEG=10".
    std::ofstream(picture, std::ios::binary) << "\xFF\xD8 jpeg \xFF\xD9";

    const FmhostRun run = Script("$c = HostFile ( \"" + picture +
                                 "\" )\nHostExport ( TM_Passthrough ( $c ) ; \"" + copy + "\" )\n");
    EXPECT_EQ(run.exitCode, 0) << run.err;
    std::istringstream lines(run.out);
    std::string first, second;
    std::getline(lines, first);
    std::getline(lines, second);
    EXPECT_EQ(first.rfind("0\tcontainer FNAM=", 0), 0u) << first;
    EXPECT_NE(first.find(" JPEG=10 pic.jpg"), std::string::npos) << first;
    // HostExport reports 1 on the second line, and the copy must match the original byte for byte.
    EXPECT_EQ(second, "0\t1");
    std::ifstream in(copy, std::ios::binary);
    EXPECT_EQ(std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>()),
              "\xFF\xD8 jpeg \xFF\xD9");
    fs::remove_all(dir);
}

TEST(FmhostScript, FailuresStopWithAMessageAndExitCode1) {
    struct Case {
        std::string script;
        std::string out;  // what ran before the failure
        std::string message;
    };
    // out is what had printed before the failure, and "-:" names the standard-input script.
    // "TM_Add ( 1 ; 2" is 14 characters, so column 15 is just past its end. "HostExport ( " is 13
    // characters, so HostFile sits at column 14.
    const Case cases[] = {
        // Lines run as they are read: what stands before a syntax error has run, nothing after it.
        {"TM_Add ( 1 ; 2 )\nTM_Add ( 1 ; 2\nTM_Add ( 5 ; 5 )\n", "0\t3\n",
         "-: syntax error at line 2, column 15: expected ';' or ')'"},
        {"TM_Add ( 1 ; 2 )\nTM_Nope\nTM_Add ( 1 ; 2 )\n", "0\t3\n",
         "-: line 2, column 1: unknown function TM_Nope"},
        {"TM_Add ( 1 )\n", "", "-: line 1, column 1: TM_Add expects 2 arguments, got 1"},
        {"TM_Throw\n", "", "-: line 1, column 1: TM_Throw let an exception reach the host"},
        {"HostExport ( HostFile ( \"/nonexistent/a.png\" ) ; \"x\" )\n", "",
         "-: line 1, column 14: HostFile: cannot open /nonexistent/a.png"},
    };
    for (const Case& c : cases) {
        const FmhostRun run = Script(c.script);
        EXPECT_EQ(run.exitCode, 1) << c.script;
        EXPECT_EQ(run.out, c.out) << c.script;
        EXPECT_NE(run.err.find("fmhost: " + c.message), std::string::npos) << run.err;
    }
}

// A script handed out one line per read, which notes how much of the report had been written each time
// it was asked for a further line.
class LineByLineScript : public std::streambuf {
  public:
    LineByLineScript(std::string line, int count, const std::ostringstream& report)
        : line_(std::move(line)), left_(count), report_(report) {}

    // For each line handed out after the first: the report lines written before it was asked for.
    const std::vector<size_t>& reportLinesBeforeEachRead() const { return seen_; }

  protected:
    // Hands out one line per call and keeps it in current_, so the get area stays valid until the
    // next call. The first character is returned without consuming it. After count lines it
    // returns eof without recording anything.
    int_type underflow() override {
        if (left_ == 0) return traits_type::eof();
        // Nothing can have been printed before the first line, so only later reads are recorded.
        if (handedOut_ > 0) {
            const std::string report = report_.str();
            seen_.push_back(static_cast<size_t>(std::count(report.begin(), report.end(), '\n')));
        }
        --left_;
        ++handedOut_;
        current_ = line_ + "\n";
        setg(current_.data(), current_.data(), current_.data() + current_.size());
        return traits_type::to_int_type(current_[0]);
    }

  private:
    std::string line_;
    int left_;
    int handedOut_ = 0;
    std::string current_;
    const std::ostringstream& report_;
    std::vector<size_t> seen_;
};

TEST(FmhostScript, EachLineRunsAndPrintsBeforeTheNextIsRead) {
    constexpr int kLines = 50;
    std::ostringstream out, err;
    LineByLineScript script("TM_Add ( 1 ; 2 )", kLines, out);
    std::istream in(&script);
    // The same out stream is both the report and what the script buffer inspects.
    EXPECT_EQ(sim::RunFmhost({"--module", kTestModule, "-"}, in, out, err), 0) << err.str();
    std::string expected;
    for (int i = 0; i < kLines; ++i) expected += "0\t3\n";
    EXPECT_EQ(out.str(), expected);
    const std::vector<size_t>& seen = script.reportLinesBeforeEachRead();
    // Before line i + 2 is read, i + 1 report lines must exist. This proves each line runs and
    // prints before the next is read, rather than the script being read whole first.
    ASSERT_EQ(seen.size(), static_cast<size_t>(kLines - 1));
    for (size_t i = 0; i < seen.size(); ++i) EXPECT_EQ(seen[i], i + 1) << "before line " << i + 2;
}

TEST(FmhostModule, ModuleThatDoesNotLoadIsAClearFailure) {
    const FmhostRun run = Fmhost({"--module", "/nonexistent/m.fmx64", "-"}, "TM_Add ( 1 ; 2 )\n");
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_EQ(run.out, "");
    EXPECT_NE(run.err.find("fmhost: cannot load module /nonexistent/m.fmx64"), std::string::npos) << run.err;
}

TEST(FmhostModule, ListShowsEveryRegistration) {
    // Columns: id, name, minimum and maximum argument count, flags and prototype. A maximum of -1
    // marks TM_Count's open argument list, and the constant carries 0x0000 where functions carry
    // 0xFF00.
    const FmhostRun run = Fmhost({"--module", kTestModule, "--list"});
    EXPECT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(run.out,
              "30\tQT_GetLastErrorMessage\t0\t0\t0xFF00\tQT_GetLastErrorMessage\n"
              "40\tQT_GetLastError\t0\t0\t0xFF00\tQT_GetLastError\n"
              "100\tTM_Add\t2\t2\t0xFF00\tTM_Add ( a ; b )\n"
              "101\tTM_Upper\t1\t1\t0xFF00\tTM_Upper ( text )\n"
              "102\tTM_Passthrough\t1\t1\t0xFF00\tTM_Passthrough ( container )\n"
              "103\tTM_Fail\t0\t1\t0xFF00\tTM_Fail { ( code ) }\n"
              "104\tTM_Throw\t0\t0\t0xFF00\tTM_Throw\n"
              "105\tTM_Count\t1\t-1\t0xFF00\tTM_Count ( value ; ... )\n"
              "500\tTM_k_ANSWER\t0\t0\t0x0000\tTM_k_ANSWER\n");
}

TEST(FmhostModule, StringPrintsWhatGetStringAnswers) {
    struct Case {
        std::vector<std::string> options;
        std::string out;
    };
    // Entry 129 comes back with CR LF line ends. A size of 5 yields the first four characters of
    // "TestModule", one unit fewer than the size. An unknown id prints just a newline.
    const Case cases[] = {
        {{"--string", "128"}, "TestModule\n"},
        {{"--string", "129"}, "Line one\r\nLine two \xC3\xA9\n"},
        {{"--string", "128", "--size", "5"}, "Test\n"},
        {{"--string", "77"}, "\n"},
    };
    for (const Case& c : cases) {
        std::vector<std::string> args = {"--module", kTestModule};
        args.insert(args.end(), c.options.begin(), c.options.end());
        const FmhostRun run = Fmhost(args);
        EXPECT_EQ(run.exitCode, 0) << run.err;
        EXPECT_EQ(run.out, c.out);
    }
    // The extension version option reaches the call block the module reads.
    const FmhostRun run = Fmhost({"--module", kTestModule, "--ext-version", "55", "--string", "200"});
    EXPECT_EQ(run.out.rfind("ext 55 app ", 0), 0u) << run.out;
}

TEST(FmhostUsage, WrongOptionsExitWith2) {
    // Each argument list is malformed in its own way: no arguments, --list together with a script,
    // --string with no number, a non-numeric id, a negative size, an out-of-range extension
    // version, an unknown option, and two scripts. Each exits 2 with usage text and writes nothing
    // to standard output.
    for (const std::vector<std::string>& args :
         std::vector<std::vector<std::string>>{{},
                                               {"--list", "script.fmcalc"},
                                               {"--string"},
                                               {"--string", "12x"},
                                               {"--size", "-3", "--string", "1"},
                                               {"--ext-version", "99999", "a"},
                                               {"--bogus", "a"},
                                               {"a", "b"}}) {
        const FmhostRun run = Fmhost(args);
        EXPECT_EQ(run.exitCode, 2);
        EXPECT_NE(run.err.find("usage: fmhost"), std::string::npos);
        EXPECT_EQ(run.out, "");
    }
}

TEST(FmhostUsage, MissingScriptFileIsAFailure) {
    // Options that parse but name a missing script exit 1, not the usage code 2.
    const FmhostRun run = Fmhost({"--module", kTestModule, "/nonexistent/script.fmcalc"});
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_NE(run.err.find("cannot open script /nonexistent/script.fmcalc"), std::string::npos) << run.err;
}

TEST(FmhostUsage, AScriptThatCannotBeReadIsAFailure) {
    // A directory opens but gives no bytes: that is a failure, not an empty script.
    const std::string directory = fs::path(testing::TempDir()).string();
    const FmhostRun run = Fmhost({"--module", kTestModule, directory});
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_EQ(run.out, "");
    EXPECT_NE(run.err.find("fmhost: cannot read script " + directory), std::string::npos) << run.err;
}

// The built command itself: arguments, standard input and exit status.
TEST(FmhostCommand, RunsAScriptFromStandardInput) {
    // HQ_FMHOST_PATH joins the adjacent literals at compile time. "2>&1" merges standard error
    // into the captured text. The exit status stays 0 even though TM_Fail returns -1 with code 10.
    const std::string command =
        "printf 'TM_Add ( 2 ; 2 )\\nTM_Fail\\n' | '" HQ_FMHOST_PATH "' --module '" + kTestModule + "' - 2>&1";
    FILE* pipe = popen(command.c_str(), "r");
    ASSERT_NE(pipe, nullptr);
    std::string out;
    char buffer[256];
    while (size_t n = fread(buffer, 1, sizeof buffer, pipe)) out.append(buffer, n);
    // pclose returns a wait status, which WIFEXITED and WEXITSTATUS decode.
    const int status = pclose(pipe);
    EXPECT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
    EXPECT_EQ(out, "0\t4\n-1\t(no result)\nerror\t10\ttest failure\xC2\xB6r\xC3\xA9sum\xC3\xA9\n");
}

TEST(FmhostCommand, SyntaxErrorNamesTheScriptFile) {
    const fs::path script = fs::path(testing::TempDir()) / "fmhost_cli_bad.fmcalc";
    // "TM_Add ( " is 9 characters, so the unclosed quote starts at column 10. The message names
    // the file path where a piped script shows "-".
    std::ofstream(script) << "# ok\nTM_Add ( \"unclosed )\n";
    const std::string command =
        "'" HQ_FMHOST_PATH "' --module '" + kTestModule + "' '" + script.string() + "' 2>&1";
    FILE* pipe = popen(command.c_str(), "r");
    ASSERT_NE(pipe, nullptr);
    std::string out;
    char buffer[256];
    while (size_t n = fread(buffer, 1, sizeof buffer, pipe)) out.append(buffer, n);
    const int status = pclose(pipe);
    EXPECT_EQ(WEXITSTATUS(status), 1);
    EXPECT_EQ(out, "fmhost: " + script.string() +
                       ": syntax error at line 2, column 10: the text is not closed: a '\"' is missing\n");
    fs::remove(script);
}

}  // namespace
