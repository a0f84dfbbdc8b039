// QT_Book_ functions over what a workbook holds besides its sheets, called through the host: formats
// and fonts (new, copied, fetched, refused), custom number formats, dates against other programs'
// serial numbers in both date systems, colours, the default font, and the workbook settings.
#include <string>
#include <vector>

#include "style_support.h"

namespace hqtest {
namespace {

const int kNeverIssued = 987654;  // a handle number no registration in these tests reaches

// Builds the lookup failure text: ("Format", 987654) gives "Format object  #987654 not found",
// with its two spaces.
std::string NotFound(const char* kind, double handle) {
    return std::string(kind) + " object  #" + std::to_string(static_cast<long long>(handle)) + " not found";
}

// "1\r2024\r2\r29\r10\r30": the success flag, then year, month, day, hour and minute.
std::string DateList(int year, int month, int day, int hour = 0, int minute = 0) {
    std::string list = "1";
    // Each part follows a CR. DateList(2024, 2, 29) gives "1\r2024\r2\r29\r0\r0", since hour and
    // minute default to 0.
    for (int part : {year, month, day, hour, minute}) list += "\r" + std::to_string(part);
    return list;
}

// Has no members of its own; the tests use StyleTest's calls such as Get, Set, NewFormat, NewFont
// and SavedAndLoaded.
class BookStylesTest : public StyleTest {};

TEST_F(BookStylesTest, SettingSettersWithTheBookAloneSwitchTheSettingOn) {
    // Each pair is a setter and the getter that reads its setting back.
    const char* const settings[][2] = {
        {"QT_Book_SetRgbMode", "QT_Book_RgbMode"},
        {"QT_Book_SetRefR1C1", "QT_Book_RefR1C1"},
        {"QT_Book_SetDate1904", "QT_Book_IsDate1904"},
        {"QT_Book_SetTemplate", "QT_Book_IsTemplate"},
    };
    // An XML and an XLS workbook run the same checks.
    for (const double book : {NewXmlBook(), NewXlsBook()}) {
        for (const auto& setting : settings) {
            SCOPED_TRACE(setting[0]);
            // Each setting starts off in a new workbook.
            EXPECT_EQ(Get(setting[1], book), 0);
            // Called with only the book, the setter switches the setting on, and its result passes
            // IsUntouched.
            EXPECT_TRUE(IsUntouched(Ok(setting[0], {Num(book)})));
            EXPECT_EQ(Get(setting[1], book), 1);
            // Set passes an explicit flag: 0 turns the setting off and 1 turns it on again.
            Set(setting[0], book, 0);
            EXPECT_EQ(Get(setting[1], book), 0);
            Set(setting[0], book, 1);
            EXPECT_EQ(Get(setting[1], book), 1);
        }
    }
}

TEST_F(BookStylesTest, SettingsKeptInTheFileSurviveASaveAndLoad) {
    // An XLS template is the same BIFF8 file as a workbook (only its name says .xlt), so the template flag
    // does not travel in it.
    const struct {
        BookKind kind;
        double templateKept;
    } kinds[] = {{kXlsxKind, 1}, {kXlsKind, 0}};
    // Each kind sets the three file settings, saves, reloads and checks which survived.
    for (const auto& [kind, templateKept] : kinds) {
        SCOPED_TRACE(kind.name);
        const double book = NewBook(kind);
        AddSheet(book, "S");
        Ok("QT_Book_SetRefR1C1", {Num(book)});
        Ok("QT_Book_SetDate1904", {Num(book)});
        Ok("QT_Book_SetTemplate", {Num(book)});
        const double loaded =
            SavedAndLoaded(book, ScratchPath(std::string("settings") + kind.extension), kind);
        EXPECT_EQ(Get("QT_Book_RefR1C1", loaded), 1);
        EXPECT_EQ(Get("QT_Book_IsDate1904", loaded), 1);
        EXPECT_EQ(Get("QT_Book_IsTemplate", loaded), templateKept);

        // A file without them, loaded into a workbook that had them, brings its own; RGB mode is how the
        // calculation talks to the workbook, not file content, and stays.
        const double plain = NewBook(kind);
        AddSheet(plain, "S");
        const std::string plainPath = ScratchPath(std::string("plain") + kind.extension);
        // A plain file with none of the three settings, to be loaded over the workbook that has
        // them.
        ASSERT_EQ(OkNumber("QT_Book_Save", {Num(plain), Txt(plainPath)}), 1);
        Ok("QT_Book_SetRgbMode", {Num(loaded)});
        ASSERT_EQ(OkNumber("QT_Book_Load", {Num(loaded), Txt(plainPath)}), 1);
        EXPECT_EQ(Get("QT_Book_RgbMode", loaded), 1);
        EXPECT_EQ(Get("QT_Book_RefR1C1", loaded), 0);
        EXPECT_EQ(Get("QT_Book_IsDate1904", loaded), 0);
        EXPECT_EQ(Get("QT_Book_IsTemplate", loaded), 0);
    }
}

TEST_F(BookStylesTest, BiffVersionTellsTheKindOfWorkbook) {
    EXPECT_EQ(Get("QT_Book_BiffVersion", NewXlsBook()), 0x600);
    EXPECT_EQ(Get("QT_Book_BiffVersion", NewXmlBook()), 0);
}

TEST_F(BookStylesTest, AddFormatGivesANewFormatEachTimeAndCopiesTheOneItIsGiven) {
    const double book = NewXmlBook();
    // Compared against a baseline rather than 0, so any formats a new workbook starts with do not
    // matter.
    const double before = OkNumber("QT_Book_FormatSize", {Num(book)});
    const double one = NewFormat(book);
    const double two = NewFormat(book);
    EXPECT_NE(one, two);
    EXPECT_EQ(OkNumber("QT_Book_FormatSize", {Num(book)}), before + 2);
    // Editing one format leaves another alone: alignment 3 on one leaves the other at 0.
    Set("QT_Format_SetAlignH", one, 3);
    EXPECT_EQ(Get("QT_Format_AlignH", two), 0);

    Set("QT_Format_SetFillPattern", one, 1);
    // A format handle as argument is copied with its alignment and fill. Later edits to the copy
    // leave the source at 3.
    const double copy = OkNumber("QT_Book_AddFormat", {Num(book), Num(one)});
    EXPECT_EQ(Get("QT_Format_AlignH", copy), 3);
    EXPECT_EQ(Get("QT_Format_FillPattern", copy), 1);
    Set("QT_Format_SetAlignH", copy, 1);
    EXPECT_EQ(Get("QT_Format_AlignH", one), 3);

    // 0 in place of a handle gives a plain format.
    const double plain = OkNumber("QT_Book_AddFormat", {Num(book), Num(0)});
    EXPECT_EQ(Get("QT_Format_AlignH", plain), 0);
}

TEST_F(BookStylesTest, AddFontGivesANewFontEachTimeAndCopiesTheOneItIsGiven) {
    const double book = NewXmlBook();
    const double before = OkNumber("QT_Book_FontSize", {Num(book)});
    const double one = NewFont(book);
    const double two = NewFont(book);
    EXPECT_NE(one, two);
    EXPECT_EQ(OkNumber("QT_Book_FontSize", {Num(book)}), before + 2);

    Ok("QT_Font_SetBold", {Num(one)});
    ASSERT_EQ(OkNumber("QT_Font_SetName", {Num(one), Txt("Consolas")}), 1);
    // The copy takes bold and the name. Unbolding the copy changes neither the source nor the
    // other new font.
    const double copy = OkNumber("QT_Book_AddFont", {Num(book), Num(one)});
    EXPECT_EQ(Get("QT_Font_Bold", copy), 1);
    EXPECT_EQ(OkText("QT_Font_Name", {Num(copy)}), "Consolas");
    Set("QT_Font_SetBold", copy, 0);
    EXPECT_EQ(Get("QT_Font_Bold", one), 1);
    EXPECT_EQ(Get("QT_Font_Bold", two), 0);
}

TEST_F(BookStylesTest, FormatAndFontByIndexGiveAHandleEveryTime) {
    const double book = NewXmlBook();
    const double format = NewFormat(book);
    Set("QT_Format_SetIndent", format, 4);
    // The format just added sits at index FormatSize - 1.
    const double formatIndex = OkNumber("QT_Book_FormatSize", {Num(book)}) - 1;
    const double a = OkNumber("QT_Book_Format", {Num(book), Num(formatIndex)});
    const double b = OkNumber("QT_Book_Format", {Num(book), Num(formatIndex)});
    // Each Format lookup issues a new handle, but both read the indent of the same entry.
    EXPECT_NE(a, b);
    EXPECT_EQ(Get("QT_Format_Indent", a), 4);
    EXPECT_EQ(Get("QT_Format_Indent", b), 4);

    const double font = NewFont(book);
    Set("QT_Font_SetSize", font, 31);
    // The same holds for fonts, with the last font at FontSize - 1.
    const double fontIndex = OkNumber("QT_Book_FontSize", {Num(book)}) - 1;
    const double c = OkNumber("QT_Book_Font", {Num(book), Num(fontIndex)});
    const double d = OkNumber("QT_Book_Font", {Num(book), Num(fontIndex)});
    EXPECT_NE(c, d);
    EXPECT_EQ(Get("QT_Font_Size", c), 31);
    EXPECT_EQ(Get("QT_Font_Size", d), 31);
}

TEST_F(BookStylesTest, AnIndexOutsideTheTablesFailsWithTheKitsMessage) {
    const double book = NewXmlBook();
    // Taken before the failures, so the tables can be checked unchanged afterwards.
    const double formats = OkNumber("QT_Book_FormatSize", {Num(book)});
    const double fonts = OkNumber("QT_Book_FontSize", {Num(book)});
    const struct {
        const char* name;
        double index;
    } cases[] = {
        {"QT_Book_Format", formats}, {"QT_Book_Format", -1}, {"QT_Book_Font", fonts}, {"QT_Book_Font", -1}};
    // One past the end and -1, for each table.
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.name) + " " + std::to_string(c.index));
        const LastErrorSeen seen = Fails(c.name, {Num(book), Num(c.index)});
        EXPECT_EQ(seen.code, 1);
        // The failure message is the workbook's own message, the same text ErrorMessage returns
        // afterwards.
        EXPECT_EQ(seen.message, OkText("QT_Book_ErrorMessage", {Num(book)}));
        EXPECT_NE(seen.message, "ok");
    }
    // Failed lookups add nothing to either table.
    EXPECT_EQ(OkNumber("QT_Book_FormatSize", {Num(book)}), formats);
    EXPECT_EQ(OkNumber("QT_Book_FontSize", {Num(book)}), fonts);
}

