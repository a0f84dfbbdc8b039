// The host's side of the C boundary: the concrete values behind the opaque types of abi.h, the
// registration table, and the controls a test host uses (extension version is the call block's;
// refusing registrations and failing the Nth SDK call live here).
#pragma once

#include <fmx/abi.h>

#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

struct fmx_QuadChar {
    std::array<char, 4> chars{{0, 0, 0, 0}};
};

struct fmx_Text {
    std::u16string units;
};

struct fmx_FixPt {
    double value = 0;
    int32_t precision = 16;
};

struct fmx_Locale {
    int32_t type = 1;
};

struct fmx_Stream {
    std::array<char, 4> type{{0, 0, 0, 0}};
    std::vector<uint8_t> bytes;
};

struct fmx_BinaryData {
    std::vector<fmx_Stream> streams;
};

// One calculation value. Conversions between kinds follow the host's rules (fmwrapper/values.cpp).
struct fmx_Data {
    enum class Kind { Empty, Number, Text, Container };
    Kind kind = Kind::Empty;
    int32_t nativeType = 0;
    fmx_FixPt number;
    fmx_Text text;
    fmx_BinaryData container;
    // Views handed out by DataVect's AtAs* calls; kept here so the pointers stay valid for the call.
    mutable fmx_Text textView;
    mutable fmx_FixPt numberView;
    mutable fmx_BinaryData containerView;
};

struct fmx_DataVect {
    std::vector<fmx_Data> values;
};

struct fmx_ExprEnv {
    int unused = 0;
};

namespace fmwrapper {

struct Registration {
    std::array<char, 4> creator{{0, 0, 0, 0}};
    int16_t id = 0;
    std::u16string name;
    std::u16string prototype;
    std::u16string description;
    bool hasDescription = false;  // registered through RegisterExternalFunctionEx
    int16_t minArgs = 0;
    int16_t maxArgs = 0;
    uint32_t displayFlags = 0;
    fmx_ExternalFunction callback = nullptr;
};

// Registrations in the order the host accepted them, keyed by function id.
const std::map<int16_t, Registration>& Registrations();
// Every UnRegister call in the order it arrived (accepted or not).
const std::vector<int16_t>& Unregistrations();
void ClearRegistrations();

// Controls for tests.
void SetRefuseRegistrations(bool refuse);                // every registration answers a non-zero code
void FailNthCall(int32_t n, int32_t code);               // the Nth FM_* call from now (1 = next) fails with code
void ClearFaults();
uint64_t CallCount();                                    // FM_* calls since the process started

// Helpers for building arguments and reading results.
fmx_Data NumberValue(double value);
fmx_Data TextValue(const std::u16string& text);
fmx_Data ContainerValue(const fmx_BinaryData& container);

// UTF-8 <-> UTF-16 as the host converts (invalid sequences become U+FFFD).
std::u16string Utf8ToUtf16(const std::string& utf8);
std::string Utf16ToUtf8(const std::u16string& utf16);

}  // namespace fmwrapper
