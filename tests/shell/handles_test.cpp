// The per-thread handle registry: numbering, roots and children, lookup failures and release.
#include <shell/exception.h>
#include <shell/handles.h>

#include <algorithm>
#include <thread>

#include "shell_test_support.h"

namespace hq::test {
namespace {

// Fixture whose helper checks a failed lookup, and whose two ints exist only so their addresses
// can be registered as workbook objects and compared with what lookups return.
class HandlesTest : public ShellTest {
  protected:
    // Expects LookupHandle to fail with this code and message.
    static void ExpectLookupFailure(int32_t handle, HandleKind kind, int16_t code,
                                    const std::string& message) {
        // Only ZdPlugin_Exception is caught here, so any other exception type leaves the helper
        // and fails the test. A lookup that returns normally is reported with ADD_FAILURE, and the
        // test keeps running.
        try {
            LookupHandle(handle, kind);
            ADD_FAILURE() << "lookup of " << handle << " as " << KindName(kind) << " succeeded";
        } catch (const ZdPlugin_Exception& e) {
            EXPECT_EQ(e.code(), code);
            EXPECT_EQ(std::string(e.what()), message);
        }
    }

    int book = 0, otherBook = 0;
};

// Numbers come from one counter whatever the parent or kind: a sheet registered under `first`
// still takes first + 2, right after the second book.
TEST_F(HandlesTest, NumbersAreConsecutiveAcrossRegistrations) {
    int objects[3];
    const int32_t first = RegisterHandle(0, HandleKind::Book, &objects[0]);
    const int32_t second = RegisterHandle(0, HandleKind::Book, &objects[1]);
    const int32_t third = RegisterHandle(first, HandleKind::Sheet, &objects[2]);
    // Numbers are positive; a handle of 0 is read as no object at all (see the not-found test
    // below).
    EXPECT_GT(first, 0);
    EXPECT_EQ(second, first + 1);
    EXPECT_EQ(third, first + 2);
    ReleaseHandle(first);
    ReleaseHandle(second);
    // After first and second are released, the next number is first + 3. A freed number is never
    // handed out again.
    EXPECT_EQ(RegisterHandle(0, HandleKind::Book, &objects[0]), first + 3);  // never reused
}

// The registry is flat: a workbook holds every object under it, whatever its depth.
TEST_F(HandlesTest, EveryObjectIsRegisteredUnderItsRootWorkbook) {
    int sheetObject = 0, formatObject = 0, fontObject = 0, filterObject = 0, columnObject = 0;
    const int32_t bookHandle = RegisterHandle(0, HandleKind::Book, &book);
    const int32_t sheet = RegisterHandle(bookHandle, HandleKind::Sheet, &sheetObject);
    const int32_t filter = RegisterHandle(sheet, HandleKind::AutoFilter, &filterObject);
    const int32_t column = RegisterHandle(filter, HandleKind::FilterColumn, &columnObject);
    const int32_t format = RegisterHandle(sheet, HandleKind::Format, &formatObject);
    const int32_t font = RegisterHandle(format, HandleKind::Font, &fontObject);

    const HandleEntry* bookEntry = FindHandleEntry(bookHandle);
    ASSERT_NE(bookEntry, nullptr);
    EXPECT_EQ(bookEntry->root, 0);
    EXPECT_EQ(bookEntry->kind, HandleKind::Book);
    // Grandchildren (filter under sheet, column under filter, font under format) are listed at the
    // book itself, in registration order, not at their direct parent.
    EXPECT_EQ(bookEntry->children, (std::vector<int32_t>{sheet, filter, column, format, font}));
    for (int32_t handle : {sheet, filter, column, format, font}) {
        SCOPED_TRACE(handle);
        ASSERT_NE(FindHandleEntry(handle), nullptr);
        // Each descendant's root is the book, and its own children list stays empty.
        EXPECT_EQ(FindHandleEntry(handle)->root, bookHandle);
        EXPECT_TRUE(FindHandleEntry(handle)->children.empty());
    }
    EXPECT_EQ(LookupHandle(bookHandle, HandleKind::Book), &book);
    EXPECT_EQ(LookupHandle(sheet, HandleKind::Sheet), &sheetObject);
    EXPECT_EQ(LookupHandle(column, HandleKind::FilterColumn), &columnObject);
    EXPECT_EQ(LookupHandle(font, HandleKind::Font), &fontObject);
}

// A parent number that is not registered is not an error. The entry becomes a root (root 0), like
// a book.
TEST_F(HandlesTest, UnknownParentMakesANewRootAndNoObjectIsKeptAsNone) {
    const int32_t orphan = RegisterHandle(987654321, HandleKind::Sheet, nullptr);
    ASSERT_NE(FindHandleEntry(orphan), nullptr);
    EXPECT_EQ(FindHandleEntry(orphan)->root, 0);
    // A null object is stored as given and returned as nullptr, without throwing.
    EXPECT_EQ(LookupHandle(orphan, HandleKind::Sheet), nullptr);
}

// Releasing a workbook removes it and all its children, including a second registration of the
// same object (sheetAgain). The other workbook and its sheet stay found.
TEST_F(HandlesTest, ReleaseErasesTheWorkbookAndEverythingUnderItOnly) {
    int sheetObject = 0, otherSheetObject = 0;
    const int32_t bookHandle = RegisterHandle(0, HandleKind::Book, &book);
    const int32_t sheet = RegisterHandle(bookHandle, HandleKind::Sheet, &sheetObject);
    const int32_t sheetAgain = RegisterHandle(bookHandle, HandleKind::Sheet, &sheetObject);
    const int32_t otherHandle = RegisterHandle(0, HandleKind::Book, &otherBook);
    const int32_t otherSheet = RegisterHandle(otherHandle, HandleKind::Sheet, &otherSheetObject);

    ReleaseHandle(bookHandle);
    for (int32_t handle : {bookHandle, sheet, sheetAgain}) EXPECT_EQ(FindHandleEntry(handle), nullptr);
    // A released child is unknown: code 10, and the message has two blanks before '#'.
    ExpectLookupFailure(sheet, HandleKind::Sheet, 10,
                        "Sheet object  #" + std::to_string(sheet) + " not found");
    EXPECT_EQ(LookupHandle(otherHandle, HandleKind::Book), &otherBook);
    EXPECT_EQ(LookupHandle(otherSheet, HandleKind::Sheet), &otherSheetObject);

    ReleaseHandle(bookHandle);  // released already: nothing happens
    ReleaseHandle(0);
    EXPECT_EQ(FindHandleEntry(otherHandle)->children, std::vector<int32_t>{otherSheet});
}

// Lookups of the same handles call after call are answered from what the registry found last; a release
// must make them unknown at once, and registrations that grow the table must leave them found.
TEST_F(HandlesTest, RepeatedLookupsNoticeReleasesAndGrowth) {
    int sheetObject = 0, otherSheetObject = 0;
    const int32_t bookHandle = RegisterHandle(0, HandleKind::Book, &book);
    const int32_t sheet = RegisterHandle(bookHandle, HandleKind::Sheet, &sheetObject);
    const int32_t otherHandle = RegisterHandle(0, HandleKind::Book, &otherBook);
    const int32_t otherSheet = RegisterHandle(otherHandle, HandleKind::Sheet, &otherSheetObject);

    // Two rounds, so the second round is answered from the remembered earlier lookup and must give
    // the same entry and root.
    for (int round = 0; round < 2; ++round) {
        const HandleWithRoot found = FindHandleAndRoot(sheet);
        ASSERT_NE(found.entry, nullptr);
        EXPECT_EQ(found.entry->object, &sheetObject);
        ASSERT_NE(found.root, nullptr);
        EXPECT_EQ(found.root->object, &book);
        // For a workbook, the root that FindHandleAndRoot reports is the workbook's own entry.
        EXPECT_EQ(FindHandleAndRoot(bookHandle).root, FindHandleEntry(bookHandle));
    }

    // Enough registrations to rehash the table while the sheet and its workbook are the ones remembered.
    std::vector<int32_t> more;
    // 500 format registrations under the other book. The sheet and its book, looked up last, must
    // still resolve after the table grows.
    for (int i = 0; i < 500; ++i) more.push_back(RegisterHandle(otherHandle, HandleKind::Format, &otherBook));
    EXPECT_EQ(LookupHandle(sheet, HandleKind::Sheet), &sheetObject);
    EXPECT_EQ(FindHandleAndRoot(sheet).root->object, &book);
    EXPECT_EQ(LookupHandle(more.back(), HandleKind::Format), &otherBook);

    // Releasing one child removes only that entry. Its workbook stays registered (checked at 175).
    ReleaseHandle(sheet);  // a release of one object, not of its workbook
    EXPECT_EQ(FindHandleEntry(sheet), nullptr);
    // Both the entry and the root come back null for a released child, even though its lookup was
    // the one remembered.
    EXPECT_EQ(FindHandleAndRoot(sheet).entry, nullptr);
    EXPECT_EQ(FindHandleAndRoot(sheet).root, nullptr);
    ExpectLookupFailure(sheet, HandleKind::Sheet, 10,
                        "Sheet object  #" + std::to_string(sheet) + " not found");
    EXPECT_EQ(LookupHandle(bookHandle, HandleKind::Book), &book);

    // This lookup makes otherSheet the remembered one. Releasing its workbook next then checks
    // that the remembered answer is dropped too.
    ASSERT_NE(FindHandleAndRoot(otherSheet).root, nullptr);
    ReleaseHandle(otherHandle);
    EXPECT_EQ(FindHandleEntry(otherHandle), nullptr);
    EXPECT_EQ(FindHandleAndRoot(otherSheet).entry, nullptr);
    // The 500 formats went with their workbook.
    EXPECT_EQ(FindHandleEntry(more.back()), nullptr);
    EXPECT_EQ(LookupHandle(bookHandle, HandleKind::Book), &book);

    // A new registration right after a release is found, under its own root.
    const int32_t newSheet = RegisterHandle(bookHandle, HandleKind::Sheet, &otherSheetObject);
    // A handle registered right after a release is found, with its book as root.
    EXPECT_EQ(LookupHandle(newSheet, HandleKind::Sheet), &otherSheetObject);
    EXPECT_EQ(FindHandleAndRoot(newSheet).root->object, &book);
}

// A not-found message is the kind name, two blanks, '#', and the number in decimal, with a sign
// when negative. INT32_MAX is printed in full.
TEST_F(HandlesTest, NotFoundMessagesHaveTwoBlanksBeforeTheNumber) {
    EXPECT_EQ(HandleNotFoundMessage(0, HandleKind::Sheet), "Sheet object  #0 not found");
    EXPECT_EQ(HandleNotFoundMessage(-3, HandleKind::Sheet), "Sheet object  #-3 not found");
    EXPECT_EQ(HandleNotFoundMessage(2147483647, HandleKind::FilterColumn),
              "FilterColumn object  #2147483647 not found");

    // Code 0 and the message "before" make it visible if handle 0 writes anything to the last
    // error.
    SetLastErrorCode(0);
    SetLastErrorMessage("before");
    EXPECT_EQ(LookupHandle(0, HandleKind::Sheet), nullptr);  // 0 means no object: no error
    EXPECT_EQ(ThreadLastError().code, 0);
    EXPECT_EQ(ThreadLastError().message, "before");

    // Negative and never-issued numbers both fail as not found, code 10.
    ExpectLookupFailure(-3, HandleKind::Sheet, 10, "Sheet object  #-3 not found");
    ExpectLookupFailure(999999999, HandleKind::Book, 10, "Book object  #999999999 not found");
}

// A lookup of the wrong kind throws code -2, with the message "<asked> expected. Found
// <registered>". The entry is left as it was and still answers when asked for its own kind.
TEST_F(HandlesTest, WrongKindNamesBothKindsAndLeavesTheEntryWorking) {
    int sheetObject = 0;
    const int32_t bookHandle = RegisterHandle(0, HandleKind::Book, &book);
    const int32_t sheet = RegisterHandle(bookHandle, HandleKind::Sheet, &sheetObject);
    ExpectLookupFailure(sheet, HandleKind::Book, -2, "Book expected. Found Sheet");
    ExpectLookupFailure(bookHandle, HandleKind::Format, -2, "Format expected. Found Book");
    EXPECT_EQ(LookupHandle(sheet, HandleKind::Sheet), &sheetObject);
}

// Every kind is found only as itself, and the message names the kinds by their texts.
TEST_F(HandlesTest, EachKindIsFoundOnlyAsItself) {
    // Pairs each kind with the text KindName must give for it.
    const struct {
        HandleKind kind;
        const char* name;
    } kinds[] = {
        {HandleKind::Book, "Book"},
        {HandleKind::Sheet, "Sheet"},
        {HandleKind::Format, "Format"},
        {HandleKind::Font, "Font"},
        {HandleKind::AutoFilter, "AutoFilter"},
        {HandleKind::FilterColumn, "FilterColumn"},
    };
    int object = 0;
    // Each kind is registered as a root and looked up as all six kinds: 36 lookups per run, 6 of
    // which return the object and 30 of which fail with -2.
    for (const auto& registered : kinds) {
        const int32_t handle = RegisterHandle(0, registered.kind, &object);
        EXPECT_EQ(KindName(registered.kind), registered.name);
        for (const auto& expected : kinds) {
            SCOPED_TRACE(std::string(registered.name) + " looked up as " + expected.name);
            if (expected.kind == registered.kind) {
                EXPECT_EQ(LookupHandle(handle, expected.kind), &object);
            } else {
                ExpectLookupFailure(handle, expected.kind, -2,
                                    std::string(expected.name) + " expected. Found " + registered.name);
            }
        }
        EXPECT_EQ(HandleNotFoundMessage(7, registered.kind),
                  std::string(registered.name) + " object  #7 not found");
        // Releasing the handle keeps each pass down to the handle it just registered.
        ReleaseHandle(handle);
    }
}

// The registry belongs to the thread, but the counter is shared by the whole process.
TEST_F(HandlesTest, HandlesBelongToTheThreadThatRegisteredThem) {
    const int32_t mine = RegisterHandle(0, HandleKind::Book, &book);
    int32_t theirs = 0;
    // foundMine starts true and failure starts empty, so a thread that never ran its checks fails
    // both expectations below.
    bool foundMine = true;
    std::string failure;
    std::thread other([&] {
        foundMine = FindHandleEntry(mine) != nullptr;
        try {
            LookupHandle(mine, HandleKind::Book);
        } catch (const ZdPlugin_Exception& e) {
            failure = std::to_string(e.code()) + " " + e.what();
        }
        theirs = RegisterHandle(0, HandleKind::Book, &otherBook);
    });
    other.join();

    EXPECT_FALSE(foundMine);
    // In another thread, a lookup of this thread's book fails as not found (code 10), not as a
    // wrong kind.
    EXPECT_EQ(failure, "10 Book object  #" + std::to_string(mine) + " not found");
    EXPECT_GT(theirs, mine);  // one process-wide counter
    // The other thread's book is unknown here, even though its number is higher than ours.
    EXPECT_EQ(FindHandleEntry(theirs), nullptr);
    EXPECT_EQ(LookupHandle(mine, HandleKind::Book), &book);
}

// 4 threads each register 500 books at once, 2000 in all.
TEST_F(HandlesTest, ConcurrentRegistrationsNeverShareANumber) {
    constexpr int kThreads = 4;
    constexpr int kPerThread = 500;
    // issued is sized before the threads start, and each thread appends only to its own vector, so
    // the threads never write to the same vector.
    std::vector<std::vector<int32_t>> issued(kThreads);
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        threads.emplace_back([&issued, t] {
            for (int i = 0; i < kPerThread; ++i)
                issued[t].push_back(RegisterHandle(0, HandleKind::Book, nullptr));
        });
    }
    for (std::thread& thread : threads) thread.join();
    std::vector<int32_t> all;
    for (const auto& numbers : issued) all.insert(all.end(), numbers.begin(), numbers.end());
    std::sort(all.begin(), all.end());
    // After sorting, adjacent_find returns end only when no two neighbours are equal, which means
    // no number was issued twice. The size check confirms that all 2000 numbers were collected.
    EXPECT_EQ(std::adjacent_find(all.begin(), all.end()), all.end());
    EXPECT_EQ(all.size(), static_cast<size_t>(kThreads * kPerThread));
}

}  // namespace
}  // namespace hq::test
