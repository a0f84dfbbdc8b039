// Loading the module, the call block, and calls of registered functions.
#include "sim/host.h"

#include <dlfcn.h>

#include <algorithm>
#include <optional>
#include <utility>

namespace sim {
namespace {

// The language the host announces with GetString: English (Australia), the module's one language.
constexpr uint64_t kHostLanguage = 3081;

// dlerror returns the pending loader error and clears it. When nothing is pending it returns null,
// hence the fallback text.
std::string LoaderMessage() {
    const char* message = dlerror();
    return message != nullptr ? message : "unknown loader error";
}

}  // namespace

const char* DefaultModulePath() {
    return HQ_DEFAULT_MODULE;
}

// Examples: min 2 and max 3 with 1 given gives "NAME expects 2 to 3 arguments, got 1". Min and max
// 1 gives "expects 1 argument". Max -1 with min 1 gives "expects at least 1 argument", since a
// negative maximum means no upper limit.
std::string ArgumentCountMessage(const fmwrapper::Registration& registration, size_t given) {
    const int16_t low = registration.minArgs;
    const int16_t high = registration.maxArgs;
    std::string expected;
    int16_t last = low;  // the number the noun follows, for "1 argument"
    if (high < 0) {
        expected = "at least " + std::to_string(low);
    } else if (low == high) {
        expected = std::to_string(low);
    } else {
        expected = std::to_string(low) + " to " + std::to_string(high);
        last = 2;  // a range always counts "arguments"
    }
    return fmwrapper::Utf16ToUtf8(registration.name) + " expects " + expected +
           (last == 1 ? " argument" : " arguments") + ", got " + std::to_string(given);
}

Host::Host(const std::string& modulePath, HostOptions options) : path_(modulePath), options_(options) {
    // Clears any stale loader error, so a failure reports this dlopen's reason. RTLD_NOW resolves
    // every symbol at load time, so an unresolved one fails here and not at the first call.
    dlerror();
    handle_ = dlopen(modulePath.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (handle_ == nullptr) {
        throw HostError("cannot load module " + modulePath + ": " + LoaderMessage());
    }
    // Cleared again so a failed dlsym reports its own error rather than an earlier one.
    dlerror();
    void* symbol = dlsym(handle_, "FMExternCallProc");
    if (symbol == nullptr) {
        std::string message = "module " + modulePath + " has no FMExternCallProc: " + LoaderMessage();
        // A throwing constructor never reaches the destructor, so the handle is closed here.
        dlclose(handle_);
        handle_ = nullptr;
        throw HostError(message);
    }
    entry_ = reinterpret_cast<fmx_ExternCallProc>(symbol);
}

Host::~Host() {
    // Shutdown is sent only after Init and at most once. A Host that only loaded the module is
    // just unloaded.
    if (initialised_ && !shutDown_) Shutdown();
    if (handle_ != nullptr) dlclose(handle_);
}

// Every field is rewritten on each call, so no parameter is left over from the previous selector.
// instance carries the dlopen handle. block_ keeps whatever the module wrote, and Block() exposes
// it.
uint64_t Host::Send(uint8_t selector, uint64_t parameter1, uint64_t parameter2, uint64_t parameter3,
                    uint64_t result) {
    block_.extensionVersion = options_.extensionVersion;
    block_.callSelector = selector;
    block_.reserved = 0;
    block_.parameter1 = parameter1;
    block_.parameter2 = parameter2;
    block_.parameter3 = parameter3;
    block_.instance = reinterpret_cast<uint64_t>(handle_);
    block_.result = result;
    entry_(&block_);
    return block_.result;
}

uint64_t Host::Init() {
    // Clearing first leaves the table holding only what this module registers during Init.
    fmwrapper::ClearRegistrations();
    uint64_t answer = Send(kFmxSelectorInit, options_.applicationType);
    // initialised_ is set before the answer is checked. A module that answers Init wrongly still
    // receives Shutdown from the destructor.
    initialised_ = true;
    shutDown_ = false;
    if (answer != kInitAnswer) {
        throw HostError("module " + path_ + " answered Init with " + std::to_string(answer) + ", expected " +
                        std::to_string(kInitAnswer));
    }
    return answer;
}

void Host::Shutdown() {
    Send(kFmxSelectorShutdown);
    shutDown_ = true;
}

// The buffer is zero-filled, so when the module writes a shorter text, find stops at its NUL. A
// size of 0 returns empty text.
std::u16string Host::GetString(uint64_t id, uint64_t bufferUnits) {
    // Exactly the announced size, so a module writing past it is caught by the address sanitizer.
    std::vector<char16_t> buffer(bufferUnits, u'\0');
    Send(kFmxSelectorGetString, id, kHostLanguage, bufferUnits, reinterpret_cast<uint64_t>(buffer.data()));
    auto end = std::find(buffer.begin(), buffer.end(), u'\0');
    return std::u16string(buffer.begin(), end);
}

// The indexes are rebuilt lazily, only when RegistrationsVersion differs from the version they
// were built from. emplace keeps the first entry for a key. The stored pointers point into the
// registration table itself.
const Host::Index& Host::Current() const {
    const uint64_t version = fmwrapper::RegistrationsVersion();
    if (index_.built && version == index_.tableVersion) return index_;
    index_.byName.clear();
    index_.byId.clear();
    // In id order, so of two registrations with one name the lower id is found, as a walk of the table
    // would find it.
    for (const auto& [id, registration] : fmwrapper::Registrations()) {
        index_.byName.emplace(fmwrapper::Utf16ToUtf8(registration.name), &registration);
        index_.byId.emplace(id, &registration);
    }
    index_.tableVersion = version;
    index_.built = true;
    return index_;
}

const fmwrapper::Registration* Host::Find(std::string_view name) const {
    const auto& byName = Current().byName;
    const auto found = byName.find(name);
    return found != byName.end() ? found->second : nullptr;
}

const fmwrapper::Registration* Host::Find(int16_t id) const {
    const auto& byId = Current().byId;
    const auto found = byId.find(id);
    return found != byId.end() ? found->second : nullptr;
}

CallOutcome Host::Call(std::string_view name, std::vector<fmx_Data> args) {
    const fmwrapper::Registration* registration = Find(name);
    if (registration == nullptr) throw HostError("unknown function " + std::string(name));
    return Call(*registration, std::move(args));
}

CallOutcome Host::Call(int16_t id, std::vector<fmx_Data> args) {
    const fmwrapper::Registration* registration = Find(id);
    if (registration == nullptr) throw HostError("no function registered with id " + std::to_string(id));
    return Call(*registration, std::move(args));
}

CallOutcome Host::Call(const fmwrapper::Registration& registration, std::vector<fmx_Data> args) {
    // The count is widened to int64_t so it compares signed with the int16_t bounds. Examples: min
    // 1 with 0 arguments is too few; max 3 with 5 arguments is too many; a negative max never
    // counts as too many.
    const auto count = static_cast<int64_t>(args.size());
    const bool tooFew = count < registration.minArgs;
    const bool tooMany = registration.maxArgs >= 0 && count > registration.maxArgs;
    if (tooFew || tooMany) throw HostError(ArgumentCountMessage(registration, args.size()));
    if (registration.callback == nullptr) {
        throw HostError(fmwrapper::Utf16ToUtf8(registration.name) + " was registered without a callback");
    }

    // Copies, not references: a callback may change the registration table while it runs.
    const fmx_ExternalFunction callback = registration.callback;
    const int16_t id = registration.id;

    // The callback writes into outcome.result, which starts with the Empty kind. A result it
    // leaves untouched later prints as "(no result)".
    fmx_ExprEnv environment;
    fmx_DataVect arguments;
    arguments.values = std::move(args);
    CallOutcome outcome;
    try {
        outcome.code = callback(id, &environment, &arguments, &outcome.result);
    } catch (...) {
        // The name is looked up again only now: the callback may have replaced or removed its entry.
        const std::optional<fmwrapper::Registration> now = fmwrapper::FindRegistration(id);
        const std::string name =
            now ? fmwrapper::Utf16ToUtf8(now->name) : "the function with id " + std::to_string(id);
        throw HostError(name + " let an exception reach the host");
    }
    return outcome;
}

}  // namespace sim