// The object argument is looked up before the workbook is tested, so its own failure decides.
TEST_F(BookStylesTest, ABadObjectArgumentFailsWithItsOwnMessageEvenWithoutABook) {
    const double book = NewXmlBook();
    const double sheet = AddSheet(book, "S");
    const double format = NewFormat(book);
    const double font = NewFont(book);
    const struct {
        const char* name;
        double book;
        double object;
        double code;
        std::string message;
    } cases[] = {
        {"QT_Book_AddFormat", 0, kNeverIssued, 10, NotFound("Format", kNeverIssued)},
        {"QT_Book_AddFormat", book, kNeverIssued, 10, NotFound("Format", kNeverIssued)},
        {"QT_Book_AddFormat", 0, sheet, -2, "Format expected. Found Sheet"},
        {"QT_Book_AddFormat", 0, font, -2, "Format expected. Found Font"},
        {"QT_Book_AddFormat", 0, 0, 10, NotFound("Book", 0)},
        {"QT_Book_AddFormat", 0, format, 10, NotFound("Book", 0)},
        {"QT_Book_AddFont", 0, kNeverIssued, 10, NotFound("Font", kNeverIssued)},
        {"QT_Book_AddFont", book, kNeverIssued, 10, NotFound("Font", kNeverIssued)},
        {"QT_Book_AddFont", 0, format, -2, "Font expected. Found Format"},
        {"QT_Book_AddFont", 0, 0, 10, NotFound("Book", 0)},
        {"QT_Book_AddFont", sheet, font, -2, "Book expected. Found Sheet"},
    };
    const double formats = OkNumber("QT_Book_FormatSize", {Num(book)});
    const double fonts = OkNumber("QT_Book_FontSize", {Num(book)});
    // Code 10 marks a handle that is not found and -2 a handle of the wrong kind. Because the book
    // is checked only after the object passes, a good format with book 0 fails on the book.
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.name) + " ( " + std::to_string(c.book) + " ; " + std::to_string(c.object) +
                     " )");
        const LastErrorSeen seen = Fails(c.name, {Num(c.book), Num(c.object)});
        EXPECT_EQ(seen.code, c.code);
        EXPECT_EQ(seen.message, c.message);
    }
    // Each case fails before anything is added, so both table sizes stay as they were.
    EXPECT_EQ(OkNumber("QT_Book_FormatSize", {Num(book)}), formats);
    EXPECT_EQ(OkNumber("QT_Book_FontSize", {Num(book)}), fonts);
}

