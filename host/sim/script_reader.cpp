// Reading a script line by line.
#include "sim/script_reader.h"

#include <istream>
#include <stdexcept>

namespace sim {

const Statement* ScriptReader::Next() {
    while (std::getline(in_, line_)) {
        ++number_;
        if (ParseLineInto(line_, number_, statement_)) return &statement_;
    }
    // getline stops at the end (eofbit, with failbit when nothing was left to read) or on a read error.
    if (in_.bad()) throw std::runtime_error("cannot read script " + name_);
    return nullptr;
}

}  // namespace sim
