// Small helpers for driving the shell against the test host: argument vectors, results,
// containers, call blocks and a fixture that leaves no fault armed and no plug-in object behind.
#pragma once

#include <fmwrapper/host.h>
#include <fmx/sdk.h>
#include <gtest/gtest.h>
#include <shell/last_error.h>
#include <shell/registration.h>

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace hq::test {

// An argument vector owned by the test, viewed as the host would hand it to a callback.
struct Args {
    fmx_DataVect vect;
    Args() = default;
    explicit Args(std::vector<fmx_Data> values) { vect.values = std::move(values); }
    fmx::DataVect view() const { return fmx::DataVect(&vect); }
};

// A result owned by the test.
struct Result {
    fmx_Data raw;
    fmx::Data data{&raw};
    Result() = default;
    Result(const Result&) = delete;
    Result& operator=(const Result&) = delete;
};

inline fmx_Stream Stream(const std::string& type, const std::vector<uint8_t>& bytes) {
    fmx_Stream stream;
    for (size_t i = 0; i < 4 && i < type.size(); ++i) stream.type[i] = type[i];
    stream.bytes = bytes;
    return stream;
}

inline std::vector<uint8_t> Bytes(const std::string& text) {
    return std::vector<uint8_t>(text.begin(), text.end());
}

inline std::string TypeOf(const fmx_Stream& stream) {
    return std::string(stream.type.data(), 4);
}

inline fmx_CallBlock MakeBlock(uint8_t selector, int16_t extensionVersion = 57) {
    fmx_CallBlock block{};
    block.extensionVersion = extensionVersion;
    block.callSelector = selector;
    return block;
}

// Every test starts and ends with a clean host and no plug-in object.
class ShellTest : public ::testing::Test {
  protected:
    void SetUp() override { Reset(); }
    void TearDown() override { Reset(); }

    static void Reset() {
        fmwrapper::ClearFaults();
        PluginShutdown();
        fmwrapper::SetRefuseRegistrations(false);
        fmwrapper::ClearRegistrations();
        ThreadLastError() = LastError{};
    }
};

}  // namespace hq::test
