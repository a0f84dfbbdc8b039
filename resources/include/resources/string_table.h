// The module's string table: fixed texts, function prototypes and constant names, by id.
#pragma once

#include <cstdint>

namespace hq {

// The entry's UTF-16 text, NUL-terminated and valid for the life of the process,
// or nullptr when the table has no entry with this id.
const char16_t* FindStringResource(uint32_t id);

}  // namespace hq
