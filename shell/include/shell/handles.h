// The calling thread's handle registry: spreadsheet objects under positive numbers that a
// calculation can hold. Numbers come from one process-wide counter (first 1, never reused); the
// entries belong to the thread that registered them. The registry never owns or releases objects.
#pragma once

#include <shell/handle_kind.h>

#include <cstdint>
#include <string>
#include <vector>

namespace hq {

struct HandleEntry {
    int32_t root = 0;  // handle of the root workbook; 0 for a workbook itself
    HandleKind kind = HandleKind::Book;
    void* object = nullptr;         // the kit object, untyped; the kind says what it is
    std::vector<int32_t> children;  // on a root: handles registered under it, in order
};

// Registers the object under a new number. The root is the parent's root, or the parent itself
// when that is a root; a parent of 0 or one this thread does not hold makes a new root.
// Throws ZdPlugin_Exception ("ZdPlugin_Exception", -1) when the number is already present.
int32_t RegisterHandle(int32_t parent, HandleKind kind, void* object);

// Handle 0: nullptr without error. A handle this thread does not hold: ZdPlugin_Exception with
// HandleNotFoundMessage and code 10. Another kind: ZdPlugin_Exception with
// kind + " expected. Found " + found kind and code -2. Otherwise the object, which may be nullptr.
void* LookupHandle(int32_t handle, HandleKind kind);

// kind + " object " + " #" + handle + " not found", e.g. "Sheet object  #-3 not found".
std::string HandleNotFoundMessage(int32_t handle, HandleKind kind);

// Erases the handle's entry and every entry on its children list; no object is touched.
void ReleaseHandle(int32_t handle);

// The entry of a handle, read-only; nullptr when this thread does not hold the handle. The workbook
// error check walks from here to the root workbook.
const HandleEntry* FindHandleEntry(int32_t handle);

// A handle's entry and its root workbook's entry (the entry itself for a root) in one visit of the
// registry. entry is nullptr when this thread does not hold the handle; root is nullptr then, and
// when the root is not held.
struct HandleWithRoot {
    const HandleEntry* entry = nullptr;
    const HandleEntry* root = nullptr;
};
HandleWithRoot FindHandleAndRoot(int32_t handle);

}  // namespace hq
