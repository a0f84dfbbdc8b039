// QT_Sheet_WriteNum through the plug-in's call path: the real module loaded by the host stand-in, a
// workbook and a sheet made with QT_XlCreateXMLBook and QT_Book_AddSheet, then one call per cell.
// The argument vector is built once; each call only moves the cell to the next position, so the time is
// the call's, not the building of its arguments.
#include <benchmark/benchmark.h>
#include <fmwrapper/host.h>
#include <sim/evaluator.h>
#include <sim/host.h>
#include <sim/output_format.h>
#include <sim/script_parser.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "bench_support.h"
#include "fmhost_script.h"

namespace hqbench {
namespace {

// A started module with one XLSX workbook and one sheet, made through the module's own functions.
class ModuleSession {
  public:
    ModuleSession() : host_(HQ_MODULE_PATH) {
        host_.Init();
        const double book = HandleFrom("QT_XlCreateXMLBook", {});
        sheet_ =
            HandleFrom("QT_Book_AddSheet", {fmwrapper::NumberValue(book), fmwrapper::TextValue(u"Numbers")});
        writeNum_ = host_.Find("QT_Sheet_WriteNum");
        if (writeNum_ == nullptr || writeNum_->callback == nullptr) {
            throw std::runtime_error("the module registered no QT_Sheet_WriteNum");
        }
    }

    sim::Host& Host() { return host_; }
    double Sheet() const { return sheet_; }
    const fmwrapper::Registration& WriteNum() const { return *writeNum_; }

    // The arguments of QT_Sheet_WriteNum ( sheet ; row ; col ; value ) for the first cell.
    std::vector<fmx_Data> WriteNumArguments() const {
        return {fmwrapper::NumberValue(sheet_), fmwrapper::NumberValue(0), fmwrapper::NumberValue(0),
                fmwrapper::NumberValue(NumberAt(0, 0))};
    }

    // The last error the module reports, for a failure message.
    std::string LastError() {
        const sim::CallOutcome code = host_.Call("QT_GetLastError", {});
        const sim::CallOutcome message = host_.Call("QT_GetLastErrorMessage", {});
        return "error " + fmwrapper::Utf16ToUtf8(fmwrapper::DataAsText(code.result)) + ": " +
               fmwrapper::Utf16ToUtf8(fmwrapper::DataAsText(message.result));
    }

  private:
    double HandleFrom(const char* name, std::vector<fmx_Data> args) {
        const sim::CallOutcome outcome = host_.Call(name, std::move(args));
        if (outcome.code != 0 || outcome.result.kind != fmx_Data::Kind::Number) {
            throw std::runtime_error(std::string(name) + " failed: " + LastError());
        }
        return outcome.result.number.value;
    }

