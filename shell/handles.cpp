#include <shell/error_codes.h>
#include <shell/exception.h>
#include <shell/handles.h>

#include <atomic>
#include <unordered_map>

namespace hq {

namespace {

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

int32_t RegisterHandle(int32_t parent, HandleKind kind, void* object) {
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
        throw ZdPlugin_Exception(kZdPluginExceptionText, kCodeFailure);
    }
    if (root != 0) {
        if (HandleEntry* rootEntry = FindEntry(root)) rootEntry->children.push_back(handle);
    }
    return handle;
}

void* LookupHandle(int32_t handle, HandleKind kind) {
    if (handle == 0) return nullptr;
    const HandleEntry* entry = FindEntry(handle);
    if (entry == nullptr) throw ZdPlugin_Exception(HandleNotFoundMessage(handle, kind), kCodeNotFound);
    if (entry->kind != kind) {
        throw ZdPlugin_Exception(
            std::string(KindName(kind)) + " expected. Found " + std::string(KindName(entry->kind)),
            kCodeWrongKind);
    }
    return entry->object;
}

std::string HandleNotFoundMessage(int32_t handle, HandleKind kind) {
    return std::string(KindName(kind)) + " object " + " #" + std::to_string(handle) + " not found";
}

void ReleaseHandle(int32_t handle) {
    HandleRegistry& registry = ThreadRegistry();
    auto it = registry.find(handle);
    if (it == registry.end()) return;
    const std::vector<int32_t> children = std::move(it->second.children);
    for (int32_t child : children) registry.erase(child);
    registry.erase(handle);
}

const HandleEntry* FindHandleEntry(int32_t handle) {
    return FindEntry(handle);
}

}  // namespace hq
