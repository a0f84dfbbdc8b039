// The process-wide registration table. The host is one per process, so its table is too; a mutex
// keeps it whole when modules register from several threads.
#include <fmwrapper/host.h>

#include <atomic>
#include <mutex>

#include "registry.h"

namespace fmwrapper {
namespace {

// The mutex guards byId, unregistered and refusing. The version is atomic so that
// RegistrationsVersion can read it without taking the lock.
struct RegistrationTable {
    std::mutex mutex;
    std::map<int16_t, Registration> byId;
    std::vector<int16_t> unregistered;
    bool refusing = false;
    std::atomic<uint64_t> version{0};  // bumped under the mutex by every change
};

// A function-local static is built on first use, and its initialisation is thread-safe, so no
// order of static initialisation across files matters.
RegistrationTable& Table() {
    static RegistrationTable table;
    return table;
}

}  // namespace

// Answers the live map without the lock. The reference stays valid, but its contents change under
// any thread that registers.
const std::map<int16_t, Registration>& Registrations() {
    return Table().byId;
}

const std::vector<int16_t>& Unregistrations() {
    return Table().unregistered;
}

// The acquire load pairs with the release increments, so a reader that sees a version also sees
// the changes made before it was bumped.
uint64_t RegistrationsVersion() {
    return Table().version.load(std::memory_order_acquire);
}

// Copies the registration under the lock, so the answer stays whole after the lock is released.
std::optional<Registration> FindRegistration(int16_t id) {
    RegistrationTable& table = Table();
    std::lock_guard lock(table.mutex);
    const auto found = table.byId.find(id);
    if (found == table.byId.end()) return std::nullopt;
    return found->second;
}

std::map<int16_t, Registration> RegistrationsSnapshot() {
    RegistrationTable& table = Table();
    std::lock_guard lock(table.mutex);
    return table.byId;
}

std::vector<int16_t> UnregistrationsSnapshot() {
    RegistrationTable& table = Table();
    std::lock_guard lock(table.mutex);
    return table.unregistered;
}

// Bumps the version even when the table was already empty.
void ClearRegistrations() {
    RegistrationTable& table = Table();
    std::lock_guard lock(table.mutex);
    table.byId.clear();
    table.unregistered.clear();
    table.version.fetch_add(1, std::memory_order_release);
}

// Leaves the version alone, since the table itself does not change.
void SetRefuseRegistrations(bool refuse) {
    RegistrationTable& table = Table();
    std::lock_guard lock(table.mutex);
    table.refusing = refuse;
}

namespace detail {

// A refused registration leaves both the table and the version untouched. Both a new id and a
// replaced one bump the version.
fmx_errcode AddRegistration(Registration registration) {
    RegistrationTable& table = Table();
    std::lock_guard lock(table.mutex);
    if (table.refusing) return kRegistrationRefused;
    const int16_t id = registration.id;
    table.byId.insert_or_assign(id, std::move(registration));
    table.version.fetch_add(1, std::memory_order_release);
    return 0;
}

// The id is logged before the lookup, so Remove(5) twice logs {5, 5}. The second call answers
// kNotRegistered and does not bump the version.
fmx_errcode RemoveRegistration(int16_t id) {
    RegistrationTable& table = Table();
    std::lock_guard lock(table.mutex);
    table.unregistered.push_back(id);
    if (table.byId.erase(id) == 0) return kNotRegistered;
    table.version.fetch_add(1, std::memory_order_release);
    return 0;
}

}  // namespace detail
}  // namespace fmwrapper
