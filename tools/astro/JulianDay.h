#pragma once

// Julian day numbers and the Gregorian calendar (Meeus, Astronomical Algorithms, ch. 7).
// A Julian day (JD) counts days from noon UT of 1 January 4713 BC; a Julian ephemeris
// day (JDE) is the same count in Terrestrial (Dynamical) Time.

#include <cstdint>

namespace astro {

inline constexpr double kJ2000 = 2451545.0;

struct CalendarDate
{
    int year = 0;
    int month = 0;
    int day = 0;
    friend bool operator==(const CalendarDate &, const CalendarDate &) = default;
};

struct CalendarTime
{
    CalendarDate date;
    int hour = 0;
    int minute = 0;
    double second = 0.0;
};

// Julian day of a Gregorian date; the day may carry a fraction (0.5 is noon).
double julianDay(int year, int month, double day);
double julianDay(const CalendarDate &date);

// Gregorian date and time of day of a Julian day.
CalendarTime calendarTime(double jd);
CalendarDate calendarDate(double jd);

// Whole days between two Gregorian dates (positive when `to` is later).
std::int64_t daysBetween(const CalendarDate &from, const CalendarDate &to);
CalendarDate addDays(const CalendarDate &date, std::int64_t days);

// 0 = Monday ... 6 = Sunday.
int weekdayMondayFirst(const CalendarDate &date);

// The year with its fraction, as the Delta T polynomials expect it.
double decimalYear(double jd);

} // namespace astro
