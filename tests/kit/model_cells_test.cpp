// Cell operations of a sheet: every kind of value, overwrites, refusals, grid limits, formulas,
// comments, formats and copies.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "kit/format.h"
#include "model_test_support.h"

namespace kit {
namespace {

using testing::BookPtr;
using ::testing::HasSubstr;
using testing::Message;
using testing::NewXls;
using testing::NewXlsx;
using testing::Text;

// Each test gets a new XLSX book with one sheet named Cells, so no cell state carries over between
// tests and the XLSX grid limits apply.
class CellsTest : public ::testing::Test {
  protected:
    BookPtr book = NewXlsx();
    ISheetT* sheet = book->AddSheet(u"Cells", nullptr);
};

TEST_F(CellsTest, EachKindReadsBackWithItsType) {
    // The text mixes ASCII, an accented letter and a character beyond U+FFFF that takes two UTF-16
    // units, so the read-back below checks that none of them is altered.
    ASSERT_TRUE(sheet->WriteStr(0, 0, u"Total \u00e9\U0001F600", nullptr, CellType::String));
    ASSERT_TRUE(sheet->WriteNum(0, 1, -1234.5678, nullptr));
    ASSERT_TRUE(sheet->WriteBool(0, 2, true, nullptr, ErrorType::NoError));
    ASSERT_TRUE(sheet->WriteBool(0, 3, false, nullptr, ErrorType::NoError));
    ASSERT_TRUE(sheet->WriteBlank(0, 4, nullptr));
    // WriteError gives no result to assert on, so its success shows only in the "ok" message
    // checked next.
    sheet->WriteError(0, 5, ErrorType::Div0, nullptr);
    EXPECT_EQ(Message(*book), "ok");

    EXPECT_EQ(sheet->CellType(0, 0), CellType::String);
    EXPECT_EQ(sheet->CellType(0, 1), CellType::Number);
    EXPECT_EQ(sheet->CellType(0, 2), CellType::Boolean);
    EXPECT_EQ(sheet->CellType(0, 4), CellType::Blank);
    EXPECT_EQ(sheet->CellType(0, 5), CellType::Error);
    // Empty means nothing was ever written, unlike the Blank written at column 4; row 9 lies past
    // every written row and reads the same way.
    EXPECT_EQ(sheet->CellType(0, 6), CellType::Empty);
    EXPECT_EQ(sheet->CellType(9, 0), CellType::Empty);

    EXPECT_EQ(Text(sheet->ReadStr(0, 0, nullptr)), u"Total \u00e9\U0001F600");
    EXPECT_EQ(sheet->ReadNum(0, 1, nullptr), -1234.5678);
    EXPECT_TRUE(sheet->ReadBool(0, 2, nullptr));
    EXPECT_FALSE(sheet->ReadBool(0, 3, nullptr));
    EXPECT_EQ(Message(*book), "ok");
    EXPECT_TRUE(sheet->ReadBlank(0, 4, nullptr));
    // ReadBlank is false both for a cell that holds a value and for a cell that was never written.
    EXPECT_FALSE(sheet->ReadBlank(0, 1, nullptr));
    EXPECT_FALSE(sheet->ReadBlank(0, 6, nullptr));
    EXPECT_EQ(Message(*book), "ok") << "ReadBlank answers a question; false is no failure";
    EXPECT_EQ(sheet->ReadError(0, 5), ErrorType::Div0);
    // A cell without an error reads as NoError rather than being refused.
    EXPECT_EQ(sheet->ReadError(0, 1), ErrorType::NoError);
    EXPECT_EQ(Message(*book), "ok");
}

// Each refused read returns its type's zero value (0.0, nullptr or false) and names the cell in A1
// notation along with what it really holds; row 2, column 1 becomes B3.
TEST_F(CellsTest, AReadOfAnotherKindIsRefusedAndSaysWhatTheCellHolds) {
    sheet->WriteStr(2, 1, u"x", nullptr, CellType::String);
    sheet->WriteNum(2, 2, 5, nullptr);
    EXPECT_EQ(sheet->ReadNum(2, 1, nullptr), 0.0);
    EXPECT_EQ(Message(*book), "cell B3 holds a string, not a number");
    EXPECT_EQ(sheet->ReadStr(2, 2, nullptr), nullptr);
    EXPECT_EQ(Message(*book), "cell C3 holds a number, not a string");
    EXPECT_FALSE(sheet->ReadBool(2, 3, nullptr));
    EXPECT_EQ(Message(*book), "cell D3 is empty, not a boolean");
    // Column 27 comes after Z (25) and AA (26), so the message names AB1.
    EXPECT_EQ(sheet->ReadStr(0, 27, nullptr), nullptr);
    EXPECT_EQ(Message(*book), "cell AB1 is empty, not a string");
}

TEST_F(CellsTest, OverwritesReplaceValueAndFormulaButKeepFormatAndComment) {
    IFormatT* format = book->AddFormat(nullptr);
    ASSERT_TRUE(sheet->WriteFormulaStr(0, 0, u"=UPPER(\"a\")", u"A", format));
    // The comment is attached after the formula write, so the overwrites that follow must leave it
    // in place.
    sheet->WriteComment(0, 0, u"keep me", u"", 129, 75);
    EXPECT_TRUE(sheet->IsFormula(0, 0));

    // Writing a plain number drops the formula text as well as the cached value.
    ASSERT_TRUE(sheet->WriteNum(0, 0, 3, nullptr));
    EXPECT_FALSE(sheet->IsFormula(0, 0));
    EXPECT_EQ(sheet->ReadFormula(0, 0, nullptr), nullptr);
    EXPECT_EQ(sheet->CellType(0, 0), CellType::Number);
    EXPECT_EQ(sheet->CellFormat(0, 0), format) << "a write without a format keeps the cell's format";
    EXPECT_EQ(Text(sheet->ReadComment(0, 0)), u"keep me");

    ASSERT_TRUE(sheet->WriteStr(0, 0, u"now text", nullptr, CellType::String));
    ASSERT_TRUE(sheet->WriteBool(0, 0, true, nullptr, ErrorType::NoError));
    EXPECT_EQ(sheet->CellType(0, 0), CellType::Boolean);
    // A format is passed here, so unlike the null-format writes above, this write replaces the
    // cell's format.
    ASSERT_TRUE(sheet->WriteBlank(0, 0, book->Format(0)));
    EXPECT_EQ(sheet->CellType(0, 0), CellType::Blank);
    EXPECT_EQ(sheet->CellFormat(0, 0), book->Format(0));
    EXPECT_EQ(Text(sheet->ReadComment(0, 0)), u"keep me");
}

// Each case writes one number at a coordinate and compares the result with the format's grid: XLS
// allows rows 0-65535 and columns 0-255, XLSX allows rows 0-1048575 and columns 0-16383.
TEST(CellGrid, LimitsFollowTheFormat) {
    struct Case {
        bool xls;
        int32_t row;
        int32_t col;
        bool inside;
    };
    // The XLSX case at row 65536, column 256 lies just past both XLS limits but inside XLSX; the
    // INT32_MIN and INT32_MAX cases are refused like any other outside coordinate.
    const Case cases[] = {
        {true, 0, 0, true},
        {true, 65535, 255, true},
        {true, 65536, 0, false},
        {true, 0, 256, false},
        {true, -1, 0, false},
        {true, 0, -1, false},
        {false, 1048575, 16383, true},
        {false, 1048576, 0, false},
        {false, 0, 16384, false},
        {false, 65536, 256, true},
        {false, INT32_MIN, 0, false},
        {false, 0, INT32_MAX, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << (c.xls ? "XLS " : "XLSX ") << c.row << "," << c.col);
        // A new book for each case keeps the two formats' limits apart.
        BookPtr book = c.xls ? NewXls() : NewXlsx();
        ISheetT* sheet = book->AddSheet(u"Grid", nullptr);
        EXPECT_EQ(sheet->WriteNum(c.row, c.col, 1, nullptr), c.inside);
        if (c.inside) {
            EXPECT_EQ(sheet->ReadNum(c.row, c.col, nullptr), 1);
            EXPECT_EQ(Message(*book), "ok");
        } else {
            EXPECT_THAT(Message(*book),
                        HasSubstr(c.xls ? "outside the XLS grid: rows 0-65535, columns 0-255"
                                        : "outside the XLSX grid: rows 0-1048575, columns 0-16383"));
            // Reads of such a cell are refused the same way.
            book->SheetCount();
            // A coordinate outside the grid reads as Empty and leaves an "outside the" message.
            EXPECT_EQ(sheet->CellType(c.row, c.col), CellType::Empty);
            EXPECT_THAT(Message(*book), HasSubstr("outside the"));
        }
    }
}

// 32767 UTF-16 units are accepted and 32768 refused, and the same limit holds for cell text,
// cached formula strings and comment text.
TEST_F(CellsTest, TextsUpTo32767CharactersFitAndLongerOnesAreRefused) {
    const std::u16string longest(32767, u'a');
    const std::u16string tooLong(32768, u'b');
    ASSERT_TRUE(sheet->WriteStr(0, 0, longest.c_str(), nullptr, CellType::String));
    EXPECT_EQ(Text(sheet->ReadStr(0, 0, nullptr)), longest);
    EXPECT_FALSE(sheet->WriteStr(0, 0, tooLong.c_str(), nullptr, CellType::String));
    // The message gives the rejected text's length, here 32768, against the limit.
    EXPECT_EQ(Message(*book), "the text has 32768 characters; a cell holds at most 32767");
    EXPECT_EQ(Text(sheet->ReadStr(0, 0, nullptr)), longest) << "the refused write changed nothing";
    // The formula text is short but its cached string is too long, so the whole write is refused
    // and the cell stays Empty.
    EXPECT_FALSE(sheet->WriteFormulaStr(0, 1, u"A1", tooLong.c_str(), nullptr));
    EXPECT_EQ(sheet->CellType(0, 1), CellType::Empty);
    sheet->WriteComment(0, 2, tooLong.c_str(), u"", 100, 100);
    EXPECT_THAT(Message(*book), HasSubstr("at most 32767"));
    EXPECT_EQ(sheet->ReadComment(0, 2), nullptr);

    // A null pointer is refused, while the empty string two calls later is accepted as a
    // zero-length string.
    EXPECT_FALSE(sheet->WriteStr(0, 3, nullptr, nullptr, CellType::String));
    EXPECT_EQ(Message(*book), "no text given");
    // The last argument must be CellType::String; any other type is refused even when the text is
    // valid.
    EXPECT_FALSE(sheet->WriteStr(0, 3, u"x", nullptr, CellType::Number));
    EXPECT_THAT(Message(*book), HasSubstr("string cells only"));
    EXPECT_TRUE(sheet->WriteStr(0, 3, u"", nullptr, CellType::String));
    EXPECT_EQ(Text(sheet->ReadStr(0, 3, nullptr)), u"");
}

// Infinities and NaN are refused both as plain values and as cached formula values, and the cell
// stays Empty.
TEST_F(CellsTest, NumbersMustBeFinite) {
    for (double bad : {std::numeric_limits<double>::infinity(), -std::numeric_limits<double>::infinity(),
                       std::numeric_limits<double>::quiet_NaN()}) {
        EXPECT_FALSE(sheet->WriteNum(0, 0, bad, nullptr));
        EXPECT_THAT(Message(*book), HasSubstr("not finite"));
        EXPECT_FALSE(sheet->WriteFormulaNum(0, 0, u"1/0", bad, nullptr));
        EXPECT_EQ(sheet->CellType(0, 0), CellType::Empty);
    }
    // The largest finite double is still accepted, and negative zero keeps its sign bit through
    // the write and the read.
    ASSERT_TRUE(sheet->WriteNum(0, 0, std::numeric_limits<double>::max(), nullptr));
    ASSERT_TRUE(sheet->WriteNum(0, 1, -0.0, nullptr));
    EXPECT_EQ(sheet->ReadNum(0, 0, nullptr), std::numeric_limits<double>::max());
    EXPECT_TRUE(std::signbit(sheet->ReadNum(0, 1, nullptr)));
}

TEST_F(CellsTest, ErrorValues) {
    // Each of these seven error kinds is written in its own column of row 0 and read back
    // unchanged.
    const ErrorType valid[] = {ErrorType::Null, ErrorType::Div0, ErrorType::Value, ErrorType::Ref,
                               ErrorType::Name, ErrorType::Num,  ErrorType::NA};
    int32_t col = 0;
    for (ErrorType error : valid) {
        sheet->WriteError(0, col, error, nullptr);
        EXPECT_EQ(Message(*book), "ok");
        EXPECT_EQ(sheet->ReadError(0, col), error);
        ++col;
    }
    // Integers cast to ErrorType that are none of the seven are refused and leave row 1, column 0
    // Empty.
    for (int32_t bad : {1, 255, -7, 100}) {
        sheet->WriteError(1, 0, static_cast<ErrorType>(bad), nullptr);
        EXPECT_THAT(Message(*book), HasSubstr("is not an error value"));
        EXPECT_EQ(sheet->CellType(1, 0), CellType::Empty);
    }
    // WriteBool writes the error value it is given instead of the boolean.
    ASSERT_TRUE(sheet->WriteBool(2, 0, true, nullptr, ErrorType::NA));
    EXPECT_EQ(sheet->ReadError(2, 0), ErrorType::NA);
    // A non-error value passed as WriteBool's error argument makes the whole call fail, and the
    // message names the number.
    EXPECT_FALSE(sheet->WriteBool(2, 1, true, nullptr, static_cast<ErrorType>(3)));
    EXPECT_THAT(Message(*book), HasSubstr("error type 3"));
}

TEST_F(CellsTest, FormulasKeepTheirTextAndCachedValue) {
    // WriteFormula takes no cached value, while the other three store the value they are given and
    // take the cell's type from it.
    ASSERT_TRUE(sheet->WriteFormula(0, 0, u"=SUM(B1:B3)", nullptr));
    ASSERT_TRUE(sheet->WriteFormulaNum(1, 0, u"B1*2", 42.5, nullptr));
    ASSERT_TRUE(sheet->WriteFormulaStr(2, 0, u"B2&\"x\"", u"cached", nullptr));
    ASSERT_TRUE(sheet->WriteFormulaBool(3, 0, u"B3>1", false, nullptr));

    EXPECT_EQ(Text(sheet->ReadFormula(0, 0, nullptr)), u"SUM(B1:B3)") << "stored without the leading =";
    EXPECT_EQ(sheet->CellType(0, 0), CellType::Number);
    EXPECT_EQ(sheet->ReadNum(0, 0, nullptr), 0.0) << "a formula written without a value reads as 0";
    EXPECT_EQ(sheet->ReadNum(1, 0, nullptr), 42.5);
    EXPECT_EQ(Text(sheet->ReadFormula(1, 0, nullptr)), u"B1*2");
    EXPECT_EQ(sheet->CellType(2, 0), CellType::String);
    EXPECT_EQ(Text(sheet->ReadStr(2, 0, nullptr)), u"cached");
    EXPECT_EQ(sheet->CellType(3, 0), CellType::Boolean);
    EXPECT_FALSE(sheet->ReadBool(3, 0, nullptr));
    for (int32_t row = 0; row < 4; ++row) EXPECT_TRUE(sheet->IsFormula(row, 0)) << row;

    EXPECT_EQ(sheet->ReadFormula(5, 0, nullptr), nullptr);
    EXPECT_EQ(Message(*book), "ok") << "a cell without a formula is no failure";

    // The leading = is stripped before the emptiness check, so "=" counts as empty just like "".
    for (const char16_t* bad : {u"", u"="}) {
        EXPECT_FALSE(sheet->WriteFormula(4, 0, bad, nullptr));
        EXPECT_EQ(Message(*book), "the formula is empty");
    }
    EXPECT_FALSE(sheet->WriteFormula(4, 0, nullptr, nullptr));
    EXPECT_EQ(Message(*book), "no formula given");
    // 8192 characters is the longest formula accepted; the next line's 8193 is refused.
    const std::u16string longest(8192, u'1');
    EXPECT_TRUE(sheet->WriteFormula(4, 0, longest.c_str(), nullptr));
    EXPECT_FALSE(sheet->WriteFormula(4, 1, (longest + u"1").c_str(), nullptr));
    EXPECT_THAT(Message(*book), HasSubstr("at most 8192"));
}

TEST_F(CellsTest, CommentsLiveBesideTheCells) {
    // A comment carries its own width and height and creates no value in the cell.
    sheet->WriteComment(4, 2, u"Check this", u"Ann", 200, 90);
    EXPECT_EQ(Message(*book), "ok");
    EXPECT_EQ(Text(sheet->ReadComment(4, 2)), u"Check this");
    EXPECT_EQ(sheet->CellType(4, 2), CellType::Empty) << "a comment alone makes no value";
    // A second write to the same cell replaces the text, and a null author is accepted.
    sheet->WriteComment(4, 2, u"Replaced", nullptr, 129, 75);
    EXPECT_EQ(Text(sheet->ReadComment(4, 2)), u"Replaced");

    EXPECT_EQ(sheet->ReadComment(0, 0), nullptr);
    EXPECT_EQ(Message(*book), "ok");
    sheet->RemoveComment(4, 2);
    EXPECT_EQ(Message(*book), "ok");
    EXPECT_EQ(sheet->ReadComment(4, 2), nullptr);
    sheet->RemoveComment(4, 2);
    EXPECT_EQ(Message(*book), "ok") << "removing what is not there is no failure";

    // A width or height of zero or below is refused, and no comment is stored.
    for (auto [width, height] : {std::pair{0, 75}, std::pair{129, 0}, std::pair{-5, 10}}) {
        sheet->WriteComment(1, 1, u"x", u"", width, height);
        EXPECT_THAT(Message(*book), HasSubstr("must be positive"));
        EXPECT_EQ(sheet->ReadComment(1, 1), nullptr);
    }
    sheet->WriteComment(1, 1, nullptr, u"", 10, 10);
    EXPECT_EQ(Message(*book), "no comment text given");
}

TEST_F(CellsTest, FormatsOfCells) {
    // Format(0) is the book's default format, and AddFormat returns a distinct new object.
    IFormatT* defaultFormat = book->Format(0);
    IFormatT* format = book->AddFormat(nullptr);
    ASSERT_TRUE(defaultFormat && format && defaultFormat != format);

    // An empty cell has the default format; the same cell gives the same object every time.
    EXPECT_EQ(sheet->CellFormat(0, 0), defaultFormat);
    ASSERT_TRUE(sheet->WriteNum(0, 0, 1, format));
    EXPECT_EQ(sheet->CellFormat(0, 0), format);
    EXPECT_EQ(sheet->CellFormat(0, 0), sheet->CellFormat(0, 0));

    // Reads hand the cell's format out; a refused read leaves the variable alone.
    IFormatT* out = nullptr;
    EXPECT_EQ(sheet->ReadNum(0, 0, &out), 1);
    EXPECT_EQ(out, format);
    out = defaultFormat;
    EXPECT_EQ(sheet->ReadStr(0, 0, &out), nullptr);
    EXPECT_EQ(out, defaultFormat);
    out = nullptr;
    // ReadBlank on a cell that was never written returns false without a failure, so out is still
    // filled, here with the default format.
    EXPECT_FALSE(sheet->ReadBlank(5, 5, &out));
    EXPECT_EQ(out, defaultFormat);
    out = nullptr;
    // ReadFormula on a cell without a formula is likewise no failure, and it hands out the cell's
    // own format.
    EXPECT_EQ(sheet->ReadFormula(0, 0, &out), nullptr);
    EXPECT_EQ(out, format);

    // Setting a format on an empty cell makes a blank cell; null sets the default format.
    sheet->SetCellFormat(3, 3, format);
    EXPECT_EQ(Message(*book), "ok");
    EXPECT_EQ(sheet->CellType(3, 3), CellType::Blank);
    EXPECT_EQ(sheet->CellFormat(3, 3), format);
    sheet->SetCellFormat(0, 0, nullptr);
    EXPECT_EQ(sheet->CellFormat(0, 0), defaultFormat);
    EXPECT_EQ(sheet->ReadNum(0, 0, nullptr), 1) << "the value stays";
    // On a cell that was never written, a null format changes nothing, so the cell stays Empty
    // instead of becoming Blank.
    sheet->SetCellFormat(7, 7, nullptr);
    EXPECT_EQ(sheet->CellType(7, 7), CellType::Empty);
}

// IsDate depends on the number format of a cell that holds a number: the built-in Date format and
// a custom time pattern count, while a plain number format and the default do not.
TEST_F(CellsTest, IsDateFollowsTheNumberFormat) {
    IFormatT* date = book->AddFormat(nullptr);
    date->SetNumFormat(static_cast<int32_t>(NumFormat::Date));
    IFormatT* time = book->AddFormat(nullptr);
    time->SetNumFormat(book->AddCustomNumFormat(u"hh:mm"));
    IFormatT* plain = book->AddFormat(nullptr);
    plain->SetNumFormat(static_cast<int32_t>(NumFormat::NumberD2));
    ASSERT_EQ(Message(*book), "ok");

    sheet->WriteNum(0, 0, 45000, date);
    sheet->WriteNum(0, 1, 0.5, time);
    sheet->WriteNum(0, 2, 45000, plain);
    sheet->WriteNum(0, 3, 45000, nullptr);
    sheet->WriteStr(0, 4, u"2024-01-01", date, CellType::String);
    // A formula's cached number with a date format counts as a date, the same as a plain number
    // does.
    sheet->WriteFormulaNum(0, 5, u"TODAY()", 45000, date);
    EXPECT_TRUE(sheet->IsDate(0, 0));
    EXPECT_TRUE(sheet->IsDate(0, 1));
    EXPECT_FALSE(sheet->IsDate(0, 2));
    EXPECT_FALSE(sheet->IsDate(0, 3));
    EXPECT_FALSE(sheet->IsDate(0, 4)) << "only numbers are dates";
    EXPECT_TRUE(sheet->IsDate(0, 5));
    // An empty cell is simply not a date, and the check reports no failure.
    EXPECT_FALSE(sheet->IsDate(9, 9));
    EXPECT_EQ(Message(*book), "ok");
}

// The source is a formula with a cached 2, its own format and a comment; the copy at row 10,
// column 3 gets everything except the comment.
TEST_F(CellsTest, CopyCellCopiesValueFormulaAndFormatButNotTheComment) {
    IFormatT* format = book->AddFormat(nullptr);
    ASSERT_TRUE(sheet->WriteFormulaNum(0, 0, u"1+1", 2, format));
    sheet->WriteComment(0, 0, u"own note", u"", 100, 50);

    ASSERT_TRUE(sheet->CopyCell(0, 0, 10, 3));
    EXPECT_EQ(sheet->ReadNum(10, 3, nullptr), 2);
    EXPECT_EQ(Text(sheet->ReadFormula(10, 3, nullptr)), u"1+1");
    EXPECT_EQ(sheet->CellFormat(10, 3), format);
    EXPECT_EQ(sheet->ReadComment(10, 3), nullptr);

    // Copying over an existing cell, and onto itself.
    ASSERT_TRUE(sheet->WriteStr(0, 1, u"src", nullptr, CellType::String));
    // Copying a plain string over the earlier copy replaces it, formula text included.
    ASSERT_TRUE(sheet->CopyCell(0, 1, 10, 3));
    EXPECT_EQ(Text(sheet->ReadStr(10, 3, nullptr)), u"src");
    EXPECT_FALSE(sheet->IsFormula(10, 3));
    // Copying a cell onto itself succeeds and keeps the formula.
    ASSERT_TRUE(sheet->CopyCell(0, 0, 0, 0));
    EXPECT_EQ(Text(sheet->ReadFormula(0, 0, nullptr)), u"1+1");

    // An empty source is refused, and the message names it in A1 notation: row 5, column 5 is F6.
    EXPECT_FALSE(sheet->CopyCell(5, 5, 0, 0));
    EXPECT_EQ(Message(*book), "cell F6 is empty: there is nothing to copy");
    EXPECT_EQ(sheet->ReadNum(0, 0, nullptr), 2) << "a refused copy leaves the destination alone";
    // Column 20000 is past the XLSX limit of 16383, so a destination outside the grid is refused
    // too.
    EXPECT_FALSE(sheet->CopyCell(0, 0, 0, 20000));
    EXPECT_THAT(Message(*book), HasSubstr("outside the XLSX grid"));
}

}  // namespace
}  // namespace kit
