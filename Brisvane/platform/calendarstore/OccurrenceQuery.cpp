/*
 * Finds the calendar occurrences of a time window and hands them out as event values in a fixed
 * order. items() reads the window's records, turns them into light Items that point back to their
 * record by slot, then ranks and orders them. walk() and collect() go through that list, building
 * one base value per record and setting each occurrence's times. occurrence() looks up a single
 * occurrence without a window. Starts and ends are instants in seconds since 2001, recurrence
 * times are wall-clock seconds in the series' zone, and a ZoneClock converts between the two.
 */
#include "platform/calendarstore/OccurrenceQuery.h"

#include "platform/calendarstore/OccurrenceOrder.h"
#include "platform/calendarstore/WallClock.h"

#include <QHash>
#include <algorithm>
#include <cmath>
#include <limits>

namespace brisvane {
namespace {

// The list must be ascending, or the binary search misses values that are there. The match is
// exact, with no tolerance.
bool contains(const std::vector<double> &sorted, double value) { return std::binary_search(sorted.begin(), sorted.end(), value); }

// The window is half-open, and `s >= ws` lets in an event of no length at its very start. For the
// window [100, 200), 50 to 100 is out, 100 to 100 is in and 200 to 250 is out.
bool overlaps(double s, double e, double ws, double we) { return s < we && (e > ws || s >= ws); }

constexpr double kNoRecurrence = std::numeric_limits<double>::quiet_NaN();

// Where a series' instance lies: its own start keeps the instant it was saved with (the second
// pass of a repeated hour stays so); every instance lasts the series' exact length, all-day
// ones its length in days.
struct Timing
{
    // A reference, so a Timing must not outlive the record it was made from.
    const EventRecord &record;
    double start; // the first instance, seconds since 2001
    double exact;

    std::pair<double, double> at(double wall, const wallclock::ZoneClock &zone) const
    {
        const double s = wall == record.startWall ? start : referenceSeconds(zone.toInstant(wall));
        // Both ends go through the zone, so an all-day event follows the clock: one day across a
        // one-hour spring change lasts 82800 seconds, not 86400.
        if (record.allDay)
            return {s, referenceSeconds(zone.toInstant(wall + record.endWall - record.startWall))};
        return {s, s + exact};
    }
};

Timing timingOf(const EventRecord &r, const QTimeZone &floatingZone)
{
    const double start = referenceSeconds(records::startInstant(r, floatingZone));
    // An end before the start counts as length zero, so timed instances do not run backwards.
    return {r, start, std::max(0.0, referenceSeconds(records::endInstant(r, floatingZone)) - start)};
}

} // namespace

struct OccurrenceQuery::Items
{
    std::vector<RecordPtr> records; // the window's records, then masters read for detached ones
    std::vector<RecordPtr> held; // masters of the window that a title filter left out
    // Plain pointers to the records themselves, not to elements of `records`, so that vector may
    // grow. The masters they name must be owned by `records` or `held` until the walk is over.
    std::vector<const EventRecord *> series; // per window record: the master of a detached occurrence
    std::vector<Item> items = occurrenceorder::takeBuffer();

