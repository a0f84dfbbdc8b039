// Runs the peer scripts of the formula tests (tests/kit/formula/peers) with the Debian Python.
#pragma once

#include <array>
#include <cstdio>
#include <memory>
#include <string>

namespace kit::formula::test {

// The script's standard output; `status` gets its exit status.
inline std::string RunPeer(const std::string& script, const std::string& args, int* status) {
    std::string command =
        std::string(HQ_PYTHON3) + " '" + HQ_FORMULA_TEST_DIR + "/peers/" + script + "' " + args + " 2>&1";
    std::unique_ptr<FILE, int (*)(FILE*)> pipe(popen(command.c_str(), "r"), pclose);
    std::string output;
    if (!pipe) {
        *status = -1;
        return output;
    }
    std::array<char, 4096> buffer;
    size_t read = 0;
    while ((read = fread(buffer.data(), 1, buffer.size(), pipe.get())) > 0)
        output.append(buffer.data(), read);
    *status = pclose(pipe.release());
    return output;
}

}  // namespace kit::formula::test