TEST_F(BookStylesTest, AFormatOrFontOfAnotherWorkbookIsNotCopied) {
    const double book = NewXmlBook();
    const double other = NewXmlBook();
    const double foreignFormat = NewFormat(other);
    const double foreignFont = NewFont(other);
    const double formats = OkNumber("QT_Book_FormatSize", {Num(book)});
    const double fonts = OkNumber("QT_Book_FontSize", {Num(book)});

    // Each pair is a call and a handle from the other workbook. Both are refused with code 1 and
    // the workbook's own message.
    for (const auto& [name, object] :
         {std::pair{"QT_Book_AddFormat", foreignFormat}, std::pair{"QT_Book_AddFont", foreignFont}}) {
        SCOPED_TRACE(name);
        const LastErrorSeen seen = Fails(name, {Num(book), Num(object)});
        EXPECT_EQ(seen.code, 1);
        EXPECT_EQ(seen.message, OkText("QT_Book_ErrorMessage", {Num(book)}));
        EXPECT_NE(seen.message, "ok");
    }
    EXPECT_EQ(OkNumber("QT_Book_FormatSize", {Num(book)}), formats);
    EXPECT_EQ(OkNumber("QT_Book_FontSize", {Num(book)}), fonts);
}

TEST_F(BookStylesTest, CustomNumberFormatsAreNumberedAndReadBack) {
    // Both kinds check numbering, lookup and survival through a file.
    for (const BookKind& kind : {kXlsxKind, kXlsKind}) {
        SCOPED_TRACE(kind.name);
        const double book = NewBook(kind);
        // The text holds a non-ASCII character, which must come back as written.
        const double first = OkNumber("QT_Book_AddCustomNumFormat", {Num(book), Txt("0.0 \"m²\"")});
        const double second = OkNumber("QT_Book_AddCustomNumFormat", {Num(book), Txt("[Red]#,##0;-#,##0")});
        EXPECT_NE(first, second);
        // Adding the same text again returns the id it already has.
        EXPECT_EQ(OkNumber("QT_Book_AddCustomNumFormat", {Num(book), Txt("0.0 \"m²\"")}), first);
        EXPECT_EQ(OkText("QT_Book_CustomNumFormat", {Num(book), Num(first)}), "0.0 \"m²\"");
        EXPECT_EQ(OkText("QT_Book_CustomNumFormat", {Num(book), Num(second)}), "[Red]#,##0;-#,##0");

        // A format that uses one; it survives a save and load with its text.
        const double sheet = AddSheet(book, "S");
        const double format = NewFormat(book);
        // The new format uses the second id, and the cell is written with that format.
        Set("QT_Format_SetNumFormat", format, second);
        ASSERT_EQ(OkNumber("QT_Sheet_WriteNum", {Num(sheet), Num(0), Num(0), Num(-5), Num(format)}), 1);
        const double loaded =
            SavedAndLoaded(book, ScratchPath(std::string("numformats") + kind.extension), kind);
        const double back = OkNumber("QT_Book_GetSheet", {Num(loaded), Num(0)});
        const double loadedFormat = OkNumber("QT_Sheet_CellFormat", {Num(back), Num(0), Num(0)});
        // The loaded id need not equal the one added, so it is read from the cell's format before
        // the text is looked up.
        const double id = Get("QT_Format_NumFormat", loadedFormat);
        EXPECT_EQ(OkText("QT_Book_CustomNumFormat", {Num(loaded), Num(id)}), "[Red]#,##0;-#,##0");
    }
}

