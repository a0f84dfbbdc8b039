// QT_Font_ functions called through the host: every property reads back what was set, in memory and
// after a save and load; the style setters' defaults; the name; font handles from every source; and
// refusals that leave the font as it was.
#include <string>
#include <vector>

#include "style_properties.h"
#include "style_support.h"

namespace hqtest {
namespace {

// Adds nothing to StyleTest; the book, font, format and call helpers such as NewFont, Set, Get and
// Ok come from it.
class FontTest : public StyleTest {};

TEST_F(FontTest, StyleSettersWithTheFontAloneSwitchTheStyleOn) {
    const char* const styles[][2] = {
        {"QT_Font_SetBold", "QT_Font_Bold"},
        {"QT_Font_SetItalic", "QT_Font_Italic"},
        {"QT_Font_SetStrikeOut", "QT_Font_StrikeOut"},
    };
    const double book = NewXmlBook();
    for (const auto& style : styles) {
        SCOPED_TRACE(style[0]);
        // A fresh font for each style, so each check starts from 0 and one style's setter cannot
        // affect the next.
        const double font = NewFont(book);
        EXPECT_EQ(Get(style[1], font), 0);
        // Passing only the font handle uses the setter's default, which switches the style on; Set
        // with 0 then switches it off again.
        EXPECT_TRUE(IsUntouched(Ok(style[0], {Num(font)})));
        EXPECT_EQ(Get(style[1], font), 1);
        Set(style[0], font, 0);
        EXPECT_EQ(Get(style[1], font), 0);
    }
}

// Only the style setters have a default; the host refuses the others without their value.
TEST_F(FontTest, OnlyTheStyleSettersMayOmitTheirValue) {
    const double font = NewFont(NewXmlBook());
    for (const char* setter : {"QT_Font_SetBold", "QT_Font_SetItalic", "QT_Font_SetStrikeOut"}) {
        // Only the font handle is given, so each call must succeed on its default value.
        EXPECT_EQ(Call(setter, {Num(font)}).code, 0) << setter;
    }
    for (const char* setter : {"QT_Font_SetSize", "QT_Font_SetColor", "QT_Font_SetScript",
                               "QT_Font_SetUnderline", "QT_Font_SetName"}) {
        // Without a value the host throws instead of returning a code.
        EXPECT_THROW(Call(setter, {Num(font)}), sim::HostError) << setter;
    }
}

TEST_F(FontTest, ANewFontStartsFromTheDefaultFont) {
    const double book = NewXmlBook();
    // The default font is set first, so NewFont takes its name and size, here Verdana at 9, with
    // bold still off.
    Ok("QT_Book_SetDefaultFont", {Num(book), Txt("Verdana"), Num(9)});
    const double font = NewFont(book);
    EXPECT_EQ(OkText("QT_Font_Name", {Num(font)}), "Verdana");
    EXPECT_EQ(Get("QT_Font_Size", font), 9);
    EXPECT_EQ(Get("QT_Font_Bold", font), 0);
}

TEST_F(FontTest, HandlesFromEverySourceReadAndWriteTheirFont) {
    const double book = NewXmlBook();
    const double format = NewFormat(book);
    const double added = NewFont(book);
    ASSERT_EQ(OkNumber("QT_Format_SetFont", {Num(format), Num(added)}), 1);
    // The count of fonts less one is taken as the position of the font just added; with five fonts
    // it is index 4.
    const double index = OkNumber("QT_Book_FontSize", {Num(book)}) - 1;

    const double fromBook = OkNumber("QT_Book_Font", {Num(book), Num(index)});
    const double fromFormat = OkNumber("QT_Format_Font", {Num(format)});
    // Three handles to one font: the one created, the one read from the book by position and the
    // one read back from the format.
    const double handles[] = {added, fromBook, fromFormat};
    for (const Property& property : kFontProperties) {
        SCOPED_TRACE(property.setter);
        bool first = true;
        for (const double writer : handles) {
            // Alternating values makes each write differ from the one before, e.g. first, second,
            // first for the three writers, so a reader passes only if that write reached the
            // shared font.
            const double value = first ? property.first : property.second;
            first = !first;
            Set(property.setter, writer, value);
            for (const double reader : handles) EXPECT_EQ(Get(property.getter, reader), value);
        }
    }
    // A name set through the format's handle must be read back through all three.
    ASSERT_EQ(OkNumber("QT_Font_SetName", {Num(fromFormat), Txt("Helvetica")}), 1);
    for (const double reader : handles) EXPECT_EQ(OkText("QT_Font_Name", {Num(reader)}), "Helvetica");
}

// A value the kit refuses: code 1 with the workbook's message, no result, and the earlier value kept.
TEST_F(FontTest, RefusedValuesLeaveThePropertyAsItWas) {
    // Each bad value lies outside what its property accepts: sizes 0, 410 and -8; colors -1, 66
    // and 0x7F000000; scripts 3 and -1; underlines 3 and 35.
    const struct {
        const char* setter;
        const char* getter;
        double good;
        double bad;
    } cases[] = {
        {"QT_Font_SetSize", "QT_Font_Size", 12, 0},
        {"QT_Font_SetSize", "QT_Font_Size", 12, 410},
        {"QT_Font_SetSize", "QT_Font_Size", 12, -8},
        {"QT_Font_SetColor", "QT_Font_Color", 10, -1},
        {"QT_Font_SetColor", "QT_Font_Color", 10, 66},
        {"QT_Font_SetColor", "QT_Font_Color", 10, 0x7F000000},
        {"QT_Font_SetScript", "QT_Font_Script", 1, 3},
        {"QT_Font_SetScript", "QT_Font_Script", 1, -1},
        {"QT_Font_SetUnderline", "QT_Font_Underline", 2, 3},
        {"QT_Font_SetUnderline", "QT_Font_Underline", 2, 35},
    };
    const double book = NewXmlBook();
    // Every case gets its own font, so a value kept from one case cannot be mistaken for
    // another's.
    for (const auto& c : cases) ExpectRefusedAndKept(book, NewFont(book), c.setter, c.getter, c.good, c.bad);
}

TEST_F(FontTest, ANameTheKitRefusesFailsAndKeepsTheName) {
    const double book = NewXmlBook();
    const double font = NewFont(book);
    ASSERT_EQ(OkNumber("QT_Font_SetName", {Num(font), Txt("Tahoma")}), 1);
    // An empty name and one of 32 characters are both refused, while 31 characters are accepted
    // below, so the limit lies between them.
    for (const std::string& bad : {std::string(), std::string(32, 'N')}) {
        SCOPED_TRACE(bad.size());
        const LastErrorSeen seen = Fails("QT_Font_SetName", {Num(font), Txt(bad)});
        EXPECT_EQ(seen.code, 1);
        // The message recorded for the failure is the book's own error text, not its success text.
        EXPECT_EQ(seen.message, OkText("QT_Book_ErrorMessage", {Num(book)}));
        EXPECT_NE(seen.message, "ok");
        EXPECT_EQ(OkText("QT_Font_Name", {Num(font)}), "Tahoma");
    }
    EXPECT_EQ(OkNumber("QT_Font_SetName", {Num(font), Txt(std::string(31, 'N'))}), 1);
}

TEST_F(FontTest, EveryPropertySurvivesASaveAndLoad) {
    // The same checks run for both file kinds, each with its own book and scratch file.
    for (const BookKind& kind : {kXlsxKind, kXlsKind}) {
        SCOPED_TRACE(kind.name);
        const double book = NewBook(kind);
        const double sheet = AddSheet(book, "Fonts");

        // One cell per property and value (its own font and format), and one cell with every property.
        auto writeWithFont = [&](int row, double font) {
            const double format = NewFormat(book);
            ASSERT_EQ(OkNumber("QT_Format_SetFont", {Num(format), Num(font)}), 1);
            ASSERT_EQ(OkNumber("QT_Sheet_WriteStr", {Num(sheet), Num(row), Num(0), Txt("f"), Num(format)}),
                      1);
        };
        // This font collects each property's first value while the per-value rows are written.
        const double all = NewFont(book);
        int row = 0;
        // Each property takes two rows, first value then second, so with n properties rows 0 to
        // 2n-1 hold them and row 2n holds the all-properties cell.
        for (const Property& property : kFontProperties) {
            for (const double value : {property.first, property.second}) {
                const double font = NewFont(book);
                Set(property.setter, font, value);
                writeWithFont(row++, font);
            }
            Set(property.setter, all, property.first);
        }
        ASSERT_EQ(OkNumber("QT_Font_SetName", {Num(all), Txt("Gill Sans")}), 1);
        writeWithFont(row, all);

        const double loaded = SavedAndLoaded(book, ScratchPath(std::string("fonts") + kind.extension), kind);
        const double back = OkNumber("QT_Book_GetSheet", {Num(loaded), Num(0)});
        // Finds a loaded cell's font through its format in column 0 of the first sheet.
        auto fontAt = [&](int at) {
            const double format = OkNumber("QT_Sheet_CellFormat", {Num(back), Num(at), Num(0)});
            return OkNumber("QT_Format_Font", {Num(format)});
        };
        // Reading restarts at row 0 in the same order as writing, so each row meets the value
        // written there.
        row = 0;
        for (const Property& property : kFontProperties) {
            for (const double value : {property.first, property.second}) {
                SCOPED_TRACE(std::string(property.getter) + " in row " + std::to_string(row));
                EXPECT_EQ(Get(property.getter, fontAt(row++)), value);
            }
        }
        // The row now points past the per-value rows, at the cell written with the all-properties
        // font.
        const double font = fontAt(row);
        for (const Property& property : kFontProperties) {
            EXPECT_EQ(Get(property.getter, font), property.first) << property.getter;
        }
        EXPECT_EQ(OkText("QT_Font_Name", {Num(font)}), "Gill Sans");
    }
}

}  // namespace
}  // namespace hqtest
