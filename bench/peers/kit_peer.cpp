// Our kit in the side-by-side table: hq_bench_kit_peer JOB FILE REPS, where JOB is write-numbers,
// write-strings (a new book, every cell, the saved file), read-numbers or read-strings (the file loaded,
// every cell read). Prints one line of JSON (peer_workload.h); write-numbers also gives the peak memory
// of the save above the written book ("save_growth_mb").
#include <sys/resource.h>

#include <kit/book.h>
#include <kit/factory.h>
#include <kit/sheet.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "bench_support.h"
#include "kit_book.h"
#include "peer_workload.h"

namespace {

using hqbench::BookPtr;
using Clock = std::chrono::steady_clock;

// Widens each byte to one char16_t, which gives the same text only for ASCII input; the workload
// texts are made of ASCII letters, digits and spaces.
std::u16string Utf16(const std::string& ascii) {
    return std::u16string(ascii.begin(), ascii.end());
}

// Prints the message built from `what` and the book, which is null when the book could not be
// made, and returns exit status 1 so callers can return it directly.
int Fail(const char* what, const kit::IBookT* book) {
    std::fprintf(stderr, "%s\n", hqbench::Failure(what, book).c_str());
    return 1;
}

}  // namespace

int main(int argc, char** argv) {
    // Status 2 marks a wrong command line, kept apart from status 1 for a step the kit refused.
    if (argc != 4) {
        std::fprintf(stderr, "usage: %s write-numbers|write-strings|read-numbers|read-strings FILE REPS\n",
                     argv[0]);
        return 2;
    }
    const std::string job = argv[1];
    const std::u16string path = hqbench::PathText(argv[2]);
    // atoi gives 0 for text that is not a number, so the clamp turns "abc" or "-3" into a single
    // repetition.
    const int reps = std::max(1, std::atoi(argv[3]));
    // True for both write-numbers and read-numbers; the write and read paths below share this
    // flag.
    const bool numbers = job.ends_with("numbers");
    std::vector<std::u16string> texts;
    // The UTF-16 texts are converted once, before any timing starts, so the conversion never
    // counts in the times; only the string writer uses them.
    if (job == "write-strings") {
        for (const std::string& text : hqpeer::Texts()) texts.push_back(Utf16(text));
    }

    std::vector<double> times;
    std::string check;
    double saveGrowthMb = 0;
    // Each repetition's time spans the whole job: book creation, every cell and the save, or the
    // load and every read.
    for (int rep = 0; rep < reps; ++rep) {
        const auto start = Clock::now();
        if (job.starts_with("write")) {
            hqbench::BookWithSheet made = hqbench::NewXmlBookWithSheet(u"Data");
            if (made.sheet == nullptr) return Fail("new book", made.book.get());
            for (int32_t row = 0; row < hqpeer::kRows; ++row) {
                for (int32_t col = 0; col < hqpeer::kCols; ++col) {
                    const bool ok =
                        numbers ? made.sheet->WriteNum(row, col, hqpeer::NumberAt(row, col), nullptr)
                                : made.sheet->WriteStr(
                                      row, col, texts[size_t(row) * hqpeer::kCols + size_t(col)].c_str(),
                                      nullptr, kit::CellType::String);
                    if (!ok) return Fail("write", made.book.get());
                }
            }
            // The save's own peak above the book, outside the timed figure's meaning but inside its span.
            const bool probe = numbers && hqbench::ResetPeakRss();
            const size_t before = hqbench::CurrentRssBytes();
            if (!made.book->Save(path.c_str(), false)) return Fail("save", made.book.get());
            if (probe) {
                const size_t peak = hqbench::PeakRssBytes();
                // Growth is the peak minus the RSS before the save, clamped at zero, kept as the
                // largest over all repetitions and expressed in units of kMegabyte.
                saveGrowthMb = std::max(saveGrowthMb, static_cast<double>(peak > before ? peak - before : 0) /
                                                          hqbench::kMegabyte);
            }
        } else {
            BookPtr book(kit::CreateXmlBook());
            // A book the kit could not create and a failed load both report "load"; in the first
            // case Fail receives a null book.
            if (!book || !book->Load(path.c_str(), nullptr)) return Fail("load", book.get());
            kit::ISheetT* sheet = book->GetSheet(0);
            if (sheet == nullptr) return Fail("no sheet", book.get());
            double sum = 0;
            uint64_t length = 0;
            for (int32_t row = 0; row < hqpeer::kRows; ++row) {
                for (int32_t col = 0; col < hqpeer::kCols; ++col) {
                    if (numbers) {
                        sum += sheet->ReadNum(row, col, nullptr);
                    } else {
                        const char16_t* text = sheet->ReadStr(row, col, nullptr);
                        // A null text counts as length 0, so a cell with no text lowers the check
                        // instead of crashing.
                        length += text ? std::char_traits<char16_t>::length(text) : 0;
                    }
                }
            }
            // Each cell value is a multiple of 0.25, so four times the sum is a whole number
            // before the cast. For example, cells 0 and 1 hold 0.5 and 1.75, which sum to 2.25 and
            // give a check of 9. Only the last repetition's check is reported.
            check = numbers ? std::to_string(static_cast<int64_t>(sum * 4)) : std::to_string(length);
        }
        times.push_back(hqpeer::SecondsSince(start));
    }
    const std::string extra =
        job == "write-numbers" ? ", \"save_growth_mb\": " + std::to_string(saveGrowthMb) : std::string();
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    // On Linux ru_maxrss counts kilobytes, so this gives megabytes for the whole process over
    // every repetition, not for one.
    hqpeer::Report("kit", job.c_str(), times, static_cast<double>(usage.ru_maxrss) / 1024.0, check, extra);
    return 0;
}
