// The fmhost command:
//
//   fmhost [--module PATH] [--ext-version N] SCRIPT     runs a script (SCRIPT "-" reads standard input)
//   fmhost [--module PATH] --list                         prints every registration
//   fmhost [--module PATH] --string ID [--size N]         prints what GetString answers for ID
//
// Exit code 0 when everything ran, 1 when the script or the module failed, 2 for a usage error.
#pragma once

#include <iosfwd>
#include <string>
#include <vector>

namespace sim {

// args excludes the program name.
int RunFmhost(const std::vector<std::string>& args, std::istream& in, std::ostream& out, std::ostream& err);

}  // namespace sim
