// Registration entries of the QT_k_ constants: every id from 5000 to 5361 except the unregistered
// QT_k_PROT_SORT, all served by ConstantFunction, without arguments, hidden.
#include <array>

#include "functions/constants.h"
#include "functions/family_rows.h"

namespace hq {
namespace {

constexpr size_t kRegisteredConstantCount = kConstantCount - 1;

constexpr std::array<FunctionEntry, kRegisteredConstantCount> MakeConstantRows() {
    std::array<FunctionEntry, kRegisteredConstantCount> entries{};
    size_t next = 0;
    for (uint16_t id = kFirstConstantId; id <= kLastConstantId; ++id) {
        if (id == kUnregisteredConstantId) continue;
        entries[next++] = FunctionEntry{id, &ConstantFunction, 0, 0, true};
    }
    return entries;
}

constexpr auto kConstantRows = MakeConstantRows();

}  // namespace

std::span<const FunctionEntry> ConstantRows() {
    return kConstantRows;
}

}  // namespace hq
