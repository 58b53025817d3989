/*
 * Converts a Julian day to a calendar date, hour and minute by counting whole minutes from the
 * Unix epoch.
 */
#include "UtcMinute.h"

#include <cmath>

namespace projection {

QString dayKey(const astro::CalendarDate &date) { return QString::asprintf("%04d-%02d-%02d", date.year, date.month, date.day); }

QString UtcMinute::clock() const { return QString::asprintf("%02d:%02d", hour, minute); }

UtcMinute utcMinute(double jdUt)
{
    constexpr double kUnixEpochJd = 2440587.5;
    const auto minutes = static_cast<qint64>(std::llround((jdUt - kUnixEpochJd) * 1440.0));
    // Rounds down for instants before 1970 too: minute -1 gives day -1 and inDay 1439, so 23:59 on
    // 1969-12-31.
    const qint64 days = minutes >= 0 ? minutes / 1440 : -((-minutes + 1439) / 1440);
    const qint64 inDay = minutes - days * 1440;
    UtcMinute m;
    m.date = astro::addDays({1970, 1, 1}, days);
    m.hour = static_cast<int>(inDay / 60);
    m.minute = static_cast<int>(inDay % 60);
    return m;
}

} // namespace projection
