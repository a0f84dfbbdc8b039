// Evaluation of script expressions.
#include "sim/evaluator.h"

#include "sim/host_files.h"

#include <stdexcept>
#include <string_view>
#include <utility>

namespace sim {
namespace {

// The host helpers' names; as views, a comparison with a name of another length is one length check.
constexpr std::string_view kHostFile = "HostFile";
constexpr std::string_view kHostExport = "HostExport";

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
    if (expr.kind == Expr::Kind::Call) return CallFunction(expr);
    LineOutcome outcome;
    outcome.value = Value(expr);
    return outcome;
}

fmx_Data Evaluator::Value(const Expr& expr) const {
    switch (expr.kind) {
        case Expr::Kind::Number:
            return fmwrapper::NumberValue(expr.number);
        case Expr::Kind::Text:
            return fmwrapper::TextValue(fmwrapper::Utf8ToUtf16(expr.text));
        case Expr::Kind::Variable:
            return VariableValue(expr);
        case Expr::Kind::Call:
            break;
    }
    throw std::logic_error("a call has no value before it runs");
}

const fmx_Data& Evaluator::VariableValue(const Expr& variable) const {
    const fmx_Data* value = Variable(variable.text);
    if (value == nullptr) {
        throw ScriptError(variable.line, variable.column,
                          "$" + variable.text + " has no value: assign it first");
    }
    return *value;
}

LineOutcome Evaluator::CallFunction(const Expr& call) {
    const bool hostFile = call.text == kHostFile;
    const bool hostExport = call.text == kHostExport;
    // The function is found once, and an unknown name stops the line before any of its arguments runs.
    const fmwrapper::Registration* registration = nullptr;
    const uint64_t tableVersion = fmwrapper::RegistrationsVersion();
    if (!hostFile && !hostExport) {
        registration = host_.Find(call.text);
        if (registration == nullptr)
            throw ScriptError(call.line, call.column, "unknown function " + call.text);
    }

    // Each argument's value is made in its place in the list (a nested call's result is moved there).
    std::vector<fmx_Data> args;
    args.reserve(call.args.size());
    for (const Expr& arg : call.args) {
        switch (arg.kind) {
            case Expr::Kind::Call:
                args.push_back(std::move(CallFunction(arg).value));
                break;
            case Expr::Kind::Variable:
                args.push_back(VariableValue(arg));
                break;
            case Expr::Kind::Number:
            case Expr::Kind::Text:
                args.push_back(Value(arg));
                break;
        }
    }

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
