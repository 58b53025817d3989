#pragma once

#include <QDateTime>
#include <QTimeZone>
#include <chrono>
#include <cmath>

namespace brisvane {

// Instants are double seconds, so stored forms and occurrence ids written as seconds since
// 1 January 2001 compare exactly.
using Seconds = std::chrono::duration<double>;
using Instant = std::chrono::time_point<std::chrono::system_clock, Seconds>;

inline constexpr double kSecondsPerDay = 86400.0;
// 2001-01-01T00:00:00Z in Unix seconds: the reference date of every stored instant.
inline constexpr double kReferenceDateUnixSeconds = 978307200.0;

inline Instant instantFromUnixSeconds(double s) { return Instant(Seconds(s)); }
inline double unixSeconds(Instant t) { return t.time_since_epoch().count(); }
inline Instant instantFromReferenceSeconds(double s) { return instantFromUnixSeconds(s + kReferenceDateUnixSeconds); }
inline double referenceSeconds(Instant t) { return unixSeconds(t) - kReferenceDateUnixSeconds; }
inline bool isFinite(Instant t) { return std::isfinite(unixSeconds(t)); }

inline Instant currentInstant()
{
    using namespace std::chrono;
    return Instant(duration_cast<Seconds>(system_clock::now().time_since_epoch()));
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
