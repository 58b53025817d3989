/*
 * Converts between Gregorian dates and Julian days by way of an integer count of days since
 * 1970-01-01. Two private routines map a date to that count and back, and date differences, date
 * shifts and weekdays work on the count alone. Fractions of a day appear only where a
 * floating-point Julian day is built or taken apart.
 */
#include "astro/JulianDay.h"

#include <cmath>

namespace astro {

namespace {

// Days since 1970-01-01 of a proleptic Gregorian date, in integers so that day
// arithmetic never meets rounding.
std::int64_t daysFromCivil(int y, int m, int d)
{
    // The year is counted from March, so January and February belong to the year before and a leap
    // day falls at the very end.
    y -= m <= 2;
    // Integer division cuts towards zero, so negative years are shifted first to round down: -1
    // becomes -400 / 400 = -1.
    const std::int64_t era = (y >= 0 ? y : y - 399) / 400;
    const unsigned yoe = static_cast<unsigned>(y - era * 400);
    // Days before the month, counted from 1 March: April gives (153 + 2) / 5 = 31.
    const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + static_cast<std::int64_t>(doe) - 719468;
}

CalendarDate civilFromDays(std::int64_t z)
{
    z += 719468;
    const std::int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    const unsigned doe = static_cast<unsigned>(z - era * 146097);
    // Takes out the leap days before dividing. The last day of an era, 146096, gives (146096 - 100
    // + 4 - 1) / 365 = 399, not 400.
    const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const int y = static_cast<int>(yoe) + static_cast<int>(era * 400);
    const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const unsigned mp = (5 * doy + 2) / 153;
    const int d = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
    const int m = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
    return {y + (m <= 2), m, d};
}

constexpr double kUnixEpochJd = 2440587.5;

} // namespace

double julianDay(int year, int month, double day)
{
    // Integer days keep the whole part exact; the fraction is added last.
    const double whole = std::floor(day);
    // Counting from the 1st lets the day run past the month's end: 32 January becomes 1 February.
    const auto days = daysFromCivil(year, month, 1) + static_cast<std::int64_t>(whole) - 1;
    return kUnixEpochJd + static_cast<double>(days) + (day - whole);
}

double julianDay(const CalendarDate &date) { return julianDay(date.year, date.month, date.day); }

CalendarTime calendarTime(double jd)
{
    const double sinceEpoch = jd - kUnixEpochJd;
    double days = std::floor(sinceEpoch);
    double seconds = (sinceEpoch - days) * 86400.0;
    // Carries a full 86400 seconds into the next day, so that the hour does not come out as 24.
    if (seconds >= 86400.0) {
        seconds -= 86400.0;
        days += 1.0;
    }
    CalendarTime t;
    t.date = civilFromDays(static_cast<std::int64_t>(days));
    t.hour = static_cast<int>(seconds / 3600.0);
    t.minute = static_cast<int>((seconds - t.hour * 3600.0) / 60.0);
    t.second = seconds - t.hour * 3600.0 - t.minute * 60.0;
    return t;
}

CalendarDate calendarDate(double jd) { return calendarTime(jd).date; }

std::int64_t daysBetween(const CalendarDate &from, const CalendarDate &to)
{
    return daysFromCivil(to.year, to.month, to.day) - daysFromCivil(from.year, from.month, from.day);
}

CalendarDate addDays(const CalendarDate &date, std::int64_t days)
{
    return civilFromDays(daysFromCivil(date.year, date.month, date.day) + days);
}

int weekdayMondayFirst(const CalendarDate &date)
{
    // 1970-01-01 was a Thursday (3 when Monday is 0).
    const std::int64_t n = daysFromCivil(date.year, date.month, date.day) + 3;
    // The added 7 keeps early dates from going negative: 1969-12-28 has n = -1 and gives 6, a
    // Sunday.
    return static_cast<int>(((n % 7) + 7) % 7);
}

double decimalYear(double jd) { return 2000.0 + (jd - kJ2000) / 365.25; }

} // namespace astro
