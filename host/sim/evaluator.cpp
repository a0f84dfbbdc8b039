// Evaluation of script expressions.
#include "sim/evaluator.h"

#include "sim/host_files.h"

#include <utility>

namespace sim {
namespace {

std::string Located(int line, int column, const std::string& message) {
    return "line " + std::to_string(line) + ", column " + std::to_string(column) + ": " + message;
}

// A path argument of a host helper: a text, as UTF-8.
std::string PathArgument(const Expr& call, const fmx_Data& value, const char* helper) {
    if (value.kind != fmx_Data::Kind::Text || value.text.units.empty()) {
        throw ScriptError(call.line, call.column, std::string(helper) + " expects a file path as a text");
    }
    return fmwrapper::Utf16ToUtf8(value.text.units);
}

void RequireCount(const Expr& call, size_t count, const char* expectation) {
    if (call.args.size() != count) {
        throw ScriptError(
            call.line, call.column,
            call.text + " expects " + expectation + ", got " + std::to_string(call.args.size()));
    }
}

}  // namespace

ScriptError::ScriptError(int line, int column, const std::string& message)
    : std::runtime_error(Located(line, column, message)), line_(line), column_(column) {}

LineOutcome Evaluator::Run(const Statement& statement) {
    LineOutcome outcome = Evaluate(statement.expr);
    if (statement.assignTo) variables_[*statement.assignTo] = outcome.value;
    return outcome;
}

const fmx_Data* Evaluator::Variable(const std::string& name) const {
    auto it = variables_.find(name);
    return it != variables_.end() ? &it->second : nullptr;
}

LineOutcome Evaluator::Evaluate(const Expr& expr) {
    LineOutcome outcome;
    switch (expr.kind) {
        case Expr::Kind::Number:
            outcome.value = fmwrapper::NumberValue(expr.number);
            break;
        case Expr::Kind::Text:
            outcome.value = fmwrapper::TextValue(fmwrapper::Utf8ToUtf16(expr.text));
            break;
        case Expr::Kind::Variable: {
            const fmx_Data* value = Variable(expr.text);
            if (value == nullptr) {
                throw ScriptError(expr.line, expr.column, "$" + expr.text + " has no value: assign it first");
            }
            outcome.value = *value;
            break;
        }
        case Expr::Kind::Call:
            outcome = CallFunction(expr);
            break;
    }
    return outcome;
}

LineOutcome Evaluator::CallFunction(const Expr& call) {
    const bool hostFile = call.text == "HostFile";
    const bool hostExport = call.text == "HostExport";
    // The function is found once, and an unknown name stops the line before any of its arguments runs.
    const fmwrapper::Registration* registration = nullptr;
    const uint64_t tableVersion = fmwrapper::RegistrationsVersion();
    if (!hostFile && !hostExport) {
        registration = host_.Find(call.text);
        if (registration == nullptr)
            throw ScriptError(call.line, call.column, "unknown function " + call.text);
    }

    std::vector<fmx_Data> args;
    args.reserve(call.args.size());
    for (const Expr& arg : call.args) args.push_back(Evaluate(arg).value);

    if (hostFile) return CallHostFile(call, args);
    if (hostExport) return CallHostExport(call, args);
    // A nested call may have changed the registration table (a module may register or unregister at any
    // time); only then is the function found again, so the pointer used always points into the table.
    if (fmwrapper::RegistrationsVersion() != tableVersion) registration = host_.Find(call.text);
    try {
        if (registration == nullptr) throw HostError("unknown function " + call.text);
        CallOutcome result = host_.Call(*registration, std::move(args));
        return LineOutcome{result.code, std::move(result.result)};
    } catch (const HostError& error) {
        throw ScriptError(call.line, call.column, error.what());
    }
}

LineOutcome Evaluator::CallHostFile(const Expr& call, const std::vector<fmx_Data>& args) {
    RequireCount(call, 1, "1 argument ( path )");
    const std::string path = PathArgument(call, args[0], "HostFile");
    try {
        return LineOutcome{0, ContainerFromFile(path)};
    } catch (const HostError& error) {
        throw ScriptError(call.line, call.column, error.what());
    }
}

LineOutcome Evaluator::CallHostExport(const Expr& call, const std::vector<fmx_Data>& args) {
    RequireCount(call, 2, "2 arguments ( container ; path )");
    const std::string path = PathArgument(call, args[1], "HostExport");
    try {
        ExportContainer(args[0], path);
    } catch (const HostError& error) {
        throw ScriptError(call.line, call.column, error.what());
    }
    return LineOutcome{0, fmwrapper::NumberValue(1)};
}

}  // namespace sim
