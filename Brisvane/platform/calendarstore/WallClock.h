#pragma once

#include "core/Instant.h"

#include <QTimeZone>
#include <optional>
#include <unordered_map>
#include <vector>

namespace brisvane::wallclock {

// Wall-clock time is kept as seconds since 2001-01-01 00:00 read on the clock of a zone, as
// if that clock were UTC. Recurrence works on it, so a daily 09:00 stays at 09:00 over DST.

// One zone's clock. Offsets up to the zone's last listed transition come from a table; later
// ones (the rules that repeat every year, which Qt 6.4 does not list past 2037) are worked out
// a year at a time from the zone and kept. Asking the zone itself for every occurrence of a
// year is too slow. Not shared between threads: see clock().
class ZoneClock
{
public:
    explicit ZoneClock(const QTimeZone &zone);

    double fromInstant(Instant t) const;
    // A time that a DST gap skips is read with the offset before the gap (02:30 becomes
    // 03:30); a repeated time means its first pass.
    Instant toInstant(double wall) const;
    // The same, but read with `offset` when the zone has that offset then: the second pass of
    // a repeated time stays the second pass.
    Instant toInstant(double wall, std::optional<int> offset) const;
    // Every wall-clock time that toInstant maps to this instant: its reading on the clock, and
    // the skipped time that a gap moved here.
    std::vector<double> wallsOf(Instant t) const;
    int offsetAt(double unixSeconds) const;

private:
    struct Year
    {
        int startOffset = 0;
        std::vector<std::pair<double, int>> transitions; // Unix seconds, offset from then on
    };
    const Year &yearAt(qint64 year) const;

    QTimeZone m_zone;
    bool m_fixed = false;
    int m_initial = 0;
    double m_from = 0;
    double m_tableEnd = 0; // the table holds every transition before this
    std::optional<int> m_after; // the offset from the table's end on, when it never changes again
    std::vector<double> m_at; // transition instants, Unix seconds
    std::vector<int> m_offset; // offset from each transition on
    mutable std::unordered_map<qint64, Year> m_years;
};

// The clock of an event: its zone's, or the floating zone's when it has none. Clocks are
// made once per thread and zone and live as long as the thread.
const ZoneClock &clock(const std::optional<QString> &identifier, const QTimeZone &floatingZone);
const ZoneClock &clock(const QTimeZone &zone);

inline double fromInstant(Instant t, const QTimeZone &zone) { return clock(zone).fromInstant(t); }
inline Instant toInstant(double wall, const QTimeZone &zone) { return clock(zone).toInstant(wall); }

// The zone of an event: its own, or the floating zone when none. An identifier that is not
// a zone or alias of the zone database gives an invalid zone.
QTimeZone zone(const std::optional<QString> &identifier, const QTimeZone &floatingZone);
bool isKnownZone(const QString &identifier);

// Whether an instant lies in the years 1 to 9999, the only ones the store keeps: beyond them
// calendar arithmetic has no dates and conversions to whole numbers no values.
inline constexpr double kFirstStorableSeconds = -63113904000.0; // 0001-01-01T00:00Z, seconds since 2001
inline constexpr double kStorableLimitSeconds = 252423993600.0; // 10000-01-01T00:00Z
inline bool isStorable(Instant t)
{
    const double s = referenceSeconds(t);
    return s >= kFirstStorableSeconds && s < kStorableLimitSeconds;
}

// Largest distance between a wall clock and UTC: a floating time may fall this far either way.
inline constexpr double kMaxZoneOffset = 14 * 3600.0 + 1800.0;

} // namespace brisvane::wallclock
