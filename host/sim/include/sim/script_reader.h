// Reads an fmhost script from a stream one statement at a time, so running a script holds one line of
// it, however long the script is.
#pragma once

#include "sim/script_parser.h"

#include <iosfwd>
#include <string>
#include <utility>

namespace sim {

class ScriptReader {
  public:
    // `name` names the script in the message of a failed read.
    ScriptReader(std::istream& in, std::string name) : in_(in), name_(std::move(name)) {}

    // The next statement, skipping blank and comment lines; nullptr at the end of the script. Raises the
    // line's ParseError, and std::runtime_error when the stream fails for another reason than its end.
    // The statement stays valid until the next call, which reuses it.
    const Statement* Next();

  private:
    std::istream& in_;
    std::string name_;
    std::string line_;
    int number_ = 0;  // of the line last read; every line counts, blank and comment lines too
    Statement statement_;
};

}  // namespace sim
