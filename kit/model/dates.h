// Date serial numbers of a workbook: days since the epoch of its date system, the time of day as the
// fraction of a day.
//
// The 1900 system counts 1 January 1900 as day 1 and, as spreadsheet programs do for compatibility, holds
// the day 29 February 1900 that the calendar does not have: serial 59 is 28 February 1900, 60 is
// 29 February 1900 and 61 is 1 March 1900. Serial 0 is 31 December 1899 (the day before day 1), so pure
// times (0 <= serial < 1) unpack onto it. The 1904 system counts 1 January 1904 as day 0.
#pragma once

#include <optional>
#include <string>

namespace kit {

enum class DateSystem { k1900, k1904 };

struct DateParts {
    int year = 0;
    int month = 0;  // 1-12
    int day = 0;    // 1-31
    int hour = 0;
    int minute = 0;
    int second = 0;
    int msec = 0;
    bool operator==(const DateParts&) const = default;
};

// Packs the parts into a serial number. Like a spreadsheet's DATE and TIME functions, values outside their
// usual range carry into the next larger unit: month 13 is January of the next year, day 0 the last day of
// the previous month, minute 90 is 1:30. Gives nothing and sets *error when the result lies before the
// system's first day or after 31 December 9999, or a part is too large to carry.
std::optional<double> PackDate(DateSystem system, const DateParts& parts, std::string* error);

// Unpacks a serial number, rounded to the millisecond. Gives nothing and sets *error for a negative or
// non-finite serial or one after 31 December 9999.
std::optional<DateParts> UnpackDate(DateSystem system, double serial, std::string* error);

}  // namespace kit
