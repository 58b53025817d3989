#include "month/MonthMultidayLanes.h"

#include <QCollator>
#include <algorithm>
#include <vector>

namespace brisvane {

namespace {

using Range = DayEventRange::Range;

bool overlaps(const Range &a, const Range &b) { return !(a.end < b.start || b.end < a.start); }

bool holds(const Range &r, Instant day) { return r.start <= day && day <= r.end; }

QString localDayKey(Instant t, const CivilCalendar &calendar)
{
    const CivilDate date = calendar.date(t);
    return dayKey(utc::daysFromCivil(date.year, date.month, date.day));
}

// The starts of the civil days around the visible days. Most events begin and end within
// one day, and such an event is never a bar, so they are set aside without asking the
// time zone about each of them.
class DayBoundaries
{
public:
    DayBoundaries(const QList<BrisvaneCycle::Day> &days, const CivilCalendar &calendar)
    {
        const auto first = days.isEmpty() ? std::nullopt : parseDayNumber(days.first().date);
        const auto last = days.isEmpty() ? std::nullopt : parseDayNumber(days.last().date);
        if (!first || !last)
            return;
        for (qint64 day = *first - 1; day <= *last + 2; ++day) // a day the zone skips has no start
            if (const auto start = calendar.startOfDay(utc::civilFromDays(day)))
                m_starts.push_back(*start);
    }

