/*
 * Checks the number format tables: the fixed built-in codes looked up by id and by code, the date
 * test applied both to ids and to format code text, and the custom table that hands out ids from
 * 164. The custom table also answers built-in ids, so one lookup covers every id a format can
 * hold. Add returns an existing id rather than adding a duplicate or a built-in code. The error
 * text passed to Add says why an empty or overlong code is refused.
 */
#include "model/number_formats.h"

#include <gtest/gtest.h>

namespace kit {
namespace {

TEST(NumberFormats, BuiltInIds) {
    EXPECT_STREQ(BuiltInNumFormatCode(0), "General");
    EXPECT_STREQ(BuiltInNumFormatCode(14), "mm-dd-yy");
    EXPECT_STREQ(BuiltInNumFormatCode(22), "m/d/yy h:mm");
    EXPECT_STREQ(BuiltInNumFormatCode(37), "#,##0 ;(#,##0)");
    EXPECT_STREQ(BuiltInNumFormatCode(49), "@");
    // Ids in the gaps of the built-in list, and ids just outside it, are not built in.
    for (int id : {-1, 23, 30, 36, 50, 163, 164}) EXPECT_FALSE(IsBuiltInNumFormat(id)) << id;
    EXPECT_EQ(FindBuiltInNumFormat(u"0.00%"), 10);
    EXPECT_FALSE(FindBuiltInNumFormat(u"0.000"));
}

TEST(NumberFormats, DateTestOfBuiltInIds) {
    CustomNumFormats none;
    for (int id = 0; id <= 49; ++id) {
        // The built-in date ids are 14 to 22 and 45 to 47.
        const bool expected = (id >= 14 && id <= 22) || (id >= 45 && id <= 47);
        EXPECT_EQ(none.IsDate(id), expected) << id;
        // The test of the code agrees with the fixed list.
        if (const char* code = BuiltInNumFormatCode(id)) {
            // The built-in codes are plain ASCII, so widening each char gives the same text in
            // char16_t.
            std::u16string wide(code, code + std::char_traits<char>::length(code));
            EXPECT_EQ(IsDateNumFormatCode(wide), expected) << code;
        }
    }
}

TEST(NumberFormats, DateTestOfCodes) {
    struct Case {
        std::u16string code;
        bool date;
    };
    // Letters count as date parts only outside quotes, backslash escapes, the characters after _
    // and *, and bracketed colours, locales or conditions. Elapsed time in brackets counts.
    // Unclosed quotes or brackets and an empty code do not count.
    const Case cases[] = {
        {u"yyyy-mm-dd", true},
        {u"dd/mm/yyyy hh:mm", true},
        {u"d mmm yyyy", true},
        {u"YYYY-MM-DD", true},
        {u"[h]:mm:ss", true},
        {u"[mm]:ss", true},
        {u"[$-409]mmmm d, yyyy", true},
        {u"[Red]hh:mm", true},
        {u"$#,##0.00", false},
        {u"0.00 \"days\"", false},
        {u"#,##0 \"mm\"", false},
        {u"0\\h", false},
        {u"0_s", false},
        {u"*d0", false},
        {u"[Red]0.00", false},
        {u"[$-409]0.00", false},
        {u"[>=100]0;0.0", false},
        {u"General", false},
        {u"0.00E+00", false},
        {u"@", false},
        {u"\"unclosed", false},
        {u"[unclosed", false},
        {u"", false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(IsDateNumFormatCode(c.code), c.date) << std::string(c.code.begin(), c.code.end());
    }
}

// Codes not yet known take ids from 164 upward, in order. A built-in code returns its built-in id
// and is not added, which is why the size is 2.
TEST(NumberFormats, CustomFormatsFrom164) {
    CustomNumFormats formats;
    std::string error;
    EXPECT_EQ(formats.Add(u"0.000", &error), 164);
    EXPECT_EQ(formats.Add(u"yyyy-mm-dd", &error), 165);
    EXPECT_EQ(formats.Add(u"0.000", &error), 164);  // same code, same id
    EXPECT_EQ(formats.Add(u"0.00%", &error), 10);   // a built-in code gives the built-in id
    EXPECT_EQ(formats.size(), 2u);
    EXPECT_EQ(formats.Code(165), u"yyyy-mm-dd");
    EXPECT_EQ(formats.Code(2), u"0.00");
    // Nothing is found at 166, which was never added, or at 30, a gap in the built-ins; 163 lies
    // between the two ranges.
    EXPECT_FALSE(formats.Code(166));
    EXPECT_FALSE(formats.Code(30));
    EXPECT_TRUE(formats.IsDate(165));
    EXPECT_FALSE(formats.IsDate(164));
    EXPECT_FALSE(formats.IsDate(166));
    EXPECT_TRUE(formats.IsKnown(164));
    EXPECT_FALSE(formats.IsKnown(166));
    EXPECT_FALSE(formats.IsKnown(163));
}

TEST(NumberFormats, RefusesEmptyAndOverlongCodes) {
    CustomNumFormats formats;
    std::string error;
    EXPECT_FALSE(formats.Add(u"", &error));
    EXPECT_NE(error.find("format code"), std::string::npos);
    // One character past kMaxNumFormatCodeLength is refused, and a code of exactly that length is
    // accepted below.
    EXPECT_FALSE(formats.Add(std::u16string(kMaxNumFormatCodeLength + 1, u'0'), &error));
    EXPECT_NE(error.find("too long"), std::string::npos);
    EXPECT_EQ(formats.size(), 0u);
    EXPECT_TRUE(formats.Add(std::u16string(kMaxNumFormatCodeLength, u'0'), &error));
    // The message for an unknown id contains the id.
    EXPECT_NE(UnknownNumFormatMessage(200).find("200"), std::string::npos);
}

}  // namespace
}  // namespace kit