TEST_F(BookStylesTest, AnUnknownNumberFormatIdIsRefusedWithTheKitsMessage) {
    const double book = NewXmlBook();
    const double added = OkNumber("QT_Book_AddCustomNumFormat", {Num(book), Txt("0.0000")});
    // One past the added id, two other numbers and -1 are all unknown in this workbook.
    for (const double id : {added + 1, 300.0, 30.0, -1.0}) {
        SCOPED_TRACE(id);
        const LastErrorSeen seen = Fails("QT_Book_CustomNumFormat", {Num(book), Num(id)});
        EXPECT_EQ(seen.code, 1);
        EXPECT_EQ(seen.message, OkText("QT_Book_ErrorMessage", {Num(book)}));
        // The message must contain the id as a whole number, for example "300".
        EXPECT_NE(seen.message.find(std::to_string(static_cast<long long>(id))), std::string::npos)
            << seen.message;
    }
    // Empty format text is refused, and the format added earlier stays readable.
    const LastErrorSeen empty = Fails("QT_Book_AddCustomNumFormat", {Num(book), Txt("")});
    EXPECT_EQ(empty.code, 1);
    EXPECT_NE(empty.message, "ok");
    EXPECT_EQ(OkText("QT_Book_CustomNumFormat", {Num(book), Num(added)}), "0.0000");
}

