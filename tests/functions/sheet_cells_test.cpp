// QT_Sheet_ cell functions through the host: every value kind written and read back, cell types,
// formats handed out as handles, value lists, comments, error values, and QT_Sheet_ReadCell with
// its own error code and message rules.
#include "module_fixture.h"

namespace hqtest {
namespace {

using CellTest = SheetTest;

// Cells of every type on the sheet, one per row: empty (row 0), number, string, boolean, blank, error.
class TypedCells : public CellTest {
  protected:
    // Each row's index matches the type number its cell should report: row 0 stays empty, then
    // number, string, boolean, blank and error in rows 1 to 5. The base SetUp must run first,
    // since At builds its arguments on the sheet it makes.
    void SetUp() override {
        CellTest::SetUp();
        Ok("QT_Sheet_WriteNum", At(1, 0, {Num(2.5)}));
        Ok("QT_Sheet_WriteStr", At(2, 0, {Txt("text")}));
        Ok("QT_Sheet_WriteBool", At(3, 0, {Num(0)}));
        Ok("QT_Sheet_WriteBlank", At(4, 0, {Num(0)}));
        Ok("QT_Sheet_WriteError", At(5, 0, {Num(7)}));
    }
};

// This relies on SetUp's row order, so row 3 (boolean) must give 3 and the untouched row 0 must
// give 0.
TEST_F(TypedCells, CellTypeGivesTheBareTypeNumber) {
    for (int row = 0; row <= 5; ++row) {
        EXPECT_EQ(OkNumber("QT_Sheet_CellType", At(row, 0)), row) << "row " << row;
    }
}

// Each CellFormat call registers one handle, so the second is exactly one past the first only if
// none of the three queries between them registered one.
TEST_F(TypedCells, TypeQueriesRegisterNoHandle) {
    const double first = OkNumber("QT_Sheet_CellFormat", At(1, 0));
    OkNumber("QT_Sheet_CellType", At(1, 0));
    OkNumber("QT_Sheet_ReadError", At(5, 0));
    OkNumber("QT_Sheet_IsFormula", At(1, 0));
    const double second = OkNumber("QT_Sheet_CellFormat", At(1, 0));
    EXPECT_EQ(second, first + 1);
}

// The boolean in row 3 was written as 0, so both reads must give 0, not merely agree.
TEST_F(TypedCells, ReadCellGivesWhatTheTypedReadGives) {
    EXPECT_EQ(OkNumber("QT_Sheet_ReadCell", At(1, 0)), OkNumber("QT_Sheet_ReadNum", At(1, 0)));
    EXPECT_EQ(OkText("QT_Sheet_ReadCell", At(2, 0)), OkText("QT_Sheet_ReadStr", At(2, 0)));
    EXPECT_EQ(OkNumber("QT_Sheet_ReadCell", At(3, 0)), OkNumber("QT_Sheet_ReadBool", At(3, 0)));
    EXPECT_EQ(OkText("QT_Sheet_ReadCell", At(2, 0)), "text");
    EXPECT_EQ(OkNumber("QT_Sheet_ReadCell", At(3, 0)), 0);
}

// An empty cell (row 0) and a blank one (row 4) both end with code 0 and no result set, not a
// failure.
TEST_F(TypedCells, ReadCellOfAnEmptyOrBlankCellSucceedsWithoutResult) {
    for (int row : {0, 4}) {
        const sim::CallOutcome outcome = Call("QT_Sheet_ReadCell", At(row, 0));
        EXPECT_EQ(outcome.code, 0) << "row " << row;
        EXPECT_TRUE(IsUntouched(outcome.result)) << "row " << row;
    }
}

// The failed GetSheet with index 9 leaves a message, so an empty message afterwards shows that the
// error-value read cleared it rather than keeping it.
TEST_F(TypedCells, ReadCellOfAnErrorValueGivesCode10300WithAnEmptyMessage) {
    Fails("QT_Book_GetSheet", {Num(book_), Num(9)});  // leaves a message behind
    const LastErrorSeen seen = Fails("QT_Sheet_ReadCell", At(5, 0));
    EXPECT_EQ(seen.code, 10300);
    EXPECT_EQ(seen.message, "");
}

// For sheet handle 0 the not-found text follows the earlier message after a carriage return.
// Handle 777777 replaces the message instead.
TEST_F(CellTest, ReadCellAppendsItsNotFoundTextOnlyForSheetZero) {
    const LastErrorSeen earlier = Fails("QT_Book_GetSheet", {Num(book_), Num(9)});
    ASSERT_FALSE(earlier.message.empty());

    LastErrorSeen seen = Fails("QT_Sheet_ReadCell", {Num(0), Num(0), Num(0)});
    EXPECT_EQ(seen.code, 10);
    EXPECT_EQ(seen.message, earlier.message + "\rSheet object  #0 not found");

    // A handle the thread does not hold replaces the message, as everywhere else.
    seen = Fails("QT_Sheet_ReadCell", {Num(777777), Num(0), Num(0)});
    EXPECT_EQ(seen.code, 10);
    EXPECT_EQ(seen.message, "Sheet object  #777777 not found");

    // With an empty message there is no leading line break.
    Ok("QT_Book_SheetCount", {Num(book_)});
    // SheetCount's passing check emptied the message, so no carriage return comes first.
    seen = Fails("QT_Sheet_ReadCell", {Num(0), Num(0), Num(0)});
    EXPECT_EQ(seen.message, "Sheet object  #0 not found");
}

// The ShapeTest ReadStr call reports an unknown format before a missing sheet. ReadCell reports
// the sheet first, even with format 616161.
TEST_F(CellTest, ReadCellTestsItsFormatOnlyAfterTheSheet) {
    // Sheet 0 with an unknown format: the sheet is reported (the other reads report the format).
    LastErrorSeen seen = Fails("QT_Sheet_ReadCell", {Num(0), Num(0), Num(0), Num(616161)});
    EXPECT_EQ(seen.message, "Sheet object  #0 not found");

    // With a real sheet and a number in the cell, the unknown format is the one failure left to
    // report.
    Ok("QT_Sheet_WriteNum", At(0, 0, {Num(1)}));
    seen = Fails("QT_Sheet_ReadCell", At(0, 0, {Num(616161)}));
    EXPECT_EQ(seen.code, 10);
    EXPECT_EQ(seen.message, "Format object  #616161 not found");
}

// Row -1 is outside every grid, so the type query fails inside the kit. ReadCell reports that as
// 10300 with the kit's message rather than code 1 or a not-found text.
TEST_F(CellTest, ReadCellReportsAWorkbookErrorOfTheTypeQueryAs10300) {
    const LastErrorSeen seen = Fails("QT_Sheet_ReadCell", At(-1, 0));
    EXPECT_EQ(seen.code, 10300);
    EXPECT_FALSE(seen.message.empty());
    EXPECT_EQ(seen.message.find("not found"), std::string::npos);
}

// Non-ASCII text must survive the write and read unchanged, and CopyCell must carry it to (9,9).
TEST_F(CellTest, ValuesWrittenAreReadBack) {
    EXPECT_EQ(OkNumber("QT_Sheet_WriteStr", At(0, 0, {Txt("Grüße ¶ 日本")})), 1);
    EXPECT_EQ(OkText("QT_Sheet_ReadStr", At(0, 0)), "Grüße ¶ 日本");

    EXPECT_EQ(OkNumber("QT_Sheet_WriteNum", At(1, 0, {Num(-1234.5678)})), 1);
    EXPECT_EQ(OkNumber("QT_Sheet_ReadNum", At(1, 0)), -1234.5678);

    EXPECT_EQ(OkNumber("QT_Sheet_WriteBool", At(2, 0, {Num(1)})), 1);
    EXPECT_EQ(OkNumber("QT_Sheet_ReadBool", At(2, 0)), 1);
    EXPECT_EQ(OkNumber("QT_Sheet_WriteBool", At(3, 0, {Num(0)})), 1);
    EXPECT_EQ(OkNumber("QT_Sheet_ReadBool", At(3, 0)), 0);

    EXPECT_EQ(OkNumber("QT_Sheet_CopyCell", {Num(sheet_), Num(0), Num(0), Num(9), Num(9)}), 1);
    EXPECT_EQ(OkText("QT_Sheet_ReadStr", At(9, 9)), "Grüße ¶ 日本");
}

// A cell with a number but no comment makes ReadComment succeed with no result set.
TEST_F(CellTest, ReadOfACellWithoutTextSucceedsWithoutResult) {
    Ok("QT_Sheet_WriteNum", At(4, 4, {Num(1)}));
    const sim::CallOutcome outcome = Call("QT_Sheet_ReadComment", At(4, 4));
    EXPECT_EQ(outcome.code, 0);
    EXPECT_TRUE(IsUntouched(outcome.result));
}

TEST_F(CellTest, FormulasKeepTheirTextAndTheValueGivenWithThem) {
    EXPECT_EQ(OkNumber("QT_Sheet_WriteFormula", At(0, 0, {Txt("SUM(B1:B3)")})), 1);
    EXPECT_EQ(OkNumber("QT_Sheet_IsFormula", At(0, 0)), 1);

    // Reading back gives the value supplied with the formula (42, "ab", 1), not anything the
    // reader computes.
    EXPECT_EQ(OkNumber("QT_Sheet_WriteFormulaNum", At(1, 0, {Txt("2*21"), Num(42)})), 1);
    EXPECT_EQ(OkNumber("QT_Sheet_ReadNum", At(1, 0)), 42);
    EXPECT_EQ(OkNumber("QT_Sheet_WriteFormulaStr", At(2, 0, {Txt("\"a\"&\"b\""), Txt("ab")})), 1);
    EXPECT_EQ(OkText("QT_Sheet_ReadStr", At(2, 0)), "ab");
    EXPECT_EQ(OkNumber("QT_Sheet_WriteFormulaBool", At(3, 0, {Txt("1=1"), Num(1)})), 1);
    EXPECT_EQ(OkNumber("QT_Sheet_ReadBool", At(3, 0)), 1);
    EXPECT_EQ(OkNumber("QT_Sheet_IsFormula", At(3, 0)), 1);
    // Row 9 was never written, so it is not a formula.
    EXPECT_EQ(OkNumber("QT_Sheet_IsFormula", At(9, 0)), 0);
}

// A value list's format handle: a number after the value, a new one on every call.
double FormatHandleOf(const std::string& list, const std::string& expectedValue) {
    const size_t cr = list.find('\r');
    EXPECT_NE(cr, std::string::npos) << list;
    if (cr == std::string::npos) return 0;
    EXPECT_EQ(list.substr(0, cr), expectedValue);
    EXPECT_EQ(list.find('\r', cr + 1), std::string::npos) << "more than two values: " << list;
    return std::stod(list.substr(cr + 1));
}

TEST_F(CellTest, ReadFormulaGivesTheTextAndANewFormatHandle) {
    Ok("QT_Sheet_WriteFormula", At(0, 0, {Txt("SUM(B1:B3)")}));
    const double first = FormatHandleOf(OkText("QT_Sheet_ReadFormula", At(0, 0)), "SUM(B1:B3)");
    const double second = FormatHandleOf(OkText("QT_Sheet_ReadFormula", At(0, 0)), "SUM(B1:B3)");
    // Each read hands out a new handle. Using the first with SetCellFormat shows it is a real
    // Format handle.
    EXPECT_NE(first, second);
    // The handle is a usable Format handle.
    Ok("QT_Sheet_SetCellFormat", At(5, 5, {Num(first)}));

    // Without a formula: an empty first value.
    Ok("QT_Sheet_WriteNum", At(1, 0, {Num(3)}));
    const std::string list = OkText("QT_Sheet_ReadFormula", At(1, 0));
    // A cell with no formula still yields a list: an empty first value, then the handle.
    EXPECT_EQ(list[0], '\r');
    FormatHandleOf(list, "");
}

TEST_F(CellTest, ReadBlankGivesTheFlagAndANewFormatHandle) {
    Ok("QT_Sheet_WriteBlank", At(2, 2, {Num(0)}));
    // A blank cell gives the flag "1" as its first value. The second handle then serves as the
    // optional format argument of WriteNum.
    const double first = FormatHandleOf(OkText("QT_Sheet_ReadBlank", At(2, 2)), "1");
    const double second = FormatHandleOf(OkText("QT_Sheet_ReadBlank", At(2, 2)), "1");
    EXPECT_NE(first, second);
    EXPECT_EQ(OkNumber("QT_Sheet_WriteNum", At(3, 3, {Num(1), Num(second)})), 1);
}

TEST_F(CellTest, CellFormatGivesANewHandleEachTimeThatFormatsOtherCells) {
    const double one = OkNumber("QT_Sheet_CellFormat", At(0, 0));
    const double two = OkNumber("QT_Sheet_CellFormat", At(0, 0));
    EXPECT_NE(one, two);
    Ok("QT_Sheet_SetCellFormat", At(1, 1, {Num(one)}));
    EXPECT_EQ(OkNumber("QT_Sheet_WriteStr", At(2, 2, {Txt("x"), Num(two)})), 1);
    // A format handle where a sheet is expected is the wrong kind.
    EXPECT_EQ(Fails("QT_Sheet_CellType", {Num(one), Num(0), Num(0)}).code, -2);
}

TEST_F(CellTest, CommentsAreWrittenReadAndRemoved) {
    // WriteComment and RemoveComment set no result on success. After removal the read succeeds
    // without a result, as for a cell that never had a comment.
    EXPECT_TRUE(IsUntouched(Ok("QT_Sheet_WriteComment", At(0, 0, {Txt("Check this")}))));
    EXPECT_EQ(OkText("QT_Sheet_ReadComment", At(0, 0)), "Check this");
    Ok("QT_Sheet_WriteComment", At(1, 0, {Txt("Sized"), Txt("Ann"), Num(200), Num(100)}));
    EXPECT_EQ(OkText("QT_Sheet_ReadComment", At(1, 0)), "Sized");

    EXPECT_TRUE(IsUntouched(Ok("QT_Sheet_RemoveComment", At(0, 0))));
    const sim::CallOutcome outcome = Call("QT_Sheet_ReadComment", At(0, 0));
    EXPECT_EQ(outcome.code, 0);
    EXPECT_TRUE(IsUntouched(outcome.result));
}

// Any number written as an error value, including 0 and 42, reads back unchanged. Each one makes
// the cell type 5.
TEST_F(CellTest, ErrorValuesPassAsPlainNumbers) {
    const struct {
        double written;
        double read;
    } cases[] = {{7, 7}, {0, 0}, {42, 42}};
    int row = 0;
    for (const auto& c : cases) {
        EXPECT_TRUE(IsUntouched(Ok("QT_Sheet_WriteError", At(row, 0, {Num(c.written)}))));
        EXPECT_EQ(OkNumber("QT_Sheet_ReadError", At(row, 0)), c.read) << c.written;
        EXPECT_EQ(OkNumber("QT_Sheet_CellType", At(row, 0)), 5);
        ++row;
    }
    // A cell without an error value reports 255.
    EXPECT_EQ(OkNumber("QT_Sheet_ReadError", At(20, 0)), 255);
}

// Sheet handle 0 fails with code 10 after its arguments are read. Cell (0,0) of the real sheet
// still reports type 0, showing the value 5 was written nowhere.
TEST_F(CellTest, MissingSheetReadsItsArgumentsThenFailsWithoutCallingTheKit) {
    const LastErrorSeen seen = Fails("QT_Sheet_WriteNum", {Num(0), Num(0), Num(0), Num(5)});
    EXPECT_EQ(seen.code, 10);
    EXPECT_EQ(seen.message, "Sheet object  #0 not found");
    EXPECT_EQ(OkNumber("QT_Sheet_CellType", At(0, 0)), 0);
}

}  // namespace
}  // namespace hqtest
