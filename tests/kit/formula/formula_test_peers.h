// Runs the peer scripts of the formula tests with the Debian Python.
#pragma once

#include <array>
#include <cstdio>
#include <memory>
#include <string>

namespace kit::formula::test {

// The standard output of the Python script at `path`; `status` gets its exit status.
inline std::string RunScript(const std::string& path, const std::string& args, int* status) {
    std::string command = std::string(HQ_PYTHON3) + " '" + path + "' " + args + " 2>&1";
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

// A script of tests/kit/formula/peers.
inline std::string RunPeer(const std::string& script, const std::string& args, int* status) {
    return RunScript(std::string(HQ_FORMULA_TEST_DIR) + "/peers/" + script, args, status);
}

}  // namespace kit::formula::test
