#include <kit/book.h>
#include <shell/exception.h>
#include <shell/handles.h>
#include <shell/last_error.h>
#include <shell/results.h>

#include <atomic>
#include <cstring>
#include <unordered_map>

namespace hq {

namespace {

constexpr int16_t kCodeNotFound = 10;
constexpr int16_t kCodeWrongKind = -2;
constexpr int16_t kCodeDuplicate = -1;

// Process-wide: every registration on every thread takes its own number from here.
std::atomic<int32_t> gHandleCounter{0};

// Looked up on every call (the main object and its workbook), never walked in order: a hash table.
using HandleRegistry = std::unordered_map<int32_t, HandleEntry>;

HandleRegistry& ThreadRegistry() {
    thread_local HandleRegistry registry;
    return registry;
}

HandleEntry* FindEntry(HandleRegistry& registry, int32_t handle) {
    auto it = registry.find(handle);
    return it == registry.end() ? nullptr : &it->second;
}

HandleEntry* FindEntry(int32_t handle) {
    return FindEntry(ThreadRegistry(), handle);
}

}  // namespace

int32_t RegisterHandle(int32_t parent, const char* kind, void* object) {
    const int32_t handle = gHandleCounter.fetch_add(1) + 1;

    int32_t root = 0;
    if (const HandleEntry* parentEntry = FindEntry(parent))
        root = parentEntry->root != 0 ? parentEntry->root : parent;

    HandleRegistry& registry = ThreadRegistry();
    HandleEntry entry;
    entry.root = root;
    entry.kind = kind;
    entry.object = object;
    if (!registry.emplace(handle, std::move(entry)).second) {
        throw ZdPlugin_Exception(kZdPluginExceptionText, kCodeDuplicate);
    }
    if (root != 0) {
        if (HandleEntry* rootEntry = FindEntry(root)) rootEntry->children.push_back(handle);
    }
    return handle;
}

void* LookupHandle(int32_t handle, const char* kind) {
    if (handle == 0) return nullptr;
    const HandleEntry* entry = FindEntry(handle);
    if (entry == nullptr) throw ZdPlugin_Exception(HandleNotFoundMessage(handle, kind), kCodeNotFound);
    if (entry->kind != kind) {
        throw ZdPlugin_Exception(std::string(kind) + " expected. Found " + entry->kind, kCodeWrongKind);
    }
    return entry->object;
}

std::string HandleNotFoundMessage(int32_t handle, const char* kind) {
    return std::string(kind) + " object " + " #" + std::to_string(handle) + " not found";
}

void ReleaseHandle(int32_t handle) {
    HandleRegistry& registry = ThreadRegistry();
    auto it = registry.find(handle);
    if (it == registry.end()) return;
    const std::vector<int32_t> children = std::move(it->second.children);
    for (int32_t child : children) registry.erase(child);
    registry.erase(handle);
}

int16_t CheckBookError(int32_t handle) {
    LastError& last = ThreadLastError();
    last.message.clear();

    HandleRegistry& registry = ThreadRegistry();
    const HandleEntry* entry = FindEntry(registry, handle);
    if (entry == nullptr) return 0;

    void* bookObject = entry->object;
    if (entry->root != 0) {
        const HandleEntry* rootEntry = FindEntry(registry, entry->root);
        if (rootEntry == nullptr) throw ZdPlugin_Exception(kZdPluginExceptionText, kCodeNotFound);
        bookObject = rootEntry->object;
    }
    // A workbook registered as none has nothing to report.
    if (bookObject == nullptr) return 0;

    const char* message = static_cast<const kit::IBookT*>(bookObject)->ErrorMessage();
    if (message != nullptr && std::strcmp(message, "ok") != 0) last.message = message;
    return last.message.empty() ? 0 : 1;
}

int16_t SetResultNumberChecked(int32_t handle, double value, fmx::Data& result) {
    const int16_t code = CheckBookError(handle);
    if (code == 0) SetResultNumber(value, result);
    return code;
}

int16_t SetResultWideChecked(int32_t handle, const std::u16string& text, fmx::Data& result) {
    const int16_t code = CheckBookError(handle);
    if (code == 0) SetResultWide(text, result);
    return code;
}

int16_t SetResultUtf8Checked(int32_t handle, const std::string& text, fmx::Data& result) {
    const int16_t code = CheckBookError(handle);
    if (code == 0) SetResultUtf8(text, result);
    return code;
}

const HandleEntry* FindHandleEntry(int32_t handle) {
    return FindEntry(handle);
}

}  // namespace hq
