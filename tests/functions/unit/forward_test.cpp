// Forwarding rows on their own, over a stand-in sheet and format: every kind of argument read by its
// parameter type, the defaults and other things a row may say, object arguments, out values in value
// lists, every kind of result, the workbook check that keeps a result from being set, and the host
// calls one call makes.
#include <fmwrapper/host.h>
#include <gtest/gtest.h>
#include <shell/handles.h>
#include <shell/last_error.h>
#include <shell/registration.h>

#include <string>
#include <vector>

#include "fake_sheet.h"
#include "functions/forward.h"

namespace hq::test {
namespace {

// Tests give arguments as host numbers (Num) or texts (Txt). Object handles travel as numbers.
fmx_Data Num(double value) {
    return fmwrapper::NumberValue(value);
}
fmx_Data Txt(const std::u16string& text) {
    return fmwrapper::TextValue(text);
}

// Holds what one callback call produced: the return code, the result value, and the thread's last
// error read right after the call.
struct Outcome {
    // Tests expect 0 on success and -1 when the call failed.
    fmx_errcode code = 0;  // what the host receives
    fmx_Data result;
    int16_t lastCode = 0;
    std::string lastMessage;

    // A result whose kind is still Empty counts as never set by the callback.
    bool Untouched() const { return result.kind == fmx_Data::Kind::Empty; }
    double Number() const {
        // A wrong kind fails the test through EXPECT_EQ, but the field is still returned so the
        // comparison that follows runs.
        EXPECT_EQ(result.kind, fmx_Data::Kind::Number);
        return result.number.value;
    }
    std::u16string Text() const {
        EXPECT_EQ(result.kind, fmx_Data::Kind::Text);
        return result.text.units;
    }
};

class ForwardTest : public ::testing::Test {
  protected:
    // The last error is cleared so codes from an earlier test cannot leak in. The book is
    // registered at root 0, and the sheet and both formats under the book's handle, which is the
    // root an object answer inherits. The book goes in as IBookT* because the check reads it
    // through that interface.
    void SetUp() override {
        ThreadLastError() = LastError{};
        book_ = RegisterHandle(0, HandleKind::Book, static_cast<kit::IBookT*>(&workbook_));
        sheet_ = RegisterHandle(book_, HandleKind::Sheet, &sheet);
        format_ = RegisterHandle(book_, HandleKind::Format, &format);
        other_ = RegisterHandle(book_, HandleKind::Format, &otherFormat);
    }
    // Releases the workbook handle registered in SetUp and clears the last error again.
    void TearDown() override {
        ReleaseHandle(book_);
        ThreadLastError() = LastError{};
    }

    // Calls a row's callback as the host does, with the sheet's handle as argument 0 unless told.
    Outcome Call(fmx_ExternalFunction callback, std::vector<fmx_Data> more = {}) {
        // Argument 0 is the sheet's handle as a number. Everything a test passes follows it.
        std::vector<fmx_Data> args{Num(sheet_)};
        for (fmx_Data& value : more) args.push_back(std::move(value));
        return CallWith(callback, std::move(args));
    }
    // The arguments go through as given, so a test can put any handle, or 0, at position 0.
    Outcome CallWith(fmx_ExternalFunction callback, std::vector<fmx_Data> args) {
        fmx_DataVect vect;
        vect.values = std::move(args);
        fmx_ExprEnv env;
        Outcome outcome;
        // The callback gets 0 as its first parameter and a fresh environment, and its return value
        // becomes the code.
        outcome.code = callback(0, &env, &vect, &outcome.result);
        outcome.lastCode = static_cast<int16_t>(ThreadLastError().code);
        outcome.lastMessage = ThreadLastError().message;
        return outcome;
    }

