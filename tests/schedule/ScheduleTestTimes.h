#pragma once

// Wall-clock instants for the schedule's tests, which run in America/New_York.

#include "core/CivilCalendar.h"

#include <QDateTime>
#include <QTimeZone>

namespace brisvane::testing {

inline const QTimeZone &newYork()
{
    static const QTimeZone zone("America/New_York");
    return zone;
}

inline CivilCalendar newYorkCalendar() { return CivilCalendar(newYork(), QLocale::c()); }

// "2024-06-10 09:30" (seconds optional) in New York; the first pass of a repeated time.
inline Instant ny(const QString &text)
{
    const QString format =
        text.count(QLatin1Char(':')) == 2 ? QStringLiteral("yyyy-MM-dd HH:mm:ss") : QStringLiteral("yyyy-MM-dd HH:mm");
    QDateTime local = QDateTime::fromString(text, format);
    local.setTimeZone(newYork());
    return fromDateTime(local);
}

// A wall time read with a fixed offset: "-04" daylight or "-05" standard, for the two passes
// of a repeated hour.
inline Instant withOffset(const QString &text, int hours)
{
    QDateTime local = QDateTime::fromString(text, QStringLiteral("yyyy-MM-dd HH:mm"));
    local.setTimeZone(QTimeZone(hours * 3600));
    return fromDateTime(local);
}

// 00:00 UTC of a date: a projection day.
inline Instant projectionDay(const QString &date)
{
    return fromDateTime(QDateTime(QDate::fromString(date, Qt::ISODate), QTime(0, 0), QTimeZone::utc()));
}

// The instant as New York wall time with its offset, for readable failures.
inline QString nyText(Instant t) { return toDateTime(t).toTimeZone(newYork()).toString(QStringLiteral("yyyy-MM-dd HH:mm t")); }

} // namespace brisvane::testing
