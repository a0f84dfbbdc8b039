// fmhost: runs calculation scripts against a plug-in module (see sim/fmhost_cli.h).
#include "sim/fmhost_cli.h"

#include <iostream>

int main(int argc, char** argv) {
    // fmhost reads and writes only through the standard streams, never through stdio, so they need not
    // stay in step with it; unsynchronised, they buffer whole blocks instead of passing on each character.
    std::ios::sync_with_stdio(false);
    std::vector<std::string> args(argv + 1, argv + argc);
    return sim::RunFmhost(args, std::cin, std::cout, std::cerr);
}
