// The guard around every external function's body, under each kind of function's rules: which
// failures become which codes, and what each kind does to the thread's last error.
#include <shell/protected_call.h>

#include <stdexcept>

#include "failing_allocation.h"
#include "shell_test_support.h"

namespace hq::test {
namespace {

using ProtectedCallTest = ShellTest;

// What the body raises, and the code it must become under each rules.
struct Raised {
    const char* what;
    void (*raise)();
    int16_t familyCode;
    int16_t otherCode;  // Constant and Shell rules
};

const Raised kRaised[] = {
    {"nothing", [] {}, 0, 0},
    {"plug-in exception", [] { throw ZdPlugin_Exception("Sheet object  #4 not found", 10); }, 10, -1},
    {"out of memory", [] { throw std::bad_alloc(); }, 7, 7},
    {"standard exception", [] { throw std::runtime_error("host call failed"); }, -1, -1},
    {"anything else", [] { throw 42; }, -1, -1},
};

template <CallRules rules>
fmx_errcode RunUnder(const Raised& raised) {
    return ProtectedCall<rules>([&] {
        raised.raise();
        return kCodeOk;
    });
}

void Prime() {
    SetLastErrorCode(3);
    SetLastErrorMessage("earlier");
}

TEST_F(ProtectedCallTest, FamilyRulesClearTheCodeAndRecordTheFirstFailureWithItsMessage) {
    for (const Raised& raised : kRaised) {
        SCOPED_TRACE(raised.what);
        Prime();
        const fmx_errcode code = RunUnder<CallRules::Family>(raised);
        EXPECT_EQ(code, raised.familyCode == 0 ? 0 : -1);
        EXPECT_EQ(static_cast<int16_t>(ThreadLastError().code), raised.familyCode);
        // A plug-in exception carries its message and out of memory says so; other failures keep the
        // earlier message.
        const char* expected = raised.familyCode == 10  ? "Sheet object  #4 not found"
                               : raised.familyCode == 7 ? "out of memory"
                                                        : "earlier";
        EXPECT_EQ(ThreadLastError().message, expected);
    }
}

TEST_F(ProtectedCallTest, ConstantRulesClearTheCodeAndNeverTouchTheMessage) {
    for (const Raised& raised : kRaised) {
        SCOPED_TRACE(raised.what);
        Prime();
        const fmx_errcode code = RunUnder<CallRules::Constant>(raised);
        EXPECT_EQ(code, raised.otherCode == 0 ? 0 : -1);
        EXPECT_EQ(static_cast<int16_t>(ThreadLastError().code), raised.otherCode);
        EXPECT_EQ(ThreadLastError().message, "earlier");
    }
}

TEST_F(ProtectedCallTest, ShellRulesAnswerTheCodeItselfAndRecordNothing) {
    for (const Raised& raised : kRaised) {
        SCOPED_TRACE(raised.what);
        Prime();
        const fmx_errcode code = RunUnder<CallRules::Shell>(raised);
        EXPECT_EQ(code, raised.otherCode);
        EXPECT_EQ(ThreadLastError().code, 3);
        EXPECT_EQ(ThreadLastError().message, "earlier");
    }
}

TEST_F(ProtectedCallTest, TheBodysOwnCodeIsTheCallsCode) {
    Prime();
    EXPECT_EQ(ProtectedCall<CallRules::Family>([] { return kCodeKitError; }), -1);
    EXPECT_EQ(ThreadLastError().code, kCodeKitError);
    EXPECT_EQ(ProtectedCall<CallRules::Shell>([] { return kCodeOutOfMemory; }), kCodeOutOfMemory);
    EXPECT_EQ(ThreadLastError().code, kCodeKitError);
}

// Copying a failure's message into the last error can itself run out of memory; the call then fails
// with out of memory instead of letting the allocation's exception leave the guard.
TEST_F(ProtectedCallTest, NoMemoryForTheFailuresMessageIsOutOfMemory) {
    Prime();
    const fmx_errcode code = ProtectedCall<CallRules::Family>([]() -> int16_t {
        const ZdPlugin_Exception failure("FilterColumn object  #2147483647 not found", kCodeNotFound);
        FailNextAllocation();
        throw failure;
    });
    EXPECT_EQ(code, -1);
    EXPECT_EQ(ThreadLastError().code, kCodeOutOfMemory);
    EXPECT_EQ(ThreadLastError().message, "earlier");
}

}  // namespace
}  // namespace hq::test
