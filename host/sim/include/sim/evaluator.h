// Runs parsed script lines against a loaded module: calls, variables and the host helpers.
#pragma once

#include "sim/host.h"
#include "sim/script_parser.h"

#include <map>
#include <stdexcept>
#include <string>

namespace sim {

// What stops a script: an unknown function or variable, a wrong argument count, a failed host
// file. Carries the position of the expression it concerns.
class ScriptError : public std::runtime_error {
  public:
    ScriptError(int line, int column, const std::string& message);
    int line() const { return line_; }
    int column() const { return column_; }

  private:
    int line_;
    int column_;
};

// The code and value of a line's expression: a call's return code and result; 0 and the value for
// a number, a text, a variable and the host helpers.
struct LineOutcome {
    fmx_errcode code = 0;
    fmx_Data value;
};

class Evaluator {
  public:
    explicit Evaluator(Host& host) : host_(host) {}

    // Evaluates the statement and, for an assignment, keeps the value under the variable's name.
    LineOutcome Run(const Statement& statement);
    // A nested call that fails hands its result on as it is (Empty when untouched).
    LineOutcome Evaluate(const Expr& expr);

    const fmx_Data* Variable(const std::string& name) const;

  private:
    // The value of a number, a text or a variable (a copy of the variable's).
    fmx_Data Value(const Expr& expr) const;
    // The variable's value; raises ScriptError when it has none.
    const fmx_Data& VariableValue(const Expr& variable) const;
    LineOutcome CallFunction(const Expr& call);
    LineOutcome CallHostFile(const Expr& call, const std::vector<fmx_Data>& args);
    LineOutcome CallHostExport(const Expr& call, const std::vector<fmx_Data>& args);

    Host& host_;
    std::map<std::string, fmx_Data> variables_;
};

}  // namespace sim
