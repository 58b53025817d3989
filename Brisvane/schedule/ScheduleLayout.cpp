/*
 * Converts between projection days, which are UTC midnights, and civil days, which start at local
 * midnight in the calendar's time zone, and derives day lists, minute readings and query ranges
 * from them. The two kinds of day are matched by their year, month and day, not by instant.
 * Instants that are not finite are returned unchanged, or give an empty list or minute 0.
 */
#include "schedule/ScheduleLayout.h"



#include <algorithm>

namespace brisvane::ScheduleLayout {

QList<Instant> days(Instant around, bool buffered)
{
    if (!isFinite(around))
        return {};
    const Instant start = utc::startOfDay(around);
    // Buffered gives five days, two either side of the middle one; otherwise there are three.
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
    // A local time of 09:30:15 reads as 570.25.
    return (time.hour() * 60 + time.minute()) + time.second() / 60.0;
}

DateInterval queryInterval(Instant on, std::optional<Instant> cycleStart, std::optional<Instant> cycleEnd,
                           const CivilCalendar &calendar)
{
    const Instant civil = civilDay(on, calendar);
    const Instant lower = std::min(cycleStart.value_or(civil), civil);
    const Instant dayEnd = calendar.addingDays(civil, 1).value_or(civil);
    // The day itself stays covered even if the cycle ends before it. Without a cycle, the range is
    // this day plus six days either side, 13 in all.
    const Instant upper = std::max(cycleEnd.value_or(dayEnd), dayEnd);
    return {calendar.addingDays(lower, -6).value_or(lower), calendar.addingDays(upper, 6).value_or(upper)};
}

} // namespace brisvane::ScheduleLayout