    sim::Host host_;
    double sheet_ = 0;
    const fmwrapper::Registration* writeNum_ = nullptr;
};

// Walks the cells of the numeric grid row by row and starts over at its end, so the sheet grows to the
// grid's million cells and then overwrites them.
struct CellCursor {
    int32_t row = 0;
    int32_t col = 0;
    void Next() {
        if (++col == kNumberCols) {
            col = 0;
            if (++row == kNumberRows) row = 0;
        }
    }
};

// The FM_* calls one call made (the SDK calls of the plug-in plus any of the stand-in), from the host's
// per-thread call counter read before the loop.
void ReportHostCalls(benchmark::State& state, uint64_t callsBefore) {
    if (state.iterations() == 0) return;
    state.counters["host_calls"] = benchmark::Counter(
        static_cast<double>(fmwrapper::CallCount() - callsBefore), benchmark::Counter::kAvgIterations);
}

std::unique_ptr<ModuleSession> StartSession(benchmark::State& state) {
    try {
        return std::make_unique<ModuleSession>();
    } catch (const std::exception& failure) {
        state.SkipWithError(failure.what());
        return nullptr;
    }
}

// The callback as a host calls it once it has found the registration: one prebuilt argument vector,
// one result value reused across calls.
void RunWriteNumCallback(benchmark::State& state, bool withFormatArgument) {
    std::unique_ptr<ModuleSession> session = StartSession(state);
    if (!session) return;
    const fmwrapper::Registration& writeNum = session->WriteNum();
    fmx_DataVect arguments;
    arguments.values = session->WriteNumArguments();
    if (withFormatArgument) arguments.values.push_back(fmwrapper::NumberValue(0));
    fmx_ExprEnv environment;
    fmx_Data result;
    CellCursor cell;
    const uint64_t hostCallsBefore = fmwrapper::CallCount();
    for (auto _ : state) {
        arguments.values[1].number.value = cell.row;
        arguments.values[2].number.value = cell.col;
        arguments.values[3].number.value = NumberAt(cell.row, cell.col);
        const fmx_errcode code = writeNum.callback(writeNum.id, &environment, &arguments, &result);
        if (code != 0) {
            state.SkipWithError(("QT_Sheet_WriteNum failed: " + session->LastError()).c_str());
            break;
        }
        cell.Next();
    }
    state.SetItemsProcessed(state.iterations());
    ReportHostCalls(state, hostCallsBefore);
}

// QT_Sheet_WriteNum ( sheet ; row ; col ; value ): the common call, without the optional format.
void BM_ModuleWriteNumCallback(benchmark::State& state) {
    RunWriteNumCallback(state, false);
}
BENCHMARK(BM_ModuleWriteNumCallback)->Unit(benchmark::kNanosecond);

// QT_Sheet_WriteNum ( sheet ; row ; col ; value ; 0 ): the format given as none. Set beside the call
// above, it shows what reading an absent optional argument costs.
void BM_ModuleWriteNumCallbackFormatNone(benchmark::State& state) {
    RunWriteNumCallback(state, true);
}
BENCHMARK(BM_ModuleWriteNumCallbackFormatNone)->Unit(benchmark::kNanosecond);

// The same through sim::Host::Call by id, which also checks the argument count and copies the argument
// vector into the call: the stand-in's own cost on top of the callback.
void BM_ModuleWriteNumHostCall(benchmark::State& state) {
    std::unique_ptr<ModuleSession> session = StartSession(state);
    if (!session) return;
    const int16_t id = session->WriteNum().id;
    std::vector<fmx_Data> arguments = session->WriteNumArguments();
    CellCursor cell;
    const uint64_t hostCallsBefore = fmwrapper::CallCount();
    for (auto _ : state) {
        arguments[1].number.value = cell.row;
        arguments[2].number.value = cell.col;
        arguments[3].number.value = NumberAt(cell.row, cell.col);
        const sim::CallOutcome outcome = session->Host().Call(id, arguments);
        if (outcome.code != 0) {
            state.SkipWithError(("QT_Sheet_WriteNum failed: " + session->LastError()).c_str());
            break;
        }
        cell.Next();
    }
    state.SetItemsProcessed(state.iterations());
    ReportHostCalls(state, hostCallsBefore);
}
BENCHMARK(BM_ModuleWriteNumHostCall)->Unit(benchmark::kNanosecond);

// One SDK call through the stand-in with no fault armed: reading a number argument, the call the plug-in
// makes most. QT_Sheet_WriteNum makes about twenty SDK calls (host_calls above), so this is the host's
// share of a call's time, call by call.
void BM_HostSdkCall(benchmark::State& state) {
    fmx_DataVect arguments;
    arguments.values = {fmwrapper::NumberValue(1.5)};
    for (auto _ : state) {
        fmx_ErrorRecord err{1, kFmxErrorOk};
        benchmark::DoNotOptimize(FM_DataVect_AtAsNumber(&arguments, 0, &err));
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_HostSdkCall)->Unit(benchmark::kNanosecond);

// One script line as fmhost runs it, without reading or writing a file: parse, evaluate (the variable,
// the literals, the call through the stand-in) and format the result line. The host's share of a script
// is this figure less the callback's.
void BM_FmhostRunLine(benchmark::State& state) {
    std::unique_ptr<ModuleSession> session = StartSession(state);
    if (!session) return;
    sim::Evaluator evaluator(session->Host());
    sim::Statement statement;
    const auto run = [&](std::string_view line) {
        if (!sim::ParseLineInto(line, 1, statement)) throw std::logic_error("not a statement");
        return evaluator.Run(statement);
    };
    try {
        run("$book = QT_XlCreateXMLBook");
        run("$sheet = QT_Book_AddSheet ( $book ; \"Numbers\" )");
    } catch (const std::exception& failure) {
        state.SkipWithError(failure.what());
        return;
    }
    const std::vector<std::string> lines = WriteNumScriptLines(4096);
    size_t next = 0;
    std::string shown;
    for (auto _ : state) {
        const sim::LineOutcome outcome = run(lines[next]);
        shown = sim::FormatValue(outcome.value);
        benchmark::DoNotOptimize(shown.data());
        if (outcome.code != 0) {
            state.SkipWithError(("QT_Sheet_WriteNum failed: " + session->LastError()).c_str());
            break;
        }
        if (++next == lines.size()) next = 0;
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_FmhostRunLine)->Unit(benchmark::kNanosecond);

}  // namespace
}  // namespace hqbench
