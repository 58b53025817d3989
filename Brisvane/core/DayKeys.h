#pragma once

#include "core/Instant.h"

#include <QString>
#include <QStringView>
#include <compare>
#include <optional>

namespace brisvane {

struct CivilDate
{
    qint64 year = 1970;
    int month = 1;
    int day = 1;
    auto operator<=>(const CivilDate &) const = default;
};

// The UTC Gregorian calendar of all lunation arithmetic. Day numbers count days since
// 1970-01-01 (negative before it).
namespace utc {

qint64 daysFromCivil(qint64 year, int month, int day);
CivilDate civilFromDays(qint64 dayNumber);

inline qint64 dayNumber(Instant t) { return static_cast<qint64>(std::floor(unixSeconds(t) / kSecondsPerDay)); }
inline Instant startOfDay(qint64 dayNumber) { return instantFromUnixSeconds(static_cast<double>(dayNumber) * kSecondsPerDay); }
inline Instant startOfDay(Instant t) { return startOfDay(dayNumber(t)); }
inline Instant addDays(Instant t, qint64 days) { return t + Seconds(static_cast<double>(days) * kSecondsPerDay); }
inline CivilDate date(Instant t) { return civilFromDays(dayNumber(t)); }
inline Instant instant(qint64 year, int month, int day, int hour = 0, int minute = 0, double second = 0)
{
    return startOfDay(daysFromCivil(year, month, day)) + Seconds(hour * 3600.0 + minute * 60.0 + second);
}

// Whole days from one instant to another, truncated toward zero like a calendar's
// day-component difference.
inline qint64 wholeDaysBetween(Instant from, Instant to)
{
    return static_cast<qint64>(std::trunc((unixSeconds(to) - unixSeconds(from)) / kSecondsPerDay));
}

// Weekday numbered as the platform calendars number it: 1 is Sunday ... 7 is Saturday.
int weekday(qint64 dayNumber);
inline int weekday(Instant t) { return weekday(dayNumber(t)); }

} // namespace utc

// The key that names a day everywhere ("%04d-%02d-%02d"), of a date or of a UTC day.
QString dayKey(const CivilDate &date);
QString dayKey(qint64 dayNumber);
// The key of the instant's UTC date.
QString dayString(Instant t);

// UTC midnight of the day named by the first ten characters of `text`, or none. Month and
// day are carried over (month 13 is January of the next year, day 0 the month's last day).
std::optional<Instant> parseDay(QStringView text);
std::optional<qint64> parseDayNumber(QStringView text);

} // namespace brisvane
