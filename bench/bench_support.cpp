/*
 * Implements the shared benchmark helpers: ASCII workload strings widened to UTF-16, memory
 * readings from /proc/self/status and glibc's mallinfo2, a per-process scratch directory, and file
 * sizes. PeakMemoryProbe ties the memory helpers together: it resets the high-water mark before it
 * records the starting resident size, so Report can subtract that start from the peak read later.
 */
#include "bench_support.h"

#include <malloc.h>
#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <fstream>
#include <stdexcept>
#include <system_error>

namespace hqbench {

namespace {

// A "Vm...:   1234 kB" line of /proc/self/status, in bytes; 0 when the line is missing.
size_t StatusKilobytes(const std::string& key) {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line)) {
        // The ':' test stops a key from matching a longer key with the same prefix; stoull skips
        // the spaces and stops at " kB", so "VmRSS:   1234 kB" gives 1234 * 1024 = 1263616.
        if (line.compare(0, key.size(), key) == 0 && line.size() > key.size() && line[key.size()] == ':') {
            return static_cast<size_t>(std::stoull(line.substr(key.size() + 1))) * 1024;
        }
    }
    return 0;
}

}  // namespace

std::vector<std::u16string> DistinctStrings(int32_t count) {
    std::vector<std::u16string> strings;
    strings.reserve(static_cast<size_t>(count));
    char buffer[64];
    for (int32_t i = 0; i < count; ++i) {
        const int length = std::snprintf(buffer, sizeof buffer, "Item %07d of the catalogue", i);
        // The formatted text is ASCII, so each char widens to exactly one UTF-16 unit.
        strings.emplace_back(buffer, buffer + length);
    }
    return strings;
}

size_t CurrentRssBytes() {
    return StatusKilobytes("VmRSS");
}

size_t PeakRssBytes() {
    return StatusKilobytes("VmHWM");
}

bool ResetPeakRss() {
    // Trimming first lowers the resident size that the peak restarts from.
    malloc_trim(0);
    // "5" restarts the resident high-water mark of the process at its current resident size.
    std::ofstream clearRefs("/proc/self/clear_refs");
    clearRefs << "5";
    clearRefs.flush();
    return static_cast<bool>(clearRefs);
}

size_t HeapInUseBytes() {
    const struct mallinfo2 info = mallinfo2();
    return info.uordblks + info.hblkhd;
}

PeakMemoryProbe::PeakMemoryProbe() : resetWorked_(ResetPeakRss()) {
    // Read after the reset in the initializer list, so the start matches the restarted peak.
    startRss_ = CurrentRssBytes();
}

void PeakMemoryProbe::Report(benchmark::State& state) const {
    const size_t peak = PeakRssBytes();
    state.counters["peak_rss_MB"] = static_cast<double>(peak) / kMegabyte;
    if (resetWorked_) {
        // Growth is clamped to zero when the peak sits below the start.
        state.counters["peak_growth_MB"] =
            static_cast<double>(peak > startRss_ ? peak - startRss_ : 0) / kMegabyte;
    }
}

ScratchDir::ScratchDir() {
    // The process id and this counter keep directories apart across processes and across instances
    // within one process.
    static std::atomic<int> made{0};
    path_ = std::filesystem::temp_directory_path() /
            ("hq-bench-" + std::to_string(::getpid()) + "-" + std::to_string(made++));
    std::filesystem::create_directories(path_);
}

ScratchDir::~ScratchDir() {
    std::error_code ignored;
    // The error_code overload keeps the destructor from throwing.
    std::filesystem::remove_all(path_, ignored);
}

std::u16string PathText(const std::filesystem::path& path) {
    const std::u8string utf8 = path.u8string();
    std::u16string text;
    for (char8_t unit : utf8) {
        // Temporary directories are ASCII here; anything else would need a real conversion.
        if (unit >= 0x80) throw std::runtime_error("scratch path is not ASCII: " + path.string());
        text.push_back(static_cast<char16_t>(unit));
    }
    return text;
}

double FileMegabytes(const std::filesystem::path& path) {
    std::error_code error;
    const uintmax_t size = std::filesystem::file_size(path, error);
    // A file that cannot be read (for example, a missing one) counts as 0.0 megabytes.
    return error ? 0.0 : static_cast<double>(size) / kMegabyte;
}

}  // namespace hqbench
