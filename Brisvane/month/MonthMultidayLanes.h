#pragma once

#include "calendars/CalendarEvent.h"
#include "calendars/DayEventRange.h"
#include "core/BrisvaneCycle.h"
#include "core/CivilCalendar.h"
#include "month/MonthEventMarkers.h"
#include "month/MonthGridLayout.h"
#include "month/MoonBand.h"

#include <QList>
#include <QSet>
#include <QString>

// Multi-day events of the month grid: one lane each for the whole month, kept clear of the
// week captions and of the chips of moon feast days, cut into bar segments per week row.
namespace brisvane {

struct MonthMultidayLaneAssignment
{
    CalendarEvent event;
    int lane = 0; // 0 = top lane
    // The event's displayed days as they were placed; worked out again when not given.
    std::optional<DayEventRange::Range> range;
    const QString &id() const { return event.id; }
    bool operator==(const MonthMultidayLaneAssignment &) const = default;
};

// One drawn piece of a bar inside one week row.
struct MonthMultidayLaneSegment
{
    CalendarEvent event;
    int lane = 0;
    QString firstDayKey;
    QString lastDayKey;
    bool continuesBefore = false; // the event's days begin before the first cell's day
    bool continuesAfter = false; // and end after the last cell's day
    double opacity = 1.0; // 0.5 over moon feast days, whose lanes the feast's chips take
    QString id() const { return event.id + QLatin1Char('-') + firstDayKey; }
    bool operator==(const MonthMultidayLaneSegment &) const = default;
};

// Which assignments cover one visible cell: the events the cell leaves out of its chips and
// the lanes it keeps free.
struct MonthMultidayCoverage
{
    QSet<QString> eventIDs;
    QSet<int> lanes;
    bool operator==(const MonthMultidayCoverage &) const = default;
};

// Days from the first to the last displayed day, plus one.
int displayedSpanDays(const CalendarEvent &event, const CivilCalendar &calendar);

// Places the qualifying multi-day events that reach the lunation's days, longest first,
// each in the lowest free lane above the reservations of the days it covers. An event that
// finds no lane stays a chip in every cell it covers.
QList<MonthMultidayLaneAssignment> monthMultidayLaneAssignments(const QList<BrisvaneCycle::Day> &days, int laneCount,
                                                                const QList<CalendarEvent> &allCalendarEvents,
                                                                const CanonicalEventsOf &canonicalEvents,
                                                                const MakerFeedCalendars &makerFeeds,
                                                                const CivilCalendar &calendar);

// The bar pieces of the assignments over the lunation's cells, per assignment row by row
// and left to right; a piece ends where the row ends or the opacity changes.
QList<MonthMultidayLaneSegment> monthMultidayLaneSegments(const QList<BrisvaneCycle::Day> &days,
                                                          const QList<MonthMultidayLaneAssignment> &assignments,
                                                          const CanonicalEventsOf &canonicalEvents,
                                                          const MakerFeedCalendars &makerFeeds, const CivilCalendar &calendar);
QList<MonthMultidayLaneSegment> monthMultidayLaneSegments(const QList<BrisvaneCycle::Day> &days,
                                                          const monthGrid::CivilDays &civil,
                                                          const QList<MonthMultidayLaneAssignment> &assignments,
                                                          const CanonicalEventsOf &canonicalEvents,
                                                          const MakerFeedCalendars &makerFeeds, const CivilCalendar &calendar);

// For every visible day, in order, the assignments whose displayed days hold its civil day.
QList<MonthMultidayCoverage> monthMultidayCoverage(const QList<BrisvaneCycle::Day> &days,
                                                   const QList<MonthMultidayLaneAssignment> &assignments,
                                                   const CivilCalendar &calendar);
QList<MonthMultidayCoverage> monthMultidayCoverage(const QList<BrisvaneCycle::Day> &days, const monthGrid::CivilDays &civil,
                                                   const QList<MonthMultidayLaneAssignment> &assignments,
                                                   const CivilCalendar &calendar);

// The three of one layout, over the visible days' civil days (monthGrid::civilDays).
struct MonthMultidayLayout
{
    QList<MonthMultidayLaneAssignment> assignments;
    QList<MonthMultidayLaneSegment> segments;
    QList<MonthMultidayCoverage> coverage;
};
MonthMultidayLayout monthMultidayLayout(const QList<BrisvaneCycle::Day> &days, const monthGrid::CivilDays &civil, int laneCount,
                                        const QList<CalendarEvent> &allCalendarEvents, const CanonicalEventsOf &canonicalEvents,
                                        const MakerFeedCalendars &makerFeeds, const CivilCalendar &calendar);

} // namespace brisvane
