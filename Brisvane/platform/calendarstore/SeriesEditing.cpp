/*
 * Works out which records to write and delete when an event, one occurrence or the rest of a
 * series is saved or removed. Nothing is stored here: the result is a batch for the caller to
 * commit. For a series, the occurrence is located first, and then the span decides between
 * detaching, splitting and rewriting. Occurrences are matched by exact wall-clock seconds. Ranges
 * are computed once rules and detached records are settled, and records put in the batch get a new
 * revision.
 */
#include "platform/calendarstore/SeriesEditing.h"

#include "platform/calendarstore/WallClock.h"

#include <QRandomGenerator>
#include <QUuid>
#include <algorithm>
#include <cmath>

namespace brisvane::series {
namespace {

using Error = CalendarStoreError;
using Code = CalendarStoreErrorCode;

// Keeps the list sorted and free of duplicates. locate searches the exceptions with a binary
// search, which depends on that order.
void insertSorted(std::vector<double> &values, double v)
{
    auto it = std::lower_bound(values.begin(), values.end(), v);
    if (it == values.end() || *it != v)
        values.insert(it, v);
}

// Splits a list at the limit, which itself belongs to the upper part: 10, 20, 30 at 20 gives 10
// when wantBelow is true, and 20, 30 when it is false. The order is kept.
std::vector<double> below(const std::vector<double> &values, double limit, bool wantBelow)
{
    std::vector<double> out;
    for (double v : values)
        if ((v < limit) == wantBelow)
            out.push_back(v);
    return out;
}

// Takes a copy, so two rule lists can be compared without their COUNT or UNTIL and the originals
// stay whole.
QList<RecurrenceRule> withoutEnds(QList<RecurrenceRule> rules)
{
    for (auto &r : rules)
        r.recurrenceEnd.reset();
    return rules;
}

QTimeZone zoneOf(const EventRecord &r, const QTimeZone &floatingZone) { return wallclock::zone(r.timeZone, floatingZone); }

EventRecord stamp(EventRecord r)
{
    r.revision = newRevision();
    return r;
}

// Where the occurrence named by the event lies in the series, and whether it exists.
struct Located
{
    double wall = 0;
    // Points into the context's detached records, so it must not outlive them.
    const EventRecord *detached = nullptr;
};

// Needs a master whose expansion is set. Gives nothing when no candidate time is a detached
// occurrence or a live instance.
std::optional<Located> locate(const StoreEvent &event, const Context &c)
{
    const EventRecord &m = *c.master;
    // The recurrence id names the occurrence; without one its start does, which a gap may have
    // moved off its wall-clock time.
    std::vector<double> walls;
    // With neither a recurrence id nor an occurrence date, the event stands for the first
    // occurrence.
    if (event.recurrenceWall)
        walls.push_back(*event.recurrenceWall);
    else if (event.occurrenceDate)
        walls = wallclock::clock(m.timeZone, c.floatingZone).wallsOf(*event.occurrenceDate);
    else
        walls.push_back(m.startWall);
    for (const double wall : walls) {
        Located at{wall, nullptr};
        for (const auto &d : c.detached)
            if (d->recurrenceWall == at.wall)
                at.detached = d.get();
        // A detached record settles it before the exceptions and rules are asked, so it is found
        // even if the rules do not yield its time.
        if (at.detached)
            return at;
        // A removed instance does not end the search, since one instant may have another
        // wall-clock reading to try.
        if (std::binary_search(m.exceptionWalls.begin(), m.exceptionWalls.end(), at.wall))
            continue;
        // A window of a millisecond asks for this one time, and the exact comparison then turns
        // down a near neighbour.
        const auto hit = m.expansion->instances(at.wall, at.wall + 0.001);
        if (!hit.empty() && hit.front() == at.wall)
            return at;
    }
    return std::nullopt;
}

// The last instant whose wall-clock reading comes before `wall`. A second before its start is
// not always: a time a gap skipped starts after the gap, where the clock reads later than it.
Instant untilBefore(double wall, const QTimeZone &zone)
{
    const wallclock::ZoneClock &clock = wallclock::clock(zone);
    Instant until = clock.toInstant(wall) - Seconds(1);
    // If a skipped 02:30 starts at 03:30 after a one-hour gap, the clock reads 03:29:59 a second
    // earlier, and two steps of 15 minutes bring it to 01:59:59. The limit of 100 steps is 25
    // hours.
    for (int step = 0; step < 100 && std::floor(clock.fromInstant(until)) >= wall; ++step)
        until -= Seconds(900);
    return until;
}

// The series cut to end before the instance at `wall`.
EventRecord truncated(const EventRecord &m, double wall, const QTimeZone &floatingZone)
{
    EventRecord old = m;
    const QTimeZone zone = zoneOf(m, floatingZone);
    // Counted on the uncut series, before its rules get new ends.
    const int before = m.expansion->countBefore(wall);
    for (auto &rule : old.rules) {
        // A counted rule stays counted: with 3 instances before the cut, COUNT=10 becomes COUNT=3.
        // The count stays at least 1, the least that a valid rule may have. Other rules get an end
        // date instead.
        if (rule.recurrenceEnd && !rule.recurrenceEnd->endDate)
            rule.recurrenceEnd->occurrenceCount = std::max(1, before);
        else
            rule.recurrenceEnd = RecurrenceEnd{untilBefore(wall, zone), 0};
    }
    // The stored rule ends derive from the rules, so they are worked out again after the loop has
    // changed them.
    old.ruleEnds = RecurrenceExpansion::ruleEnds(old.rules, old.startWall, zone);
    old.exceptionWalls = below(m.exceptionWalls, wall, true);
    old.detachedWalls = below(m.detachedWalls, wall, true);
    return old;
}

// The pointers are borrowed from the records. The skipped one is the record about to be replaced
// or deleted.
std::vector<const EventRecord *> pointers(const std::vector<RecordPtr> &records, const EventRecord *skip = nullptr)
{
    std::vector<const EventRecord *> out;
    for (const auto &r : records)
        if (r.get() != skip)
            out.push_back(r.get());
    return out;
}

} // namespace

QString newIdentifier() { return QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper(); }

// The shift clears the top bit, so the number is never negative. Revisions are random: they can be
// compared for equality but say nothing about which is newer.
qint64 newRevision() { return static_cast<qint64>(QRandomGenerator::global()->generate64() >> 1); }

Plan planNew(const StoreEvent &event, const QTimeZone &floatingZone)
{
    EventRecord r = records::fromEvent(event, floatingZone);
    r.id = newIdentifier();
    records::computeRange(r, {}, floatingZone);
    // Takes the id and start now, because the next line moves the record away.
    Plan plan{{}, r.id, records::startInstant(r, floatingZone), std::nullopt};
    plan.batch.putEvents.push_back(stamp(std::move(r)));
    return plan;
}

Result<Plan, CalendarStoreError> planSave(const StoreEvent &event, Span span, const Context &c)
{
    const EventRecord &m = *c.master;
    const QTimeZone &fz = c.floatingZone;
    // A plain event is rewritten whole under its own id, whatever the span. The event's rules come
    // along, so this can also turn it into a series.
    if (!m.isSeries()) {
        EventRecord r = records::fromEvent(event, fz);
        r.id = m.id;
        records::computeRange(r, {}, fz);
        Plan plan{{}, r.id, records::startInstant(r, fz), std::nullopt};
        plan.batch.putEvents.push_back(stamp(std::move(r)));
        return plan;
    }
    const auto at = locate(event, c);
    if (!at)
        return Result<Plan, Error>::failure({Code::occurrenceNotFound});
    const QTimeZone seriesZone = zoneOf(m, fz);
    Plan plan;
    if (span == Span::thisEvent) {
        // A detached occurrence has to stay in the calendar of its series.
        if (event.calendarIdentifier != m.calendarId)
            return Result<Plan, Error>::failure({Code::occurrenceCalendarChange});
        StoreEvent single = event;
        // With its rules kept, the detached occurrence would be a series of its own.
        single.recurrenceRules.clear();
        EventRecord o = records::fromEvent(single, fz);
        // Editing an occurrence that is already detached reuses its id, so the put replaces that
        // record and does not add a second one for the same time.
        o.id = at->detached ? at->detached->id : newIdentifier();
        o.seriesId = m.id;
        // This is the original time in the series, not the edited start. Later edits find the
        // record by it.
        o.recurrenceWall = at->wall;
        records::computeRange(o, {}, fz);
        EventRecord master = m;
        insertSorted(master.detachedWalls, at->wall);
        // The old form of this occurrence is left out and the new one added, so the master's range
        // follows the edited times. The pointer is used before the record is moved into the batch.
        std::vector<const EventRecord *> detached = pointers(c.detached, at->detached);
        detached.push_back(&o);
        records::computeRange(master, detached, fz);
        plan.eventIdentifier = m.id;
        plan.occurrenceDate = wallclock::toInstant(at->wall, seriesZone);
        plan.recurrenceWall = at->wall;
        plan.batch.putEvents.push_back(stamp(std::move(o)));
        plan.batch.putEvents.push_back(stamp(std::move(master)));
        return plan;
    }
    EventRecord next = records::fromEvent(event, fz);
    const bool fromFirst = at->wall == m.startWall;
    EventRecord old;
    if (!fromFirst) {
        old = truncated(m, at->wall, fz);
        next.id = newIdentifier();
        // An unchanged rule with a count goes on with the occurrences the old series lost.
        if (event.recurrenceRules == m.rules) {
            // COUNT=10 with 3 instances before the split leaves 7 here, while the old series keeps
            // 3.
            const int before = m.expansion->countBefore(at->wall);
            for (auto &rule : next.rules)
                if (rule.recurrenceEnd && !rule.recurrenceEnd->endDate)
                    rule.recurrenceEnd->occurrenceCount = std::max(1, rule.recurrenceEnd->occurrenceCount - before);
            next.ruleEnds = RecurrenceExpansion::ruleEnds(next.rules, next.startWall, zoneOf(next, fz));
        }
    } else {
        next.id = m.id;
    }
    // Detached and removed instances from here on stay only while the instances keep their times.
    const bool keep = next.isSeries() && next.startWall == at->wall && next.endWall - next.startWall == m.endWall - m.startWall &&
        next.timeZone == m.timeZone && next.allDay == m.allDay && withoutEnds(next.rules) == withoutEnds(m.rules);
    std::vector<EventRecord> moved;
    std::vector<const EventRecord *> stayed;
    for (const auto &d : c.detached) {
        // When the whole series is rewritten there is no old series to stay with, so its detached
        // records are either carried over or deleted.
        if (d->recurrenceWall < at->wall && !fromFirst) {
            stayed.push_back(d.get());
        } else if (keep && d.get() != at->detached) {
            // The shared record is left untouched. The copy gets the id of the series it now
            // belongs to, which is the same one when the series is rewritten.
            EventRecord copy = *d;
            copy.seriesId = next.id;
            moved.push_back(stamp(std::move(copy)));
        } else {
            plan.batch.deleteEvents << d->id;
        }
    }
    if (keep) {
        next.exceptionWalls = below(m.exceptionWalls, at->wall, false);
        // The edited time is left out: its detached record is deleted above, and the new series
        // itself now supplies that occurrence.
        for (double w : below(m.detachedWalls, at->wall, false))
            if (w != at->wall)
                next.detachedWalls.push_back(w);
    }
    // Pointers are taken only after the vector is complete, because growing it could move its
    // elements.
    std::vector<const EventRecord *> movedPointers;
    for (const auto &d : moved)
        movedPointers.push_back(&d);
    records::computeRange(next, movedPointers, fz);
    plan.eventIdentifier = next.id;
    plan.occurrenceDate = records::startInstant(next, fz);
    plan.recurrenceWall = next.startWall;
    if (!fromFirst) {
        records::computeRange(old, stayed, fz);
        plan.batch.putEvents.push_back(stamp(std::move(old)));
    }
    plan.batch.putEvents.push_back(stamp(std::move(next)));
    for (auto &d : moved)
        plan.batch.putEvents.push_back(std::move(d));
    return plan;
}

Result<WriteBatch, CalendarStoreError> planRemove(const StoreEvent &event, Span span, const Context &c)
{
    const EventRecord &m = *c.master;
    const QTimeZone &fz = c.floatingZone;
    WriteBatch batch;
    if (!m.isSeries()) {
        batch.deleteEvents << m.id;
        return batch;
    }
    const auto at = locate(event, c);
    if (!at)
        return Result<WriteBatch, Error>::failure({Code::occurrenceNotFound});
    // Nothing would be left before the first occurrence, so the series goes together with its
    // detached records.
    if (span == Span::futureEvents && at->wall == m.startWall) {
        batch.deleteEvents << m.id;
        for (const auto &d : c.detached)
            batch.deleteEvents << d->id;
        return batch;
    }
    EventRecord master;
    std::vector<const EventRecord *> stayed;
    if (span == Span::thisEvent) {
        master = m;
        // The time becomes an exception and leaves the detached list, so it does not stand in
        // both.
        insertSorted(master.exceptionWalls, at->wall);
        master.detachedWalls.erase(std::remove(master.detachedWalls.begin(), master.detachedWalls.end(), at->wall),
                                   master.detachedWalls.end());
        if (at->detached)
            batch.deleteEvents << at->detached->id;
        stayed = pointers(c.detached, at->detached);
    } else {
        // The cut already trims the master's own lists. The detached records have to be sorted
        // here, and those from the cut on are deleted.
        master = truncated(m, at->wall, fz);
        for (const auto &d : c.detached) {
            if (d->recurrenceWall < at->wall)
                stayed.push_back(d.get());
            else
                batch.deleteEvents << d->id;
        }
    }
    records::computeRange(master, stayed, fz);
    batch.putEvents.push_back(stamp(std::move(master)));
    return batch;
}

} // namespace brisvane::series
