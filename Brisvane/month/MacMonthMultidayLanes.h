#pragma once

#include "calendars/MacCalendarEvent.h"
#include "calendars/MacDayEventRange.h"
#include "core/BrisvaneCycle.h"
#include "core/CivilCalendar.h"
#include "month/MacMonthEventMarkers.h"
#include "month/MacMoonBand.h"
#include "month/MonthGridLayout.h"

#include <QList>
#include <QSet>
#include <QString>

// Multi-day events of the month grid: one lane each for the whole month, kept clear of the
// week captions and of the chips of moon feast days, cut into bar segments per week row.
namespace brisvane {

struct MacMonthMultidayLaneAssignment
{
    MacCalendarEvent event;
    int lane = 0; // 0 = top lane
    // The event's displayed days as they were placed; worked out again when not given.
    std::optional<MacDayEventRange::Range> range;
    const QString &id() const { return event.id; }
    bool operator==(const MacMonthMultidayLaneAssignment &) const = default;
};

// One drawn piece of a bar inside one week row.
struct MacMonthMultidayLaneSegment
{
    MacCalendarEvent event;
    int lane = 0;
    QString firstDayKey;
    QString lastDayKey;
    bool continuesBefore = false; // the event's days begin before the first cell's day
    bool continuesAfter = false;  // and end after the last cell's day
    double opacity = 1.0;         // 0.5 over moon feast days, whose lanes the feast's chips take
    QString id() const { return event.id + QLatin1Char('-') + firstDayKey; }
    bool operator==(const MacMonthMultidayLaneSegment &) const = default;
};

// Which assignments cover one visible cell: the events the cell leaves out of its chips and
// the lanes it keeps free.
struct MacMonthMultidayCoverage
{
    QSet<QString> eventIDs;
    QSet<int> lanes;
    bool operator==(const MacMonthMultidayCoverage &) const = default;
};

// Days from the first to the last displayed day, plus one.
int displayedSpanDays(const MacCalendarEvent &event, const CivilCalendar &calendar);

// Places the qualifying multi-day events that reach the lunation's days, longest first,
// each in the lowest free lane above the reservations of the days it covers. An event that
// finds no lane stays a chip in every cell it covers.
QList<MacMonthMultidayLaneAssignment> monthMultidayLaneAssignments(const QList<BrisvaneCycle::Day> &days, int laneCount,
                                                                   const QList<MacCalendarEvent> &allCalendarEvents,
                                                                   const CanonicalEventsOf &canonicalEvents,
                                                                   const MacMakerFeedCalendars &makerFeeds,
                                                                   const CivilCalendar &calendar);

// The bar pieces of the assignments over the lunation's cells, per assignment row by row
// and left to right; a piece ends where the row ends or the opacity changes.
QList<MacMonthMultidayLaneSegment> monthMultidayLaneSegments(const QList<BrisvaneCycle::Day> &days,
                                                             const QList<MacMonthMultidayLaneAssignment> &assignments,
                                                             const CanonicalEventsOf &canonicalEvents,
                                                             const MacMakerFeedCalendars &makerFeeds,
                                                             const CivilCalendar &calendar);
QList<MacMonthMultidayLaneSegment> monthMultidayLaneSegments(const QList<BrisvaneCycle::Day> &days,
                                                             const monthGrid::CivilDays &civil,
                                                             const QList<MacMonthMultidayLaneAssignment> &assignments,
                                                             const CanonicalEventsOf &canonicalEvents,
                                                             const MacMakerFeedCalendars &makerFeeds,
                                                             const CivilCalendar &calendar);

// For every visible day, in order, the assignments whose displayed days hold its civil day.
QList<MacMonthMultidayCoverage> monthMultidayCoverage(const QList<BrisvaneCycle::Day> &days,
                                                      const QList<MacMonthMultidayLaneAssignment> &assignments,
                                                      const CivilCalendar &calendar);
QList<MacMonthMultidayCoverage> monthMultidayCoverage(const QList<BrisvaneCycle::Day> &days, const monthGrid::CivilDays &civil,
                                                      const QList<MacMonthMultidayLaneAssignment> &assignments,
                                                      const CivilCalendar &calendar);

// The three of one layout, over the visible days' civil days (monthGrid::civilDays).
struct MacMonthMultidayLayout
{
    QList<MacMonthMultidayLaneAssignment> assignments;
    QList<MacMonthMultidayLaneSegment> segments;
    QList<MacMonthMultidayCoverage> coverage;
};
MacMonthMultidayLayout monthMultidayLayout(const QList<BrisvaneCycle::Day> &days, const monthGrid::CivilDays &civil,
                                           int laneCount, const QList<MacCalendarEvent> &allCalendarEvents,
                                           const CanonicalEventsOf &canonicalEvents, const MacMakerFeedCalendars &makerFeeds,
                                           const CivilCalendar &calendar);

} // namespace brisvane
