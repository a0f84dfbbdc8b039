#include "model/sheet_protection.h"

#include <sys/random.h>

#include <cerrno>
#include <random>
#include <vector>

#include "model/sha512.h"

namespace kit {

namespace {

// What spreadsheet programs allow on a sheet protected with their defaults: selecting locked and
// unlocked cells.
constexpr int32_t kDefaultAllowedFlags = 1024 | 16384;

// 16 bytes from the system's random source; std::random_device where getrandom is not available.
std::string RandomSalt() {
    std::string salt(16, '\0');
    size_t filled = 0;
    while (filled < salt.size()) {
        const ssize_t got = getrandom(salt.data() + filled, salt.size() - filled, 0);
        if (got > 0) {
            filled += static_cast<size_t>(got);
        } else if (got < 0 && errno != EINTR) {
            std::random_device device;
            for (; filled < salt.size(); ++filled) salt[filled] = static_cast<char>(device() & 0xFF);
        }
    }
    return salt;
}

void AppendUtf16Le(std::vector<uint8_t>& bytes, std::u16string_view text) {
    for (char16_t unit : text) {
        bytes.push_back(static_cast<uint8_t>(unit & 0xFF));
        bytes.push_back(static_cast<uint8_t>(unit >> 8));
    }
}

}  // namespace

uint16_t LegacyPasswordHash(std::u16string_view password) {
    // The verifier runs over the password's bytes from the last to the first, then the length: each
    // step rotates the 15-bit value left by one and XORs the byte in; a fixed key ends it. Characters
    // count with their low byte, as the single-byte code page the verifier was made for.
    uint16_t verifier = 0;
    const auto step = [&verifier](uint16_t byte) {
        const uint16_t high = (verifier & 0x4000) != 0 ? 1 : 0;
        verifier = static_cast<uint16_t>((((verifier << 1) & 0x7FFF) | high) ^ byte);
    };
    for (size_t i = password.size(); i > 0; --i) step(static_cast<uint16_t>(password[i - 1] & 0xFF));
    step(static_cast<uint16_t>(password.size() & 0xFFFF));
    return static_cast<uint16_t>(verifier ^ 0xCE4B);
}

IteratedPasswordHash IteratedSha512Hash(std::u16string_view password, std::string_view salt,
                                        uint32_t spinCount) {
    std::vector<uint8_t> input(salt.begin(), salt.end());
    AppendUtf16Le(input, password);
    Sha512Digest digest = Sha512(input);
    uint8_t round[64 + 4];
    for (uint32_t i = 0; i < spinCount; ++i) {
        std::copy(digest.begin(), digest.end(), round);
        for (int b = 0; b < 4; ++b) round[64 + b] = static_cast<uint8_t>(i >> (8 * b));
        digest = Sha512(round);
    }
    IteratedPasswordHash hash;
    hash.algorithmName = "SHA-512";
    hash.hashValue = Base64Encode(digest);
    hash.saltValue = Base64Encode(std::span(reinterpret_cast<const uint8_t*>(salt.data()), salt.size()));
    hash.spinCount = spinCount;
    return hash;
}

void SetProtectionPassword(SheetProtection& protection, std::u16string_view password, FileKind kind) {
    protection.iteratedHash.reset();
    protection.legacyHash.reset();
    if (password.empty()) return;
    if (kind == FileKind::Xlsx) {
        protection.iteratedHash = IteratedSha512Hash(password, RandomSalt(), kPasswordSpinCount);
    } else {
        protection.legacyHash = LegacyPasswordHash(password);
    }
}

int32_t NormalizedProtectionFlags(int32_t allowed) {
    return allowed == kDefaultAllowedFlags ? kProtectionDefault : allowed;
}

int32_t ResolvedProtectionFlags(int32_t allowed) {
    return allowed == kProtectionDefault ? kDefaultAllowedFlags : (allowed & kProtectionAllFlags);
}

}  // namespace kit
