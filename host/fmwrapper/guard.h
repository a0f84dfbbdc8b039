// Runs the body of one FM_* call: counts the call, applies an injected fault, and turns every C++
// exception into the error record's code, so that nothing raised inside the host crosses the C
// boundary. Each FM_* function is then a few lines: check the arguments, do the work.
#pragma once

#include <fmx/abi.h>

#include <atomic>
#include <cstdint>
#include <new>
#include <type_traits>

namespace fmwrapper::detail {

// Raised by an operation that refuses its arguments (a null pointer, an index out of range, a
// text that holds no number); the guard reports it as code 2.
struct CallRefused {};

[[noreturn]] inline void Refuse() {
    throw CallRefused{};
}

// The object behind a pointer the caller passed, or a refusal when the pointer is null.
template <class T>
T& Require(T* pointer) {
    if (pointer == nullptr) Refuse();
    return *pointer;
}

// The pointer itself (a buffer, a zero-terminated text), or a refusal when it is null.
template <class T>
T* NonNull(T* pointer) {
    if (pointer == nullptr) Refuse();
    return pointer;
}

// The armed fault (its call number and code in one word), 0 when none is armed; and the FM_* calls this
// thread has made. Hidden, so the library reads them directly rather than through its symbol table; the
// counter uses the initial-exec model, one thread-pointer-relative add. Defined in faults.cpp.
[[gnu::visibility("hidden")]] extern constinit std::atomic<uint64_t> gArmedFault;
[[gnu::visibility("hidden"),
  gnu::tls_model("initial-exec")]] extern constinit thread_local uint64_t tCallsOfThisThread;

// The slow path while a fault is armed: numbers the call across threads and answers the fault's code
// for the call it names, else 0 (faults.cpp).
[[gnu::visibility("hidden")]] int32_t TakeArmedFault();

// Counts one FM_* call and answers the code of a fault injected for it, or 0.
inline int32_t TakeInjectedFault() {
    ++tCallsOfThisThread;
    if (gArmedFault.load(std::memory_order_relaxed) == 0) [[likely]]
        return kFmxErrorOk;
    return TakeArmedFault();
}

// The record the call reports into: the caller's, or a scratch one when it passed none.
class ReportTo {
  public:
    explicit ReportTo(fmx_ErrorRecord* err) : record_(err != nullptr ? *err : scratch_) {
        record_.code = kFmxErrorOk;
    }
    void Set(int32_t code) { record_.code = code; }
    int32_t code() const { return record_.code; }

  private:
    fmx_ErrorRecord scratch_{1, kFmxErrorOk};
    fmx_ErrorRecord& record_;
};

// Runs op() and returns its value; on an injected fault or a failure it reports the code and answers
// failed(code) instead.
template <class Op, class Failed>
auto GuardWith(fmx_ErrorRecord* err, Failed&& failed, Op&& op) noexcept -> decltype(op()) {
    ReportTo report(err);
    if (const int32_t fault = TakeInjectedFault(); fault != kFmxErrorOk) {
        report.Set(fault);
        return failed(fault);
    }
    try {
        return op();
    } catch (const std::bad_alloc&) {
        report.Set(kFmxErrorOutOfMemory);
    } catch (...) {
        report.Set(kFmxErrorOther);
    }
    return failed(report.code());
}

// Runs op() and returns its value; on an injected fault or a failure answers onFailure instead.
template <class Result, class Op>
Result Guard(fmx_ErrorRecord* err, Result onFailure, Op&& op) noexcept {
    return GuardWith(
        err, [&](int32_t) { return onFailure; }, [&]() -> Result { return op(); });
}

// The same for an operation without a value.
template <class Op>
void Guard(fmx_ErrorRecord* err, Op&& op) noexcept {
    Guard(err, 0, [&] {
        op();
        return 0;
    });
}

// The same for an operation that answers a host error code: on failure the call answers the code it
// put in the error record, so a caller that only looks at the returned code still sees the failure.
template <class Op>
fmx_errcode GuardCode(fmx_ErrorRecord* err, Op&& op) noexcept {
    return GuardWith(
        err, [](int32_t code) { return static_cast<fmx_errcode>(code); },
        [&]() -> fmx_errcode { return op(); });
}

// Deletes an object the caller owns. A fault injected for a delete is reported, but the object is
// freed all the same: the caller has let go of it and cannot retry, and a test that moves a fault
// across every call of an operation must not leak.
template <class T>
void GuardDelete(fmx_ErrorRecord* err, T* object) noexcept {
    ReportTo report(err);
    if (const int32_t fault = TakeInjectedFault(); fault != kFmxErrorOk) report.Set(fault);
    if (object == nullptr) {
        report.Set(kFmxErrorOther);
        return;
    }
    delete object;
}

}  // namespace fmwrapper::detail
