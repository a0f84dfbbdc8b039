// The workbook error check: the root workbook's message decides, reached from any handle under it;
// and the checked setters, which write their result only after a passing check.
#include <fmwrapper/host.h>
#include <gtest/gtest.h>
#include <shell/exception.h>
#include <shell/handles.h>
#include <shell/last_error.h>

#include <string>

#include "fake_book.h"
#include "functions/book_error_check.h"

namespace hq::test {
namespace {

// A result owned by the test.
struct Result {
    fmx_Data raw;
    fmx::Data data{&raw};
};

class BookErrorTest : public ::testing::Test {
  protected:
    void SetUp() override {
        bookHandle = RegisterHandle(0, HandleKind::Book, static_cast<kit::IBookT*>(&fake));
        sheet = RegisterHandle(bookHandle, HandleKind::Sheet, &sheetObject);
        format = RegisterHandle(sheet, HandleKind::Format, &formatObject);
        SetLastErrorCode(3);
        SetLastErrorMessage("previous failure");
    }
    // The fake workbook ends with the test; so do the handles that point at it.
    void TearDown() override {
        ReleaseHandle(bookHandle);
        ThreadLastError() = LastError{};
    }

    FakeBook fake{"ok"};
    int sheetObject = 0, formatObject = 0;
    int32_t bookHandle = 0, sheet = 0, format = 0;
};

TEST_F(BookErrorTest, OnlyATextOtherThanOkIsAnError) {
    struct Case {
        const char* message;
        int16_t expected;
        std::string lastMessage;
    };
    const Case cases[] = {
        {"ok", 0, ""},    {"", 0, ""},
        {nullptr, 0, ""}, {"invalid sheet index", 1, "invalid sheet index"},
        {"OK", 1, "OK"},  {"ok ", 1, "ok "},
    };
    for (const Case& c : cases) {
        for (int32_t handle : {bookHandle, sheet, format}) {
            SCOPED_TRACE(testing::Message() << (c.message ? c.message : "(none)") << " via " << handle);
            fake.SetMessage(c.message);
            SetLastErrorMessage("previous failure");
            EXPECT_EQ(CheckBookError(handle), c.expected);
            EXPECT_EQ(ThreadLastError().message, c.lastMessage);
            EXPECT_EQ(ThreadLastError().code, 3);  // the check never writes the code
        }
    }
}

TEST_F(BookErrorTest, UnregisteredHandleClearsTheMessageAndPasses) {
    fake.SetMessage("broken");
    EXPECT_EQ(CheckBookError(0), 0);
    EXPECT_EQ(ThreadLastError().message, "");
    SetLastErrorMessage("previous failure");
    EXPECT_EQ(CheckBookError(-7), 0);
    EXPECT_EQ(ThreadLastError().message, "");
}

TEST_F(BookErrorTest, MissingRootIsCode10) {
    // No public operation leaves an entry without its root, so the entry is pointed at a root
    // this thread never held: the state a corrupted registry would be in.
    const int32_t looseBook = RegisterHandle(0, HandleKind::Book, static_cast<kit::IBookT*>(&fake));
    const int32_t looseSheet = RegisterHandle(looseBook, HandleKind::Sheet, &sheetObject);
    const HandleEntry* entry = FindHandleEntry(looseSheet);
    ASSERT_NE(entry, nullptr);
    const_cast<HandleEntry*>(entry)->root = looseBook + 1000000;  // a root this thread never held
    try {
        CheckBookError(looseSheet);
        ADD_FAILURE() << "no exception";
    } catch (const ZdPlugin_Exception& e) {
        EXPECT_EQ(e.code(), 10);
        EXPECT_STREQ(e.what(), "ZdPlugin_Exception");
    }
    EXPECT_EQ(ThreadLastError().message, "");
}

TEST_F(BookErrorTest, WorkbookRegisteredAsNoneReportsNoError) {
    const int32_t noBook = RegisterHandle(0, HandleKind::Book, nullptr);
    const int32_t sheetOfNoBook = RegisterHandle(noBook, HandleKind::Sheet, &sheetObject);
    EXPECT_EQ(CheckBookError(noBook), 0);
    EXPECT_EQ(CheckBookError(sheetOfNoBook), 0);
    EXPECT_EQ(ThreadLastError().message, "");
}

TEST_F(BookErrorTest, CheckedSettersWriteOnlyAfterAPassingCheck) {
    Result passed;
    EXPECT_EQ(SetResultNumberChecked(sheet, 17, passed.data), 0);
    EXPECT_EQ(passed.raw.kind, fmx_Data::Kind::Number);
    EXPECT_EQ(passed.raw.number.value, 17);

    Result wide;
    EXPECT_EQ(SetResultWideChecked(sheet, u"Sheet1", wide.data), 0);
    EXPECT_EQ(wide.raw.text.units, u"Sheet1");

    Result utf8;
    EXPECT_EQ(SetResultUtf8Checked(sheet, "ok", utf8.data), 0);
    EXPECT_EQ(utf8.raw.text.units, u"ok");

    fake.SetMessage("cell is outside the XLS grid");
    Result failed[3];
    EXPECT_EQ(SetResultNumberChecked(sheet, 17, failed[0].data), 1);
    EXPECT_EQ(SetResultWideChecked(sheet, u"Sheet1", failed[1].data), 1);
    EXPECT_EQ(SetResultUtf8Checked(sheet, "x", failed[2].data), 1);
    for (const Result& result : failed) EXPECT_EQ(result.raw.kind, fmx_Data::Kind::Empty);
    EXPECT_EQ(ThreadLastError().message, "cell is outside the XLS grid");
}

}  // namespace
}  // namespace hq::test