    Items() = default;
    // Gives the buffer back on every way out, also when a walk is stopped early or a visitor
    // throws.
    ~Items() { occurrenceorder::keepBuffer(items); }
    Items(const Items &) = delete;
    Items &operator=(const Items &) = delete;
};

// The backend is kept by reference and must outlive the query.
OccurrenceQuery::OccurrenceQuery(const StoreBackend &backend, QStringList userAddresses, QTimeZone floatingZone)
    : m_backend(backend)
    , m_userAddresses(std::move(userAddresses))
    , m_floatingZone(std::move(floatingZone))
{
}

void OccurrenceQuery::items(Items &result, Instant start, Instant end, const std::optional<QSet<QString>> &calendarIds,
                            const std::function<bool(QStringView)> *titleMatches) const
{
    std::vector<Item> &items = result.items;
    const double ws = referenceSeconds(start);
    const double we = referenceSeconds(end);
    // Written as a negation so that a NaN bound is refused along with an empty or reversed window.
    // The result then has no items, and a walk over it visits nothing and returns true.
    if (!(ws < we))
        return;
    result.records = m_backend.recordsInRange(ws, we, calendarIds);
    QHash<QString, RecordPtr> masters;
    // Gathered before the title filter runs, because a detached occurrence may pass the filter
    // when its master does not.
    for (const auto &r : result.records)
        if (r->isSeries())
            masters.insert(r->id, r);
    if (titleMatches) {
        // A record's occurrences all carry its title; a detached one carries its own.
        std::erase_if(result.records, [&](const RecordPtr &r) { return !(*titleMatches)(r->title.value_or(QString())); });
        // Masters left out still name the start of their detached occurrences.
        result.held.reserve(masters.size());
        // `masters` ends with this call, so without a second owner the pointers in `series` would
        // dangle.
        for (const auto &m : std::as_const(masters))
            result.held.push_back(m);
    }
    // Fixed before the loop, which appends masters to `records`. Those are there to be kept alive
    // and must not be expanded as records of the window.
    const std::size_t count = result.records.size();
    result.series.assign(count, nullptr);
    std::vector<std::pair<std::uint32_t, std::vector<double>>> expanded; // series and their instance walls
    std::size_t expandedCount = 0;
    for (std::size_t slot = 0; slot < count; ++slot) {
        const EventRecord &r = *result.records[slot];
        const auto place = static_cast<std::uint32_t>(slot);
        if (r.isDetached()) {
            RecordPtr series = masters.value(r.seriesId);
            if (!series) {
                // The master may not be among the window's records, for instance when the
                // occurrence was moved far from its series. One that cannot be read leaves the
                // detached occurrence out.
                series = m_backend.eventRecord(r.seriesId);
                if (!series)
                    continue;
                masters.insert(series->id, series);
                result.records.push_back(series); // kept alive with the window's records
            }
            result.series[slot] = series.get();
            const double s = referenceSeconds(records::startInstant(r, m_floatingZone));
            const double e = referenceSeconds(records::endInstant(r, m_floatingZone));
            if (overlaps(s, e, ws, we)) {
                // The recurrence time was named on the series' clock, so it is converted in the
                // series' zone even if the occurrence has another zone of its own.
                const wallclock::ZoneClock &seriesZone = wallclock::clock(series->timeZone, m_floatingZone);
                // The start and end are the occurrence's own, while the occurrence date is the
                // original place in the series. The rank stays 0 until all items are known.
                items.push_back({s, e, referenceSeconds(seriesZone.toInstant(r.recurrenceWall)), r.recurrenceWall, place, 0});
            }
            continue;
        }
        if (!r.isSeries()) {
            const double s0 = referenceSeconds(records::startInstant(r, m_floatingZone));
            const double e0 = referenceSeconds(records::endInstant(r, m_floatingZone));
            if (overlaps(s0, e0, ws, we))
                items.push_back({s0, e0, s0, kNoRecurrence, place, 0});
            continue;
        }
        const wallclock::ZoneClock &zone = wallclock::clock(r.timeZone, m_floatingZone);
        const double wallLength = r.endWall - r.startWall;
        // An instance that began before the window can still reach into it, so the search goes
        // back by the event's length, and by a day more for shifts between wall clock and instant.
        // With the window opening at wall 864000 and a length of 7200, it begins at 770400.
        // overlaps() drops the surplus later.
        const double from = zone.fromInstant(start) - std::max(0.0, wallLength) - kSecondsPerDay;
        const double to = zone.fromInstant(end) + kSecondsPerDay;
        expanded.push_back({place, r.expansion->instances(from, to)});
        expandedCount += expanded.back().second.size();
    }
    // The series' instances, once their number is known.
    items.reserve(items.size() + expandedCount);
    for (const auto &[place, walls] : expanded) {
        const EventRecord &r = *result.records[place];
        const wallclock::ZoneClock &zone = wallclock::clock(r.timeZone, m_floatingZone);
        const Timing timing = timingOf(r, m_floatingZone);
        for (double w : walls) {
            // Removed instances are gone, and detached ones come from records of their own. Adding
            // them here too would show them twice.
            if (contains(r.exceptionWalls, w) || contains(r.detachedWalls, w))
                continue;
            const auto [s, e] = timing.at(w, zone);
            if (overlaps(s, e, ws, we))
                items.push_back({s, e, s, w, place, 0});
        }
    }
    // Many occurrences share a start: rank the identifiers once rather than compare texts in the sort.
    const auto identifier = [&](std::uint32_t slot) -> const QString & {
        const EventRecord &r = *result.records[slot];
        // A detached occurrence ranks with its series, so among equal starts the two are told
        // apart by occurrence date.
        return r.isDetached() ? r.seriesId : r.id;
    };
    std::vector<std::uint32_t> byIdentifier(count);
    for (std::uint32_t i = 0; i < count; ++i)
        byIdentifier[i] = i;
    std::sort(byIdentifier.begin(), byIdentifier.end(),
              [&](std::uint32_t a, std::uint32_t b) { return identifier(a).compare(identifier(b)) < 0; });
    std::vector<std::uint32_t> rank(count);
    // Equal identifiers share a rank and the next one is one higher. Slots holding B, A, A sort to
    // 1, 2, 0 and get the ranks 1, 0, 0. As equals share a rank, it does not matter that the sort
    // is unstable.
    for (std::size_t i = 0, r = 0; i < count; ++i) {
        if (i > 0 && identifier(byIdentifier[i - 1]) != identifier(byIdentifier[i]))
            ++r;
        rank[byIdentifier[i]] = static_cast<std::uint32_t>(r);
    }
    for (Item &item : items)
        item.rank = rank[item.slot];
    occurrenceorder::order(items, ws, we);
}

// Overwrites all four time fields, so a base value used for the previous occurrence leaves nothing
// behind. NaN needs isnan() because it does not compare equal even to itself.
void OccurrenceQuery::fill(StoreEvent &event, const Item &item) const
{
    event.start = instantFromReferenceSeconds(item.start);
    event.end = instantFromReferenceSeconds(item.end);
    event.occurrenceDate = instantFromReferenceSeconds(item.occurrenceDate);
    event.recurrenceWall = std::isnan(item.recurrenceWall) ? std::nullopt : std::optional<double>(item.recurrenceWall);
}

bool OccurrenceQuery::run(Instant start, Instant end, const std::optional<QSet<QString>> &calendarIds, std::stop_token stop,
                          const std::function<void(const StoreEvent &)> &visit) const
{
    Items found;
    items(found, start, end, calendarIds);
    return walk(found, stop, visit);
}

bool OccurrenceQuery::run(Instant start, Instant end, const std::optional<QSet<QString>> &calendarIds,
                          const std::function<bool(QStringView title)> &titleMatches, std::stop_token stop,
                          const std::function<void(const StoreEvent &)> &visit) const
{
    Items found;
    items(found, start, end, calendarIds, &titleMatches);
    return walk(found, stop, visit);
}

// Items of different records interleave, so base values are kept by slot and built on first use.
// The visitor gets a reference to a value that the record's next occurrence overwrites, and must
// copy what it wants to keep. A stop is noticed between visits, not during one.
bool OccurrenceQuery::walk(Items &found, std::stop_token stop, const std::function<void(const StoreEvent &)> &visit) const
{
    // One value per record, its times set for each occurrence in turn.
    std::vector<std::optional<StoreEvent>> bases(found.series.size());
    for (const Item &item : found.items) {
        if (stop.stop_requested())
            return false;
        std::optional<StoreEvent> &base = bases[item.slot];
        if (!base)
            base = records::toEvent(*found.records[item.slot], found.series[item.slot], m_userAddresses, m_floatingZone);
        fill(*base, item);
        visit(*base);
    }
    return true;
}

std::vector<StoreEvent> OccurrenceQuery::collect(Instant start, Instant end,
                                                 const std::optional<QSet<QString>> &calendarIds) const
{
    Items found;
    items(found, start, end, calendarIds);
    std::vector<std::optional<StoreEvent>> bases(found.series.size());
    std::vector<StoreEvent> out;
    out.reserve(found.items.size());
    for (const Item &item : found.items) {
        std::optional<StoreEvent> &base = bases[item.slot];
        if (!base)
            base = records::toEvent(*found.records[item.slot], found.series[item.slot], m_userAddresses, m_floatingZone);
        // Copied first and timed afterwards, so each result is independent of the shared base.
        out.push_back(*base);
        fill(out.back(), item);
    }
    return out;
}

StoreEvent OccurrenceQuery::event(const EventRecord &record) const
{
    return records::toEvent(record, nullptr, m_userAddresses, m_floatingZone);
}

std::optional<StoreEvent> OccurrenceQuery::occurrence(const QString &eventIdentifier, Instant occurrenceDate,
                                                      std::optional<double> recurrenceWall) const
{
    const RecordPtr record = m_backend.eventRecord(eventIdentifier);
    // A detached occurrence is reached through its series' identifier and its recurrence time, not
    // through its own record.
    if (!record || record->isDetached())
        return std::nullopt;
    // A single event has one occurrence, so the date and recurrence time passed in are not
    // checked.
    if (!record->isSeries())
        return event(*record);
    const wallclock::ZoneClock &zone = wallclock::clock(record->timeZone, m_floatingZone);
    // An instant names the occurrence it is the start of: a time a gap skipped has moved, so
    // it may be the start of a wall-clock time other than its reading.
    const std::vector<double> walls = recurrenceWall ? std::vector<double>{*recurrenceWall} : zone.wallsOf(occurrenceDate);
    for (const double wall : walls) {
        // Looked up first, since the replacement's own record holds the times and details to
        // return. If no record matches, the next candidate wall time is tried.
        if (contains(record->detachedWalls, wall)) {
            for (const auto &d : m_backend.detachedOccurrences(eventIdentifier))
                if (d->recurrenceWall == wall)
                    return records::toEvent(*d, record.get(), m_userAddresses, m_floatingZone);
            continue;
        }
        if (contains(record->exceptionWalls, wall))
            continue;
        // A window a thousandth of a second wide asks whether the rules produce this very time.
        // The comparison below rejects an instance lying slightly later within it.
        const std::vector<double> hit = record->expansion->instances(wall, wall + 0.001);
        if (hit.empty() || hit.front() != wall)
            continue;
        StoreEvent e = event(*record);
        // The same timing as in items(), so a lookup and a window query agree on the start and
        // end.
        const auto [s, end] = timingOf(*record, m_floatingZone).at(wall, zone);
        e.start = instantFromReferenceSeconds(s);
        e.end = instantFromReferenceSeconds(end);
        e.occurrenceDate = e.start;
        e.recurrenceWall = wall;
        return e;
    }
    return std::nullopt;
}

} // namespace brisvane
