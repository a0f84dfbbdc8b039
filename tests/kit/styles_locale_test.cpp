/*
 * Checks IsAcceptedLocale from both sides. Names in the spellings users try must pass: bare
 * codesets, C and POSIX, a language alone or with a territory, codeset or modifier, any letter
 * case, hyphen or underscore. Each refused name must leave an error that names the part that
 * failed.
 */
#include "model/locale.h"

#include <gtest/gtest.h>

namespace kit {
namespace {

TEST(Locale, AcceptsTheNamesUsersTry) {
    for (const char* name :
         {"UTF-8", "utf8", "C", "POSIX", "C.UTF-8", ".UTF-8", ".utf8", "en", "en_US", "en_US.UTF-8", "en-US",
          "de_DE.utf8", "fr_FR.UTF-8", "sr_RS.UTF-8@latin", "en_us.utf-8", "ja_JP.UTF-8", "zh_CN"}) {
        std::string error;
        EXPECT_TRUE(IsAcceptedLocale(name, &error)) << name << ": " << error;
    }
}

TEST(Locale, RefusesUnknownNamesWithAMessage) {
    struct Case {
        const char* name;
        const char* because;
    };
    const Case cases[] = {
        {"", "no locale"},
        {"klingon", "language"},
        {"xx_YY.UTF-8", "language"},
        {"en_USA.UTF-8", "territory"},
        {"en_US.ISO-8859-1", "UTF-8"},
        {"en_US.", "UTF-8"},
        {"en_US.UTF-8@", "modifier"},
        {"English_United States.1252", "UTF-8"},
        {"\xC3\xA9t\x01", "\"??t?\""},  // bytes other than printable ASCII are not copied into the message
    };
    for (const Case& c : cases) {
        std::string error;
        EXPECT_FALSE(IsAcceptedLocale(c.name, &error)) << c.name;
        // Matching a substring lets the wording change, as long as the message still names the
        // failing part.
        EXPECT_NE(error.find(c.because), std::string::npos) << c.name << ": " << error;
    }
}

}  // namespace
}  // namespace kit
