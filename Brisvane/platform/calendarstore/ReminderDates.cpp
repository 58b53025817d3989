/*
 * Checks date components and turns them into an instant, by way of wall-clock seconds since 1
 * January 2001.
 */
#include "platform/calendarstore/ReminderDates.h"

#include "core/DayKeys.h"
#include "platform/calendarstore/WallClock.h"

#include <QDate>

namespace brisvane::reminderdates {

bool isValid(const DateComponents &c)
{
    if (!QDate::isValid(c.year, c.month, c.day))
        return false;
    // Absent time parts are valid and count as zero below.
    if (c.hour && (*c.hour < 0 || *c.hour > 23))
        return false;
    if (c.minute && (*c.minute < 0 || *c.minute > 59))
        return false;
    if (c.second && (*c.second < 0 || *c.second > 59))
        return false;
    return !c.timeZone || wallclock::isKnownZone(*c.timeZone);
}

std::optional<Instant> instant(const DateComponents &c, const QTimeZone &floatingZone)
{
    if (!isValid(c))
        return std::nullopt;
    // 2 January 2001 at 01:30 gives 86400 + 3600 + 1800 = 91800, still without any zone offset.
    const double wall =
        static_cast<double>(utc::daysFromCivil(c.year, c.month, c.day) - utc::daysFromCivil(2001, 1, 1)) * kSecondsPerDay +
        c.hour.value_or(0) * 3600.0 + c.minute.value_or(0) * 60.0 + c.second.value_or(0);
    return wallclock::toInstant(wall, wallclock::zone(c.timeZone, floatingZone));
}

} // namespace brisvane::reminderdates
