/*
 * Converts between the two kinds of day by way of the calendar date, not by shifting hours, so a
 * zone's offset cannot move the date. Instants that are not finite are caught first, as they have
 * no date: they give an empty list, themselves or 0.
 */
#include "core/CivilDays.h"

#include <cmath>

namespace brisvane::CivilDays {

QList<Instant> days(Instant around, bool buffered)
{
    if (!isFinite(around))
        return {};
    const Instant start = utc::startOfDay(around);
    const int radius = buffered ? 2 : 1;
    QList<Instant> result;
    for (int offset = -radius; offset <= radius; ++offset)
        result.append(utc::addDays(start, offset));
    return result;
}

Instant civilDay(Instant projectionDay, const CivilCalendar &calendar)
{
    if (!isFinite(projectionDay))
        return projectionDay;
    return calendar.startOfDay(utc::date(projectionDay)).value_or(projectionDay);
}

Instant projectionDay(Instant t, const CivilCalendar &calendar)
{
    if (!isFinite(t))
        return t;
    const CivilDate date = calendar.date(t);
    // With a zone two hours ahead, 23:30 UTC on 5 May gives 00:00 UTC on 6 May.
    return utc::startOfDay(utc::daysFromCivil(date.year, date.month, date.day));
}

double minute(Instant t, const CivilCalendar &calendar)
{
    if (!isFinite(t))
        return 0;
    // Whole seconds only: the reading must not round up into the next second.
    const qint64 seconds = static_cast<qint64>(std::floor(unixSeconds(t)));
    const QTime time = QDateTime::fromSecsSinceEpoch(seconds, calendar.timeZone()).time();
    if (!time.isValid())
        return 0;
    // 13:30:45 gives 810.75.
    return (time.hour() * 60 + time.minute()) + time.second() / 60.0;
}

} // namespace brisvane::CivilDays
