// Fault injection and the call counter.
//
// Every FM_* call passes through CountAndTakeFault (guard.h), so its cost when nothing is armed is the
// cost of every host call: a plain increment of this thread's counter and one relaxed load of the armed
// fault. Only while a fault is armed do calls take the slower path below, which numbers them across
// threads with an atomic counter. The armed fault is one word (call number and code together), so a
// call never sees the number of one arming with the code of another.
#include <fmwrapper/host.h>

#include <mutex>

#include "guard.h"

namespace fmwrapper {
namespace detail {

constinit std::atomic<uint64_t> gArmedFault{0};
constinit thread_local uint64_t tCallsOfThisThread = 0;

namespace {

struct ArmedCalls {
    std::atomic<uint64_t> counted{0};  // calls seen since the fault was armed
    std::mutex arming;                 // serialises FailNthCall and ClearFaults against each other
};

ArmedCalls& Armed() {
    static ArmedCalls armed;
    return armed;
}

constexpr uint64_t PackFault(uint32_t number, int32_t code) {
    return (uint64_t{number} << 32) | static_cast<uint32_t>(code);
}
constexpr uint32_t FaultNumber(uint64_t fault) {
    return static_cast<uint32_t>(fault >> 32);
}
constexpr int32_t FaultCode(uint64_t fault) {
    return static_cast<int32_t>(static_cast<uint32_t>(fault));
}

}  // namespace

int32_t TakeArmedFault() {
    uint64_t fault = gArmedFault.load();
    if (fault == 0) return kFmxErrorOk;
    const uint64_t number = Armed().counted.fetch_add(1) + 1;
    if (number != FaultNumber(fault)) return kFmxErrorOk;
    // Only the call that disarms the fault reports it.
    return gArmedFault.compare_exchange_strong(fault, 0) ? FaultCode(fault) : kFmxErrorOk;
}

}  // namespace detail

void FailNthCall(int32_t n, int32_t code) {
    detail::ArmedCalls& armed = detail::Armed();
    std::lock_guard lock(armed.arming);
    detail::gArmedFault.store(0);
    if (n < 1 || code == kFmxErrorOk) return;  // nothing to arm: a fault with code 0 would be a silent no-op
    armed.counted.store(0);
    detail::gArmedFault.store(detail::PackFault(static_cast<uint32_t>(n), code));
}

void ClearFaults() {
    detail::ArmedCalls& armed = detail::Armed();
    std::lock_guard lock(armed.arming);
    detail::gArmedFault.store(0);
}

uint64_t CallCount() {
    return detail::tCallsOfThisThread;
}

}  // namespace fmwrapper
