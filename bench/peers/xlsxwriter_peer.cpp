// libxlsxwriter in the side-by-side table: hq_bench_xlsxwriter_peer JOB FILE REPS [constant], where JOB
// is write-numbers or write-strings (a new workbook, every cell, the closed file); "constant" turns on
// its constant-memory mode, which writes each row out as the next one starts and writes strings inline
// instead of in a shared table. Prints one line of JSON (peer_workload.h).
#include <sys/resource.h>
#include <xlsxwriter.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "peer_workload.h"

int main(int argc, char** argv) {
    // A fifth argument other than "constant" is accepted and leaves constant-memory mode off.
    if (argc < 4 || argc > 5) {
        std::fprintf(stderr, "usage: %s write-numbers|write-strings FILE REPS [constant]\n", argv[0]);
        return 2;
    }
    const std::string job = argv[1];
    const std::string path = argv[2];
    // Same clamp as the other peers: a missing or non-positive REPS runs once.
    const int reps = std::max(1, std::atoi(argv[3]));
    const bool constant = argc == 5 && std::string(argv[4]) == "constant";
    const bool numbers = job == "write-numbers";
    // The read jobs get status 2, the same as a malformed command line.
    if (!numbers && job != "write-strings") {
        std::fprintf(stderr, "libxlsxwriter only writes\n");
        return 2;
    }
    // The texts are built before the timed loop and only for write-strings.
    const std::vector<std::string> texts = numbers ? std::vector<std::string>() : hqpeer::Texts();
    // The library's temporary files go beside the output file. options.tmpdir points into this
    // string, so it must outlive every workbook.
    std::string tmpdir = std::filesystem::path(path).parent_path().string();

    std::vector<double> times;
    for (int rep = 0; rep < reps; ++rep) {
        // The span includes workbook_close, which is where the file is actually written.
        const auto start = std::chrono::steady_clock::now();
        lxw_workbook_options options{};
        options.constant_memory = constant ? LXW_TRUE : LXW_FALSE;
        options.tmpdir = tmpdir.data();
        lxw_workbook* workbook = workbook_new_opt(path.c_str(), &options);
        // A workbook that could not be created skips the worksheet call, and both failures end
        // with the same message.
        lxw_worksheet* sheet = workbook != nullptr ? workbook_add_worksheet(workbook, "Data") : nullptr;
        if (sheet == nullptr) {
            std::fprintf(stderr, "libxlsxwriter could not start the workbook\n");
            return 1;
        }
        lxw_error failure = LXW_NO_ERROR;
        // Both loop conditions test `failure`, so writing stops at the first error code.
        for (int32_t row = 0; row < hqpeer::kRows && failure == LXW_NO_ERROR; ++row) {
            for (int32_t col = 0; col < hqpeer::kCols && failure == LXW_NO_ERROR; ++col) {
                const auto r = static_cast<lxw_row_t>(row);
                const auto c = static_cast<lxw_col_t>(col);
                failure = numbers ? worksheet_write_number(sheet, r, c, hqpeer::NumberAt(row, col), nullptr)
                                  : worksheet_write_string(
                                        sheet, r, c, texts[size_t(row) * hqpeer::kCols + size_t(col)].c_str(),
                                        nullptr);
            }
        }
        // The workbook is closed even after a failed write, so it is released. The reported reason
        // prefers the write's error over the close's.
        const lxw_error closed = workbook_close(workbook);
        if (failure != LXW_NO_ERROR || closed != LXW_NO_ERROR) {
            std::fprintf(stderr, "%s\n", lxw_strerror(failure != LXW_NO_ERROR ? failure : closed));
            return 1;
        }
        times.push_back(hqpeer::SecondsSince(start));
    }
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    // The check is empty because nothing is read back; the peer name tells the two modes apart.
    hqpeer::Report(constant ? "libxlsxwriter-constant" : "libxlsxwriter", job.c_str(), times,
                   static_cast<double>(usage.ru_maxrss) / 1024.0, "");
    return 0;
}
