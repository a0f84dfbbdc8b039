// The per-thread handle registry: numbering, roots and children, lookup failures, release, and the
// workbook error check.
#include <shell/exception.h>
#include <shell/handles.h>

#include <algorithm>
#include <thread>

#include "fake_book.h"
#include "shell_test_support.h"

namespace hq::test {
namespace {

class HandlesTest : public ShellTest {
  protected:
    // Expects LookupHandle to fail with this code and message.
    static void ExpectLookupFailure(int32_t handle, const char* kind, int16_t code,
                                    const std::string& message) {
        try {
            LookupHandle(handle, kind);
            ADD_FAILURE() << "lookup of " << handle << " as " << kind << " succeeded";
        } catch (const ZdPlugin_Exception& e) {
            EXPECT_EQ(e.code(), code);
            EXPECT_EQ(std::string(e.what()), message);
        }
    }

    int book = 0, otherBook = 0;
};

TEST_F(HandlesTest, NumbersAreConsecutiveAcrossRegistrations) {
    int objects[3];
    const int32_t first = RegisterHandle(0, kKindBook, &objects[0]);
    const int32_t second = RegisterHandle(0, kKindBook, &objects[1]);
    const int32_t third = RegisterHandle(first, kKindSheet, &objects[2]);
    EXPECT_GT(first, 0);
    EXPECT_EQ(second, first + 1);
    EXPECT_EQ(third, first + 2);
    ReleaseHandle(first);
    ReleaseHandle(second);
    EXPECT_EQ(RegisterHandle(0, kKindBook, &objects[0]), first + 3);  // never reused
}

TEST_F(HandlesTest, EveryObjectIsRegisteredUnderItsRootWorkbook) {
    int sheetObject = 0, formatObject = 0, fontObject = 0, filterObject = 0, columnObject = 0;
    const int32_t bookHandle = RegisterHandle(0, kKindBook, &book);
    const int32_t sheet = RegisterHandle(bookHandle, kKindSheet, &sheetObject);
    const int32_t filter = RegisterHandle(sheet, kKindAutoFilter, &filterObject);
    const int32_t column = RegisterHandle(filter, kKindFilterColumn, &columnObject);
    const int32_t format = RegisterHandle(sheet, kKindFormat, &formatObject);
    const int32_t font = RegisterHandle(format, kKindFont, &fontObject);

    const HandleEntry* bookEntry = FindHandleEntry(bookHandle);
    ASSERT_NE(bookEntry, nullptr);
    EXPECT_EQ(bookEntry->root, 0);
    EXPECT_EQ(bookEntry->kind, "Book");
    EXPECT_EQ(bookEntry->children, (std::vector<int32_t>{sheet, filter, column, format, font}));
    for (int32_t handle : {sheet, filter, column, format, font}) {
        SCOPED_TRACE(handle);
        ASSERT_NE(FindHandleEntry(handle), nullptr);
        EXPECT_EQ(FindHandleEntry(handle)->root, bookHandle);
        EXPECT_TRUE(FindHandleEntry(handle)->children.empty());
    }
    EXPECT_EQ(LookupHandle(bookHandle, kKindBook), &book);
    EXPECT_EQ(LookupHandle(sheet, kKindSheet), &sheetObject);
    EXPECT_EQ(LookupHandle(column, kKindFilterColumn), &columnObject);
    EXPECT_EQ(LookupHandle(font, kKindFont), &fontObject);
}

TEST_F(HandlesTest, UnknownParentMakesANewRootAndNoObjectIsKeptAsNone) {
    const int32_t orphan = RegisterHandle(987654321, kKindSheet, nullptr);
    ASSERT_NE(FindHandleEntry(orphan), nullptr);
    EXPECT_EQ(FindHandleEntry(orphan)->root, 0);
    EXPECT_EQ(LookupHandle(orphan, kKindSheet), nullptr);
}

TEST_F(HandlesTest, ReleaseErasesTheWorkbookAndEverythingUnderItOnly) {
    int sheetObject = 0, otherSheetObject = 0;
    const int32_t bookHandle = RegisterHandle(0, kKindBook, &book);
    const int32_t sheet = RegisterHandle(bookHandle, kKindSheet, &sheetObject);
    const int32_t sheetAgain = RegisterHandle(bookHandle, kKindSheet, &sheetObject);
    const int32_t otherHandle = RegisterHandle(0, kKindBook, &otherBook);
    const int32_t otherSheet = RegisterHandle(otherHandle, kKindSheet, &otherSheetObject);

    ReleaseHandle(bookHandle);
    for (int32_t handle : {bookHandle, sheet, sheetAgain}) EXPECT_EQ(FindHandleEntry(handle), nullptr);
    ExpectLookupFailure(sheet, kKindSheet, 10, "Sheet object  #" + std::to_string(sheet) + " not found");
    EXPECT_EQ(LookupHandle(otherHandle, kKindBook), &otherBook);
    EXPECT_EQ(LookupHandle(otherSheet, kKindSheet), &otherSheetObject);

    ReleaseHandle(bookHandle);  // released already: nothing happens
    ReleaseHandle(0);
    EXPECT_EQ(FindHandleEntry(otherHandle)->children, std::vector<int32_t>{otherSheet});
}

TEST_F(HandlesTest, NotFoundMessagesHaveTwoBlanksBeforeTheNumber) {
    EXPECT_EQ(HandleNotFoundMessage(0, kKindSheet), "Sheet object  #0 not found");
    EXPECT_EQ(HandleNotFoundMessage(-3, kKindSheet), "Sheet object  #-3 not found");
    EXPECT_EQ(HandleNotFoundMessage(2147483647, kKindFilterColumn),
              "FilterColumn object  #2147483647 not found");

    SetLastErrorCode(0);
    SetLastErrorMessage("before");
    EXPECT_EQ(LookupHandle(0, kKindSheet), nullptr);  // 0 means no object: no error
    EXPECT_EQ(ThreadLastError().code, 0);
    EXPECT_EQ(ThreadLastError().message, "before");

    ExpectLookupFailure(-3, kKindSheet, 10, "Sheet object  #-3 not found");
    ExpectLookupFailure(999999999, kKindBook, 10, "Book object  #999999999 not found");
}

TEST_F(HandlesTest, WrongKindNamesBothKindsAndLeavesTheEntryWorking) {
    int sheetObject = 0;
    const int32_t bookHandle = RegisterHandle(0, kKindBook, &book);
    const int32_t sheet = RegisterHandle(bookHandle, kKindSheet, &sheetObject);
    ExpectLookupFailure(sheet, kKindBook, -2, "Book expected. Found Sheet");
    ExpectLookupFailure(bookHandle, kKindFormat, -2, "Format expected. Found Book");
    ExpectLookupFailure(sheet, "sheet", -2, "sheet expected. Found Sheet");  // kinds compare exactly
    EXPECT_EQ(LookupHandle(sheet, kKindSheet), &sheetObject);
}

TEST_F(HandlesTest, HandlesBelongToTheThreadThatRegisteredThem) {
    const int32_t mine = RegisterHandle(0, kKindBook, &book);
    int32_t theirs = 0;
    bool foundMine = true;
    std::string failure;
    std::thread other([&] {
        foundMine = FindHandleEntry(mine) != nullptr;
        try {
            LookupHandle(mine, kKindBook);
        } catch (const ZdPlugin_Exception& e) {
            failure = std::to_string(e.code()) + " " + e.what();
        }
        theirs = RegisterHandle(0, kKindBook, &otherBook);
    });
    other.join();

    EXPECT_FALSE(foundMine);
    EXPECT_EQ(failure, "10 Book object  #" + std::to_string(mine) + " not found");
    EXPECT_GT(theirs, mine);  // one process-wide counter
    EXPECT_EQ(FindHandleEntry(theirs), nullptr);
    EXPECT_EQ(LookupHandle(mine, kKindBook), &book);
}

TEST_F(HandlesTest, ConcurrentRegistrationsNeverShareANumber) {
    constexpr int kThreads = 4;
    constexpr int kPerThread = 500;
    std::vector<std::vector<int32_t>> issued(kThreads);
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        threads.emplace_back([&issued, t] {
            for (int i = 0; i < kPerThread; ++i) issued[t].push_back(RegisterHandle(0, kKindBook, nullptr));
        });
    }
    for (std::thread& thread : threads) thread.join();
    std::vector<int32_t> all;
    for (const auto& numbers : issued) all.insert(all.end(), numbers.begin(), numbers.end());
    std::sort(all.begin(), all.end());
    EXPECT_EQ(std::adjacent_find(all.begin(), all.end()), all.end());
    EXPECT_EQ(all.size(), static_cast<size_t>(kThreads * kPerThread));
}

class BookErrorTest : public HandlesTest {
  protected:
    void SetUp() override {
        HandlesTest::SetUp();
        bookHandle = RegisterHandle(0, kKindBook, static_cast<kit::IBookT*>(&fake));
        sheet = RegisterHandle(bookHandle, kKindSheet, &sheetObject);
        format = RegisterHandle(sheet, kKindFormat, &formatObject);
        SetLastErrorCode(3);
        SetLastErrorMessage("previous failure");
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
    const int32_t looseBook = RegisterHandle(0, kKindBook, static_cast<kit::IBookT*>(&fake));
    const int32_t looseSheet = RegisterHandle(looseBook, kKindSheet, &sheetObject);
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
    const int32_t noBook = RegisterHandle(0, kKindBook, nullptr);
    const int32_t sheetOfNoBook = RegisterHandle(noBook, kKindSheet, &sheetObject);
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