TEST_F(BookStylesTest, DatePackFeedsTheLastThreeArgumentsToHourMinuteAndSecond) {
    const double book = NewXmlBook();
    const double serial =
        OkNumber("QT_Book_DatePack", {Num(book), Num(2024), Num(2), Num(29), Num(10), Num(30), Num(15)});
    // 45351 is 29 February 2024 in the 1900 system. The time adds 37815 of 86400 seconds, about
    // 0.4377 of a day.
    EXPECT_DOUBLE_EQ(serial, 45351 + (10 * 3600 + 30 * 60 + 15) / 86400.0);
    // Seconds are never part of the unpacked list.
    EXPECT_EQ(OkText("QT_Book_DateUnpack", {Num(book), Num(serial)}), DateList(2024, 2, 29, 10, 30));

    // Year and month alone: day 0 (the last day of the month before) at midnight.
    EXPECT_EQ(OkNumber("QT_Book_DatePack", {Num(book), Num(2024), Num(3)}), 45351);
    // One day later, 1 March itself is 45352.
    EXPECT_EQ(OkNumber("QT_Book_DatePack", {Num(book), Num(2024), Num(3), Num(1)}), 45352);
}

// Calendar dates and the serial numbers other programs gave them: the ISO dates openpyxl and
// XlsxWriter wrote to .xlsx files and the serials of the same cells in the .xls copies LibreOffice
// made, and xlwt's own .xls serial (the .json twins of the shared fixtures).
struct KnownDate {
    // Year through minute are the calendar parts, and serial1900 is their serial in the 1900
    // system.
    int year, month, day, hour, minute;
    double serial1900;
};
// 1 March 1900 is 61, one past the phantom 29 February 1900.
const KnownDate kKnownDates[] = {
    {2024, 2, 29, 0, 0, 45351.0},  {2023, 12, 31, 23, 59, 45291.99930555555},
    {1900, 3, 1, 0, 0, 61.0},      {2020, 1, 1, 0, 0, 43831.0},
    {1999, 12, 31, 0, 0, 36525.0}, {2038, 1, 19, 0, 0, 50424.0},
    {2001, 9, 9, 0, 0, 37143.0},
};
// Days between the two systems' day 0 (31 December 1899 with the phantom 29 February 1900, and
// 1 January 1904).
constexpr double kDays1900To1904 = 1462;

TEST_F(BookStylesTest, DatesMatchOtherProgramsSerialNumbersInBothSystems) {
    const double book1900 = NewXmlBook();
    const double book1904 = NewXlsBook();
    // book1904 is an XLS workbook switched to the 1904 system, so its serials are the 1900 ones
    // less kDays1900To1904.
    Ok("QT_Book_SetDate1904", {Num(book1904)});
    for (const KnownDate& date : kKnownDates) {
        SCOPED_TRACE(std::to_string(date.year) + "-" + std::to_string(date.month) + "-" +
                     std::to_string(date.day));
        const std::string list = DateList(date.year, date.month, date.day, date.hour, date.minute);
        // The same five parts feed DatePack for both workbooks.
        const std::vector<fmx_Data> parts{Num(date.year), Num(date.month), Num(date.day), Num(date.hour),
                                          Num(date.minute)};
        // For example, 1 January 2020 is 43831 in the 1900 book and 42369 in the 1904 one. 1 March
        // 1900 gives 61 - 1462, below 0, and is skipped.
        for (const auto& [book, serial] :
             {std::pair{book1900, date.serial1900}, std::pair{book1904, date.serial1900 - kDays1900To1904}}) {
            if (serial < 0) continue;  // before the 1904 system's first day
            std::vector<fmx_Data> args{Num(book)};
            args.insert(args.end(), parts.begin(), parts.end());
            // Packing is compared with a tolerance because minutes give fractions of a day.
            // Unpacking must match the text exactly.
            EXPECT_NEAR(OkNumber("QT_Book_DatePack", args), serial, 1e-9);
            EXPECT_EQ(OkText("QT_Book_DateUnpack", {Num(book), Num(serial)}), list);
        }
    }
}