    // Whether the event's first and last moments fall in one civil day this table knows.
    bool withinOneDay(const CalendarEvent &event) const
    {
        const Instant lastMoment = std::max(event.start, event.end - Seconds(1));
        const auto next = std::upper_bound(m_starts.cbegin(), m_starts.cend(), event.start);
        return next != m_starts.cbegin() && next != m_starts.cend() && lastMoment < *next;
    }

private:
    std::vector<Instant> m_starts;
};

struct Candidate
{
    qsizetype index; // in the model's list, which keeps ties in its order
    Range range;
    int span;
};

QList<MonthMultidayLaneAssignment> assign(const QList<BrisvaneCycle::Day> &days, const monthGrid::CivilDays &civil, int laneCount,
                                          const QList<CalendarEvent> &allCalendarEvents, const CanonicalEventsOf &canonicalEvents,
                                          const MakerFeedCalendars &makerFeeds, const CivilCalendar &calendar)
{
    const auto isInLunation = [](const BrisvaneCycle::Day &d) { return d.number > 0; };
    const auto first = std::find_if(days.cbegin(), days.cend(), isInLunation);
    const auto last = std::find_if(days.crbegin(), days.crend(), isInLunation);
    if (first == days.cend() || last == days.crend())
        return {};
    const auto monthStart = civil[std::distance(days.cbegin(), first)];
    const auto monthEnd = civil[days.size() - 1 - std::distance(days.crbegin(), last)];
    if (!monthStart || !monthEnd)
        return {};
    const Range month{*monthStart, *monthEnd};

    const DayBoundaries boundaries(days, calendar);
    std::vector<Candidate> candidates;
    for (qsizetype i = 0; i < allCalendarEvents.size(); ++i) {
        const CalendarEvent &event = allCalendarEvents[i];
        if (boundaries.withinOneDay(event))
            continue;
        // The displayed days, not the event's own start, meet the month: an event that
        // starts late on the lunation's last day still reaches that day.
        const Range r = DayEventRange::displayed(event, calendar);
        if (!overlaps(r, month) || !DayEventRange::isQualifyingMultiday(event, calendar))
            continue;
        if (isCanonicalCalendarEntry(event, canonicalEvents(localDayKey(r.start, calendar)), makerFeeds))
            continue;
        candidates.push_back({i, r, displayedSpanDays(event, calendar)});
    }

    QCollator collator(calendar.locale());
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    std::stable_sort(candidates.begin(), candidates.end(), [&](const Candidate &a, const Candidate &b) {
        if (a.span != b.span)
            return a.span > b.span;
        const CalendarEvent &ea = allCalendarEvents[a.index];
        const CalendarEvent &eb = allCalendarEvents[b.index];
        if (ea.allDay != eb.allDay)
            return ea.allDay;
        if (ea.start != eb.start)
            return ea.start < eb.start;
        return collator.compare(ea.title, eb.title) < 0;
    });

    // Lanes each day keeps for its week caption and its moon feast chips.
    std::vector<std::pair<Instant, int>> reservations;
    for (qsizetype i = 0; i < days.size(); ++i) {
        if (!civil[i])
            continue;
        const int rowStart = i % 7 == 0 ? 1 : 0;
        int feast = 0;
        const QList<BrisvaneEvent> canon = canonicalEvents(days[i].date);
        if (hasMoonFeast(canon))
            feast = std::min<int>(std::max(0, laneCount - rowStart), static_cast<int>(monthCanonicalEntries(canon).size()));
        reservations.emplace_back(*civil[i], rowStart + feast);
    }

    std::vector<std::vector<Range>> lanes(std::max(0, laneCount));
    QList<MonthMultidayLaneAssignment> result;
    for (const Candidate &candidate : candidates) {
        const Range &r = candidate.range;
        int reserved = 0;
        for (const auto &[day, count] : reservations)
            if (holds(r, day))
                reserved = std::max(reserved, count);
        for (int lane = reserved; lane < laneCount; ++lane) {
            const auto &placed = lanes[lane];
            const bool free = std::none_of(placed.cbegin(), placed.cend(), [&](const Range &p) { return overlaps(p, r); });
            if (free) {
                lanes[lane].push_back(r);
                result.append({allCalendarEvents[candidate.index], lane, r});
                break;
            }
        }
    }
    return result;
}

} // namespace

int displayedSpanDays(const CalendarEvent &event, const CivilCalendar &calendar)
{
    // The whole days of the calendar difference from start to end: 09:00 on the first day to
    // 08:00 on the third is one day and 23 hours, so it spans two. An all-day event ends at the
    // midnight after its last day: it spans its days.
    const CivilDate from = calendar.date(event.start);
    const CivilDate to = calendar.date(event.allDay && event.end > event.start ? event.end - Seconds(1) : event.end);
    if (event.allDay)
        return static_cast<int>(std::max<qint64>(
                   0, utc::daysFromCivil(to.year, to.month, to.day) - utc::daysFromCivil(from.year, from.month, from.day))) +
            1;
    qint64 days =
        std::max<qint64>(0, utc::daysFromCivil(to.year, to.month, to.day) - utc::daysFromCivil(from.year, from.month, from.day));
    while (days > 0) {
        const auto reached = calendar.addingDays(event.start, days);
        if (reached && *reached <= event.end)
            break;
        --days;
    }
    return static_cast<int>(days) + 1;
}

QList<MonthMultidayLaneAssignment> monthMultidayLaneAssignments(const QList<BrisvaneCycle::Day> &days, int laneCount,
                                                                const QList<CalendarEvent> &allCalendarEvents,
                                                                const CanonicalEventsOf &canonicalEvents,
                                                                const MakerFeedCalendars &makerFeeds,
                                                                const CivilCalendar &calendar)
{
    return assign(days, monthGrid::civilDays(days, calendar), laneCount, allCalendarEvents, canonicalEvents, makerFeeds,
                  calendar);
}

MonthMultidayLayout monthMultidayLayout(const QList<BrisvaneCycle::Day> &days, const monthGrid::CivilDays &civil, int laneCount,
                                        const QList<CalendarEvent> &allCalendarEvents, const CanonicalEventsOf &canonicalEvents,
                                        const MakerFeedCalendars &makerFeeds, const CivilCalendar &calendar)
{
    MonthMultidayLayout layout;
    layout.assignments = assign(days, civil, laneCount, allCalendarEvents, canonicalEvents, makerFeeds, calendar);
    layout.segments = monthMultidayLaneSegments(days, civil, layout.assignments, canonicalEvents, makerFeeds, calendar);
    layout.coverage = monthMultidayCoverage(days, civil, layout.assignments, calendar);
    return layout;
}

} // namespace brisvane
