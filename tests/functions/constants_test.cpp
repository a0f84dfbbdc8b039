// The QT_k_ constants as a host sees them: registered hidden and without arguments, answering their
// values by name, clearing the last error code and leaving its message.
#include <fmwrapper/host.h>
#include <gtest/gtest.h>
#include <sim/host.h>

#include <memory>
#include <string>

#include "module_fixture.h"

namespace {

// Calls go through the base fixture with no arguments; these helpers add the checks every constant
// read needs.
class ModuleConstants : public hqtest::ModuleTest {
  protected:
    // Expects code 0 and a Number result, naming the constant in any failure; the checks do not
    // stop the test, so the value is returned even after one fails.
    double Number(const std::string& name) {
        const sim::CallOutcome outcome = Call(name);
        EXPECT_EQ(outcome.code, 0) << name;
        EXPECT_EQ(outcome.result.kind, fmx_Data::Kind::Number) << name;
        return outcome.result.number.value;
    }
    std::string Text(const std::string& name) { return OkText(name); }
};

TEST_F(ModuleConstants, AnswerTheirValuesByName) {
    const struct {
        const char* name;
        double value;
    } cases[] = {
        {"QT_k_COLOR_BLACK", 8},
        {"QT_k_COLOR_AUTO", 32767},
        {"QT_k_COLOR_TOOLTIP", 81},
        {"QT_k_NUMFORMAT_CUSTOM_MDYYYY_HMM", 22},
        {"QT_k_NUMFORMAT_NUMBER_SEP_NEGBRA", 37},
        {"QT_k_PAPER_ENVELOPE_INVITE", 47},
        {"QT_k_PAPER_US_LETTER_EXTRA", 50},
        {"QT_k_PAPER_10x14", 16},
        {"QT_k_SCOPE_UNDEFINED", -2},
        {"QT_k_PROT_DEFAULT", -1},
        {"QT_k_PROT_SEL_UNLOCKED_CELLS", 16384},
        {"QT_k_UNDERLINE_DOUBLEACC", 34},
        {"QT_k_ERRORTYPE_NOERROR", 255},
        {"QT_k_CELLTYPE_ERROR", 5},
        {"QT_k_VALIDATION_ERRSTYLE_INFORMATION", 2},
        // One value under several names: each constant is found by its id, not by its value.
        {"QT_k_NUMFORMAT_CURRENCY_D2_NEGBRARED", 8},
        {"QT_k_PAPER_A3", 8},
    };
    // Each constant is called by name with no arguments and its number compared with the table; a
    // mismatch names the constant.
    for (const auto& c : cases) EXPECT_EQ(Number(c.name), c.value) << c.name;
}

TEST_F(ModuleConstants, RegisteredHiddenWithoutArgumentsUnderTheirNames) {
    int registered = 0;
    // The range holds 362 ids, 5000 to 5361; skipping 5331 leaves the 361 counted at the end.
    for (int16_t id = 5000; id <= 5361; ++id) {
        SCOPED_TRACE(id);
        const fmwrapper::Registration* registration = host_->Find(id);
        if (id == 5331) {
            EXPECT_EQ(registration, nullptr) << "QT_k_PROT_SORT is not registered";
            continue;
        }
        // A missing id ends the test here, before any field of a null registration is read.
        ASSERT_NE(registration, nullptr);
        ++registered;
        EXPECT_EQ(registration->displayFlags, 0u);
        EXPECT_EQ(registration->minArgs, 0);
        EXPECT_EQ(registration->maxArgs, 0);
        // rfind from position 0 returns 0 only when the name begins with the prefix.
        EXPECT_EQ(registration->name.rfind(u"QT_k_", 0), 0u);
        EXPECT_EQ(registration->prototype, registration->name);
        EXPECT_EQ(registration->description, registration->name);
    }
    EXPECT_EQ(registered, 361);
    EXPECT_EQ(host_->Find("QT_k_PROT_SORT"), nullptr);
    // Even one argument is refused, since every registered constant has a maximum of zero
    // arguments.
    EXPECT_THROW(host_->Call("QT_k_COLOR_RED", {fmwrapper::NumberValue(1)}), sim::HostError)
        << "the host refuses arguments to a constant";
}

TEST_F(ModuleConstants, FailureWhileSettingTheResultIsRecordedThenClearedByTheNextConstant) {
    fmwrapper::FailNthCall(1, 1);  // the host runs out of memory for the result
    // The failed call gives code -1 and an empty result, and records 7 as the last error.
    sim::CallOutcome failed = host_->Call("QT_k_COLOR_RED", {});
    EXPECT_EQ(failed.code, -1);
    EXPECT_EQ(failed.result.kind, fmx_Data::Kind::Empty);
    EXPECT_EQ(Number("QT_GetLastError"), 7);
    EXPECT_EQ(Number("QT_GetLastError"), 7) << "reading the code does not clear it";

    // A constant that succeeds resets the last error to 0.
    EXPECT_EQ(Number("QT_k_COLOR_RED"), 10);
    EXPECT_EQ(Number("QT_GetLastError"), 0);
}

TEST_F(ModuleConstants, KeepTheMessageOfAnEarlierFailure) {
    // The failure below needs a book function, so without it the test cannot run.
    if (host_->Find("QT_Book_SheetCount") == nullptr)
        GTEST_SKIP() << "the book functions are not registered yet";
    // Handle 0 makes the call fail with code -1 and last error 10; its message is kept to compare
    // later.
    const sim::CallOutcome failed = host_->Call("QT_Book_SheetCount", {fmwrapper::NumberValue(0)});
    ASSERT_EQ(failed.code, -1);
    const std::string message = Text("QT_GetLastErrorMessage");
    ASSERT_FALSE(message.empty());
    ASSERT_EQ(Number("QT_GetLastError"), 10);

    // Reading a constant clears the code to 0 but leaves the earlier message unchanged.
    EXPECT_EQ(Number("QT_k_CELLTYPE_STRING"), 2);
    EXPECT_EQ(Number("QT_GetLastError"), 0);
    EXPECT_EQ(Text("QT_GetLastErrorMessage"), message);
}

}  // namespace
