// fmhost itself: how fast it parses the common script line, and a whole script of one million lines run
// by the fmhost program, for its time and its peak memory (which must not grow with the script).
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <sim/script_parser.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "bench_support.h"
#include "fmhost_script.h"

extern char** environ;

namespace hqbench {
namespace {

// Parsing one numeric-grid line into the statement of the line before, as fmhost reads a script.
void BM_FmhostParseLine(benchmark::State& state) {
    const std::vector<std::string> lines = WriteNumScriptLines(4096);
    sim::Statement statement;
    size_t next = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(sim::ParseLineInto(lines[next], static_cast<int>(next) + 1, statement));
        if (++next == lines.size()) next = 0;
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_FmhostParseLine)->Unit(benchmark::kNanosecond);

// A script that makes a workbook, writes the million cells of the numeric grid one line each, and saves.
void WriteMillionLineScript(const std::filesystem::path& script, const std::filesystem::path& workbook) {
    std::ofstream out(script, std::ios::binary);
    out << "$book = QT_XlCreateXMLBook\n$sheet = QT_Book_AddSheet ( $book ; \"Numbers\" )\n";
    for (int64_t i = 0; i < kNumberCells; ++i) out << WriteNumScriptLine(i) << '\n';
    out << "QT_Book_Save ( $book ; \"" << workbook.string() << "\" )\n";
    if (!out) throw std::runtime_error("cannot write " + script.string());
}

struct ChildRun {
    int status = 0;
    double peakMegabytes = 0;
};

// Runs fmhost on the script with its report in `report`; answers its exit status and peak resident
// memory (what /usr/bin/time -v shows as the maximum resident set size).
ChildRun RunFmhost(const std::filesystem::path& script, const std::filesystem::path& report) {
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, report.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                     0644);
    std::string program = HQ_FMHOST_PATH;
    std::string module = HQ_MODULE_PATH;
    std::string scriptPath = script.string();
    std::string moduleOption = "--module";
    char* argv[] = {program.data(), moduleOption.data(), module.data(), scriptPath.data(), nullptr};
    pid_t child = 0;
    const int spawned = posix_spawn(&child, program.c_str(), &actions, nullptr, argv, environ);
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0) throw std::runtime_error("cannot start fmhost: " + std::string(std::strerror(spawned)));
    ChildRun run;
    struct rusage usage {};
    if (wait4(child, &run.status, 0, &usage) != child) throw std::runtime_error("lost the fmhost process");
    run.peakMegabytes = static_cast<double>(usage.ru_maxrss) * 1024 / kMegabyte;
    return run;
}

// Whether the report holds one successful result per script line.
bool EveryLineSucceeded(const std::filesystem::path& report, int64_t lines) {
    std::ifstream in(report, std::ios::binary);
    std::string line;
    int64_t seen = 0;
    while (std::getline(in, line)) {
        if (line.rfind("0\t", 0) != 0) return false;
        ++seen;
    }
    return seen == lines;
}

void BM_FmhostMillionLineScript(benchmark::State& state) {
    ScratchDir scratch;
    const auto script = scratch.File("million.fmcalc");
    const auto report = scratch.File("million.out");
    const int64_t lines = kNumberCells + 3;
    ChildRun run;
    try {
        WriteMillionLineScript(script, scratch.File("million.xlsx"));
        for (auto _ : state) run = RunFmhost(script, report);
    } catch (const std::exception& failure) {
        state.SkipWithError(failure.what());
        return;
    }
    if (!WIFEXITED(run.status) || WEXITSTATUS(run.status) != 0 || !EveryLineSucceeded(report, lines)) {
        state.SkipWithError("fmhost did not run every line of the script successfully");
        return;
    }
    state.SetItemsProcessed(state.iterations() * lines);
    state.counters["peak_rss_MB"] = run.peakMegabytes;
}
BENCHMARK(BM_FmhostMillionLineScript)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
}  // namespace hqbench
