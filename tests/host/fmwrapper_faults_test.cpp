// Fault injection: the Nth host call fails with the chosen code and does none of its work, the SDK
// classes turn the codes into std::bad_alloc and HostError, and exceptions never cross the boundary.
#include <fmwrapper/host.h>
#include <fmx/sdk.h>
#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

namespace {

class FmwrapperFaults : public ::testing::Test {
  protected:
    void TearDown() override { fmwrapper::ClearFaults(); }
};

TEST_F(FmwrapperFaults, CodeOneRaisesBadAllocAndCodeTwoRaisesHostError) {
    fmx::Text text;
    fmwrapper::FailNthCall(1, kFmxErrorOutOfMemory);
    EXPECT_THROW(text.Assign("a", kFmxEncodingUtf8), std::bad_alloc);
    fmwrapper::FailNthCall(1, kFmxErrorOther);
    try {
        text.Assign("a", kFmxEncodingUtf8);
        FAIL() << "the injected fault was not reported";
    } catch (const fmx::HostError& error) {
        EXPECT_EQ(error.code(), kFmxErrorOther);
    }
    EXPECT_EQ(text.GetSize(), 0u);  // neither faulted call did its work
}

TEST_F(FmwrapperFaults, OnlyTheNthCallFailsAndOnlyOnce) {
    fmx::Text text;
    fmwrapper::FailNthCall(3, kFmxErrorOther);
    text.Assign("one", kFmxEncodingUtf8);                 // call 1
    text.AppendText(text.get());                          // call 2
    EXPECT_THROW(text.DeleteText(0, 3), fmx::HostError);  // call 3
    EXPECT_EQ(text.get()->units, u"oneone");
    text.DeleteText(0, 3);  // the fault is spent
    EXPECT_EQ(text.get()->units, u"one");
}

TEST_F(FmwrapperFaults, FailedCallsAnswerTheirFailureValue) {
    fmx_ErrorRecord err{1, 0};
    fmwrapper::FailNthCall(1, kFmxErrorOutOfMemory);
    EXPECT_EQ(FM_Text_Constructor(&err), nullptr);
    EXPECT_EQ(err.code, kFmxErrorOutOfMemory);

    fmx::BinaryData container;
    container.Add(fmx::QuadChar('F', 'I', 'L', 'E'), 1, "x");
    const fmx::QuadChar file('F', 'I', 'L', 'E');
    const fmx::QuadChar png('P', 'N', 'G', 'f');
    err = {1, 0};
    fmwrapper::FailNthCall(1, kFmxErrorOther);
    EXPECT_EQ(FM_BinaryData_GetIndex(container.get(), file.get(), &err), -1);
    EXPECT_EQ(err.code, kFmxErrorOther);
    err = {1, 0};
    fmwrapper::FailNthCall(1, kFmxErrorOutOfMemory);
    EXPECT_EQ(FM_BinaryData_Add(container.get(), png.get(), 1, "p", &err), kFmxErrorOutOfMemory);
    EXPECT_EQ(err.code, kFmxErrorOutOfMemory);
    EXPECT_EQ(container.GetCount(), 1);
}

TEST_F(FmwrapperFaults, EveryCallIsCountedAndDeletesToo) {
    const uint64_t before = fmwrapper::CallCount();
    {
        fmx::Text text;                      // constructor
        text.Assign("x", kFmxEncodingUtf8);  // assign
        EXPECT_EQ(text.GetSize(), 1u);       // size
    }                                        // delete
    EXPECT_EQ(fmwrapper::CallCount() - before, 4u);
}

TEST_F(FmwrapperFaults, AFaultOnADeleteIsReportedButStillFrees) {
    fmx_ErrorRecord err{1, 0};
    fmx_Text* text = FM_Text_Constructor(&err);
    ASSERT_NE(text, nullptr);
    fmwrapper::FailNthCall(1, kFmxErrorOther);
    FM_Text_Delete(text, &err);  // LeakSanitizer would report the text if it stayed allocated
    EXPECT_EQ(err.code, kFmxErrorOther);
}

TEST_F(FmwrapperFaults, ClearFaultsAndInvalidArmingDisarm) {
    fmx::Text text;
    fmwrapper::FailNthCall(1, kFmxErrorOther);
    fmwrapper::ClearFaults();
    EXPECT_NO_THROW(text.Assign("a", kFmxEncodingUtf8));
    fmwrapper::FailNthCall(1, kFmxErrorOther);
    fmwrapper::FailNthCall(0, kFmxErrorOther);
    EXPECT_NO_THROW(text.Assign("b", kFmxEncodingUtf8));
    fmwrapper::FailNthCall(1, kFmxErrorOk);
    EXPECT_NO_THROW(text.Assign("c", kFmxEncodingUtf8));
    EXPECT_EQ(text.get()->units, u"c");
}

TEST_F(FmwrapperFaults, TheFaultMovesAcrossEveryCallOfAnOperation) {
    // Building a file container takes a fixed sequence of calls; a fault at each position in turn is
    // raised to the caller and leaks nothing.
    auto build = [] {
        fmx::BinaryData container;
        fmx::Text name;
        name.Assign("a.txt", kFmxEncodingUtf8);
        container.AddFNAMData(name);
        container.Add(fmx::QuadChar('F', 'I', 'L', 'E'), 2, "hi");
        return container.GetCount();
    };
    const uint64_t before = fmwrapper::CallCount();
    EXPECT_EQ(build(), 2);
    const auto calls = static_cast<int32_t>(fmwrapper::CallCount() - before);
    int32_t raised = 0;
    for (int32_t n = 1; n <= calls; ++n) {
        fmwrapper::FailNthCall(n, kFmxErrorOutOfMemory);
        try {
            build();
        } catch (const std::bad_alloc&) {
            ++raised;
        }
    }
    // Every call but the three deletes (which the SDK classes never raise) surfaces the fault.
    EXPECT_EQ(raised, calls - 3);
}

TEST_F(FmwrapperFaults, AFaultArmedOnOneThreadFailsOneCallAmongAllThreads) {
    constexpr int kThreads = 4;
    constexpr int kCallsEach = 2000;
    fmwrapper::FailNthCall(kThreads * kCallsEach / 2, kFmxErrorOther);
    std::atomic<int> failures{0};
    std::vector<uint64_t> counted(kThreads, 0);
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        threads.emplace_back([&, t] {
            const uint64_t before = fmwrapper::CallCount();
            fmx_ErrorRecord err{1, 0};
            fmx_FixPt number{1.5, 16};
            for (int i = 0; i < kCallsEach; ++i) {
                FM_FixPt_AsFloat(&number, &err);
                if (err.code != kFmxErrorOk) failures.fetch_add(1);
            }
            counted[t] = fmwrapper::CallCount() - before;
        });
    }
    for (std::thread& thread : threads) thread.join();
    EXPECT_EQ(failures.load(), 1);
    // Each thread counts its own calls, the failed one included.
    for (int t = 0; t < kThreads; ++t) EXPECT_EQ(counted[t], static_cast<uint64_t>(kCallsEach)) << t;
}

