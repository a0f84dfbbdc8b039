// QT_Format_ functions called through the host: every property reads back what was set, in memory and
// after a save and load; the defaults of the setters; the format's font as a handle; refusals that
// leave the format as it was; and what openpyxl sees in a file written through the plug-in.
#include <set>
#include <string>
#include <vector>

#include "style_properties.h"
#include "style_support.h"

namespace hqtest {
namespace {

// FormatTest adds two helpers to StyleTest. One sets a property whichever way its setter answers.
// The other reads a format's font name.
class FormatTest : public StyleTest {
  protected:
    // Sets one property; SetRotation alone answers, with 1 for a value the kit takes.
    void SetProperty(const Property& property, double format, double value) {
        // The setter is turned into a std::string so that the names are compared as text rather
        // than as pointers.
        if (std::string(property.setter) == "QT_Format_SetRotation") {
            // EXPECT rather than ASSERT, so a refused rotation is recorded and the caller still
            // goes on to write its cell.
            EXPECT_EQ(OkNumber(property.setter, {Num(format), Num(value)}), 1);
        } else {
            Set(property.setter, format, value);
        }
    }

    // A fresh font handle is taken on each call and then dropped, because QT_Format_Font hands out
    // a new handle every time.
    std::string FontNameOf(double format) {
        const double font = OkNumber("QT_Format_Font", {Num(format)});
        return OkText("QT_Font_Name", {Num(font)});
    }
};

// Three handles reach one format: the one that made it, the one fetched by index from the book,
// and the one read from the cell. A change through the first shows through the other two.
TEST_F(FormatTest, FormatsAreViewsOfOneEntrySoEveryHandleSeesAChange) {
    const double book = NewXmlBook();
    const double sheet = AddSheet(book, "S");
    const double format = NewFormat(book);
    // Writing the number 1 at row 0, column 0 ties the format to a cell, so that
    // QT_Sheet_CellFormat has something to return.
    ASSERT_EQ(OkNumber("QT_Sheet_WriteNum", {Num(sheet), Num(0), Num(0), Num(1), Num(format)}), 1);
    // The format just made is taken to be the last one the book holds. With N formats, it is
    // fetched at index N - 1.
    const double index = OkNumber("QT_Book_FormatSize", {Num(book)}) - 1;
    const double fetched = OkNumber("QT_Book_Format", {Num(book), Num(index)});
    const double ofCell = OkNumber("QT_Sheet_CellFormat", {Num(sheet), Num(0), Num(0)});
    // Each lookup registers a handle of its own instead of giving back the number it was made
    // with, yet all of them share one entry.
    EXPECT_NE(fetched, format);
    EXPECT_NE(ofCell, format);

    // The value is set through the original handle and read back only through the other two.
    Set("QT_Format_SetAlignH", format, 3);
    EXPECT_EQ(Get("QT_Format_AlignH", fetched), 3);
    EXPECT_EQ(Get("QT_Format_AlignH", ofCell), 3);
}

// Each of the four flag setters is tried on a new format. Explicit 0, then no value, then explicit
// 0 again must read 0, 1, 0.
TEST_F(FormatTest, FlagSettersWithTheFormatAloneSwitchTheFlagOn) {
    const struct {
        const char* getter;
        const char* setter;
    } flags[] = {
        {"QT_Format_Wrap", "QT_Format_SetWrap"},
        {"QT_Format_ShrinkToFit", "QT_Format_SetShrinkToFit"},
        {"QT_Format_Locked", "QT_Format_SetLocked"},
        {"QT_Format_Hidden", "QT_Format_SetHidden"},
    };
    const double book = NewXmlBook();
    for (const auto& flag : flags) {
        SCOPED_TRACE(flag.setter);
        const double format = NewFormat(book);
        // Starting from 0 means the later reading of 1 can come only from the call that has no
        // value.
        Set(flag.setter, format, 0);
        EXPECT_EQ(Get(flag.getter, format), 0);
        // The call without a value gives an Empty result, unlike SetRotation, which answers with a
        // number.
        EXPECT_TRUE(IsUntouched(Ok(flag.setter, {Num(format)})));
        EXPECT_EQ(Get(flag.getter, format), 1);
        Set(flag.setter, format, 0);
        EXPECT_EQ(Get(flag.getter, format), 0);
    }
}

// SetBorder with no value gives all four sides style 1. Explicit style and colour calls reach only
// those four sides.
TEST_F(FormatTest, SetBorderGivesTheFourSidesOneStyleAndLeavesTheDiagonal) {
    const double book = NewXmlBook();
    const double format = NewFormat(book);
    // The diagonal style and colour are set first. The later checks then prove that neither
    // SetBorder nor SetBorderColor touches them.
    Set("QT_Format_SetBorderDiagonalStyle", format, 4);
    Set("QT_Format_SetBorderDiagonalColor", format, 20);

    EXPECT_TRUE(IsUntouched(Ok("QT_Format_SetBorder", {Num(format)})));
    for (const char* side :
         {"QT_Format_BorderLeft", "QT_Format_BorderRight", "QT_Format_BorderTop", "QT_Format_BorderBottom"}) {
        EXPECT_EQ(Get(side, format), 1) << side;
    }
    EXPECT_EQ(Get("QT_Format_BorderDiagonalStyle", format), 4);

    // An explicit style, here 5, replaces the default 1 on every side.
    Set("QT_Format_SetBorder", format, 5);
    Set("QT_Format_SetBorderColor", format, 53);
    for (const char* side :
         {"QT_Format_BorderLeft", "QT_Format_BorderRight", "QT_Format_BorderTop", "QT_Format_BorderBottom"}) {
        EXPECT_EQ(Get(side, format), 5) << side;
    }
    for (const char* side : {"QT_Format_BorderLeftColor", "QT_Format_BorderRightColor",
                             "QT_Format_BorderTopColor", "QT_Format_BorderBottomColor"}) {
        EXPECT_EQ(Get(side, format), 53) << side;
    }
    // The diagonal still has style 4 and colour 20 after both the default call and the explicit
    // calls.
    EXPECT_EQ(Get("QT_Format_BorderDiagonalStyle", format), 4);
    EXPECT_EQ(Get("QT_Format_BorderDiagonalColor", format), 20);
}

// Each side setter is tried on a new format with no value. Only its own side must read 1; the
// other three and the diagonal style stay 0.
TEST_F(FormatTest, ASideSetterWithTheFormatAloneDrawsAThinLineOnThatSideOnly) {
    const char* const sides[][2] = {
        {"QT_Format_SetBorderLeft", "QT_Format_BorderLeft"},
        {"QT_Format_SetBorderRight", "QT_Format_BorderRight"},
        {"QT_Format_SetBorderTop", "QT_Format_BorderTop"},
        {"QT_Format_SetBorderBottom", "QT_Format_BorderBottom"},
    };
    const double book = NewXmlBook();
    for (const auto& side : sides) {
        SCOPED_TRACE(side[0]);
        const double format = NewFormat(book);
        EXPECT_TRUE(IsUntouched(Ok(side[0], {Num(format)})));
        for (const auto& other : sides) {
            // The getter pointers come from the same array, so other[1] == side[1] holds only for
            // the row being tested.
            EXPECT_EQ(Get(other[1], format), other[1] == side[1] ? 1 : 0) << other[1];
        }
        // A new format starts with diagonal style 0, and a side setter leaves it there.
        EXPECT_EQ(Get("QT_Format_BorderDiagonalStyle", format), 0);
    }
}

// Only the flag and border-style setters have a default; the host refuses the others without their value.
TEST_F(FormatTest, OnlyTheFlagAndBorderStyleSettersMayOmitTheirValue) {
    // These are the nine setters with a default: the four flags, SetBorder and the four side
    // setters.
    const std::set<std::string> optional = {
        "QT_Format_SetWrap",        "QT_Format_SetShrinkToFit", "QT_Format_SetLocked",
        "QT_Format_SetHidden",      "QT_Format_SetBorder",      "QT_Format_SetBorderLeft",
        "QT_Format_SetBorderRight", "QT_Format_SetBorderTop",   "QT_Format_SetBorderBottom",
    };
    // SetFont and SetBorderColor are added by hand to every setter in kFormatProperties. A name
    // listed twice just repeats the same check.
    std::vector<std::string> setters{"QT_Format_SetFont", "QT_Format_SetBorder", "QT_Format_SetBorderColor"};
    for (const Property& property : kFormatProperties) setters.emplace_back(property.setter);
    const double format = NewFormat(NewXmlBook());
    for (const std::string& setter : setters) {
        if (optional.count(setter) != 0) {
            // Code 0 is success. The result is not looked at here, only that the call went
            // through.
            EXPECT_EQ(Call(setter, {Num(format)}).code, 0) << setter;
        } else {
            // A required value that is missing makes the host throw sim::HostError rather than
            // return a code.
            EXPECT_THROW(Call(setter, {Num(format)}), sim::HostError) << setter;
        }
    }
}

// Two reads of a format's font give two handle numbers. They still reach one font, so a change
// through either shows in both.
TEST_F(FormatTest, TheFontComesBackAsANewHandleEachTime) {
    const double book = NewXmlBook();
    const double format = NewFormat(book);
    const double one = OkNumber("QT_Format_Font", {Num(format)});
    const double two = OkNumber("QT_Format_Font", {Num(format)});
    EXPECT_NE(one, two);

    // The size 17, set through one, is read back through two.
    EXPECT_TRUE(IsUntouched(Ok("QT_Font_SetSize", {Num(one), Num(17)})));
    EXPECT_EQ(Get("QT_Font_Size", two), 17);
    EXPECT_EQ(OkText("QT_Font_Name", {Num(one)}), OkText("QT_Font_Name", {Num(two)}));
}

TEST_F(FormatTest, SetFontMakesTheFormatUseTheGivenFont) {
    const double book = NewXmlBook();
    const double format = NewFormat(book);
    const double font = NewFont(book);
    // QT_Font_SetName answers 1 when it takes the name.
    ASSERT_EQ(OkNumber("QT_Font_SetName", {Num(font), Txt("Courier New")}), 1);

    EXPECT_EQ(OkNumber("QT_Format_SetFont", {Num(format), Num(font)}), 1);
    // The name is read through the format, so Courier New proves that the format now uses this
    // font.
    EXPECT_EQ(FontNameOf(format), "Courier New");

    // The same font handle, read through the format, is the book's font: a change shows both ways.
    const double throughFormat = OkNumber("QT_Format_Font", {Num(format)});
    // SetBold without a value switches bold on. Its result is not checked, only its effect as seen
    // through the book's original font handle.
    Ok("QT_Font_SetBold", {Num(throughFormat)});
    EXPECT_EQ(Get("QT_Font_Bold", font), 1);
}

// Font handle 0 is refused while the format keeps the font it had, Georgia.
TEST_F(FormatTest, SetFontWithoutAFontIsRefusedAndKeepsTheFont) {
    const double book = NewXmlBook();
    const double format = NewFormat(book);
    const double font = NewFont(book);
    ASSERT_EQ(OkNumber("QT_Font_SetName", {Num(font), Txt("Georgia")}), 1);
    ASSERT_EQ(OkNumber("QT_Format_SetFont", {Num(format), Num(font)}), 1);

    // With a valid format, font 0 is not a lookup failure with code 10. It is a refusal by the
    // workbook, with code 1.
    const LastErrorSeen seen = Fails("QT_Format_SetFont", {Num(format), Num(0)});
    EXPECT_EQ(seen.code, 1);
    // The message matches the book's own error message, so the error comes from the workbook.
    EXPECT_EQ(seen.message, OkText("QT_Book_ErrorMessage", {Num(book)}));
    EXPECT_NE(seen.message, "ok");
    EXPECT_EQ(FontNameOf(format), "Georgia");
}

// Each row gives a format handle, a font handle, the expected code and the exact message. Code 10
// with "not found" means an unknown handle; -2 with "expected. Found" means a handle of the wrong
// type. The rows with format 0 show the font handle is judged first: an unknown font or a sheet in
// the font slot is named even though the format is 0. Messages are compared exactly, two spaces
// before "#" included.
TEST_F(FormatTest, SetFontLooksUpBothHandlesBeforeTestingTheFormat) {
    const double book = NewXmlBook();
    const double sheet = AddSheet(book, "S");
    const double format = NewFormat(book);
    const double font = NewFont(book);
    const int never = 987654;  // a number no registration hands out in these tests
    const struct {
        double format;
        double font;
        double code;
        std::string message;
    } cases[] = {
        {0, never, 10, "Font object  #" + std::to_string(never) + " not found"},
        {never, font, 10, "Format object  #" + std::to_string(never) + " not found"},
        {never, never + 1, 10, "Format object  #" + std::to_string(never) + " not found"},
        {0, 0, 10, "Format object  #0 not found"},
        {0, font, 10, "Format object  #0 not found"},
        {format, sheet, -2, "Font expected. Found Sheet"},
        {0, sheet, -2, "Font expected. Found Sheet"},
        {font, font, -2, "Format expected. Found Font"},
    };
    for (const auto& c : cases) {
        // The trace prints both handles through std::to_string, for example "987654.000000 ;
        // 0.000000".
        SCOPED_TRACE(std::to_string(c.format) + " ; " + std::to_string(c.font));
        const LastErrorSeen seen = Fails("QT_Format_SetFont", {Num(c.format), Num(c.font)});
        EXPECT_EQ(seen.code, c.code);
        EXPECT_EQ(seen.message, c.message);
    }
}

// A font from another workbook is refused with code 1. The error lands on the format's workbook,
// and the format keeps the font it had.
TEST_F(FormatTest, AFontOfAnotherWorkbookIsRefusedAndTheFormatKeepsItsFont) {
    const double book = NewXmlBook();
    const double other = NewXmlBook();
    const double format = NewFormat(book);
    const double foreign = NewFont(other);
    ASSERT_EQ(OkNumber("QT_Font_SetName", {Num(foreign), Txt("Impact")}), 1);
    // Whatever default name the new format has is kept, so the check after the refusal does not
    // depend on that default.
    const std::string before = FontNameOf(format);

    const LastErrorSeen seen = Fails("QT_Format_SetFont", {Num(format), Num(foreign)});
    EXPECT_EQ(seen.code, 1);
    EXPECT_EQ(seen.message, OkText("QT_Book_ErrorMessage", {Num(book)}));
    EXPECT_NE(seen.message, "ok");
    EXPECT_EQ(FontNameOf(format), before);
    // The other workbook's message stays "ok", so the refusal is recorded only on the format's
    // workbook.
    EXPECT_EQ(OkText("QT_Book_ErrorMessage", {Num(other)}), "ok");
}

// Loading a workbook again replaces its formats and fonts; handles taken before stay registered but
// their objects are refused, never used.
TEST_F(FormatTest, FormatsAndFontsFromBeforeALoadAreRefused) {
    const double book = NewXmlBook();
    AddSheet(book, "S");
    const std::string path = ScratchPath("reload.xlsx");
    // The save comes before the handles are made, so the saved file holds none of them.
    ASSERT_EQ(OkNumber("QT_Book_Save", {Num(book), Txt(path)}), 1);
    // Both handles are made after the save and before the load. They belong to the state the load
    // replaces.
    const double oldFormat = NewFormat(book);
    const double oldFont = NewFont(book);
    ASSERT_EQ(OkNumber("QT_Book_Load", {Num(book), Txt(path)}), 1);

    // Every call below uses a stale handle as getter, setter or argument to the book. The last one
    // pairs a format made after the load with the stale font, so only the font is stale there.
    const std::vector<std::pair<std::string, std::vector<fmx_Data>>> calls = {
        {"QT_Format_AlignH", {Num(oldFormat)}},
        {"QT_Format_SetAlignH", {Num(oldFormat), Num(2)}},
        {"QT_Format_Font", {Num(oldFormat)}},
        {"QT_Font_Size", {Num(oldFont)}},
        {"QT_Font_SetBold", {Num(oldFont)}},
        {"QT_Font_Name", {Num(oldFont)}},
        {"QT_Book_AddFormat", {Num(book), Num(oldFormat)}},
        {"QT_Book_AddFont", {Num(book), Num(oldFont)}},
        {"QT_Format_SetFont", {Num(NewFormat(book)), Num(oldFont)}},
    };
    for (const auto& [name, args] : calls) {
        SCOPED_TRACE(name);
        const LastErrorSeen seen = Fails(name, args);
        // The code is 1, not the 10 of an unknown handle. The handles still resolve, but their
        // objects are refused by the workbook.
        EXPECT_EQ(seen.code, 1);
        EXPECT_EQ(seen.message, OkText("QT_Book_ErrorMessage", {Num(book)}));
        EXPECT_NE(seen.message, "ok");
    }
    // Writing a cell with the stale format fails too. Only the code is checked here.
    const double sheet = OkNumber("QT_Book_GetSheet", {Num(book), Num(0)});
    const LastErrorSeen seen =
        Fails("QT_Sheet_WriteNum", {Num(sheet), Num(0), Num(0), Num(1), Num(oldFormat)});
    EXPECT_EQ(seen.code, 1);
}

// A value the kit refuses: code 1 with the workbook's message naming the value, no result, and the
// property keeps the value it had.
TEST_F(FormatTest, RefusedValuesLeaveThePropertyAsItWas) {
    // Each row gives a setter and a getter that reads the property back, then a value the kit
    // takes and one it refuses. SetBorder and SetBorderColor set all four sides, so one side
    // stands for them.
    const struct {
        const char* setter;
        const char* getter;
        double good;
        double bad;
    } cases[] = {
        {"QT_Format_SetNumFormat", "QT_Format_NumFormat", 4, 300},
        {"QT_Format_SetNumFormat", "QT_Format_NumFormat", 4, 23},
        {"QT_Format_SetNumFormat", "QT_Format_NumFormat", 4, -1},
        {"QT_Format_SetAlignH", "QT_Format_AlignH", 3, 8},
        {"QT_Format_SetAlignV", "QT_Format_AlignV", 1, -1},
        {"QT_Format_SetIndent", "QT_Format_Indent", 2, -3},
        {"QT_Format_SetBorder", "QT_Format_BorderTop", 2, 14},
        {"QT_Format_SetBorderLeft", "QT_Format_BorderLeft", 2, -1},
        {"QT_Format_SetBorderDiagonal", "QT_Format_BorderDiagonal", 2, 4},
        {"QT_Format_SetBorderDiagonalStyle", "QT_Format_BorderDiagonalStyle", 2, 99},
        {"QT_Format_SetFillPattern", "QT_Format_FillPattern", 1, 19},
        {"QT_Format_SetBorderColor", "QT_Format_BorderBottomColor", 10, 66},
        {"QT_Format_SetBorderLeftColor", "QT_Format_BorderLeftColor", 10, -5},
        {"QT_Format_SetBorderDiagonalColor", "QT_Format_BorderDiagonalColor", 10, 0x02000000},
        {"QT_Format_SetPatternForegroundColor", "QT_Format_PatternForegroundColor", 10, 100},
        {"QT_Format_SetPatternBackgroundColor", "QT_Format_PatternBackgroundColor", 10, 32768},
    };
    const double book = NewXmlBook();
    // A new format for each row, so each row starts from a format no earlier row has touched.
    for (const auto& c : cases)
        ExpectRefusedAndKept(book, NewFormat(book), c.setter, c.getter, c.good, c.bad);
}

// The accepted values must read back exactly. The list ends with 30, so each refused value is
// checked against 30.
TEST_F(FormatTest, RotationAnswersAndRefusesWhatNoTextCanTake) {
    const double book = NewXmlBook();
    const double format = NewFormat(book);
    for (const double accepted : {0.0, 90.0, 91.0, 180.0, 255.0, 30.0}) {
        EXPECT_EQ(OkNumber("QT_Format_SetRotation", {Num(format), Num(accepted)}), 1) << accepted;
        EXPECT_EQ(Get("QT_Format_Rotation", format), accepted);
    }
    for (const double refused : {-1.0, 181.0, 254.0, 256.0}) {
        const LastErrorSeen seen = Fails("QT_Format_SetRotation", {Num(format), Num(refused)});
        EXPECT_EQ(seen.code, 1) << refused;
        // Only a non-empty message is required, not any particular wording.
        EXPECT_FALSE(seen.message.empty());
        EXPECT_EQ(Get("QT_Format_Rotation", format), 30) << refused;
    }
}

// Colours: palette colours read back as set; an RGB colour reads back as set in RGB mode and as its
// nearest palette colour otherwise.
TEST_F(FormatTest, RgbColoursReadBackInRgbModeAndAsTheNearestPaletteColourOtherwise) {
    // One RGB triple is packed in palette mode and again in RGB mode. The same stored colour must
    // then read as RGB in RGB mode and as the palette packing otherwise.
    const double book = NewXmlBook();
    const double format = NewFormat(book);
    // This packing, made before RGB mode is on, is the palette colour nearest to 0x12, 0x34, 0xC0.
    const double paletteMatch = OkNumber("QT_Book_ColorPack", {Num(book), Num(0x12), Num(0x34), Num(0xC0)});
    // SetRgbMode with no value switches RGB mode on; the later call with 0 switches it off.
    Ok("QT_Book_SetRgbMode", {Num(book)});
    const double rgb = OkNumber("QT_Book_ColorPack", {Num(book), Num(0x12), Num(0x34), Num(0xC0)});
    // The two packings differ, so the reads that follow can tell them apart.
    EXPECT_NE(rgb, paletteMatch);

    Set("QT_Format_SetPatternForegroundColor", format, rgb);
    EXPECT_EQ(Get("QT_Format_PatternForegroundColor", format), rgb);
    Ok("QT_Book_SetRgbMode", {Num(book), Num(0)});
    // The colour is not set again. Only the mode changed, and the stored RGB colour now reads as
    // its nearest palette colour.
    EXPECT_EQ(Get("QT_Format_PatternForegroundColor", format), paletteMatch);
}

// The check runs for XLSX and XLS alike. Each property takes two cells, one per value, and one
// last cell holds a format carrying every property at once.
TEST_F(FormatTest, EveryPropertySurvivesASaveAndLoad) {
    for (const BookKind& kind : {kXlsxKind, kXlsKind}) {
        SCOPED_TRACE(kind.name);
        const double book = NewBook(kind);
        const double sheet = AddSheet(book, "Formats");
        // The id returned by AddCustomNumFormat is later used as a number format value.
        const double custom = OkNumber("QT_Book_AddCustomNumFormat", {Num(book), Txt("#,##0.000 \"kg\"")});

        // One cell per property and value, and one cell whose format has every property at once.
        const double all = NewFormat(book);
        // Rows follow kFormatProperties order, two rows per property. With P properties, rows 0 to
        // 2P-1 hold the single properties and row 2P holds the format with every property.
        int row = 0;
        for (const Property& property : kFormatProperties) {
            for (const double value : {property.first, property.second}) {
                const double format = NewFormat(book);
                SetProperty(property, format, value);
                ASSERT_EQ(
                    OkNumber("QT_Sheet_WriteNum", {Num(sheet), Num(row++), Num(0), Num(1), Num(format)}), 1);
            }
            // `all` takes each property's first value, so it ends up with every property set at
            // once.
            SetProperty(property, all, property.first);
        }
        // The custom id replaces the first value of NumFormat on `all`, which is why NumFormat is
        // skipped when `all` is read back.
        Set("QT_Format_SetNumFormat", all, custom);
        ASSERT_EQ(OkNumber("QT_Sheet_WriteStr", {Num(sheet), Num(row), Num(0), Txt("all"), Num(all)}), 1);

        // The file name takes the kind's extension: formats.xlsx or formats.xls.
        const double loaded =
            SavedAndLoaded(book, ScratchPath(std::string("formats") + kind.extension), kind);
        const double back = OkNumber("QT_Book_GetSheet", {Num(loaded), Num(0)});
        // The rows are walked again in the same order, so row N reads the format written at row N.
        row = 0;
        for (const Property& property : kFormatProperties) {
            for (const double value : {property.first, property.second}) {
                SCOPED_TRACE(std::string(property.getter) + " in row " + std::to_string(row));
                const double format = OkNumber("QT_Sheet_CellFormat", {Num(back), Num(row++), Num(0)});
                EXPECT_EQ(Get(property.getter, format), value);
            }
        }
        const double format = OkNumber("QT_Sheet_CellFormat", {Num(back), Num(row), Num(0)});
        for (const Property& property : kFormatProperties) {
            if (std::string(property.getter) == "QT_Format_NumFormat") continue;
            EXPECT_EQ(Get(property.getter, format), property.first) << property.getter;
        }
        // The custom format is checked through its text in the loaded book rather than by
        // comparing id numbers.
        const double customBack = Get("QT_Format_NumFormat", format);
        EXPECT_EQ(OkText("QT_Book_CustomNumFormat", {Num(loaded), Num(customBack)}), "#,##0.000 \"kg\"");
    }
}

// An RGB colour set as fill foreground and as border colour reads back unchanged after saving and
// loading an XLSX file.
TEST_F(FormatTest, AnRgbColourSurvivesASaveAndLoad) {
    const double book = NewXmlBook();
    const double sheet = AddSheet(book, "S");
    Ok("QT_Book_SetRgbMode", {Num(book)});
    const double rgb = OkNumber("QT_Book_ColorPack", {Num(book), Num(0xAB), Num(0xCD), Num(0xEF)});
    const double format = NewFormat(book);
    // Fill pattern 1, which openpyxl reads as solid in the last test, goes with the foreground
    // colour.
    Set("QT_Format_SetFillPattern", format, 1);
    Set("QT_Format_SetPatternForegroundColor", format, rgb);
    Set("QT_Format_SetBorderColor", format, rgb);
    ASSERT_EQ(OkNumber("QT_Sheet_WriteNum", {Num(sheet), Num(0), Num(0), Num(1), Num(format)}), 1);

    const double loaded = SavedAndLoaded(book, ScratchPath("rgb.xlsx"));
    // RGB mode is switched on in the loaded book before reading. Otherwise the colour would read
    // as its nearest palette colour.
    Ok("QT_Book_SetRgbMode", {Num(loaded)});
    const double back = OkNumber("QT_Book_GetSheet", {Num(loaded), Num(0)});
    const double loadedFormat = OkNumber("QT_Sheet_CellFormat", {Num(back), Num(0), Num(0)});
    EXPECT_EQ(Get("QT_Format_PatternForegroundColor", loadedFormat), rgb);
    // SetBorderColor set all four sides, and the top side is checked as one of them.
    EXPECT_EQ(Get("QT_Format_BorderTopColor", loadedFormat), rgb);
    // ColorUnpack gives each component in decimal, each preceded by a carriage return: 0xAB is
    // 171, 0xCD is 205, 0xEF is 239.
    EXPECT_EQ(OkText("QT_Book_ColorUnpack", {Num(loaded), Num(rgb)}), "\r171\r205\r239");
}

// openpyxl, an independent reader, sees in a file written through the plug-in the formats that the
// functions set.
TEST_F(FormatTest, OpenpyxlReadsTheFormatsWrittenThroughThePlugIn) {
    const double book = NewXmlBook();
    const double sheet = AddSheet(book, "Formats");
    // Writes the text "x" in column 0, so row 0 is A1 and row 8 is A9. An ASSERT that fails inside
    // the lambda leaves only the lambda.
    auto write = [&](int row, double format) {
        ASSERT_EQ(OkNumber("QT_Sheet_WriteStr", {Num(sheet), Num(row), Num(0), Txt("x"), Num(format)}), 1);
    };

    // This format's font is bold and italic, with colour 10, size 14 and the name Arial. openpyxl
    // is expected to report it as indexed:10, size 14, Arial.
    const double styledFont = NewFormat(book);
    const double font = NewFont(book);
    Ok("QT_Font_SetBold", {Num(font)});
    Ok("QT_Font_SetItalic", {Num(font)});
    Set("QT_Font_SetColor", font, 10);
    Set("QT_Font_SetSize", font, 14);
    ASSERT_EQ(OkNumber("QT_Font_SetName", {Num(font), Txt("Arial")}), 1);
    ASSERT_EQ(OkNumber("QT_Format_SetFont", {Num(styledFont), Num(font)}), 1);
    write(0, styledFont);

    const double fill = NewFormat(book);
    Set("QT_Format_SetFillPattern", fill, 1);
    // Foreground 13 with pattern 1 should read as a solid fill with indexed:13.
    Set("QT_Format_SetPatternForegroundColor", fill, 13);
    write(1, fill);

    const double borders = NewFormat(book);
    Set("QT_Format_SetBorderLeft", borders, 1);
    Set("QT_Format_SetBorderRight", borders, 2);
    Set("QT_Format_SetBorderTop", borders, 3);
    Set("QT_Format_SetBorderBottom", borders, 6);
    Set("QT_Format_SetBorderLeftColor", borders, 12);
    // Diagonal 3 with diagonal style 4 should read as a dotted diagonal with both diagonalUp and
    // diagonalDown set.
    Set("QT_Format_SetBorderDiagonal", borders, 3);
    Set("QT_Format_SetBorderDiagonalStyle", borders, 4);
    write(2, borders);

    const double alignment = NewFormat(book);
    Set("QT_Format_SetAlignH", alignment, 2);
    // AlignH 2 and AlignV 0 should read as center and top.
    Set("QT_Format_SetAlignV", alignment, 0);
    Ok("QT_Format_SetWrap", {Num(alignment)});
    ASSERT_EQ(OkNumber("QT_Format_SetRotation", {Num(alignment), Num(45)}), 1);
    write(3, alignment);

    const double numbers = NewFormat(book);
    // Built-in number format 2 should read as "0.00".
    Set("QT_Format_SetNumFormat", numbers, 2);
    write(4, numbers);
    const double custom = NewFormat(book);
    Set("QT_Format_SetNumFormat", custom, OkNumber("QT_Book_AddCustomNumFormat", {Num(book), Txt("0.000%")}));
    write(5, custom);

    const double protection = NewFormat(book);
    Set("QT_Format_SetLocked", protection, 0);
    Ok("QT_Format_SetHidden", {Num(protection)});
    write(6, protection);

    const double indented = NewFormat(book);
    Set("QT_Format_SetAlignH", indented, 1);
    Set("QT_Format_SetIndent", indented, 2);
    // Indent 2 with AlignH 1 should read as left, indent 2, and shrink on.
    Ok("QT_Format_SetShrinkToFit", {Num(indented)});
    write(7, indented);

    const double lined = NewFormat(book);
    const double linedFont = NewFont(book);
    Ok("QT_Font_SetStrikeOut", {Num(linedFont)});
    // Underline 2 and script 2 should read as double and subscript.
    Set("QT_Font_SetUnderline", linedFont, 2);
    Set("QT_Font_SetScript", linedFont, 2);
    ASSERT_EQ(OkNumber("QT_Format_SetFont", {Num(lined), Num(linedFont)}), 1);
    write(8, lined);

    const std::string path = ScratchPath("peer.xlsx");
    ASSERT_EQ(OkNumber("QT_Book_Save", {Num(book), Txt(path)}), 1);
    // The file is read with openpyxl as cell reference, then property name, then text. Nine
    // entries match the rows 0 to 8 that were written.
    const PeerCells cells = PeerView(path);
    ASSERT_EQ(cells.size(), 9u);

    // Some entries check that defaults were left alone: A2 is not bold, A4 has no left border, A9
    // keeps Calibri, and A1 has no fill and the General format.
    const std::map<std::string, std::map<std::string, std::string>> expected = {
        {"A1",
         {{"font.name", "Arial"},
          {"font.size", "14"},
          {"font.bold", "1"},
          {"font.italic", "1"},
          {"font.color", "indexed:10"},
          {"fill.pattern", "none"},
          {"numFormat", "General"}}},
        {"A2", {{"fill.pattern", "solid"}, {"fill.fg", "indexed:13"}, {"font.bold", "0"}}},
        {"A3",
         {{"border.left", "thin"},
          {"border.left.color", "indexed:12"},
          {"border.right", "medium"},
          {"border.top", "dashed"},
          {"border.bottom", "double"},
          {"border.diagonal", "dotted"},
          {"border.diagonalUp", "1"},
          {"border.diagonalDown", "1"}}},
        {"A4",
         {{"align.horizontal", "center"},
          {"align.vertical", "top"},
          {"align.wrap", "1"},
          {"align.rotation", "45"},
          {"border.left", "none"}}},
        {"A5", {{"numFormat", "0.00"}}},
        {"A6", {{"numFormat", "0.000%"}}},
        {"A7", {{"prot.locked", "0"}, {"prot.hidden", "1"}, {"align.wrap", "0"}}},
        {"A8",
         {{"align.horizontal", "left"}, {"align.indent", "2"}, {"align.shrink", "1"}, {"prot.locked", "1"}}},
        {"A9",
         {{"font.strike", "1"},
          {"font.underline", "double"},
          {"font.vertAlign", "subscript"},
          {"font.bold", "0"},
          {"font.name", "Calibri"}}},
    };
    // Only the listed names are checked; any other property openpyxl reports is ignored.
    for (const auto& [ref, properties] : expected) {
        const auto cell = cells.find(ref);
        ASSERT_NE(cell, cells.end()) << ref;
        for (const auto& [name, value] : properties) {
            const auto seen = cell->second.find(name);
            // A missing name stops the test at once, before its value would be read.
            ASSERT_NE(seen, cell->second.end()) << ref << " " << name;
            EXPECT_EQ(seen->second, value) << ref << " " << name;
        }
    }
}

}  // namespace
}  // namespace hqtest
