// The shape every family function shares, seen from the host: creation handles, the order in which
// handles are looked up, the not-found and wrong-kind messages, results left alone on failure, the
// workbook error check, and the catch clauses under injected host failures.
#include "module_fixture.h"

namespace hqtest {
namespace {

using ShapeTest = ModuleTest;

TEST_F(ShapeTest, CreationCallsInARowGiveConsecutiveHandles) {
    const double xls = NewXlsBook();
    const double xlsx = NewXmlBook();
    EXPECT_GT(xls, 0);
    EXPECT_EQ(xlsx, xls + 1);
    EXPECT_EQ(OkNumber("QT_Book_SheetCount", {Num(xls)}), 0);
    EXPECT_EQ(OkNumber("QT_Book_SheetCount", {Num(xlsx)}), 0);
}

TEST_F(ShapeTest, EachCreationFunctionMakesAWorkbookOfItsFormat) {
    // Row 70000 lies outside the XLS grid and inside the XLSX grid.
    const double xlsSheet = AddSheet(NewXlsBook(), "S");
    const LastErrorSeen seen = Fails("QT_Sheet_WriteNum", {Num(xlsSheet), Num(70000), Num(0), Num(1)});
    EXPECT_EQ(seen.code, 1);
    EXPECT_NE(seen.message.find("XLS"), std::string::npos) << seen.message;

    const double xlsxSheet = AddSheet(NewXmlBook(), "S");
    EXPECT_EQ(OkNumber("QT_Sheet_WriteNum", {Num(xlsxSheet), Num(70000), Num(0), Num(1)}), 1);
}

TEST_F(ShapeTest, CreationTakesNoArguments) {
    EXPECT_THROW(Call("QT_XlCreateXMLBook", {Num(1)}), sim::HostError);
}

TEST_F(ShapeTest, HandleOfAnotherKindGivesCodeMinus2AndStillWorksAsItsOwnKind) {
    const double book = NewXmlBook();
    const double sheet = AddSheet(book, "One");
    const LastErrorSeen seen = Fails("QT_Book_SheetCount", {Num(sheet)});
    EXPECT_EQ(seen.code, -2);
    EXPECT_EQ(seen.message, "Book expected. Found Sheet");

    EXPECT_EQ(OkNumber("QT_Sheet_CellType", {Num(sheet), Num(0), Num(0)}), 0);
}

TEST_F(ShapeTest, FurtherHandlesAreLookedUpBeforeTheMainObjectIsTested) {
    // Book 0 would fail with the book's message; the sheet to copy fails first with its own.
    LastErrorSeen seen = Fails("QT_Book_AddSheet", {Num(0), Txt("x"), Num(424242)});
    EXPECT_EQ(seen.code, 10);
    EXPECT_EQ(seen.message, "Sheet object  #424242 not found");

    const double book = NewXmlBook();
    seen = Fails("QT_Book_AddSheet", {Num(0), Txt("x"), Num(book)});
    EXPECT_EQ(seen.code, -2);
    EXPECT_EQ(seen.message, "Sheet expected. Found Book");

    // A format argument of a cell read likewise wins over a missing sheet.
    seen = Fails("QT_Sheet_ReadStr", {Num(0), Num(0), Num(0), Num(515151)});
    EXPECT_EQ(seen.code, 10);
    EXPECT_EQ(seen.message, "Format object  #515151 not found");
}

TEST_F(ShapeTest, WrongKindObjectArgumentStopsTheCallBeforeTheKit) {
    const double book = NewXmlBook();
    const double other = NewXmlBook();
    const LastErrorSeen seen = Fails("QT_Book_AddSheet", {Num(book), Txt("Copy"), Num(other)});
    EXPECT_EQ(seen.code, -2);
    EXPECT_EQ(OkNumber("QT_Book_SheetCount", {Num(book)}), 0) << "the kit was called";
}

TEST_F(ShapeTest, WorkbookErrorGivesCode1WithTheKitsMessageUntilACheckPasses) {
    const double book = NewXmlBook();
    const LastErrorSeen seen = Fails("QT_Book_GetSheet", {Num(book), Num(5)});
    EXPECT_EQ(seen.code, 1);
    EXPECT_FALSE(seen.message.empty());
    EXPECT_NE(seen.message, "ok");
    EXPECT_EQ(OkText("QT_Book_ErrorMessage", {Num(book)}), seen.message);

    // A later call whose check passes leaves the message empty.
    EXPECT_EQ(OkNumber("QT_Book_SheetCount", {Num(book)}), 0);
    const LastErrorSeen after = LastError();
    EXPECT_EQ(after.code, 0);
    EXPECT_EQ(after.message, "");
}

TEST_F(ShapeTest, FailedWriteLeavesNoResultAndTheFailedCheckRegistersNothing) {
    const double book = NewXmlBook();
    const double sheet = AddSheet(book, "S");
    // Row -1 is outside every grid.
    const LastErrorSeen write = Fails("QT_Sheet_WriteNum", {Num(sheet), Num(-1), Num(0), Num(3)});
    EXPECT_EQ(write.code, 1);
    const LastErrorSeen format = Fails("QT_Sheet_CellFormat", {Num(sheet), Num(-1), Num(0)});
    EXPECT_EQ(format.code, 1);
    // No handle was spent on the failed call: the next registration follows the sheet directly.
    EXPECT_EQ(AddSheet(book, "T"), sheet + 1);
}

// The host calls one call makes, counted around the callback alone: the argument count is asked
// once, each argument read costs its getter's own two calls (AtAsNumber, then AsLong or AsFloat) and
// an argument left out costs nothing; setting the number result costs what QT_GetLastError's does.
TEST_F(ShapeTest, OneCallAsksForTheArgumentCountOnceAndReadsEachArgumentOnce) {
    const double sheet = AddSheet(NewXmlBook(), "S");
    const auto hostCallsOf = [&](const char* name, std::vector<fmx_Data> args) {
        const fmwrapper::Registration* registration = host_->Find(name);
        EXPECT_NE(registration, nullptr) << name;
        fmx_DataVect vect;
        vect.values = std::move(args);
        fmx_ExprEnv env;
        fmx_Data result;
        const uint64_t before = fmwrapper::CallCount();
        EXPECT_EQ(registration->callback(registration->id, &env, &vect, &result), 0) << name;
        return fmwrapper::CallCount() - before;
    };
    const uint64_t numberResult = hostCallsOf("QT_GetLastError", {});
    const uint64_t sizeAndGetters = 1 + 4 * 2;
    EXPECT_EQ(hostCallsOf("QT_Sheet_WriteNum", {Num(sheet), Num(1), Num(2), Num(3.5)}),
              sizeAndGetters + numberResult);
    EXPECT_EQ(hostCallsOf("QT_Sheet_WriteNum", {Num(sheet), Num(1), Num(2), Num(3.5), Num(0)}),
              sizeAndGetters + 2 + numberResult);
}

// Fails each host call of one QT_Book_LoadRaw call in turn (its container argument is read with
// calls whose failures are not swallowed). Whenever the call ends with code 7 (out of memory) or -1
// (another host failure), no result is set. Out of memory leaves the message "out of memory"; after
// another host failure the last error message is the earlier failure's, or empty when the failure came
// after the workbook check had already cleared it.
void ExpectHostFailuresKeepEarlierMessage(ModuleTest& test, sim::Host& host, int32_t faultCode,
                                          double expectedCode) {
    const double book = test.Track(NumberOf(host.Call("QT_XlCreateXMLBook", {}).result));
    ASSERT_EQ(host.Call("QT_Book_AddSheet", {Num(book), Txt("S")}).code, 0);
    const sim::CallOutcome saved = host.Call("QT_Book_SaveRaw", {Num(book), Txt("b.xlsx")});
    ASSERT_EQ(saved.code, 0);
    const fmx_Data container = saved.result;

    const uint64_t before = fmwrapper::CallCount();
    ASSERT_EQ(host.Call("QT_Book_LoadRaw", {Num(book), container}).code, 0);
    const auto callsPerCall = static_cast<int32_t>(fmwrapper::CallCount() - before);

    int kept = 0;
    for (int32_t n = 1; n <= callsPerCall; ++n) {
        ASSERT_EQ(host.Call("QT_Book_GetSheet", {Num(book), Num(9)}).code, -1);
        const std::string earlier =
            fmwrapper::Utf16ToUtf8(host.Call("QT_GetLastErrorMessage", {}).result.text.units);
        ASSERT_FALSE(earlier.empty());

        fmwrapper::FailNthCall(n, faultCode);
        const sim::CallOutcome outcome = host.Call("QT_Book_LoadRaw", {Num(book), container});
        fmwrapper::ClearFaults();
        const double code = host.Call("QT_GetLastError", {}).result.number.value;
        if (code != expectedCode) continue;
        EXPECT_EQ(outcome.code, -1);
        EXPECT_TRUE(IsUntouched(outcome.result)) << "host call " << n;
        const std::string message =
            fmwrapper::Utf16ToUtf8(host.Call("QT_GetLastErrorMessage", {}).result.text.units);
        if (expectedCode == 7) {
            EXPECT_EQ(message, "out of memory") << "host call " << n;
            ++kept;
        } else if (message == earlier) {
            ++kept;
        } else {
            EXPECT_EQ(message, "") << "host call " << n;
        }
    }
    EXPECT_GT(kept, 0) << "no injected failure before the check reached the catch clause";
}

TEST_F(ShapeTest, OutOfMemoryGivesCode7AndTheMessageOutOfMemory) {
    ExpectHostFailuresKeepEarlierMessage(*this, *host_, 1, 7);
}

TEST_F(ShapeTest, OtherHostFailureGivesCodeMinus1AndKeepsThePreviousMessage) {
    ExpectHostFailuresKeepEarlierMessage(*this, *host_, 2, -1);
}

}  // namespace
}  // namespace hqtest
