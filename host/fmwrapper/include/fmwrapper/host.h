// The host's side of the C boundary: the concrete values behind the opaque types of abi.h, the
// registration table, and the controls a test host uses (extension version is the call block's;
// refusing registrations and failing the Nth SDK call live here).
#pragma once

#include <fmx/abi.h>

#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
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

namespace fmwrapper {

// A value read as another kind than its own, as DataVect's AtAs* calls hand it out.
struct ValueViews {
    fmx_Text text;
    fmx_FixPt number;
    fmx_BinaryData container;
};

// The views of one value, made on its first read as another kind and kept with the value, so a pointer
// handed out stays valid while the value lives. Most values are never read so, and then carry one
// empty pointer. A copied or moved value starts without views; an assigned value keeps its own, whose
// pointers stay valid (their contents are rewritten by the next read).
class ViewCache {
  public:
    ViewCache() = default;
    ViewCache(const ViewCache&) noexcept {}
    ViewCache(ViewCache&&) noexcept {}
    ViewCache& operator=(const ViewCache&) noexcept { return *this; }
    ViewCache& operator=(ViewCache&&) noexcept { return *this; }
    ~ViewCache() = default;

    ValueViews& Get() const {
        if (!views_) views_ = std::make_unique<ValueViews>();
        return *views_;
    }

  private:
    mutable std::unique_ptr<ValueViews> views_;
};

}  // namespace fmwrapper

// One calculation value. Conversions between kinds follow the host's rules (fmwrapper/values.cpp).
// A value made by the helpers below or by a Data setter has its kind and native type set.
struct fmx_Data {
    enum class Kind { Empty, Number, Text, Container };
    Kind kind = Kind::Empty;
    int32_t nativeType = 0;
    fmx_FixPt number;
    fmx_Text text;
    fmx_BinaryData container;
    fmwrapper::ViewCache views;  // what DataVect's AtAs* calls handed out for this value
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

// The code a registration answers while the host refuses registrations (nothing is stored).
inline constexpr fmx_errcode kRegistrationRefused = 100;
// The code UnRegister answers for an id that has no registration (the call is logged all the same).
inline constexpr fmx_errcode kNotRegistered = 101;

// Registrations the host accepted, keyed by function id; a second registration of an id replaces the
// first. The references are for a single thread that inspects the table while nothing registers;
// use the snapshots (copies taken under the table's lock) when modules may be registering.
const std::map<int16_t, Registration>& Registrations();
// Every UnRegister call in the order it arrived (accepted or not).
const std::vector<int16_t>& Unregistrations();
std::optional<Registration> FindRegistration(int16_t id);
// Changes whenever the table changes (a registration added, replaced or removed, the table cleared), so a
// host that keeps an index of the table knows when to rebuild it.
uint64_t RegistrationsVersion();
std::map<int16_t, Registration> RegistrationsSnapshot();
std::vector<int16_t> UnregistrationsSnapshot();
// Empties the table and the log of unregistrations.
void ClearRegistrations();

// Controls for tests. They are process-wide (the host is one per process) and thread-safe.
void SetRefuseRegistrations(bool refuse);  // every registration answers kRegistrationRefused
// The Nth FM_* call from now (1 = next), counting every FM_* call of every thread, fails with code
// (1 out of memory, 2 other) without doing its work; it answers its failure value (null, 0, false,
// kFmxTextEnd, -1 for GetIndex, the code for the calls that answer a code). A fault that lands on a
// Delete is reported but the object is freed all the same. A later FailNthCall replaces an armed
// fault; n below 1 or code 0 only disarms.
void FailNthCall(int32_t n, int32_t code);
void ClearFaults();
// The FM_* calls the calling thread has made since it started; the difference of two readings is the
// number of host calls an operation made on this thread. Counting is a plain per-thread increment, so
// it costs next to nothing whether or not anyone reads it.
uint64_t CallCount();

// Helpers for building arguments and reading results.
fmx_Data NumberValue(double value);
fmx_Data TextValue(const std::u16string& text);
fmx_Data ContainerValue(const fmx_BinaryData& container);

// The host's conversions between value kinds (values.cpp): a number as text (up to 15 significant
// digits, plain decimal notation between 1e-7 and 1e21, "?" for infinities and NaN), and the number
// a text begins with (none when it begins with none).
std::u16string NumberToText(double value);
std::optional<double> TextToNumber(std::u16string_view text);
// A value as the text the host reads from it (a container gives its file name).
std::u16string DataAsText(const fmx_Data& data);

// UTF-8 <-> UTF-16 as the host converts (invalid sequences become U+FFFD).
std::u16string Utf8ToUtf16(const std::string& utf8);
std::string Utf16ToUtf8(const std::u16string& utf16);

// Container streams. The host lays out its metadata streams this way (integers big-endian):
//   "FNAM": version (16 bits, 1), length of the name in bytes (16 bits), the name in UTF-8;
//   "SIZE": width, then height (16 bits each, signed).
const fmx_Stream* FindContainerStream(const fmx_BinaryData& container, const std::array<char, 4>& type);
// The file name of a container's "FNAM" stream; empty when it has none or one in another layout.
std::u16string ContainerFileName(const fmx_BinaryData& container);
struct ImageSize {
    int16_t width = 0;
    int16_t height = 0;
};
// The picture size of a container's "SIZE" stream, if it has one in the host's layout.
std::optional<ImageSize> ContainerImageSize(const fmx_BinaryData& container);

}  // namespace fmwrapper