    // The sheet holds a reference to this book, so every operation's Record writes "ok" here.
    FakeBook workbook_{"ok"};
    FakeSheet sheet{workbook_};
    FakeFormat format{1};
    FakeFormat otherFormat{2};
    // Filled in by SetUp. 0 until then.
    int32_t book_ = 0, sheet_ = 0, format_ = 0, other_ = 0;
};

using Strings = std::vector<std::string>;

// Num(1) reads as true, Num(3) as shade 3, and Num(format_) is looked up to the format whose id is
// 1. The true answer comes back as the number 1.
TEST_F(ForwardTest, EachParameterTypeReadsItsArgument) {
    const Outcome outcome =
        Call(Forward<&FakeSheet::TakeEveryKind>,
             {Num(-12), Num(2.5), Num(1), Num(3), Txt(u"Zürich"), Txt(u"b\u00e9.xlsx"), Num(format_)});
    EXPECT_EQ(outcome.code, 0);
    EXPECT_EQ(sheet.received,
              (Strings{"-12", "2.5", "true", "shade 3", "\"Zürich\"", "\"b\u00e9.xlsx\"", "format 1"}));
    EXPECT_EQ(outcome.Number(), 1);
}

// Only argument 0 is given. The numbers read 0, the flag false and the shade 0, both texts are
// empty rather than null, and the format is none.
TEST_F(ForwardTest, AbsentArgumentsGiveZeroFalseEmptyAndNone) {
    const Outcome outcome = Call(Forward<&FakeSheet::TakeEveryKind>);
    EXPECT_EQ(outcome.code, 0);
    EXPECT_EQ(sheet.received, (Strings{"0", "0", "false", "shade 0", "\"\"", "\"\"", "no format"}));
}

TEST_F(ForwardTest, ARowsDefaultsStandInForAbsentAndUnreadableArguments) {
    // Default positions count from 1, matching argument positions because the sheet is argument 0.
    // Parameter 5, the wide text, has no default and stays empty.
    const fmx_ExternalFunction row =
        Forward<&FakeSheet::TakeEveryKind, Default<1, 1048575>, Default<2, 0.5>, Default<3, true>,
                Default<4, Shade::Dark>, Default<6, Utf8Text{"Unknown.xls"}>>;
    const Strings defaults{"1048575", "0.5", "true", "shade 7", "\"\"", "\"Unknown.xls\"", "no format"};

    EXPECT_EQ(Call(row).code, 0);
    EXPECT_EQ(sheet.received, defaults);

    // Texts that hold no number are unreadable as numbers: the host reports an error.
    EXPECT_EQ(Call(row, {Txt(u"x"), Txt(u"y"), Num(1), Txt(u"w")}).code, 0);
    EXPECT_EQ(sheet.received, defaults);

    // Given arguments win over the defaults.
    EXPECT_EQ(Call(row, {Num(0), Num(0), Num(0), Num(0), Txt(u""), Txt(u"given.xls")}).code, 0);
    EXPECT_EQ(sheet.received, (Strings{"0", "0", "false", "shade 0", "\"\"", "\"given.xls\"", "no format"}));
}

TEST_F(ForwardTest, FixedValuesReadNothingAndAParameterMayReadAnotherArgument) {
    // Fixed gives parameter 2 a constant and consumes no argument. From makes parameter 3 read
    // argument 2, the text "moved". Fixed<4, nullptr> passes no out pointer, so nothing is added
    // to a result.
    const fmx_ExternalFunction row = Forward<&FakeSheet::Place, Fixed<2, 99>, From<3, 2>, Fixed<4, nullptr>>;
    EXPECT_EQ(Call(row, {Num(5), Txt(u"moved")}).code, 0);
    EXPECT_EQ(sheet.received, (Strings{"5", "99", "\"moved\"", "no out"}));
    // Place returns void, so the call leaves no result.
    EXPECT_TRUE(Call(row, {Num(5), Txt(u"moved")}).Untouched());
}

TEST_F(ForwardTest, BytesComeWithTheirCount) {
    // The data pointer and the size both come from argument 1. The sheet index is fixed at -1.
    const fmx_ExternalFunction row = Forward<&FakeSheet::LoadBytes, Fixed<3, -1>>;

    EXPECT_EQ(Call(row, {Txt(u"abc")}).code, 0);
    EXPECT_EQ(sheet.received, (Strings{"abc", "3", "-1"}));

    // Two streams: the bytes come from the one tagged PNGf, not the FNAM one, giving "png!" and
    // count 4.
    fmx_BinaryData container;
    container.streams.push_back({{{'F', 'N', 'A', 'M'}}, {'n'}});
    container.streams.push_back({{{'P', 'N', 'G', 'f'}}, {'p', 'n', 'g', '!'}});
    EXPECT_EQ(Call(row, {fmwrapper::ContainerValue(container)}).code, 0);
    EXPECT_EQ(sheet.received, (Strings{"png!", "4", "-1"}));

    // A container without a readable stream records 10 and the operation still runs, with no bytes.
    fmx_BinaryData metadataOnly;
    metadataOnly.streams.push_back({{{'F', 'N', 'A', 'M'}}, {'n'}});
    const Outcome outcome = Call(row, {fmwrapper::ContainerValue(metadataOnly)});
    EXPECT_EQ(outcome.code, -1);
    EXPECT_EQ(outcome.lastCode, 10);
    EXPECT_EQ(sheet.received, (Strings{"", "0", "-1"}));
    EXPECT_EQ(outcome.Number(), 1);
}

// Each call puts the format in argument 7, so the operation would see it last.
TEST_F(ForwardTest, ObjectArgumentsAreLookedUpBeforeTheMainObjectIsTested) {
    const fmx_ExternalFunction row = Forward<&FakeSheet::TakeEveryKind>;
    const auto withFormat = [&](double main, double formatHandle) {
        return CallWith(row,
                        {Num(main), Num(0), Num(0), Num(0), Num(0), Txt(u""), Txt(u""), Num(formatHandle)});
    };
    // With argument 0 at 0, a bad format is reported before the missing sheet: unknown gives 10,
    // another kind gives -2. With a valid or absent format, the sheet error follows. With a
    // nonzero unknown sheet, the sheet is reported even though the format is unknown too.
    const struct {
        const char* what;
        double main;
        double format;
        int16_t code;
        std::string message;
    } cases[] = {
        {"unknown format, no sheet", 0, 987654, 10, "Format object  #987654 not found"},
        {"format of another kind, no sheet", 0, static_cast<double>(book_), -2,
         "Format expected. Found Book"},
        {"a format, no sheet", 0, static_cast<double>(format_), 10, "Sheet object  #0 not found"},
        {"no format, no sheet", 0, 0, 10, "Sheet object  #0 not found"},
        {"unknown format, unknown sheet", 876543, 987654, 10, "Sheet object  #876543 not found"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const Outcome outcome = withFormat(c.main, c.format);
        EXPECT_EQ(outcome.code, -1);
        EXPECT_EQ(outcome.lastCode, c.code);
        EXPECT_EQ(outcome.lastMessage, c.message);
        EXPECT_TRUE(outcome.Untouched());
    }
    // None of the failing calls may reach the operation, so its call count must stay 0.
    EXPECT_EQ(sheet.calls, 0) << "the operation ran on a failed call";

    // With a valid sheet, a known format arrives as "format 1", and handle 0 arrives as no format.
    EXPECT_EQ(withFormat(sheet_, format_).code, 0);
    EXPECT_EQ(sheet.received.back(), "format 1");
    EXPECT_EQ(withFormat(sheet_, 0).code, 0);
    EXPECT_EQ(sheet.received.back(), "no format");
}

// The operation receives the argument's format and overwrites its variable with otherFormat. The
// forwarding discards that replacement, so handle format_ still maps to &format.
TEST_F(ForwardTest, AFormatVariableStartsAsTheArgumentAndIsDroppedAfterTheCall) {
    sheet.replacement = &otherFormat;
    const Outcome outcome = Call(Forward<&FakeSheet::ReadWithFormat>, {Num(4), Num(format_)});
    EXPECT_EQ(outcome.code, 0);
    EXPECT_EQ(sheet.received, (Strings{"4", "format 1"}));
    EXPECT_EQ(outcome.Text(), u"Total");
    EXPECT_EQ(LookupHandle(format_, HandleKind::Format), &format) << "the handle passed in changed";

    // Without argument 2, the format variable starts as null.
    EXPECT_EQ(Call(Forward<&FakeSheet::ReadWithFormat>, {Num(4)}).code, 0);
    EXPECT_EQ(sheet.received, (Strings{"4", "no format"}));
}

// The answer comes first and the outs follow in parameter order, joined by carriage returns. A
// void answer leaves an empty first element. A flag reads 1 or 0, and a shade reads its number.
// OutsOnly drops the answer and its separator.
TEST_F(ForwardTest, OutValuesFollowTheAnswerInAValueList) {
    const struct {
        const char* what;
        fmx_ExternalFunction row;
        std::u16string list;
    } cases[] = {
        {"flag answer", Forward<&FakeSheet::ListAfterFlag>, u"1\r-5\r2.75\r1\r7\rTotal"},
        {"no answer", Forward<&FakeSheet::ListAfterNothing>, u"\r-5\r-4"},
        {"text answer", Forward<&FakeSheet::ListAfterText>, u"Total\r-5"},
        {"number answer", Forward<&FakeSheet::ListAfterNumber>, u"-5\r2.75"},
        {"answer dropped", Forward<&FakeSheet::ListAfterFlag, OutsOnly>, u"-5\r2.75\r1\r7\rTotal"},
        {"outs left alone", Forward<&FakeSheet::LeaveOutsAlone>, u"\r0\r0\r0\r"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Num(8) is argument 1 in every case, even for operations that read no argument.
        const Outcome outcome = Call(c.row, {Num(8)});
        EXPECT_EQ(outcome.code, 0);
        EXPECT_EQ(outcome.Text(), c.list);
    }
    // The outs start at 0, false and none before the operation sees them.
    EXPECT_EQ(sheet.received, (Strings{"0", "0", "false", "null text"}));

    // A false flag still yields a full list starting with 0, and a null text becomes an empty last
    // element.
    sheet.flag = false;
    sheet.textIsNone = true;
    EXPECT_EQ(Call(Forward<&FakeSheet::ListAfterFlag>, {Num(8)}).Text(), u"0\r-5\r2.75\r0\r7\r");
    EXPECT_EQ(sheet.received, Strings{"8"});
    // A null text answer leaves the first element empty.
    EXPECT_EQ(Call(Forward<&FakeSheet::ListAfterText>).Text(), u"\r-5");
}

// Flags, integers, enumerations and reals all come back as numbers. An enumeration gives its
// underlying value: Dark is 7.
TEST_F(ForwardTest, TheResultFollowsTheReturnType) {
    const struct {
        const char* what;
        fmx_ExternalFunction row;
        double number;
    } numbers[] = {
        {"flag", Forward<&FakeSheet::AnswerFlag>, 1},
        {"integer", Forward<&FakeSheet::AnswerInteger>, -5},
        {"enumeration", Forward<&FakeSheet::AnswerShade>, 7},
        {"real", Forward<&FakeSheet::AnswerReal>, 2.75},
    };
    for (const auto& c : numbers) {
        SCOPED_TRACE(c.what);
        const Outcome outcome = Call(c.row);
        EXPECT_EQ(outcome.code, 0);
        EXPECT_EQ(outcome.Number(), c.number);
    }
    sheet.flag = false;
    EXPECT_EQ(Call(Forward<&FakeSheet::AnswerFlag>).Number(), 0) << "a false answer is a success";

    EXPECT_EQ(Call(Forward<&FakeSheet::AnswerText>).Text(), u"Total");
    sheet.textIsNone = true;
    // A null text sets no result, yet the code stays 0.
    Outcome none = Call(Forward<&FakeSheet::AnswerText>);
    EXPECT_EQ(none.code, 0);
    EXPECT_TRUE(none.Untouched()) << "no text sets no result";

    none = Call(Forward<&FakeSheet::AnswerNothing>);
    EXPECT_EQ(none.code, 0);
    EXPECT_TRUE(none.Untouched());
}

// Each object answer registers a fresh handle whose root is book_, the workbook argument 0's sheet
// was registered under.
TEST_F(ForwardTest, AnObjectAnswerIsANewHandleUnderArgumentZerosWorkbook) {
    sheet.object = &otherFormat;
    const int32_t first = static_cast<int32_t>(Call(Forward<&FakeSheet::AnswerObject>).Number());
    const int32_t second = static_cast<int32_t>(Call(Forward<&FakeSheet::AnswerObject>).Number());
    EXPECT_NE(first, second) << "every call registers anew";
    for (int32_t handle : {first, second}) {
        EXPECT_EQ(LookupHandle(handle, HandleKind::Format), &otherFormat);
        ASSERT_NE(FindHandleEntry(handle), nullptr);
        EXPECT_EQ(FindHandleEntry(handle)->root, book_);
    }

    // No object is registered as it is, and the handle then names nothing.
    sheet.object = nullptr;
    const int32_t empty = static_cast<int32_t>(Call(Forward<&FakeSheet::AnswerObject>).Number());
    EXPECT_EQ(LookupHandle(empty, HandleKind::Format), nullptr);
}

// A workbook error after the operation: code 1 with the workbook's message, no result of any kind,
// and no handle spent.
TEST_F(ForwardTest, AFailingWorkbookCheckSetsNoResult) {
    // The ten rows cover every answer kind and three value-list shapes.
    const fmx_ExternalFunction rows[] = {
        Forward<&FakeSheet::AnswerFlag>,       Forward<&FakeSheet::AnswerInteger>,
        Forward<&FakeSheet::AnswerShade>,      Forward<&FakeSheet::AnswerReal>,
        Forward<&FakeSheet::AnswerText>,       Forward<&FakeSheet::AnswerNothing>,
        Forward<&FakeSheet::AnswerObject>,     Forward<&FakeSheet::ListAfterFlag>,
        Forward<&FakeSheet::ListAfterNothing>, Forward<&FakeSheet::ListAfterText>,
    };
    sheet.object = &otherFormat;
    // Registering a book with no object probes the next handle number. The assertion below relies
    // on handles being handed out consecutively.
    const int32_t before = RegisterHandle(0, HandleKind::Book, nullptr);
    for (fmx_ExternalFunction row : rows) {
        // The sheet leaves "ok" after each operation; the check reads the message set here instead.
        FakeBook refusing{"cell is outside the grid"};
        const int32_t refusingBook =
            RegisterHandle(0, HandleKind::Book, static_cast<kit::IBookT*>(&refusing));
        const int32_t sheetOfRefusing = RegisterHandle(refusingBook, HandleKind::Sheet, &sheet);
        // The workbook's message must replace this earlier text, not be appended to it.
        ThreadLastError().message = "earlier";
        const Outcome outcome = CallWith(row, {Num(sheetOfRefusing), Num(1)});
        // The round's handles are released before the next round registers new ones.
        ReleaseHandle(refusingBook);
        EXPECT_EQ(outcome.code, -1);
        EXPECT_EQ(outcome.lastCode, 1);
        EXPECT_EQ(outcome.lastMessage, "cell is outside the grid");
        EXPECT_TRUE(outcome.Untouched());
    }
    // Two handles per round (the workbook and its sheet), none for the failed object answers.
    const int32_t after = RegisterHandle(0, HandleKind::Book, nullptr);
    // Ten rows: after = before + 1 (before itself) + 20 = before + 21. Any handle spent on a
    // refused object answer would raise it.
    EXPECT_EQ(after, before + 1 + 2 * static_cast<int32_t>(std::size(rows)));
    ReleaseHandle(before);
    ReleaseHandle(after);
}

// The kit's texts live only until its next call on the workbook, and the check is such a call: texts
// are copied before it.
TEST_F(ForwardTest, TextsAreCopiedBeforeTheCheckAsksTheWorkbook) {
    // Its ErrorMessage overwrites the sheet's text with '#' characters, standing in for a kit that
    // invalidates texts on its next workbook call.
    class ForgetfulBook : public FakeBook {
      public:
        ForgetfulBook(std::u16string& text) : FakeBook("ok"), text_(text) {}
        const char* ErrorMessage() const override {
            text_.assign(text_.size(), u'#');
            return "ok";
        }

      private:
        std::u16string& text_;
    };
    ForgetfulBook forgetful(sheet.text);
    const int32_t forgetfulBook = RegisterHandle(0, HandleKind::Book, static_cast<kit::IBookT*>(&forgetful));
    const int32_t forgetfulSheet = RegisterHandle(forgetfulBook, HandleKind::Sheet, &sheet);

    // The result still reads "Total", so the text was copied before the check ran.
    EXPECT_EQ(CallWith(Forward<&FakeSheet::AnswerText>, {Num(forgetfulSheet)}).Text(), u"Total");
    // The previous call overwrote the text through the check, so it is restored first.
    sheet.text = u"Total";
    EXPECT_EQ(CallWith(Forward<&FakeSheet::ListAfterText>, {Num(forgetfulSheet)}).Text(), u"Total\r-5");
    ReleaseHandle(forgetfulBook);
}

// One four-argument call: the size once, argument 0 once, and the getters' own calls for the three
// numbers (AtAsNumber, then AsLong or AsFloat); an optional argument left out costs nothing, and a
// call that sets no result makes no further host call.
TEST_F(ForwardTest, AFourArgumentCallAsksTheHostOnlyForWhatItReads) {
    // Expected host calls per row: 1 for the size, 2 for argument 0, and 2 for each of the three
    // numbers, so 1 + 2 + 6 = 9. The second row must also cost 9, so its absent format is never
    // read. Both operations return void, so no result call is added.
    const struct {
        const char* what;
        fmx_ExternalFunction row;
    } rows[] = {
        {"three numbers", Forward<&FakeSheet::WriteNumber>},
        {"three numbers and an optional format", Forward<&FakeSheet::WriteNumberFormatted>},
    };
    for (const auto& c : rows) {
        SCOPED_TRACE(c.what);
        const uint64_t before = fmwrapper::CallCount();
        const Outcome outcome = Call(c.row, {Num(3), Num(4), Num(2.5)});
        EXPECT_EQ(fmwrapper::CallCount() - before, 1u + 2u + 3u * 2u);
        EXPECT_EQ(outcome.code, 0);
        EXPECT_EQ(sheet.received[0], "3");
        EXPECT_EQ(sheet.received[2], "2.5");
    }
}

// QT_Sheet_SetMerge ( sheet ; rowFirst ; rowLast ; colFirst ; colLast ), 5-5 arguments, and
// QT_Sheet_GetMerge ( sheet ; row ; col ), 3-3, as rows over operations of the kit's form.
TEST_F(ForwardTest, MergeRowsSetAndGetAMergedRange) {
    // Ids 1826 and 1827 fall within the sheet range 1800 to 1919 of the expected ids.
    const FunctionEntry setMerge{1827, Forward<&FakeSheet::SetMerge>, 5, 5};
    const FunctionEntry getMerge{1826, Forward<&FakeSheet::GetMerge>, 3, 3};

    // The true answer comes back as 1, and the range is stored as rows 2 to 4 and columns 1 to 3.
    EXPECT_EQ(Call(setMerge.callback, {Num(2), Num(4), Num(1), Num(3)}).Number(), 1);
    EXPECT_EQ(sheet.received, (Strings{"2", "4", "1", "3"}));

    // Cell (3, 2) lies inside that range. The list is the flag 1 followed by rowFirst, rowLast,
    // colFirst and colLast.
    const Outcome found = Call(getMerge.callback, {Num(3), Num(2)});
    EXPECT_EQ(found.code, 0);
    EXPECT_EQ(found.Text(), u"1\r2\r4\r1\r3");
    EXPECT_EQ(sheet.received, (Strings{"3", "2"}));

    // No range contains (9, 9). Refuse puts its message in workbook_, the book the check reads, so
    // the call fails with code 1 and sets no result.
    const Outcome refused = Call(getMerge.callback, {Num(9), Num(9)});
    EXPECT_EQ(refused.code, -1);
    EXPECT_EQ(refused.lastCode, 1);
    EXPECT_EQ(refused.lastMessage, "no merged range contains the cell");
    EXPECT_TRUE(refused.Untouched());

    // rowFirst 4 is greater than rowLast 2, so the range is refused and nothing is stored.
    const Outcome inverted = Call(setMerge.callback, {Num(4), Num(2), Num(1), Num(3)});
    EXPECT_EQ(inverted.lastCode, 1);
    EXPECT_EQ(inverted.lastMessage, "invalid merged range");
    EXPECT_TRUE(inverted.Untouched());
}

}  // namespace
}  // namespace hq::test
