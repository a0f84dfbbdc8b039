#include <shell/error_codes.h>
#include <shell/exception.h>
#include <shell/handles.h>

#include <array>
#include <atomic>
#include <unordered_map>

namespace hq {

namespace {

// Process-wide: every registration on every thread takes its own number from here.
std::atomic<int32_t> gHandleCounter{0};

// Looked up on every call (the main object and its workbook), never walked in order: a hash table.
using HandleMap = std::unordered_map<int32_t, HandleEntry>;

// The thread's entries, and the last ones found by number: a call looks up its object and then the
// object's root workbook, and the next call mostly names the same two, so these are answered without
// hashing. Entries of the map keep their place while others are added; only an erase could leave a
// remembered entry dangling, so every release forgets them all.
struct HandleRegistry {
    HandleMap entries;
    std::array<int32_t, 2> recentHandles{};  // 0 for none: no entry has number 0
    std::array<HandleEntry*, 2> recentEntries{};
    size_t nextRecent = 0;

    HandleEntry* Find(int32_t handle) {
        for (size_t i = 0; i < recentHandles.size(); ++i) {
            if (recentHandles[i] == handle && recentEntries[i] != nullptr) return recentEntries[i];
        }
        auto it = entries.find(handle);
        if (it == entries.end()) return nullptr;
        recentHandles[nextRecent] = handle;
        recentEntries[nextRecent] = &it->second;
        nextRecent = (nextRecent + 1) % recentHandles.size();
        return &it->second;
    }

    void ForgetRecent() {
        recentHandles.fill(0);
        recentEntries.fill(nullptr);
    }
};

// One visit of the thread-local object per operation: in a loaded module each visit asks the dynamic
// linker for the thread's block.
HandleRegistry& ThreadRegistry() {
    thread_local HandleRegistry registry;
    return registry;
}

}  // namespace

int32_t RegisterHandle(int32_t parent, HandleKind kind, void* object) {
    const int32_t handle = gHandleCounter.fetch_add(1) + 1;

    HandleRegistry& registry = ThreadRegistry();
    int32_t root = 0;
    if (const HandleEntry* parentEntry = registry.Find(parent))
        root = parentEntry->root != 0 ? parentEntry->root : parent;

    HandleEntry entry;
    entry.root = root;
    entry.kind = kind;
    entry.object = object;
    if (!registry.entries.emplace(handle, std::move(entry)).second) {
        throw ZdPlugin_Exception(kZdPluginExceptionText, kCodeFailure);
    }
    if (root != 0) {
        if (HandleEntry* rootEntry = registry.Find(root)) rootEntry->children.push_back(handle);
    }
    return handle;
}

void* LookupHandle(int32_t handle, HandleKind kind) {
    if (handle == 0) return nullptr;
    const HandleEntry* entry = ThreadRegistry().Find(handle);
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
    auto it = registry.entries.find(handle);
    if (it == registry.entries.end()) return;
    registry.ForgetRecent();
    const std::vector<int32_t> children = std::move(it->second.children);
    for (int32_t child : children) registry.entries.erase(child);
    registry.entries.erase(handle);
}

const HandleEntry* FindHandleEntry(int32_t handle) {
    return ThreadRegistry().Find(handle);
}

HandleWithRoot FindHandleAndRoot(int32_t handle) {
    HandleRegistry& registry = ThreadRegistry();
    HandleWithRoot found;
    found.entry = registry.Find(handle);
    if (found.entry != nullptr)
        found.root = found.entry->root == 0 ? found.entry : registry.Find(found.entry->root);
    return found;
}

}  // namespace hq
