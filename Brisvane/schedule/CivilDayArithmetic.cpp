#include "schedule/CivilDayArithmetic.h"

namespace brisvane {
namespace {

constexpr qint64 kMsPerDay = 86'400'000;

int offsetAt(const QTimeZone &zone, qint64 msecs)
{
    return zone.offsetFromUtc(QDateTime::fromMSecsSinceEpoch(msecs, QTimeZone::utc()));
}

} // namespace

std::optional<Instant> addingDays(Instant t, qint64 days, const CivilCalendar &calendar)
{
    if (!isFinite(t))
        return std::nullopt;
    const QDateTime local = calendar.toLocal(t);
    if (!local.isValid())
        return std::nullopt;
    const QDate date = local.date().addDays(days);
    if (!date.isValid())
        return std::nullopt;
    // The wall-clock reading written as if it were UTC, in milliseconds.
    const qint64 wall = QDateTime(date, local.time(), QTimeZone::utc()).toMSecsSinceEpoch();
    const double subMillisecond = unixSeconds(t) * 1000.0 - std::floor(unixSeconds(t) * 1000.0 + 0.5);

    const QTimeZone &zone = calendar.timeZone();
    // The offsets a day either side bracket any clock change near this reading.
    const int before = offsetAt(zone, wall - kMsPerDay);
    const int after = offsetAt(zone, wall + kMsPerDay);
    const qint64 first = wall - qint64(before) * 1000;
    const qint64 second = wall - qint64(after) * 1000;
    qint64 chosen = first; // also the gap's answer: the offset before it
    if (offsetAt(zone, first) != before && offsetAt(zone, second) == after)
        chosen = second;
    return instantFromUnixSeconds((static_cast<double>(chosen) + subMillisecond) / 1000.0);
}

} // namespace brisvane