// The serial numbers our reader loads from the files openpyxl and XlsxWriter wrote unpack to the
// dates their twins tell.
TEST_F(BookStylesTest, DatesLoadedFromOtherProgramsFilesUnpackToTheirCalendarDates) {
    const struct {
        const char* file;
        int col;
        std::vector<std::string> lists;
    } files[] = {
        {"openpyxl-features.xlsx",
         5,
         {DateList(2024, 2, 29), DateList(2023, 12, 31, 23, 59), DateList(1900, 3, 1)}},
        {"xlsxwriter-features.xlsx",
         2,
         {DateList(2020, 1, 1), DateList(1999, 12, 31), DateList(2038, 1, 19)}},
    };
    for (const auto& file : files) {
        SCOPED_TRACE(file.file);
        const double book = NewXmlBook();
        // The files come from the source tree's shared fixtures. Rows 1 to 3 of the given column
        // hold the dates.
        const std::string path = std::string(HQ_SOURCE_DIR) + "/tests/kit/fixtures/" + file.file;
        ASSERT_EQ(OkNumber("QT_Book_Load", {Num(book), Txt(path)}), 1);
        const double sheet = OkNumber("QT_Book_GetSheet", {Num(book), Num(0)});
        for (size_t i = 0; i < file.lists.size(); ++i) {
            const double row = static_cast<double>(i + 1);
            // The cell must read as a date; its number must then unpack to the listed parts.
            EXPECT_EQ(OkNumber("QT_Sheet_IsDate", {Num(sheet), Num(row), Num(file.col)}), 1);
            const double serial = OkNumber("QT_Sheet_ReadNum", {Num(sheet), Num(row), Num(file.col)});
            EXPECT_EQ(OkText("QT_Book_DateUnpack", {Num(book), Num(serial)}), file.lists[i]);
        }
    }
}

TEST_F(BookStylesTest, TheNineteenHundredSystemHasItsTwentyNinthOfFebruary) {
    const double book = NewXmlBook();
    const struct {
        int month, day;
        double serial;
    } days[] = {{1, 1, 1}, {2, 28, 59}, {2, 29, 60}, {3, 1, 61}, {12, 31, 366}};
    for (const auto& d : days) {
        SCOPED_TRACE(d.serial);
        EXPECT_EQ(OkNumber("QT_Book_DatePack", {Num(book), Num(1900), Num(d.month), Num(d.day)}), d.serial);
        EXPECT_EQ(OkText("QT_Book_DateUnpack", {Num(book), Num(d.serial)}), DateList(1900, d.month, d.day));
    }
    // Noon on the phantom day, and the first day of the 1904 system.
    EXPECT_EQ(OkText("QT_Book_DateUnpack", {Num(book), Num(60.5)}), DateList(1900, 2, 29, 12, 0));
    Ok("QT_Book_SetDate1904", {Num(book)});
    // Switching the same workbook to 1904 makes serial 0 read as 1 January 1904.
    EXPECT_EQ(OkText("QT_Book_DateUnpack", {Num(book), Num(0)}), DateList(1904, 1, 1));
    // 2 January 1904 is day 1, and 06:00 adds 6/24, giving 1.25.
    EXPECT_EQ(OkNumber("QT_Book_DatePack", {Num(book), Num(1904), Num(1), Num(2), Num(6)}), 1.25);
}

