// The side-by-side workload every peer program runs (the Python and JavaScript peers spell out the same
// values): a sheet of 10,000 rows of 100 columns, filled with numbers or with texts of which half are
// distinct and half come from 1,000 repeated ones.
#pragma once

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

namespace hqpeer {

inline constexpr int32_t kRows = 10000;
inline constexpr int32_t kCols = 100;

inline double NumberAt(int32_t row, int32_t col) {
    return (int64_t{row} * kCols + col) * 1.25 + 0.5;
}

// The text of cell number i (row by row): even cells distinct, odd ones one of 1,000.
inline std::string TextAt(int64_t i) {
    return i % 2 == 0 ? "Unique text " + std::to_string(i)
                      : "Repeated text " + std::to_string((i / 2) % 1000);
}

inline std::vector<std::string> Texts() {
    std::vector<std::string> texts;
    texts.reserve(size_t{kRows} * kCols);
    for (int64_t i = 0; i < int64_t{kRows} * kCols; ++i) texts.push_back(TextAt(i));
    return texts;
}

inline double SecondsSince(std::chrono::steady_clock::time_point start) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// One line of JSON for the runner: the peer's times in seconds, its peak resident memory, and a check
// figure (the sum of the numbers or the length of the texts read) that every reader must agree on.
inline void Report(const char* peer, const char* job, const std::vector<double>& times, double peakMb,
                   const std::string& check, const std::string& extra = std::string()) {
    std::printf("{\"peer\": \"%s\", \"job\": \"%s\", \"times\": [", peer, job);
    for (size_t i = 0; i < times.size(); ++i) std::printf("%s%.6f", i ? ", " : "", times[i]);
    std::printf("], \"peak_rss_mb\": %.1f, \"check\": \"%s\"%s}\n", peakMb, check.c_str(), extra.c_str());
}

}  // namespace hqpeer
