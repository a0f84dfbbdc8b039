// The permission attributes of sheetProtection, shared by its writer and reader.
#pragma once

#include <cstdint>

namespace kit::xlsx {

// The permission attributes in the schema's order, each with its flag and the value the schema gives it
// when absent (true: the action is locked).
struct PermissionAttribute {
    const char* name;
    int32_t flag;
    bool lockedByDefault;
};
inline constexpr PermissionAttribute kPermissions[] = {
    {"objects", 1, false},
    {"scenarios", 2, false},
    {"formatCells", 4, true},
    {"formatColumns", 8, true},
    {"formatRows", 16, true},
    {"insertColumns", 32, true},
    {"insertRows", 64, true},
    {"insertHyperlinks", 128, true},
    {"deleteColumns", 256, true},
    {"deleteRows", 512, true},
    {"selectLockedCells", 1024, false},
    {"sort", 2048, true},
    {"autoFilter", 4096, true},
    {"pivotTables", 8192, true},
    {"selectUnlockedCells", 16384, false},
};

}  // namespace kit::xlsx
