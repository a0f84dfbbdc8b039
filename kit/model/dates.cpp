#include "model/dates.h"

#include <cmath>
#include <cstdint>

namespace kit {
namespace {

constexpr int64_t kMsPerDay = 86400000;
constexpr int kMaxYear = 9999;

// Days from 1970-01-01 to the given proleptic Gregorian date (month 1-12, day 1-31).
int64_t DaysFromCivil(int64_t y, int64_t m, int64_t d) {
    y -= m <= 2 ? 1 : 0;
    const int64_t era = (y >= 0 ? y : y - 399) / 400;
    const int64_t yoe = y - era * 400;
    const int64_t doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + doe - 719468;
}

void CivilFromDays(int64_t z, int& year, int& month, int& day) {
    z += 719468;
    const int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    const int64_t doe = z - era * 146097;
    const int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const int64_t mp = (5 * doy + 2) / 153;
    day = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
    month = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
    year = static_cast<int>(yoe + era * 400 + (month <= 2 ? 1 : 0));
}

// Civil day numbers of each system's day 0.
const int64_t kEpoch1900 = DaysFromCivil(1899, 12, 31);
const int64_t kEpoch1904 = DaysFromCivil(1904, 1, 1);
const int64_t kFirstMarch1900 = DaysFromCivil(1900, 3, 1);
const int64_t kLastDay = DaysFromCivil(kMaxYear, 12, 31);

int64_t SerialDayFromCivilDay(DateSystem system, int64_t civil) {
    if (system == DateSystem::k1904) return civil - kEpoch1904;
    // Every day from 1 March 1900 on sits one serial later, after the phantom 29 February 1900.
    return civil - kEpoch1900 + (civil >= kFirstMarch1900 ? 1 : 0);
}

int64_t LastSerialDay(DateSystem system) {
    return SerialDayFromCivilDay(system, kLastDay);
}

const char* SystemStart(DateSystem system) {
    return system == DateSystem::k1904 ? "1 January 1904" : "31 December 1899";
}

}  // namespace

std::optional<double> PackDate(DateSystem system, const DateParts& p, std::string* error) {
    // Parts beyond these bounds cannot give a date up to 9999 whatever the others are; the bounds also keep
    // the arithmetic below far from overflow.
    constexpr int64_t kPartLimit = 100000000;
    const int64_t parts[] = {p.year, p.month, p.day, p.hour, p.minute, p.second, p.msec};
    for (int64_t v : parts) {
        if (v > kPartLimit || v < -kPartLimit) {
            if (error) *error = "date part out of range: " + std::to_string(v);
            return std::nullopt;
        }
    }
    // Carry months into years, then count days from the first of that month.
    int64_t monthIndex = static_cast<int64_t>(p.year) * 12 + (p.month - 1);
    int64_t year = monthIndex >= 0 ? monthIndex / 12 : (monthIndex - 11) / 12;
    int64_t month = monthIndex - year * 12 + 1;
    if (year < 0 || year > kMaxYear + 1) {
        if (error) *error = "date out of range: year " + std::to_string(year);
        return std::nullopt;
    }
    // Days count from the first of the month in serial numbers, so that in the 1900 system February 1900
    // has its 29th day: (1900, 2, 29) is 60 and (1900, 3, 0) is 60 too, as in spreadsheet programs.
    const int64_t serialDay = SerialDayFromCivilDay(system, DaysFromCivil(year, month, 1)) + (p.day - 1);

    const int64_t timeMs = ((static_cast<int64_t>(p.hour) * 60 + p.minute) * 60 + p.second) * 1000 +
                           static_cast<int64_t>(p.msec);
    const int64_t totalMs = serialDay * kMsPerDay + timeMs;
    if (totalMs < 0) {
        if (error)
            *error = std::string("date is before the start of the workbook's date system (") +
                     SystemStart(system) + ")";
        return std::nullopt;
    }
    if (totalMs >= (LastSerialDay(system) + 1) * kMsPerDay) {
        if (error) *error = "date is after 31 December 9999";
        return std::nullopt;
    }
    return static_cast<double>(totalMs / kMsPerDay) + static_cast<double>(totalMs % kMsPerDay) / kMsPerDay;
}

std::optional<DateParts> UnpackDate(DateSystem system, double serial, std::string* error) {
    if (!std::isfinite(serial) || serial < 0) {
        if (error) *error = "not a date value: dates are serial numbers from 0";
        return std::nullopt;
    }
    if (serial >= static_cast<double>(LastSerialDay(system) + 1)) {
        if (error) *error = "date value is after 31 December 9999";
        return std::nullopt;
    }
    int64_t day = static_cast<int64_t>(std::floor(serial));
    int64_t ms = std::llround((serial - static_cast<double>(day)) * kMsPerDay);
    if (ms >= kMsPerDay) {
        ++day;
        ms -= kMsPerDay;
    }
    DateParts out;
    if (system == DateSystem::k1900 && day == 60) {
        out.year = 1900;
        out.month = 2;
        out.day = 29;
    } else {
        int64_t civil;
        if (system == DateSystem::k1904) {
            civil = day + kEpoch1904;
        } else {
            civil = day + kEpoch1900 - (day > 60 ? 1 : 0);
        }
        if (civil > kLastDay) {
            if (error) *error = "date value is after 31 December 9999";
            return std::nullopt;
        }
        CivilFromDays(civil, out.year, out.month, out.day);
    }
    out.hour = static_cast<int>(ms / 3600000);
    out.minute = static_cast<int>(ms / 60000 % 60);
    out.second = static_cast<int>(ms / 1000 % 60);
    out.msec = static_cast<int>(ms % 1000);
    return out;
}

}  // namespace kit
