// The write, save and load benchmarks of the kit, written once over a workload: a workload names its
// sheet and file, fills a sheet, checks a loaded sheet, and tells how many items one pass handles.
//
//     struct Numbers {
//         static constexpr const char16_t* kSheet = u"Numbers";
//         static constexpr const char* kFile = "numbers.xlsx";
//         static constexpr int64_t kItems = kNumberCells;
//         static bool Write(kit::ISheetT& sheet);
//         static bool Matches(kit::ISheetT& sheet);
//     };
#pragma once

#include <benchmark/benchmark.h>

#include <string>

#include "bench_support.h"
#include "kit_book.h"

namespace hqbench {

template <class Workload>
void ReportItems(benchmark::State& state, const PeakMemoryProbe& probe) {
    state.SetItemsProcessed(state.iterations() * Workload::kItems);
    probe.Report(state);
}

// Writing the workload into a new book; the book's release is not timed.
template <class Workload>
void BM_KitWrite(benchmark::State& state) {
    PeakMemoryProbe probe;
    for (auto _ : state) {
        BookWithSheet made = NewXmlBookWithSheet(Workload::kSheet);
        if (made.sheet == nullptr || !Workload::Write(*made.sheet)) {
            state.SkipWithError(Failure("write", made.book.get()).c_str());
            break;
        }
        state.PauseTiming();
        made.book.reset();
        state.ResumeTiming();
    }
    ReportItems<Workload>(state, probe);
}

// Saving one written book again and again.
template <class Workload>
void BM_KitSave(benchmark::State& state) {
    ScratchDir scratch;
    const std::u16string path = PathText(scratch.File(Workload::kFile));
    BookWithSheet made = NewXmlBookWithSheet(Workload::kSheet);
    if (made.sheet == nullptr || !Workload::Write(*made.sheet)) {
        state.SkipWithError(Failure("write", made.book.get()).c_str());
        return;
    }
    PeakMemoryProbe probe;
    for (auto _ : state) {
        if (!made.book->Save(path.c_str(), false)) {
            state.SkipWithError(Failure("save", made.book.get()).c_str());
            break;
        }
    }
    ReportItems<Workload>(state, probe);
    state.counters["file_MB"] = FileMegabytes(scratch.File(Workload::kFile));
}

// Loading the saved workload into a new book; checking what was loaded is not timed.
template <class Workload>
void BM_KitLoad(benchmark::State& state) {
    ScratchDir scratch;
    const std::u16string path = PathText(scratch.File(Workload::kFile));
    {
        BookWithSheet made = NewXmlBookWithSheet(Workload::kSheet);
        if (made.sheet == nullptr || !Workload::Write(*made.sheet) || !made.book->Save(path.c_str(), false)) {
            state.SkipWithError(Failure("prepare the file", made.book.get()).c_str());
            return;
        }
    }
    PeakMemoryProbe probe;
    for (auto _ : state) {
        BookPtr book(kit::CreateXmlBook());
        if (!book || !book->Load(path.c_str(), nullptr)) {
            state.SkipWithError(Failure("load", book.get()).c_str());
            break;
        }
        state.PauseTiming();
        kit::ISheetT* sheet = book->GetSheet(0);
        const bool intact = sheet != nullptr && Workload::Matches(*sheet);
        book.reset();
        state.ResumeTiming();
        if (!intact) {
            state.SkipWithError("the loaded cells differ from the saved ones");
            break;
        }
    }
    ReportItems<Workload>(state, probe);
}

}  // namespace hqbench
