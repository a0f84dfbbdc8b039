// The return-code rule, the per-thread last error and the four shell functions that read it.
#include <shell/exception.h>
#include <shell/last_error.h>
#include <shell/shell_functions.h>

#include <thread>

#include "shell_test_support.h"

namespace hq::test {
namespace {

using LastErrorTest = ShellTest;

// One ReportError case: the code stored beforehand, the code reported, the overwrite flag, what
// ReportError returns, and the code stored afterwards. Codes are unsigned 16-bit here, so -2
// appears as 0xFFFE and -1 as 0xFFFF.
struct ReportCase {
    uint16_t stored;
    int16_t code;
    bool overwrite;
    uint16_t returned;
    uint16_t storedAfter;
};

TEST_F(LastErrorTest, ReportErrorKeepsTheFirstFailureAndAnswersMinusOne) {
    // Without overwrite, any failure answers 0xFFFF. The code is stored only if none was stored
    // yet, so {1, 10} keeps 1. A stored failure makes even code 0 answer 0xFFFF: {10, 0} returns
    // 0xFFFF and keeps 10. With overwrite, the code replaces the stored one and is returned as it
    // is: 5 becomes 0 and returns 0; 5 becomes 10300 and returns 10300.
    const ReportCase cases[] = {
        {0, 0, false, 0, 0},
        {0, 1, false, 0xFFFF, 1},
        {1, 10, false, 0xFFFF, 1},
        {10, 0, false, 0xFFFF, 10},
        {0, -2, false, 0xFFFF, 0xFFFE},
        {5, 0, true, 0, 0},
        {5, 10300, true, 10300, 10300},
    };
    for (const ReportCase& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << "stored " << c.stored << " code " << c.code << " overwrite " << c.overwrite);
        // The code field is written directly to set up the starting state of each case.
        ThreadLastError().code = c.stored;
        EXPECT_EQ(ReportError(c.code, c.overwrite), c.returned);
        EXPECT_EQ(ThreadLastError().code, c.storedAfter);
    }
}

TEST_F(LastErrorTest, ClearingResetsTheCodeButKeepsTheMessage) {
    SetLastErrorCode(10);
    SetLastErrorMessage("Book object  #5 not found");
    // ClearLastError answers 0 and resets only the code. The message stays for later reads.
    EXPECT_EQ(ClearLastError(), 0);
    EXPECT_EQ(ThreadLastError().code, 0);
    EXPECT_EQ(ThreadLastError().message, "Book object  #5 not found");
}

TEST_F(LastErrorTest, EachThreadHasItsOwnLastError) {
    SetLastErrorCode(-2);
    SetLastErrorMessage("Book expected. Found Sheet");

    // The starting values 99 and "unset" differ from a fresh thread's 0 and "", so they show
    // whether the thread actually read its own last error.
    uint16_t otherCode = 99;
    std::string otherMessage = "unset";
    std::thread other([&] {
        otherCode = ThreadLastError().code;
        otherMessage = ThreadLastError().message;
        SetLastErrorCode(7);
        SetLastErrorMessage("other thread");
    });
    other.join();

    EXPECT_EQ(otherCode, 0);
    EXPECT_EQ(otherMessage, "");
    // The code is stored unsigned, so it is cast back to int16_t to compare it with -2.
    EXPECT_EQ(static_cast<int16_t>(ThreadLastError().code), -2);
    EXPECT_EQ(ThreadLastError().message, "Book expected. Found Sheet");
}

TEST_F(LastErrorTest, ExceptionCarriesMessageAndCode) {
    try {
        throw ZdPlugin_Exception("Sheet object  #4 not found", 10);
    } catch (const std::runtime_error& e) {
        EXPECT_STREQ(e.what(), "Sheet object  #4 not found");
        const auto* plugin = dynamic_cast<const ZdPlugin_Exception*>(&e);
        ASSERT_NE(plugin, nullptr);
        EXPECT_EQ(plugin->code(), 10);
        const ZdPlugin_Exception copy(*plugin);
        EXPECT_EQ(copy.code(), 10);
        EXPECT_STREQ(copy.what(), "Sheet object  #4 not found");
    }
}

class ShellFunctionsTest : public ShellTest {
  protected:
    // Calls a shell function with 0, a null pointer, the fixture's argument vector and the
    // result's raw data.
    fmx_errcode Call(fmx_ExternalFunction function, Result& result) {
        return function(0, nullptr, &args.vect, &result.raw);
    }
    Args args;
};

TEST_F(ShellFunctionsTest, VersionTextsAreTexts) {
    Result version;
    EXPECT_EQ(Call(QT_Version, version), 0);
    EXPECT_EQ(version.raw.kind, fmx_Data::Kind::Text);
    // Both versions are returned as texts, not numbers, so "01050001" keeps its leading zero.
    EXPECT_EQ(version.raw.text.units, u"1.5");

    Result autoUpdate;
    EXPECT_EQ(Call(QT_VersionAutoUpdate, autoUpdate), 0);
    EXPECT_EQ(autoUpdate.raw.kind, fmx_Data::Kind::Text);
    EXPECT_EQ(autoUpdate.raw.text.units, u"01050001");
}

TEST_F(ShellFunctionsTest, LastErrorIsReadAsSignedAndNotChangedByReading) {
    for (int16_t code : {int16_t{-2}, int16_t{10300}, int16_t{-1}, int16_t{0}}) {
        SCOPED_TRACE(code);
        SetLastErrorCode(code);
        SetLastErrorMessage("kept");
        // Reading twice shows that neither read clears the code or the message, and that -2 and -1
        // come back as negative numbers.
        for (int round = 0; round < 2; ++round) {
            Result number;
            EXPECT_EQ(Call(QT_GetLastError, number), 0);
            EXPECT_EQ(number.raw.kind, fmx_Data::Kind::Number);
            EXPECT_EQ(number.raw.number.value, code);
            Result message;
            EXPECT_EQ(Call(QT_GetLastErrorMessage, message), 0);
            EXPECT_EQ(message.raw.text.units, u"kept");
        }
        EXPECT_EQ(static_cast<int16_t>(ThreadLastError().code), code);
        EXPECT_EQ(ThreadLastError().message, "kept");
    }
}

TEST_F(ShellFunctionsTest, HostFailuresBecomeReturnCodesWithoutRecording) {
    struct Case {
        fmx_ExternalFunction function;
        const char* name;
    };
    const Case functions[] = {{QT_Version, "QT_Version"},
                              {QT_VersionAutoUpdate, "QT_VersionAutoUpdate"},
                              {QT_GetLastErrorMessage, "QT_GetLastErrorMessage"},
                              {QT_GetLastError, "QT_GetLastError"}};
    for (const Case& c : functions) {
        // A failure of the first host call gives 7 for host code 1 and -1 for host code 2. The
        // result stays empty, and the stored code 10 and message "before" are left unchanged. The
        // fault is cleared after each call so it cannot reach the next case.
        for (auto [hostCode, expected] : {std::pair{1, 7}, std::pair{2, -1}}) {
            SCOPED_TRACE(testing::Message() << c.name << " host code " << hostCode);
            SetLastErrorCode(10);
            SetLastErrorMessage("before");
            Result result;
            fmwrapper::FailNthCall(1, hostCode);
            EXPECT_EQ(Call(c.function, result), expected);
            fmwrapper::ClearFaults();
            EXPECT_EQ(result.raw.kind, fmx_Data::Kind::Empty);
            EXPECT_EQ(ThreadLastError().code, 10);
            EXPECT_EQ(ThreadLastError().message, "before");
        }
    }
}

}  // namespace
}  // namespace hq::test
