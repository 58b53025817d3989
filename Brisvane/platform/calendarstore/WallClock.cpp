#include "platform/calendarstore/WallClock.h"

#include "core/DayKeys.h"
#include "core/ZoneIdentifiers.h"

#include <QHash>
#include <algorithm>
#include <climits>
#include <cmath>
#include <memory>

namespace brisvane::wallclock {

namespace {

constexpr double kWeek = 7 * kSecondsPerDay;
// Unix seconds of the years 1 and 10000: every instant the store keeps lies between.
constexpr double kFirstUnix = -62135596800.0;
constexpr double kLimitUnix = 253402300800.0;

double unixOfYear(qint64 year) { return static_cast<double>(utc::daysFromCivil(year, 1, 1)) * kSecondsPerDay; }

qint64 yearOfUnix(double unix)
{
    return utc::civilFromDays(static_cast<qint64>(std::floor(std::clamp(unix, kFirstUnix, kLimitUnix) / kSecondsPerDay))).year;
}

} // namespace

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
    m_initial = zone.offsetFromUtc(from);
    int current = m_initial;
    for (const auto &t : zone.transitions(from, to)) {
        // Qt lists a "transition" at the end of 32-bit time that changes nothing.
        if (t.offsetFromUtc == current)
            continue;
        m_at.push_back(static_cast<double>(t.atUtc.toSecsSinceEpoch()));
        m_offset.push_back(t.offsetFromUtc);
        current = t.offsetFromUtc;
    }
    m_tableEnd = m_at.empty() ? m_from : m_at.back() + 1;
    // Most zones either keep one offset for ever after their last transition or change it
    // twice a year; a few probes tell which.
    const auto offsetOn = [&](int year, int month) {
        return zone.offsetFromUtc(QDateTime(QDate(year, month, 15), QTime(12, 0), QTimeZone::utc()));
    };
    const int lastYear = std::max(2037, static_cast<int>(yearOfUnix(m_tableEnd)) + 1);
    if (offsetOn(lastYear, 1) == current && offsetOn(lastYear, 7) == current && offsetOn(9000, 1) == current &&
        offsetOn(9000, 7) == current)
        m_after = current;
    m_fixed = m_at.empty() && m_after && !zone.hasTransitions();
}

const ZoneClock::Year &ZoneClock::yearAt(qint64 year) const
{
    auto it = m_years.find(year);
    if (it != m_years.end())
        return it->second;
    // Weekly probes, then the second of each change: no zone changes its offset twice in a week.
    Year y;
    const auto offset = [&](double unix) {
        return m_zone.offsetFromUtc(
            QDateTime::fromSecsSinceEpoch(static_cast<qint64>(std::clamp(unix, kFirstUnix, kLimitUnix)), QTimeZone::utc()));
    };
    const double start = std::max(unixOfYear(year), m_tableEnd);
    const double end = unixOfYear(year + 1);
    y.startOffset = offset(start);
    int previous = y.startOffset;
    for (double lo = start; lo < end;) {
        const double hi = std::min(lo + kWeek, end);
        const int next = offset(hi);
        if (next != previous) {
            double a = lo, b = hi; // offset(a) is the old one, offset(b) the new
            while (b - a > 1) {
                const double mid = std::floor((a + b) / 2);
                (offset(mid) == previous ? a : b) = mid;
            }
            if (b < end)
                y.transitions.emplace_back(b, next);
            previous = next;
        }
        lo = hi;
    }
    return m_years.emplace(year, std::move(y)).first->second;
}

int ZoneClock::offsetAt(double unix) const
{
    if (m_fixed)
        return m_zone.isValid() ? m_initial : 0;
    if (std::isnan(unix))
        return m_initial;
    if (unix < m_from) {
        const auto ms = static_cast<qint64>(std::floor(std::clamp(unix, kFirstUnix, kLimitUnix) * 1000.0));
        return m_zone.offsetFromUtc(QDateTime::fromMSecsSinceEpoch(ms, QTimeZone::utc()));
    }
    if (unix < m_tableEnd) {
        const auto it = std::upper_bound(m_at.begin(), m_at.end(), unix);
        return it == m_at.begin() ? m_initial : m_offset[static_cast<std::size_t>(it - m_at.begin() - 1)];
    }
    if (m_after)
        return *m_after;
    const Year &y = yearAt(yearOfUnix(unix));
    const auto it = std::upper_bound(y.transitions.begin(), y.transitions.end(), std::make_pair(unix, INT_MAX));
    return it == y.transitions.begin() ? y.startOffset : std::prev(it)->second;
}

double ZoneClock::fromInstant(Instant t) const { return referenceSeconds(t) + offsetAt(unixSeconds(t)); }

Instant ZoneClock::toInstant(double wall) const
{
    const double naive = wall + kReferenceDateUnixSeconds;
    if (m_fixed)
        return instantFromUnixSeconds(naive - offsetAt(naive));
    if (naive - kSecondsPerDay >= m_from && naive + kSecondsPerDay < m_tableEnd) {
        // Most times lie a day or more away from any transition: one lookup.
        const auto it = std::upper_bound(m_at.begin(), m_at.end(), naive - kSecondsPerDay);
        if (it == m_at.end() || *it >= naive + kSecondsPerDay)
            return instantFromUnixSeconds(naive -
                                          (it == m_at.begin() ? m_initial : *(m_offset.begin() + (it - m_at.begin() - 1))));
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

Instant ZoneClock::toInstant(double wall, std::optional<int> offset) const
{
    if (offset) {
        const double unix = wall + kReferenceDateUnixSeconds - *offset;
        if (offsetAt(unix) == *offset)
            return instantFromUnixSeconds(unix);
    }
    return toInstant(wall);
}

std::vector<double> ZoneClock::wallsOf(Instant t) const
{
    const double unix = unixSeconds(t);
    std::vector<double> walls{fromInstant(t)};
    for (const int offset : {offsetAt(unix - kSecondsPerDay), offsetAt(unix + kSecondsPerDay)}) {
        const double wall = referenceSeconds(t) + offset;
        if (std::find(walls.begin(), walls.end(), wall) == walls.end() && toInstant(wall) == t)
            walls.push_back(wall);
    }
    return walls;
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
    const QTimeZone made = zoneids::zone(*identifier);
    cache.insert(*identifier, made);
    return made;
}

bool isKnownZone(const QString &identifier) { return zone(identifier, QTimeZone::utc()).isValid(); }

} // namespace brisvane::wallclock
