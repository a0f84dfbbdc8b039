/*
 * Tests conversion between calendar parts and serial numbers in the 1900 and 1904 date systems. A
 * table of dates, with serials that other programs wrote, drives round trips through PackDate and
 * UnpackDate in both systems. Dates before 1 January 1904 must be refused in the 1904 system, with
 * a message naming that date. Further tests cover the time of day as the fraction, millisecond
 * rounding that carries into the next day, out-of-range parts carrying over, and refusal of values
 * outside the calendar. Failures come back as an empty result plus text in the error string passed
 * by pointer.
 */
#include "model/dates.h"

#include <gtest/gtest.h>

#include <cmath>

namespace kit {
namespace {

struct DateCase {
    DateParts parts;
    double serial1900;
    // -1 marks a date the 1904 system must refuse.
    double serial1904;  // negative: before 1 January 1904
};

// Serial numbers as other programs wrote them: the "When" column of openpyxl-features.xlsx (45351,
// 45291.99930555555, 61), the "Date" column of xlsxwriter-features.xlsx (43831, 36525, 50424) and the
// serials that LibreOffice wrote for the same dates into the .xls conversion.
const DateCase kDates[] = {
    {{1900, 1, 1}, 1, -1},
    {{1900, 2, 28}, 59, -1},
    {{1900, 2, 29}, 60, -1},
    {{1900, 3, 1}, 61, -1},
    {{1900, 3, 2}, 62, -1},
    {{1903, 12, 31}, 1461, -1},
    {{1904, 1, 1}, 1462, 0},
    {{1904, 1, 2}, 1463, 1},
    {{1999, 12, 31}, 36525, 35063},
    {{2020, 1, 1}, 43831, 42369},
    {{2024, 2, 29}, 45351, 43889},
    {{2038, 1, 19}, 50424, 48962},
    {{9999, 12, 31}, 2958465, 2957003},
};

// The 1900 column includes 29 February 1900 as serial 60, so from 1 March 1900 on each serial is
// one above a plain day count. The 1904 serial is the 1900 one minus 1462; for example, 43831 -
// 1462 = 42369 for 1 January 2020.
TEST(Dates, PackAndUnpackAcrossTheLeapYearQuirkInBothSystems) {
    for (const DateCase& c : kDates) {
        SCOPED_TRACE(std::to_string(c.parts.year) + "-" + std::to_string(c.parts.month) + "-" +
                     std::to_string(c.parts.day));
        std::string error;
        auto packed = PackDate(DateSystem::k1900, c.parts, &error);
        ASSERT_TRUE(packed) << error;
        EXPECT_EQ(*packed, c.serial1900);
        auto unpacked = UnpackDate(DateSystem::k1900, c.serial1900, &error);
        ASSERT_TRUE(unpacked) << error;
        EXPECT_EQ(*unpacked, c.parts);

        auto packed1904 = PackDate(DateSystem::k1904, c.parts, &error);
        // A negative 1904 serial means PackDate must fail and name "1 January 1904" in its
        // message.
        if (c.serial1904 < 0) {
            EXPECT_FALSE(packed1904);
            EXPECT_NE(error.find("1 January 1904"), std::string::npos) << error;
        } else {
            ASSERT_TRUE(packed1904) << error;
            EXPECT_EQ(*packed1904, c.serial1904);
            auto unpacked1904 = UnpackDate(DateSystem::k1904, c.serial1904, &error);
            ASSERT_TRUE(unpacked1904) << error;
            EXPECT_EQ(*unpacked1904, c.parts);
        }
    }
}

TEST(Dates, TimeOfDayIsTheFraction) {
    std::string error;
    // 2023-12-31 23:59 as openpyxl wrote it.
    auto packed = PackDate(DateSystem::k1900, {2023, 12, 31, 23, 59, 0}, &error);
    ASSERT_TRUE(packed) << error;
    // 23:59 is 1439/1440 = 0.9993055... of a day, added to day 45291. The tolerance is needed
    // because the fraction is not exact in binary.
    EXPECT_NEAR(*packed, 45291.99930555555, 1e-9);
    auto unpacked = UnpackDate(DateSystem::k1900, 45291.99930555555, &error);
    ASSERT_TRUE(unpacked) << error;
    EXPECT_EQ(*unpacked, (DateParts{2023, 12, 31, 23, 59, 0, 0}));

    // The exact match with 15 s 250 ms in the 1904 system depends on UnpackDate rounding to the
    // millisecond.
    auto withSeconds = PackDate(DateSystem::k1904, {2010, 6, 15, 10, 30, 15, 250}, &error);
    ASSERT_TRUE(withSeconds) << error;
    EXPECT_EQ(*UnpackDate(DateSystem::k1904, *withSeconds, &error),
              (DateParts{2010, 6, 15, 10, 30, 15, 250}));
}

TEST(Dates, UnpackRoundsToTheMillisecondAndCarriesIntoTheNextDay) {
    std::string error;
    // A hair below midnight rounds up to the next day, never to 24:00.
    auto unpacked = UnpackDate(DateSystem::k1900, 43831.9999999999, &error);
    ASSERT_TRUE(unpacked) << error;
    EXPECT_EQ(*unpacked, (DateParts{2020, 1, 2, 0, 0, 0, 0}));
    // A pure time lies on day 0: 31 December 1899 in the 1900 system, 1 January 1904 in the other.
    EXPECT_EQ(*UnpackDate(DateSystem::k1900, 0.5, &error), (DateParts{1899, 12, 31, 12, 0, 0, 0}));
    EXPECT_EQ(*UnpackDate(DateSystem::k1904, 0.75, &error), (DateParts{1904, 1, 1, 18, 0, 0, 0}));
}

TEST(Dates, PartsOutsideTheirRangeCarryLikeSpreadsheetDateFunctions) {
    struct Carry {
        DateParts given;
        DateParts expected;
    };
    const Carry cases[] = {
        {{2024, 13, 1}, {2025, 1, 1}},
        {{2024, 0, 1}, {2023, 12, 1}},
        {{2024, 3, 0}, {2024, 2, 29}},
        {{2023, 3, 0}, {2023, 2, 28}},
        {{1900, 3, 0}, {1900, 2, 29}},  // the phantom day counts in the 1900 system
        {{1900, 2, 30}, {1900, 3, 1}},
        {{2024, 5, 0}, {2024, 4, 30}},  // DatePack with only year and month gives day 0
        {{2024, 1, 1, 25, 0, 0}, {2024, 1, 2, 1, 0, 0}},
        {{2024, 1, 1, 0, 90, 0}, {2024, 1, 1, 1, 30, 0}},
        {{2024, 1, 1, 0, 0, -1}, {2023, 12, 31, 23, 59, 59}},
    };
    // For example, month 13 of 2024 gives January 2025, day 0 gives the last day of the month
    // before, and -1 second gives 23:59:59 the day before. In 1900, day 30 of February lands on 1
    // March because the phantom 29 February counts.
    for (const Carry& c : cases) {
        std::string error;
        auto packed = PackDate(DateSystem::k1900, c.given, &error);
        ASSERT_TRUE(packed) << error;
        auto unpacked = UnpackDate(DateSystem::k1900, *packed, &error);
        ASSERT_TRUE(unpacked) << error;
        EXPECT_EQ(*unpacked, c.expected) << c.given.year << "-" << c.given.month << "-" << c.given.day;
    }
}

TEST(Dates, RefusesValuesOutsideTheCalendar) {
    std::string error;
    // 30 December 1899 lies before day 0, which is 31 December 1899 in this system.
    EXPECT_FALSE(PackDate(DateSystem::k1900, {1899, 12, 30}, &error));
    EXPECT_NE(error.find("before the start"), std::string::npos);
    EXPECT_FALSE(PackDate(DateSystem::k1900, {10000, 1, 1}, &error));
    // Parts near the int32 limits must be refused, in the year, the month and the milliseconds.
    EXPECT_FALSE(PackDate(DateSystem::k1900, {2024, 2000000000, 1}, &error));
    EXPECT_FALSE(PackDate(DateSystem::k1900, {-2000000000, 1, 1}, &error));
    EXPECT_FALSE(PackDate(DateSystem::k1904, {2024, 1, 1, 0, 0, 0, -2000000000}, &error));
    EXPECT_FALSE(UnpackDate(DateSystem::k1900, -1, &error));
    EXPECT_FALSE(UnpackDate(DateSystem::k1900, std::nan(""), &error));
    EXPECT_FALSE(UnpackDate(DateSystem::k1900, INFINITY, &error));
    // 2958465 is 31 December 9999 in the 1900 system and 2957003 in the 1904 system, so one day
    // more is refused in each.
    EXPECT_FALSE(UnpackDate(DateSystem::k1900, 2958466, &error));
    EXPECT_FALSE(UnpackDate(DateSystem::k1904, 2957004, &error));
    EXPECT_FALSE(UnpackDate(DateSystem::k1900, 1e300, &error));
    // Day 0 itself is accepted.
    EXPECT_TRUE(UnpackDate(DateSystem::k1900, 0, &error));
}

}  // namespace
}  // namespace kit