TEST_F(BookStylesTest, PackedDatesAtWholeMinutesUnpackToTheSameParts) {
    // The serial field is unused here; packing and unpacking only have to agree.
    const KnownDate dates[] = {
        {1904, 1, 1, 0, 0, 0},  {1999, 12, 31, 23, 59, 0}, {2000, 2, 29, 12, 1, 0},
        {2100, 3, 1, 6, 45, 0}, {9999, 12, 31, 23, 59, 0}, {1970, 1, 1, 0, 1, 0},
    };
    for (const bool date1904 : {false, true}) {
        const double book = NewXmlBook();
        // Both date systems run the same round trip, with Set choosing the system by 0 or 1.
        Set("QT_Book_SetDate1904", book, date1904 ? 1 : 0);
        for (const KnownDate& d : dates) {
            SCOPED_TRACE(std::to_string(d.year) + "-" + std::to_string(d.month) + "-" +
                         std::to_string(d.day) + (date1904 ? " in 1904" : " in 1900"));
            const double serial = OkNumber("QT_Book_DatePack", {Num(book), Num(d.year), Num(d.month),
                                                                Num(d.day), Num(d.hour), Num(d.minute)});
            // Whole minutes survive the round trip exactly, so the list compares as text.
            EXPECT_EQ(OkText("QT_Book_DateUnpack", {Num(book), Num(serial)}),
                      DateList(d.year, d.month, d.day, d.hour, d.minute));
        }
    }
}

TEST_F(BookStylesTest, DatesOutsideTheSystemAreRefused) {
    const double book = NewXmlBook();
    // 30 December 1899 lies before the 1900 system's day 0, and year 10000 lies after 9999.
    const std::vector<std::vector<fmx_Data>> packs = {
        {Num(book), Num(1899), Num(12), Num(30)},
        {Num(book), Num(10000), Num(1), Num(1)},
    };
    for (const auto& args : packs) {
        // Pack refusals carry the workbook's own message.
        const LastErrorSeen seen = Fails("QT_Book_DatePack", args);
        EXPECT_EQ(seen.code, 1);
        EXPECT_EQ(seen.message, OkText("QT_Book_ErrorMessage", {Num(book)}));
        EXPECT_NE(seen.message, "ok");
    }
    // -1 lies before the first serial, and 2958466 lies just past 31 December 9999, which is
    // 2958465.
    for (const double serial : {-1.0, 2958466.0}) {
        const LastErrorSeen seen = Fails("QT_Book_DateUnpack", {Num(book), Num(serial)});
        EXPECT_EQ(seen.code, 1) << serial;
        EXPECT_NE(seen.message, "ok");
    }
    Ok("QT_Book_SetDate1904", {Num(book)});
    // In the 1904 system, the day before 1 January 1904 is refused as well.
    EXPECT_EQ(Fails("QT_Book_DatePack", {Num(book), Num(1903), Num(12), Num(31)}).code, 1);
}

TEST_F(BookStylesTest, ColorUnpackGivesAnEmptyValueThenRedGreenBlue) {
    const double book = NewXmlBook();
    // Unpacking gives an empty first value, then red, green and blue, each after a CR. Palette
    // index 10 is pure red.
    EXPECT_EQ(OkText("QT_Book_ColorUnpack", {Num(book), Num(10)}), "\r255\r0\r0");
    EXPECT_EQ(OkText("QT_Book_ColorUnpack", {Num(book), Num(53)}), "\r255\r102\r0");
    EXPECT_EQ(OkNumber("QT_Book_ColorPack", {Num(book), Num(255), Num(0), Num(0)}), 10);
    // A colour outside the palette packs to an entry near it: (250, 100, 5) gives 53, whose own
    // components above are (255, 102, 0).
    EXPECT_EQ(OkNumber("QT_Book_ColorPack", {Num(book), Num(250), Num(100), Num(5)}), 53);

    // In RGB mode, packing keeps the exact components: blue 254 and 255 give different numbers,
    // and 254 comes back.
    Ok("QT_Book_SetRgbMode", {Num(book)});
    const double packed = OkNumber("QT_Book_ColorPack", {Num(book), Num(1), Num(128), Num(254)});
    EXPECT_NE(packed, OkNumber("QT_Book_ColorPack", {Num(book), Num(1), Num(128), Num(255)}));
    EXPECT_EQ(OkText("QT_Book_ColorUnpack", {Num(book), Num(packed)}), "\r1\r128\r254");
}

TEST_F(BookStylesTest, ColourValuesOutOfRangeAreRefused) {
    const double book = NewXmlBook();
    // Each triple has one component outside 0 to 255.
    const std::vector<std::vector<fmx_Data>> packs = {
        {Num(book), Num(256), Num(0), Num(0)},
        {Num(book), Num(0), Num(-1), Num(0)},
        {Num(book), Num(0), Num(0), Num(1000)},
    };
    for (const auto& args : packs) {
        const LastErrorSeen seen = Fails("QT_Book_ColorPack", args);
        EXPECT_EQ(seen.code, 1);
        EXPECT_EQ(seen.message, OkText("QT_Book_ErrorMessage", {Num(book)}));
        EXPECT_NE(seen.message, "ok");
    }
    // Out-of-range colour numbers fail, and the message names the number.
    for (const double color : {-5.0, 66.0, 33554432.0}) {
        const LastErrorSeen seen = Fails("QT_Book_ColorUnpack", {Num(book), Num(color)});
        EXPECT_EQ(seen.code, 1) << color;
        EXPECT_NE(seen.message.find(std::to_string(static_cast<long long>(color))), std::string::npos)
            << seen.message;
    }
}

