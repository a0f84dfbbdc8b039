// The peers of our XLS codec: xlwt saving and xlrd loading the same workloads, in a Python program of
// their own (bench/xls_peer.py) run as a child process once per repetition. The child times its own
// step (the library's work, not the interpreter's start), and that time is the benchmark's manual time;
// its resident peak is its own. The load benchmarks hand xlrd the file our codec wrote, so both readers
// read the same bytes.
#include <benchmark/benchmark.h>
#include <sys/wait.h>

#include <chrono>
#include <cstdio>
#include <exception>
#include <map>
#include <sstream>
#include <string>

#include "bench_support.h"
#include "kit_book.h"
#include "xls_workloads.h"

namespace hqbench {
namespace {

constexpr int kRepetitions = 5;

// What one run of the peer program printed ("name value" lines), or why it failed.
struct PeerRun {
    std::map<std::string, double> figures;
    std::string failure;
    double processSeconds = 0;
};

std::string Quoted(const std::string& text) {
    std::string quoted = "'";
    for (char c : text) quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return quoted + "'";
}

PeerRun RunPeer(const std::string& step, XlsWorkload workload, const std::filesystem::path& path) {
    // The child's error output goes into its standard output, so a failure's reason reaches us.
    const std::string command = Quoted(HQ_PYTHON3) + " " + Quoted(HQ_XLS_PEER_SCRIPT) + " " + step + " " +
                                ShapeOf(workload).name + " " + Quoted(path.string()) + " 2>&1";
    PeerRun run;
    const auto start = std::chrono::steady_clock::now();
    std::FILE* pipe = ::popen(command.c_str(), "r");
    if (pipe == nullptr) {
        run.failure = "cannot start " + command;
        return run;
    }
    std::string output;
    char buffer[4096];
    for (size_t got; (got = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;) output.append(buffer, got);
    const int status = ::pclose(pipe);
    run.processSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    if (status == -1 || !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        run.failure = "the peer failed: " + output;
        return run;
    }
    std::istringstream lines(output);
    std::string name;
    double value = 0;
    while (lines >> name >> value) run.figures[name] = value;
    if (run.figures.count("seconds") == 0) run.failure = "the peer printed no time: " + output;
    return run;
}

// One child per iteration (one iteration per repetition); the child's own time is the iteration's.
void RunPeerBenchmark(benchmark::State& state, const std::string& step, XlsWorkload workload,
                      const std::filesystem::path& path) {
    PeerRun last;
    for (auto _ : state) {
        last = RunPeer(step, workload, path);
        if (!last.failure.empty()) {
            state.SkipWithError(last.failure.c_str());
            return;
        }
        state.SetIterationTime(last.figures["seconds"]);
    }
    state.SetItemsProcessed(state.iterations() * ShapeOf(workload).items);
    state.counters["peak_rss_MB"] = last.figures["peak_rss_MB"];
    state.counters["process_s"] = last.processSeconds;
    if (step != "load") state.counters["file_MB"] = FileMegabytes(path);
}

// xlwt saving a workbook whose cells it has already written.
void BM_XlwtSave(benchmark::State& state, XlsWorkload workload) {
    ScratchDir scratch;
    RunPeerBenchmark(state, "save", workload, scratch.File(std::string(ShapeOf(workload).name) + ".xls"));
}

// xlwt from a new workbook to the closed file.
void BM_XlwtWriteAndSave(benchmark::State& state, XlsWorkload workload) {
    ScratchDir scratch;
    RunPeerBenchmark(state, "write-and-save", workload,
                     scratch.File(std::string(ShapeOf(workload).name) + ".xls"));
}

// xlrd loading the file our codec saved.
void BM_XlrdLoad(benchmark::State& state, XlsWorkload workload) {
    ScratchDir scratch;
    const std::filesystem::path path = scratch.File(std::string(ShapeOf(workload).name) + ".xls");
    try {
        BookWithSheet made = NewXlsBookWith(workload);
        if (made.sheet == nullptr) {
            state.SkipWithError(Failure("write", made.book.get()).c_str());
            return;
        }
        SaveXlsFile(*made.book, path);
    } catch (const std::exception& e) {
        state.SkipWithError(e.what());
        return;
    }
    RunPeerBenchmark(state, "load", workload, path);
}

#define HQ_XLS_PEER_BENCHMARK(function, name, workload) \
    BENCHMARK_CAPTURE(function, name, workload)         \
        ->Name(#name)                                   \
        ->Unit(benchmark::kMillisecond)                 \
        ->UseManualTime()                               \
        ->Iterations(1)                                 \
        ->Repetitions(kRepetitions)                     \
        ->DisplayAggregatesOnly(true)

HQ_XLS_PEER_BENCHMARK(BM_XlwtSave, BM_XlwtSaveNumbers, XlsWorkload::Numbers);
HQ_XLS_PEER_BENCHMARK(BM_XlwtWriteAndSave, BM_XlwtWriteAndSaveNumbers, XlsWorkload::Numbers);
HQ_XLS_PEER_BENCHMARK(BM_XlrdLoad, BM_XlrdLoadNumbers, XlsWorkload::Numbers);
HQ_XLS_PEER_BENCHMARK(BM_XlwtSave, BM_XlwtSaveStrings, XlsWorkload::Strings);
HQ_XLS_PEER_BENCHMARK(BM_XlwtWriteAndSave, BM_XlwtWriteAndSaveStrings, XlsWorkload::Strings);
HQ_XLS_PEER_BENCHMARK(BM_XlrdLoad, BM_XlrdLoadStrings, XlsWorkload::Strings);

}  // namespace
}  // namespace hqbench
