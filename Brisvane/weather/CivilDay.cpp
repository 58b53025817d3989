/*
 * Writes an instant's calendar date as zero-padded text, so four-digit years sort in date order.
 */
#include "weather/CivilDay.h"

namespace brisvane {

QString civilDayString(Instant t, const CivilCalendar &calendar)
{
    const CivilDate date = calendar.date(t);
    return QString::asprintf("%04lld-%02d-%02d", static_cast<long long>(date.year), date.month, date.day);
}

} // namespace brisvane
