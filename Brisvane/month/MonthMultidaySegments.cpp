/*
 * Cuts placed multi-day events into the bar segments of each week row and works out which events
 * and lanes cover each visible cell. Both passes take an event's displayed days from its
 * assignment and test them against the civil day of each cell. The civil days run parallel to the
 * visible days, so callers must pass one entry per day, empty where there is none; the overloads
 * without them build that list first. Segments keep to the lunation's days, while coverage takes
 * in the cells outside it too.
 */
#include "month/MonthMultidayLanes.h"

namespace brisvane {

namespace {

using Range = DayEventRange::Range;

bool holds(const Range &r, Instant day) { return r.start <= day && day <= r.end; }

Range rangeOf(const MonthMultidayLaneAssignment &assignment, const CivilCalendar &calendar)
{
    return assignment.range ? *assignment.range : DayEventRange::displayed(assignment.event, calendar);
}

} // namespace

QList<MonthMultidayLaneSegment> monthMultidayLaneSegments(const QList<BrisvaneCycle::Day> &days,
                                                          const QList<MonthMultidayLaneAssignment> &assignments,
                                                          const CanonicalEventsOf &canonicalEvents,
                                                          const MakerFeedCalendars &makerFeeds, const CivilCalendar &calendar)
{
    return monthMultidayLaneSegments(days, monthGrid::civilDays(days, calendar), assignments, canonicalEvents, makerFeeds,
                                     calendar);
}

QList<MonthMultidayLaneSegment> monthMultidayLaneSegments(const QList<BrisvaneCycle::Day> &days,
                                                          const monthGrid::CivilDays &civil,
                                                          const QList<MonthMultidayLaneAssignment> &assignments,
                                                          const CanonicalEventsOf &canonicalEvents,
                                                          const MakerFeedCalendars &makerFeeds, const CivilCalendar &calendar)
{
    QList<MonthMultidayLaneSegment> result;
    for (const MonthMultidayLaneAssignment &assignment : assignments) {
        const Range r = rangeOf(assignment, calendar);
        std::optional<MonthMultidayLaneSegment> open;
        qsizetype openRow = -1;
        Instant openLastDay{};
        // Does nothing without an open segment, so the first covered day and an assignment that
        // covers no cell need no special case.
        const auto close = [&] {
            if (!open)
                return;
            // Known only now, as the last day moves on with every cell added. An event over cells
            // 5 to 9 gives a piece over 5 and 6 that continues after, and one over 7 to 9 that
            // continues before.
            open->continuesAfter = openLastDay < r.end;
            result.append(*open);
            open.reset();
        };
        // Visible days run row by row, left to right, so one pass groups the covered days.
        for (qsizetype i = 0; i < days.size(); ++i) {
            if (days[i].number <= 0 || !civil[i] || !holds(r, *civil[i]))
                continue;
            const QList<BrisvaneEvent> canon = canonicalEvents(days[i].date);
            // An event that is itself one of the day's canonical entries keeps full opacity there.
            const double opacity =
                hasMoonFeast(canon) && !isCanonicalCalendarEntry(assignment.event, canon, makerFeeds) ? 0.5 : 1.0;
            const qsizetype row = i / 7;
            // A skipped cell closes nothing, so a later covered cell of the same row can still
            // extend the piece. The doubles compare exactly because opacity is one of two
            // literals.
            const bool extends = open && openRow == row && open->opacity == opacity;
            if (!extends) {
                close();
                open = MonthMultidayLaneSegment{assignment.event,    assignment.lane, days[i].date, days[i].date,
                                                r.start < *civil[i], false,           opacity};
                openRow = row;
            }
            open->lastDayKey = days[i].date;
            openLastDay = *civil[i];
        }
        close();
    }
    return result;
}

QList<MonthMultidayCoverage> monthMultidayCoverage(const QList<BrisvaneCycle::Day> &days,
                                                   const QList<MonthMultidayLaneAssignment> &assignments,
                                                   const CivilCalendar &calendar)
{
    return monthMultidayCoverage(days, monthGrid::civilDays(days, calendar), assignments, calendar);
}

QList<MonthMultidayCoverage> monthMultidayCoverage(const QList<BrisvaneCycle::Day> &days, const monthGrid::CivilDays &civil,
                                                   const QList<MonthMultidayLaneAssignment> &assignments,
                                                   const CivilCalendar &calendar)
{
    // Worked out once per assignment, in the same order, instead of again for each cell.
    std::vector<Range> ranges;
    ranges.reserve(assignments.size());
    for (const MonthMultidayLaneAssignment &assignment : assignments)
        ranges.push_back(rangeOf(assignment, calendar));

    QList<MonthMultidayCoverage> result;
    result.reserve(days.size());
    for (qsizetype i = 0; i < days.size(); ++i) {
        MonthMultidayCoverage coverage;
        if (civil[i]) {
            for (qsizetype a = 0; a < assignments.size(); ++a) {
                if (holds(ranges[a], *civil[i])) {
                    coverage.eventIDs.insert(assignments[a].event.id);
                    coverage.lanes.insert(assignments[a].lane);
                }
            }
        }
        // Appended even when the day has no civil day, so that entry i belongs to visible day i.
        result.append(coverage);
    }
    return result;
}

} // namespace brisvane
