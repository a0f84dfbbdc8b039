// Fault injection and the call counter. The host is one per process, so this state is process-wide;
// it is kept in atomics because test programs call the host from several threads.
#include <fmwrapper/host.h>

#include <atomic>
#include <mutex>

#include "guard.h"

namespace fmwrapper {
namespace {

struct FaultState {
    std::atomic<uint64_t> calls{0};
    std::atomic<uint64_t> failAt{0};  // the number of the call that fails; 0 when none is armed
    std::atomic<int32_t> code{kFmxErrorOk};
    std::mutex arming;  // serialises FailNthCall and ClearFaults against each other
};

FaultState& State() {
    static FaultState state;
    return state;
}

}  // namespace

void FailNthCall(int32_t n, int32_t code) {
    FaultState& state = State();
    std::lock_guard lock(state.arming);
    state.failAt.store(0);
    if (n < 1 || code == kFmxErrorOk) return;  // nothing to arm: a fault with code 0 would be a silent no-op
    state.code.store(code);
    state.failAt.store(state.calls.load() + static_cast<uint64_t>(n));
}

void ClearFaults() {
    FaultState& state = State();
    std::lock_guard lock(state.arming);
    state.failAt.store(0);
}

uint64_t CallCount() {
    return State().calls.load();
}

namespace detail {

int32_t TakeInjectedFault() {
    FaultState& state = State();
    const uint64_t number = state.calls.fetch_add(1) + 1;
    uint64_t armed = state.failAt.load();
    if (armed == 0 || armed != number) return kFmxErrorOk;
    // Only the call that disarms the fault reports it.
    const int32_t code = state.code.load();
    return state.failAt.compare_exchange_strong(armed, 0) ? code : kFmxErrorOk;
}

}  // namespace detail
}  // namespace fmwrapper
