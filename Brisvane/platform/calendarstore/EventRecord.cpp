/*
 * Turns event values into stored records and back, trading exact instants for wall clock times
 * plus the zone offset in force. A new record starts in fromEvent, gets its identity and removed
 * or detached instances from the caller, then its bounds from computeRange, and is frozen by seal.
 * For a series, the detached occurrences need their own ranges computed first, because the
 * master's range takes them in. On the way out, toEvent restores the instants and works out afresh
 * which participant is the user.
 */
#include "platform/calendarstore/EventRecord.h"

#include "platform/calendarstore/WallClock.h"

#include <algorithm>

namespace brisvane {

namespace records {

EventRecord fromEvent(const StoreEvent &event, const QTimeZone &floatingZone)
{
    EventRecord r;
    r.calendarId = event.calendarIdentifier;
    r.title = event.title;
    r.location = event.location;
    r.structuredLocation = event.structuredLocation;
    r.notes = event.notes;
    r.url = event.url;
    r.allDay = event.isAllDay;
    r.timeZone = event.timeZone;
    const wallclock::ZoneClock &zone = wallclock::clock(event.timeZone, floatingZone);
    r.startWall = zone.fromInstant(event.start);
    r.endWall = zone.fromInstant(event.end);
    r.startOffset = zone.offsetAt(unixSeconds(event.start));
    r.endOffset = zone.offsetAt(unixSeconds(event.end));
    r.availability = event.availability;
    r.status = event.status;
    r.organizer = event.organizer;
    r.attendees = event.attendees;
    r.alarms = event.alarms;
    // Whether a participant is the user depends on the user's addresses, which can change after
    // saving. The flag is cleared here and toEvent sets it again from the current addresses.
    if (r.organizer)
        r.organizer->isCurrentUser = false;
    for (auto &p : r.attendees)
        p.isCurrentUser = false;
    r.rules = event.recurrenceRules;
    r.ruleEnds = RecurrenceExpansion::ruleEnds(r.rules, r.startWall, wallclock::zone(event.timeZone, floatingZone));
    return r;
}

void computeRange(EventRecord &r, const std::vector<const EventRecord *> &overrides, const QTimeZone &floatingZone)
{
    const wallclock::ZoneClock &zone = wallclock::clock(r.timeZone, floatingZone);
    // A record without a zone has no fixed instant, so its range is widened on both sides by the
    // largest zone offset and holds wherever it is read.
    const double slack = r.timeZone ? 0.0 : wallclock::kMaxZoneOffset;
    const double length = std::max(0.0, r.endWall - r.startWall);
    double start = referenceSeconds(zone.toInstant(r.startWall, r.startOffset)) - slack;
    double end;
    if (!r.isSeries()) {
        end = referenceSeconds(zone.toInstant(r.endWall, r.endOffset));
    } else {
        // The latest end among the rules bounds the series, and a single rule without an end makes
        // it unbounded.
        double lastWall = r.startWall;
        bool bounded = true;
        for (const auto &e : r.ruleEnds) {
            if (!e)
                bounded = false;
            else
                lastWall = std::max(lastWall, *e);
        }
        // A day more covers a DST change inside the last instance.
        const double exact = std::max(0.0,
                                      referenceSeconds(zone.toInstant(r.endWall, r.endOffset)) -
                                          referenceSeconds(zone.toInstant(r.startWall, r.startOffset)));
        // The last instance begins at lastWall and lasts the longer of its wall clock and its
        // exact length. From 01:30 to 02:30 over a repeated hour the wall says 3600 seconds but
        // 7200 can pass, so 7200 is used.
        end =
            bounded ? referenceSeconds(zone.toInstant(lastWall)) + std::max(length, exact) + kSecondsPerDay : kUnboundedRangeEnd;
    }
    // The slack was already taken off start, so start + slack is the event's own start. An end
    // before it is lifted to it: with no slack, start 1000 and end 900 give 1000.
    end = std::max(end, start + slack) + slack;
    // A detached occurrence may have been moved outside the span of its series; without this a
    // range query would miss the master.
    for (const auto &o : overrides) {
        start = std::min(start, o->rangeStart);
        end = std::max(end, o->rangeEnd);
    }
    r.rangeStart = start;
    r.rangeEnd = end;
}

// Takes a copy and builds the expansion before the record is moved from. The rules, startWall and
// ruleEnds have to be final by now, as the expansion would not follow a later change.
RecordPtr seal(EventRecord record)
{
    record.expansion = std::make_shared<RecurrenceExpansion>(record.rules, record.startWall, record.ruleEnds);
    return std::make_shared<const EventRecord>(std::move(record));
}

Instant startInstant(const EventRecord &r, const QTimeZone &floatingZone)
{
    return wallclock::clock(r.timeZone, floatingZone).toInstant(r.startWall, r.startOffset);
}

Instant endInstant(const EventRecord &r, const QTimeZone &floatingZone)
{
    return wallclock::clock(r.timeZone, floatingZone).toInstant(r.endWall, r.endOffset);
}

// Compares the path of a mailto URL, trimmed and without regard to case; other schemes never
// match.
bool isUserAddress(const QUrl &url, const QStringList &userAddresses)
{
    if (url.scheme().compare(QLatin1String("mailto"), Qt::CaseInsensitive) != 0)
        return false;
    const QString address = url.path().trimmed();
    return std::any_of(userAddresses.begin(), userAddresses.end(),
                       [&](const QString &a) { return a.compare(address, Qt::CaseInsensitive) == 0; });
}

StoreEvent toEvent(const EventRecord &r, const EventRecord *series, const QStringList &userAddresses,
                   const QTimeZone &floatingZone)
{
    StoreEvent e;
    // A detached occurrence goes out under its series' identifier, so its own key stays inside the
    // store and recurrenceWall tells it apart from its siblings.
    e.eventIdentifier = r.isDetached() ? r.seriesId : r.id;
    e.calendarIdentifier = r.calendarId;
    e.title = r.title;
    e.start = startInstant(r, floatingZone);
    e.end = endInstant(r, floatingZone);
    e.isAllDay = r.allDay;
    e.timeZone = r.timeZone;
    e.location = r.location;
    e.structuredLocation = r.structuredLocation;
    e.notes = r.notes;
    e.url = r.url;
    e.availability = r.availability;
    e.status = r.status;
    e.organizer = r.organizer;
    e.attendees = r.attendees;
    e.alarms = r.alarms;
    e.recurrenceRules = r.rules;
    if (e.organizer)
        e.organizer->isCurrentUser = isUserAddress(e.organizer->url, userAddresses);
    for (auto &p : e.attendees)
        p.isCurrentUser = isUserAddress(p.url, userAddresses);
    e.isDetached = r.isDetached();
    // The original slot was kept on the series' clock, so it is converted with the master's zone;
    // the occurrence may have been moved to another. Without a master, the occurrence's own start
    // stands in.
    if (r.isDetached() && series) {
        e.occurrenceDate = wallclock::clock(series->timeZone, floatingZone).toInstant(r.recurrenceWall);
        e.recurrenceWall = r.recurrenceWall;
    } else {
        e.occurrenceDate = e.start;
        // The master stands for the first instance, whose slot is the start of the series itself.
        if (r.isSeries())
            e.recurrenceWall = r.startWall;
    }
    return e;
}

} // namespace records
} // namespace brisvane
