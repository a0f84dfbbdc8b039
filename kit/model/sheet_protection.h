// A sheet's protection. The password itself is never kept: only the hash the book's file format stores,
// made when the password is set or taken unchanged from a loaded file.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "model/file_kind.h"

namespace kit {

// The hash XLSX files store: a digest of the salted password, rehashed spinCount times, in base64.
struct IteratedPasswordHash {
    std::string algorithmName;
    std::string hashValue;
    std::string saltValue;
    uint32_t spinCount = 0;
    bool operator==(const IteratedPasswordHash&) const = default;
};

// What the protection allows, as a sum of the kit::Protection flags (Objects up to SelUnlockedCells);
// kProtectionDefault stands for what spreadsheet programs allow by default (selecting cells only).
inline constexpr int32_t kProtectionDefault = -1;
inline constexpr int32_t kProtectionAllFlags = 0x7FFF;

struct SheetProtection {
    bool on = false;
    int32_t allowed = kProtectionDefault;
    std::optional<IteratedPasswordHash> iteratedHash;  // XLSX
    std::optional<uint16_t> legacyHash;                // XLS, and XLSX files that carry it
};

inline constexpr uint32_t kPasswordSpinCount = 100000;

// The 16-bit hash of the legacy password verifier (XLS PASSWORD record, XLSX password attribute).
uint16_t LegacyPasswordHash(std::u16string_view password);

// SHA-512 over salt then the password's UTF-16LE bytes, rehashed spinCount times with the round number
// (32-bit little-endian) appended; all as base64.
IteratedPasswordHash IteratedSha512Hash(std::u16string_view password, std::string_view salt,
                                        uint32_t spinCount);

// The protection a password gives in a book of `kind`: an XLSX book keeps the iterated SHA-512 hash with
// a fresh 16-byte salt, an XLS book the legacy hash; an empty password gives no hash.
void SetProtectionPassword(SheetProtection& protection, std::u16string_view password, FileKind kind);

// The allowed-flags value a file's individual flags give: kProtectionDefault when they match the
// default.
int32_t NormalizedProtectionFlags(int32_t allowed);
// The flags a value stands for (kProtectionDefault resolved).
int32_t ResolvedProtectionFlags(int32_t allowed);

}  // namespace kit
