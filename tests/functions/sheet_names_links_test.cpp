// QT_Sheet_ functions on named ranges, hyperlinks, tables and addresses through the host stand-in:
// what each passes to the kit, the value lists it gives back, and refusals on both kinds of book.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "module_fixture.h"

namespace hqtest {
namespace {

// Fixture with no members of its own; the tests work through the fixture's book_ and sheet_
// handles and its call helpers.
class SheetNamesLinks : public SheetTest {};

// The list that QT_Sheet_NamedRange gives back holds the name, the four bounds in the order they
// were passed, then the scope (-1 for the workbook), then the hidden flag.
TEST_F(SheetNamesLinks, NamedRangeDefaultsAndLists) {
    const double other = AddSheet(book_, "Other");
    // Six arguments: scope undefined, i.e. the workbook; hidden is never set.
    EXPECT_EQ(OkNumber("QT_Sheet_SetNamedRange", {Num(sheet_), Txt("Book"), Num(1), Num(2), Num(3), Num(4)}),
              1);
    // A seventh argument names the scope.
    EXPECT_EQ(
        OkNumber("QT_Sheet_SetNamedRange", {Num(sheet_), Txt("Own"), Num(5), Num(5), Num(0), Num(0), Num(0)}),
        1);
    // Both names are counted from Other even though neither was set through it, so the count
    // covers the whole book, names scoped to a sheet included.
    EXPECT_EQ(OkNumber("QT_Sheet_NamedRangeSize", {Num(other)}), 2);
    // Book was set with six arguments: bounds 1 to 4 come back as passed, scope reads -1 and
    // hidden reads 0.
    EXPECT_EQ(OkText("QT_Sheet_NamedRange", {Num(other), Num(0)}), "Book\r1\r2\r3\r4\r-1\r0");
    // The third and fourth arguments are accepted and not read: the scope stays an out value.
    EXPECT_EQ(OkText("QT_Sheet_NamedRange", {Num(other), Num(1), Num(7), Num(7)}), "Own\r5\r5\r0\r0\r0\r0");
    // GetNamedRange always looks in the calling sheet's scope, then the workbook's.
    EXPECT_EQ(OkText("QT_Sheet_GetNamedRange", {Num(sheet_), Txt("own")}), "1\r5\r5\r0\r0\r0");
    // A third argument of -1 does not narrow the search, so the name scoped to index 0 is still
    // found from sheet_.
    EXPECT_EQ(OkText("QT_Sheet_GetNamedRange", {Num(sheet_), Txt("Own"), Num(-1)}), "1\r5\r5\r0\r0\r0");
    // Own is scoped to sheet index 0, and a lookup from Other does not reach it, so the call fails
    // with code 1 and the message names the range.
    const LastErrorSeen notThere = Fails("QT_Sheet_GetNamedRange", {Num(other), Txt("Own"), Num(0)});
    EXPECT_EQ(notThere.code, 1);
    EXPECT_NE(notThere.message.find("no named range \"Own\""), std::string::npos);
    // DelNamedRange: two arguments look in both scopes, a third names one.
    EXPECT_EQ(Fails("QT_Sheet_DelNamedRange", {Num(sheet_), Txt("Own"), Num(-1)}).code, 1);
    // Scope 0 matches Own exactly, so the name is removed.
    EXPECT_EQ(OkNumber("QT_Sheet_DelNamedRange", {Num(sheet_), Txt("Own"), Num(0)}), 1);
    // With only two arguments the workbook-scoped Book is found and removed, even when called from
    // Other.
    EXPECT_EQ(OkNumber("QT_Sheet_DelNamedRange", {Num(other), Txt("Book")}), 1);
    // Both names are gone, so the count is 0 from sheet_ as well.
    EXPECT_EQ(OkNumber("QT_Sheet_NamedRangeSize", {Num(sheet_)}), 0);
}

// One SetNamedRange call that must be refused. An empty messagePart matches any message, because
// std::string::find("") returns 0.
struct Refusal {
    std::string name;
    std::vector<double> bounds;  // rowFirst, rowLast, colFirst, colLast, scope
    std::string messagePart;
};

// Each refusal row runs against both kinds of book. Scope 5 names no sheet in a book that holds
// the single sheet "S", and rowFirst 3 above rowLast 2 is refused.
TEST_F(SheetNamesLinks, SetNamedRangeRefusalsOnBothKindsOfBook) {
    const std::vector<Refusal> refusals = {
        {"", {0, 0, 0, 0, -2}, "cannot be empty"},
        {"A1", {0, 0, 0, 0, -2}, "cell reference"},
        {"two words", {0, 0, 0, 0, -2}, "contains a space"},
        {"_xlnm.Print_Area", {0, 0, 0, 0, 0}, "reserved"},
        {"Fine", {0, 0, 0, 0, 5}, "invalid scope 5"},
        {"Fine", {3, 2, 0, 0, -2}, ""},
        {"Fine", {0, 65536, 0, 0, -2}, ""},  // past the XLS grid only
    };
    // Each pass builds a fresh book, so nothing from the XLSX pass carries into the XLS one.
    for (bool xls : {false, true}) {
        const double book = xls ? NewXlsBook() : NewXmlBook();
        const double sheet = AddSheet(book, "S");
        for (const Refusal& r : refusals) {
            SCOPED_TRACE(r.name + (xls ? " xls" : " xlsx"));
            std::vector<fmx_Data> args{Num(sheet), Txt(r.name)};
            for (double value : r.bounds) args.push_back(Num(value));
            const sim::CallOutcome outcome = Call("QT_Sheet_SetNamedRange", args);
            // Row 65536 lies inside the XLSX grid, so there the call succeeds with code 0 and the
            // message check is skipped.
            if (r.bounds[1] == 65536 && !xls) {
                EXPECT_EQ(outcome.code, 0);
                continue;
            }
            // A refused call reports -1 itself; its code of 1 and its text are read afterwards
            // through LastError.
            EXPECT_EQ(outcome.code, -1);
            const LastErrorSeen seen = LastError();
            EXPECT_EQ(seen.code, 1);
            EXPECT_NE(seen.message.find(r.messagePart), std::string::npos) << seen.message;
        }
    }
}

// The list that QT_Sheet_Hyperlink gives back holds the target, then rowFirst, rowLast, colFirst
// and colLast in the order they were passed.
TEST_F(SheetNamesLinks, HyperlinksAddListAndDelete) {
    const sim::CallOutcome added =
        Call("QT_Sheet_AddHyperlink",
             {Num(sheet_), Txt("https://example.com/?a=1&b=2"), Num(0), Num(1), Num(2), Num(3)});
    EXPECT_EQ(added.code, 0);
    // Adding reports code 0 and leaves the result as it was, unlike DelHyperlink, which returns 1.
    EXPECT_TRUE(IsUntouched(added.result));
    // A target that starts with '#' is taken just like a web address.
    Ok("QT_Sheet_AddHyperlink", {Num(sheet_), Txt("#Data!A1"), Num(4), Num(4), Num(0), Num(0)});
    EXPECT_EQ(OkNumber("QT_Sheet_HyperlinkSize", {Num(sheet_)}), 2);
    EXPECT_EQ(OkText("QT_Sheet_Hyperlink", {Num(sheet_), Num(0)}),
              "https://example.com/?a=1&b=2\r0\r1\r2\r3");
    EXPECT_EQ(OkNumber("QT_Sheet_DelHyperlink", {Num(sheet_), Num(0)}), 1);
    // Deleting index 0 moves the second link down to index 0.
    EXPECT_EQ(OkText("QT_Sheet_Hyperlink", {Num(sheet_), Num(0)}), "#Data!A1\r4\r4\r0\r0");
    // After the delete only index 0 remains, so index 1 is past the end and fails with code 1.
    const LastErrorSeen past = Fails("QT_Sheet_Hyperlink", {Num(sheet_), Num(1)});
    EXPECT_EQ(past.code, 1);
    EXPECT_NE(past.message.find("invalid hyperlink index 1"), std::string::npos);
    // At 2100 characters the target is over the limit of 2079 that the message names.
    const LastErrorSeen tooLong = Fails(
        "QT_Sheet_AddHyperlink", {Num(sheet_), Txt(std::string(2100, 'x')), Num(0), Num(0), Num(0), Num(0)});
    EXPECT_NE(tooLong.message.find("at most 2079"), std::string::npos);
    EXPECT_EQ(Fails("QT_Sheet_DelHyperlink", {Num(sheet_), Num(5)}).code, 1);
}

TEST_F(SheetNamesLinks, AddressesBothWays) {
    // The list that AddrToRowCol gives back holds an empty first value, the zero-based row and
    // column, then a row-relative flag and a column-relative flag. "$C7" gives row 6, column 2,
    // row relative 1 and column relative 0.
    EXPECT_EQ(OkText("QT_Sheet_AddrToRowCol", {Num(sheet_), Txt("$C7")}), "\r6\r2\r1\r0");
    // The further arguments are admitted and not read.
    EXPECT_EQ(OkText("QT_Sheet_AddrToRowCol", {Num(sheet_), Txt("b$2"), Num(0), Num(0)}), "\r1\r1\r0\r1");
    // The flags follow row and column in the same order. Left out, both parts stay relative;
    // row-relative 0 alone gives "C$7", and 1 then 0 gives "$C7".
    EXPECT_EQ(OkText("QT_Sheet_RowColToAddr", {Num(sheet_), Num(6), Num(2)}), "C7");
    EXPECT_EQ(OkText("QT_Sheet_RowColToAddr", {Num(sheet_), Num(6), Num(2), Num(0)}), "C$7");
    EXPECT_EQ(OkText("QT_Sheet_RowColToAddr", {Num(sheet_), Num(6), Num(2), Num(1), Num(0)}), "$C7");
    EXPECT_EQ(OkText("QT_Sheet_RowColToAddr", {Num(sheet_), Num(6), Num(2), Num(0), Num(0)}), "$C$7");
    // Refused inputs: empty text, row 0 (text rows start at 1), XFE one column past the XLSX grid,
    // trailing characters, and an address that names a sheet.
    for (const char* bad : {"", "A0", "XFE1", "A1x", "Data!A1"}) {
        SCOPED_TRACE(bad);
        EXPECT_EQ(Fails("QT_Sheet_AddrToRowCol", {Num(sheet_), Txt(bad)}).code, 1);
    }
    const double xls = NewXlsBook();
    const double xlsSheet = AddSheet(xls, "S");
    // IV65536 is the last cell of the XLS grid, which gives row 65535 and column 255, both
    // relative.
    EXPECT_EQ(OkText("QT_Sheet_AddrToRowCol", {Num(xlsSheet), Txt("IV65536")}), "\r65535\r255\r1\r1");
    // IW is one column past IV, the last XLS column.
    EXPECT_EQ(Fails("QT_Sheet_AddrToRowCol", {Num(xlsSheet), Txt("IW1")}).code, 1);
    // Row 65536 is zero-based here, so it is one past the last XLS row.
    EXPECT_EQ(Fails("QT_Sheet_RowColToAddr", {Num(xlsSheet), Num(65536), Num(0)}).code, 1);
}

TEST_F(SheetNamesLinks, TablesOfANewSheetAndWrongHandles) {
    EXPECT_EQ(OkNumber("QT_Sheet_TableSize", {Num(sheet_)}), 0);
    const LastErrorSeen none = Fails("QT_Sheet_Table", {Num(sheet_), Num(0)});
    EXPECT_EQ(none.code, 1);
    EXPECT_NE(none.message.find("invalid table index 0"), std::string::npos);
    // A handle of 0 fails with code 10. A book handle passed where a sheet handle is expected
    // fails with -2.
    EXPECT_EQ(Fails("QT_Sheet_NamedRangeSize", {Num(0)}).code, 10);
    EXPECT_EQ(Fails("QT_Sheet_TableSize", {Num(book_)}).code, -2);
}

}  // namespace
}  // namespace hqtest
