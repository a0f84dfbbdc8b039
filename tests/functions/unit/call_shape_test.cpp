// The shape's own rules, checked on bodies written for the purpose: arguments may not be read after
// the main object is tested unless the body says so, and every kind of failure becomes a code with
// no result set.
#include <fmwrapper/host.h>
#include <gtest/gtest.h>
#include <shell/handles.h>
#include <shell/last_error.h>

#include <stdexcept>
#include <vector>

#include "functions/shape.h"

namespace {

// The body calls Target() but never uses what it returns, so an empty object at a fixed address is
// enough to register.
struct Dummy {};

// A root entry of kind "Sheet" that holds a plain object: enough for lookups; no workbook check runs.
int32_t RegisterSheetLike(Dummy& object) {
    // Parent 0 makes the entry a root of its own.
    return hq::RegisterHandle(0, hq::HandleKind::Sheet, &object);
}

class CallShape : public ::testing::Test {
  protected:
    // Run replaces the arguments and empties the result before each call, so a test can tell
    // whether a failing body wrote a result.
    template <class Body>
    fmx_errcode Run(std::vector<fmx_Data> values, Body body) {
        args_.values = std::move(values);
        result_ = fmx_Data{};
        // The family is kit::ISheetT, which matches the Sheet kind given to the handle by
        // RegisterSheetLike.
        return hq::RunFamilyCall<kit::ISheetT>(&args_, &result_, body);
    }

    fmx_DataVect args_;
    fmx_Data result_;
};

TEST_F(CallShape, ReadingAnArgumentAfterTheTargetIsAFault) {
    Dummy object;
    const int32_t handle = RegisterSheetLike(object);
    const fmx_errcode code =
        Run({fmwrapper::NumberValue(handle), fmwrapper::NumberValue(4)}, [](hq::SheetCall& call) {
            // Target() has taken argument 0, the handle; reading argument 1 after it breaks the
            // rule, so the call returns -1 and records code -1.
            call.Target();
            return static_cast<int16_t>(call.Long(1));
        });
    EXPECT_EQ(code, -1);
    EXPECT_EQ(static_cast<int16_t>(hq::ThreadLastError().code), -1);
}

TEST_F(CallShape, LateReadsAreAllowedWhenTheBodySaysSo) {
    Dummy object;
    const int32_t handle = RegisterSheetLike(object);
    int32_t seen = 0;
    const fmx_errcode code =
        Run({fmwrapper::NumberValue(handle), fmwrapper::NumberValue(4)}, [&](hq::SheetCall& call) -> int16_t {
            call.Target();
            // AllowLateReads is called before the late read, so Long(1) returns the 4 passed in
            // and the call succeeds.
            call.AllowLateReads();
            seen = call.Long(1);
            return 0;
        });
    EXPECT_EQ(code, 0);
    EXPECT_EQ(seen, 4);
}

TEST_F(CallShape, EveryFailureBecomesACodeAndLeavesTheResultAlone) {
    Dummy object;
    const int32_t handle = RegisterSheetLike(object);
    // Each row throws one kind of object after Target() has run. ZdPlugin_Exception records its
    // own code and message, bad_alloc records 7 with "out of memory", and other standard
    // exceptions and non-exceptions record -1 while leaving the message alone. In every case the
    // call returns -1.
    const struct {
        const char* what;
        void (*raise)();
        int16_t code;
        const char* message;
    } cases[] = {
        {"plug-in exception", [] { throw hq::ZdPlugin_Exception("told", 10); }, 10, "told"},
        {"out of memory", [] { throw std::bad_alloc(); }, 7, "out of memory"},
        {"standard exception", [] { throw std::runtime_error("x"); }, -1, "earlier"},
        {"anything else", [] { throw 42; }, -1, "earlier"},
    };
    for (const auto& c : cases) {
        // The message is reset each round, so an expected "earlier" shows that the failure did not
        // rewrite it.
        hq::SetLastErrorMessage("earlier");
        const fmx_errcode code = Run({fmwrapper::NumberValue(handle)}, [&](hq::SheetCall& call) -> int16_t {
            call.Target();
            c.raise();
            return 0;
        });
        EXPECT_EQ(code, -1) << c.what;
        EXPECT_EQ(static_cast<int16_t>(hq::ThreadLastError().code), c.code) << c.what;
        EXPECT_EQ(hq::ThreadLastError().message, c.message) << c.what;
        EXPECT_EQ(result_.kind, fmx_Data::Kind::Empty) << c.what;
    }
}

TEST_F(CallShape, MissingTargetEndsTheCallBeforeTheBodyGoesOn) {
    bool reached = false;
    // Handle 0 is never registered, so Target() fails with code 10 and ends the call; reached
    // staying false shows the body went no further. The message is compared exactly, double space
    // included.
    const fmx_errcode code = Run({fmwrapper::NumberValue(0)}, [&](hq::SheetCall& call) -> int16_t {
        call.Target();
        reached = true;
        return 0;
    });
    EXPECT_EQ(code, -1);
    EXPECT_FALSE(reached);
    EXPECT_EQ(hq::ThreadLastError().code, 10);
    EXPECT_EQ(hq::ThreadLastError().message, "Sheet object  #0 not found");
}

}  // namespace
