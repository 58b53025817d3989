#pragma once

#include <QDateTime>
#include <QTimeZone>
#include <chrono>
#include <cmath>

namespace brisvane {

using Seconds = std::chrono::duration<double>;

// Instants count double seconds from 1 January 2001, the reference date of every stored
// instant and occurrence id, so those read back exactly (ten microseconds after it stays
// 1e-05, which Unix seconds could not hold).
struct ReferenceClock
{
    using rep = double;
    using period = std::ratio<1>;
    using duration = Seconds;
    using time_point = std::chrono::time_point<ReferenceClock, Seconds>;
    static constexpr bool is_steady = false;
};
using Instant = ReferenceClock::time_point;

inline constexpr double kSecondsPerDay = 86400.0;
// 2001-01-01T00:00:00Z in Unix seconds.
inline constexpr double kReferenceDateUnixSeconds = 978307200.0;

inline Instant instantFromReferenceSeconds(double s) { return Instant(Seconds(s)); }
inline double referenceSeconds(Instant t) { return t.time_since_epoch().count(); }
inline Instant instantFromUnixSeconds(double s) { return instantFromReferenceSeconds(s - kReferenceDateUnixSeconds); }
inline double unixSeconds(Instant t) { return referenceSeconds(t) + kReferenceDateUnixSeconds; }
inline bool isFinite(Instant t) { return std::isfinite(referenceSeconds(t)); }

inline Instant currentInstant()
{
    using namespace std::chrono;
    return instantFromUnixSeconds(duration_cast<Seconds>(system_clock::now().time_since_epoch()).count());
}

inline QDateTime toDateTime(Instant t)
{
    const double ms = std::floor(unixSeconds(t) * 1000.0 + 0.5);
    return QDateTime::fromMSecsSinceEpoch(static_cast<qint64>(ms), QTimeZone::utc());
}

inline Instant fromDateTime(const QDateTime &dt)
{
    return instantFromUnixSeconds(static_cast<double>(dt.toMSecsSinceEpoch()) / 1000.0);
}

} // namespace brisvane
