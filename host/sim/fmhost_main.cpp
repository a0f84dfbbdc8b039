// fmhost: runs calculation scripts against a plug-in module (see sim/fmhost_cli.h).
#include "sim/fmhost_cli.h"

#include <iostream>

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    return sim::RunFmhost(args, std::cin, std::cout, std::cerr);
}
