#include "platform/calendarstore/WallClock.h"

#include "core/DayKeys.h"

#include <QHash>
#include <algorithm>
#include <cmath>
#include <memory>

namespace brisvane::wallclock {

ZoneClock::ZoneClock(const QTimeZone &zone)
    : m_zone(zone)
{
    if (!zone.isValid() || zone.id() == "UTC") {
        m_fixed = true;
        return;
    }
    const QDateTime from(QDate(1900, 1, 1), QTime(0, 0), QTimeZone::utc());
    const QDateTime to(QDate(2100, 1, 1), QTime(0, 0), QTimeZone::utc());
    m_from = static_cast<double>(from.toSecsSinceEpoch());
    m_to = static_cast<double>(to.toSecsSinceEpoch());
    m_initial = zone.offsetFromUtc(from);
    for (const auto &t : zone.transitions(from, to)) {
        m_at.push_back(static_cast<double>(t.atUtc.toSecsSinceEpoch()));
        m_offset.push_back(t.offsetFromUtc);
    }
    m_fixed = m_at.empty() && !zone.hasTransitions();
}

int ZoneClock::offsetAt(double unix) const
{
    if (m_fixed)
        return m_zone.isValid() ? m_initial : 0;
    if (unix < m_from || unix >= m_to) {
        const auto ms = static_cast<qint64>(std::floor(unix * 1000.0));
        return m_zone.offsetFromUtc(QDateTime::fromMSecsSinceEpoch(ms, QTimeZone::utc()));
    }
    const auto it = std::upper_bound(m_at.begin(), m_at.end(), unix);
    return it == m_at.begin() ? m_initial : m_offset[static_cast<std::size_t>(it - m_at.begin() - 1)];
}

double ZoneClock::fromInstant(Instant t) const
{
    return referenceSeconds(t) + offsetAt(unixSeconds(t));
}

Instant ZoneClock::toInstant(double wall) const
{
    const double naive = wall + kReferenceDateUnixSeconds;
    if (m_fixed)
        return instantFromUnixSeconds(naive - offsetAt(naive));
    if (naive - kSecondsPerDay >= m_from && naive + kSecondsPerDay < m_to) {
        // Most times lie a day or more away from any transition: one lookup.
        const auto it = std::upper_bound(m_at.begin(), m_at.end(), naive - kSecondsPerDay);
        if (it == m_at.end() || *it >= naive + kSecondsPerDay)
            return instantFromUnixSeconds(naive - (it == m_at.begin() ? m_initial : *(m_offset.begin() + (it - m_at.begin() - 1))));
    }
    // At most one transition lies within a day of any time, so the offsets a day either side
    // are the only candidates.
    const int before = offsetAt(naive - kSecondsPerDay);
    const int after = offsetAt(naive + kSecondsPerDay);
    if (before == after)
        return instantFromUnixSeconds(naive - before);
    const bool beforeFits = offsetAt(naive - before) == before;
    const bool afterFits = offsetAt(naive - after) == after;
    double unix;
    if (beforeFits && afterFits)
        unix = std::min(naive - before, naive - after);
    else if (afterFits)
        unix = naive - after;
    else
        unix = naive - before; // fits, or falls in the gap
    return instantFromUnixSeconds(unix);
}

const ZoneClock &clock(const QTimeZone &zone)
{
    thread_local QHash<QByteArray, std::shared_ptr<const ZoneClock>> clocks;
    const QByteArray id = zone.isValid() ? zone.id() : QByteArray();
    auto it = clocks.constFind(id);
    if (it == clocks.constEnd())
        it = clocks.insert(id, std::make_shared<const ZoneClock>(zone));
    return **it;
}

const ZoneClock &clock(const std::optional<QString> &identifier, const QTimeZone &floatingZone)
{
    if (!identifier)
        return clock(floatingZone);
    thread_local QHash<QString, std::shared_ptr<const ZoneClock>> named;
    auto it = named.constFind(*identifier);
    if (it == named.constEnd())
        it = named.insert(*identifier, std::make_shared<const ZoneClock>(zone(identifier, floatingZone)));
    return **it;
}

QTimeZone zone(const std::optional<QString> &identifier, const QTimeZone &floatingZone)
{
    if (!identifier)
        return floatingZone;
    // Zones are built per thread: a zone's data is not shared across threads here.
    thread_local QHash<QString, QTimeZone> cache;
    auto it = cache.constFind(*identifier);
    if (it != cache.constEnd())
        return *it;
    // Only names of the zone database: a bare word would otherwise read as a POSIX rule.
    const QByteArray id = identifier->toUtf8();
    const QTimeZone made = QTimeZone::isTimeZoneIdAvailable(id) ? QTimeZone(id) : QTimeZone();
    cache.insert(*identifier, made);
    return made;
}

bool isKnownZone(const QString &identifier)
{
    return zone(identifier, QTimeZone::utc()).isValid();
}

} // namespace brisvane::wallclock
