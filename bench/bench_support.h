// What the benchmarks share: the shape of the numeric and string workloads, memory probes read from
// /proc, and a scratch directory for the files the benchmarks save and load.
#pragma once

#include <benchmark/benchmark.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace hqbench {

// One million numeric cells: 100,000 rows of 10 columns.
inline constexpr int32_t kNumberRows = 100000;
inline constexpr int32_t kNumberCols = 10;
inline constexpr int64_t kNumberCells = int64_t{kNumberRows} * kNumberCols;

// The value every numeric benchmark (ours and the peer's) writes at a cell: distinct, with a fraction,
// so a writer cannot get away with short integer texts.
inline double NumberAt(int32_t row, int32_t col) {
    return (row * kNumberCols + col) * 1.25 + 0.5;
}

// One hundred thousand distinct strings: 10,000 rows of 10 columns.
inline constexpr int32_t kStringRows = 10000;
inline constexpr int32_t kStringCols = 10;
inline constexpr int32_t kStringCount = kStringRows * kStringCols;

// The distinct strings, in cell order (row by row): "Item 0000042 of the catalogue" and so on.
std::vector<std::u16string> DistinctStrings(int32_t count);

// Memory of this process in bytes: resident now, and the resident peak since the last reset.
size_t CurrentRssBytes();
size_t PeakRssBytes();
// Hands free heap memory back to the system and restarts the peak at the current resident size.
// False when the kernel does not allow the reset (the peak then counts from the process start).
bool ResetPeakRss();
// Bytes the allocator has handed out and not yet taken back.
size_t HeapInUseBytes();

// Measures the peak memory of one benchmark: starts at construction, reports when asked.
class PeakMemoryProbe {
  public:
    PeakMemoryProbe();
    // Counters "peak_rss_MB" (the process's resident peak) and "peak_growth_MB" (that peak above the
    // resident size at the start).
    void Report(benchmark::State& state) const;

  private:
    size_t startRss_ = 0;
    bool resetWorked_ = false;
};

// A directory of its own under the system's temporary directory, removed with everything in it at the end.
class ScratchDir {
  public:
    ScratchDir();
    ~ScratchDir();
    ScratchDir(const ScratchDir&) = delete;
    ScratchDir& operator=(const ScratchDir&) = delete;

    std::filesystem::path File(const std::string& name) const { return path_ / name; }

  private:
    std::filesystem::path path_;
};

// A path as the kit takes it: UTF-16.
std::u16string PathText(const std::filesystem::path& path);

inline constexpr double kMegabyte = 1024.0 * 1024.0;

// A file's size in megabytes; 0 when it cannot be read.
double FileMegabytes(const std::filesystem::path& path);

}  // namespace hqbench