TEST_F(FmwrapperFaults, EachThreadCountsOnlyItsOwnCalls) {
    const uint64_t before = fmwrapper::CallCount();
    std::thread other([] {
        fmx::Text text;
        text.Assign("elsewhere", kFmxEncodingUtf8);
    });
    other.join();
    EXPECT_EQ(fmwrapper::CallCount(), before);
    fmx_ErrorRecord err{1, 0};
    fmx_FixPt number{2, 16};
    FM_FixPt_AsLong(&number, &err);
    EXPECT_EQ(fmwrapper::CallCount() - before, 1u);
}

TEST_F(FmwrapperFaults, ArmingAndClearingCountTheSameCalls) {
    // The counter does not depend on whether a fault is armed: a spent fault, a cleared one and none.
    fmx_ErrorRecord err{1, 0};
    fmx_FixPt number{2, 16};
    for (const int32_t armedAt : {0, 1, 2, 5}) {
        fmwrapper::FailNthCall(armedAt, kFmxErrorOther);
        const uint64_t before = fmwrapper::CallCount();
        for (int i = 0; i < 3; ++i) FM_FixPt_AsLong(&number, &err);
        EXPECT_EQ(fmwrapper::CallCount() - before, 3u) << armedAt;
        fmwrapper::ClearFaults();
    }
}

}  // namespace
