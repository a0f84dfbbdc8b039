// The host stand-in: loads a plug-in module, talks to it through one call block, and calls the
// functions the module registered, the way a database host would.
#pragma once

#include <fmwrapper/host.h>
#include <fmx/abi.h>

#include <cstdint>
#include <functional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace sim {

// A module that cannot be loaded or started, or a call the host refuses to make.
class HostError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

struct HostOptions {
    int16_t extensionVersion = 57;  // written into the call block before every call
    uint8_t applicationType = 1;    // Init's first parameter
};

// What a call of a registered function gave back: its return code and its result value. A result
// the callback did not touch keeps the Empty kind.
struct CallOutcome {
    fmx_errcode code = 0;
    fmx_Data result;
};

// The value Init must answer; anything else means the module did not start.
inline constexpr uint64_t kInitAnswer = 59;

// The module path built into fmhost (the module of this build tree).
const char* DefaultModulePath();

class Host {
  public:
    // Loads the module and finds FMExternCallProc; raises HostError with the loader's message when
    // either fails. Sends nothing yet.
    explicit Host(const std::string& modulePath, HostOptions options = {});
    // Sends Shutdown when Init was sent and Shutdown was not, then unloads the module.
    ~Host();
    Host(const Host&) = delete;
    Host& operator=(const Host&) = delete;

    // Selector 0 with the application type. Clears the host's registration table first, so the
    // table holds exactly what this module registers. Returns the answer; raises HostError when
    // it is not 59.
    uint64_t Init();
    // Selector 4.
    void Shutdown();
    // Selector 7: asks for string `id` into a buffer of `bufferUnits` UTF-16 units and returns
    // the text up to its NUL (or the whole buffer when the module wrote no NUL).
    std::u16string GetString(uint64_t id, uint64_t bufferUnits);
    // Any selector with the given parameters and initial result field; returns the result field.
    uint64_t Send(uint8_t selector, uint64_t parameter1 = 0, uint64_t parameter2 = 0, uint64_t parameter3 = 0,
                  uint64_t result = 0);

    void SetExtensionVersion(int16_t version) { options_.extensionVersion = version; }
    int16_t ExtensionVersion() const { return options_.extensionVersion; }
    // The call block as the module last saw it.
    const fmx_CallBlock& Block() const { return block_; }

    // The registration of a function by its exact name (UTF-8) or id; nullptr when none. Both are
    // looked up in hash indexes of the registration table, rebuilt when the table has changed; the
    // pointer stays valid until the table next changes.
    const fmwrapper::Registration* Find(std::string_view name) const;
    const fmwrapper::Registration* Find(int16_t id) const;

    // Calls a registered function. Raises HostError, without calling the callback, for an unknown
    // function or an argument count outside the registered range; and when the callback lets an
    // exception escape.
    CallOutcome Call(std::string_view name, std::vector<fmx_Data> args);
    CallOutcome Call(int16_t id, std::vector<fmx_Data> args);
    // The same for a registration already found (one lookup per call).
    CallOutcome Call(const fmwrapper::Registration& registration, std::vector<fmx_Data> args);

  private:
    struct NameHash {
        using is_transparent = void;
        size_t operator()(std::string_view name) const { return std::hash<std::string_view>{}(name); }
    };
    struct Index {
        std::unordered_map<std::string, const fmwrapper::Registration*, NameHash, std::equal_to<>> byName;
        std::unordered_map<int16_t, const fmwrapper::Registration*> byId;
        uint64_t tableVersion = 0;
        bool built = false;
    };
    const Index& Current() const;

    std::string path_;
    HostOptions options_;
    void* handle_ = nullptr;
    fmx_ExternCallProc entry_ = nullptr;
    fmx_CallBlock block_{};
    bool initialised_ = false;
    bool shutDown_ = false;
    mutable Index index_;
};

// "QT_Book_AddSheet expects 2 to 3 arguments" style wording, shared with the script runner.
std::string ArgumentCountMessage(const fmwrapper::Registration& registration, size_t given);

}  // namespace sim
