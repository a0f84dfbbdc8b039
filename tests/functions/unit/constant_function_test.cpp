// ConstantFunction called as the host calls it: the value as a number, the last error code cleared
// (the message kept), and host failures while setting the result turned into codes 7 and -1.
#include <fmwrapper/host.h>
#include <gtest/gtest.h>

#include <string>

#include "functions/constants.h"
#include "shell/last_error.h"

namespace hq::test {
namespace {

class ConstantFunctionTest : public ::testing::Test {
  protected:
    void SetUp() override {
        fmwrapper::ClearFaults();
        // An earlier call on this thread failed and left both code and message.
        SetLastErrorCode(10);
        SetLastErrorMessage("Book object  #0 not found");
    }
    void TearDown() override { fmwrapper::ClearFaults(); }

    fmx_errcode Call(int16_t id) { return ConstantFunction(id, &env_, &args_, &result_); }

    fmx_ExprEnv env_;
    fmx_DataVect args_;
    fmx_Data result_;
};

TEST_F(ConstantFunctionTest, AnswersTheValueAsANumber) {
    const struct {
        int16_t id;
        double value;
    } cases[] = {
        {5000, 8},  {5058, 81}, {5059, 32767}, {5082, 22},  {5083, 37},    {5201, 47},   {5202, 50},
        {5299, -2}, {5318, -1}, {5153, 34},    {5287, 255}, {5334, 16384}, {5331, 2048},  // not registered,
                                                                                          // but its value is
                                                                                          // in the table
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.id);
        result_ = fmx_Data{};
        EXPECT_EQ(Call(c.id), 0);
        EXPECT_EQ(result_.kind, fmx_Data::Kind::Number);
        EXPECT_EQ(result_.number.value, c.value);
        EXPECT_EQ(result_.nativeType, kFmxDataNumber);
    }
}

TEST_F(ConstantFunctionTest, ClearsTheCodeAndKeepsTheMessage) {
    ASSERT_EQ(Call(5000), 0);
    EXPECT_EQ(ThreadLastError().code, 0);
    EXPECT_EQ(ThreadLastError().message, "Book object  #0 not found");
}

TEST_F(ConstantFunctionTest, HostFailureWhileSettingTheResultBecomesACode) {
    const struct {
        int32_t hostCode;
        int16_t recorded;
    } cases[] = {{1, 7}, {2, -1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.hostCode);
        result_ = fmx_Data{};
        SetLastErrorCode(10);
        fmwrapper::FailNthCall(1, c.hostCode);
        EXPECT_EQ(static_cast<uint16_t>(Call(5000)), 0xFFFF);
        EXPECT_EQ(static_cast<int16_t>(ThreadLastError().code), c.recorded);
        EXPECT_EQ(ThreadLastError().message, "Book object  #0 not found") << "no message of its own";
        EXPECT_NE(result_.kind, fmx_Data::Kind::Number);
        fmwrapper::ClearFaults();
    }
}

TEST_F(ConstantFunctionTest, IdOutsideTheTableFailsWithoutReadingPastIt) {
    for (int16_t id : {int16_t{-1}, int16_t{0}, int16_t{4999}, int16_t{5362}}) {
        SCOPED_TRACE(id);
        result_ = fmx_Data{};
        EXPECT_EQ(static_cast<uint16_t>(Call(id)), 0xFFFF);
        EXPECT_EQ(static_cast<int16_t>(ThreadLastError().code), -1);
        EXPECT_EQ(result_.kind, fmx_Data::Kind::Empty);
        EXPECT_EQ(ThreadLastError().message, "Book object  #0 not found");
    }
}

}  // namespace
}  // namespace hq::test