TEST_F(BookStylesTest, DefaultFontGivesTheNameThenTheSize) {
    // A new XML workbook defaults to Calibri 11 and an XLS one to Arial 10, with name and size on
    // separate lines.
    EXPECT_EQ(OkText("QT_Book_DefaultFont", {Num(NewXmlBook())}), "Calibri\r11");
    EXPECT_EQ(OkText("QT_Book_DefaultFont", {Num(NewXlsBook())}), "Arial\r10");

    const double book = NewXmlBook();
    // The new default font also renames font 0 of the workbook.
    EXPECT_TRUE(IsUntouched(Ok("QT_Book_SetDefaultFont", {Num(book), Txt("Segoe UI"), Num(9)})));
    EXPECT_EQ(OkText("QT_Book_DefaultFont", {Num(book)}), "Segoe UI\r9");
    EXPECT_EQ(OkText("QT_Font_Name", {Num(OkNumber("QT_Book_Font", {Num(book), Num(0)}))}), "Segoe UI");

    // An empty name, size 0 and size 500 are refused, and the default font stays as it was.
    for (const auto& [name, size] :
         {std::pair{"", 9}, std::pair{"Segoe UI", 0}, std::pair{"Segoe UI", 500}}) {
        SCOPED_TRACE(std::string(name) + " " + std::to_string(size));
        const LastErrorSeen seen = Fails("QT_Book_SetDefaultFont", {Num(book), Txt(name), Num(size)});
        EXPECT_EQ(seen.code, 1);
        EXPECT_NE(seen.message, "ok");
        EXPECT_EQ(OkText("QT_Book_DefaultFont", {Num(book)}), "Segoe UI\r9");
    }
}

TEST_F(BookStylesTest, SetLocaleTakesKnownNamesAndRefusesOthersClearly) {
    const double book = NewXmlBook();
    // Names with a UTF-8 encoding, in either spelling, and "C" are accepted with result 1.
    for (const char* accepted : {"UTF-8", "en_US.UTF-8", "de_CH.utf8", "C"}) {
        EXPECT_EQ(OkNumber("QT_Book_SetLocale", {Num(book), Txt(accepted)}), 1) << accepted;
    }
    // Each refused name must appear in the failure message.
    for (const char* refused : {"Klingon", "en_US.ISO-8859-1", "xx_YY"}) {
        SCOPED_TRACE(refused);
        const LastErrorSeen seen = Fails("QT_Book_SetLocale", {Num(book), Txt(refused)});
        EXPECT_EQ(seen.code, 1);
        EXPECT_EQ(seen.message, OkText("QT_Book_ErrorMessage", {Num(book)}));
        EXPECT_NE(seen.message.find(refused), std::string::npos) << seen.message;
    }
}

// No bytes give the kit no locale at all, and the kit's message decides: it refuses.
TEST_F(BookStylesTest, SetLocaleWithoutBytesHandsTheKitNone) {
    const double book = NewXmlBook();
    LastErrorSeen seen = Fails("QT_Book_SetLocale", {Num(book), Txt("")});
    EXPECT_EQ(seen.code, 1);
    EXPECT_EQ(seen.message, OkText("QT_Book_ErrorMessage", {Num(book)}));
    EXPECT_NE(seen.message, "ok");

    // A container with only a name stream, nothing to read, records code 10 first, and the call still reaches
    // the kit.
    seen = Fails("QT_Book_SetLocale", {Num(book), Container({Stream("FNAM", {'x'})})});
    EXPECT_EQ(seen.code, 10);
    // The recorded code is 10, yet the workbook's ErrorMessage gives the same text as the recorded
    // message.
    EXPECT_EQ(seen.message, OkText("QT_Book_ErrorMessage", {Num(book)}));
}

}  // namespace
}  // namespace hqtest
