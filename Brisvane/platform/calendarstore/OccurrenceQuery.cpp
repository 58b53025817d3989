#include "platform/calendarstore/OccurrenceQuery.h"

#include "platform/calendarstore/WallClock.h"

#include <QHash>
#include <algorithm>
#include <unordered_map>

namespace brisvane {
namespace {

bool contains(const std::vector<double> &sorted, double value)
{
    return std::binary_search(sorted.begin(), sorted.end(), value);
}

bool overlaps(double s, double e, double ws, double we)
{
    return s < we && (e > ws || s >= ws);
}

} // namespace

struct OccurrenceQuery::Item
{
    double start;
    double end;
    double occurrenceDate;
    const EventRecord *record;
    const EventRecord *series; // of a detached occurrence
};

struct OccurrenceQuery::Items
{
    std::vector<RecordPtr> records; // keeps every record the items point at
    std::vector<Item> items;
};

OccurrenceQuery::OccurrenceQuery(const StoreBackend &backend, QStringList userAddresses, QTimeZone floatingZone)
    : m_backend(backend)
    , m_userAddresses(std::move(userAddresses))
    , m_floatingZone(std::move(floatingZone))
{
}

OccurrenceQuery::Items OccurrenceQuery::items(Instant start, Instant end, const std::optional<QSet<QString>> &calendarIds) const
{
    Items result;
    std::vector<Item> &items = result.items;
    const double ws = referenceSeconds(start);
    const double we = referenceSeconds(end);
    if (!(ws < we))
        return result;
    result.records = m_backend.recordsInRange(ws, we, calendarIds);
    const std::vector<RecordPtr> &found = result.records;
    QHash<QString, RecordPtr> masters;
    for (const auto &r : found)
        if (r->isSeries())
            masters.insert(r->id, r);
    std::vector<RecordPtr> extra; // masters read only for their detached occurrences
    for (const auto &ptr : found) {
        const EventRecord &r = *ptr;
        if (r.isDetached()) {
            RecordPtr series = masters.value(r.seriesId);
            if (!series) {
                series = m_backend.eventRecord(r.seriesId);
                if (!series)
                    continue;
                masters.insert(series->id, series);
                extra.push_back(series);
            }
            const wallclock::ZoneClock &zone = wallclock::clock(r.timeZone, m_floatingZone);
            const double s = referenceSeconds(zone.toInstant(r.startWall));
            const double e = referenceSeconds(zone.toInstant(r.endWall));
            if (overlaps(s, e, ws, we)) {
                const wallclock::ZoneClock &seriesZone = wallclock::clock(series->timeZone, m_floatingZone);
                items.push_back({s, e, referenceSeconds(seriesZone.toInstant(r.recurrenceWall)), &r, series.get()});
            }
            continue;
        }
        const wallclock::ZoneClock &zone = wallclock::clock(r.timeZone, m_floatingZone);
        const double s0 = referenceSeconds(zone.toInstant(r.startWall));
        const double e0 = referenceSeconds(zone.toInstant(r.endWall));
        if (!r.isSeries()) {
            if (overlaps(s0, e0, ws, we))
                items.push_back({s0, e0, s0, &r, nullptr});
            continue;
        }
        const double exact = e0 - s0;
        const double wallLength = r.endWall - r.startWall;
        const double from = zone.fromInstant(start) - std::max(0.0, wallLength) - kSecondsPerDay;
        const double to = zone.fromInstant(end) + kSecondsPerDay;
        for (double w : r.expansion->instances(from, to)) {
            if (contains(r.exceptionWalls, w) || contains(r.detachedWalls, w))
                continue;
            const double s = referenceSeconds(zone.toInstant(w));
            const double e = r.allDay ? referenceSeconds(zone.toInstant(w + wallLength)) : s + exact;
            if (overlaps(s, e, ws, we))
                items.push_back({s, e, s, &r, nullptr});
        }
    }
    const auto identifier = [](const Item &i) -> const QString & { return i.series ? i.series->id : i.record->id; };
    std::sort(items.begin(), items.end(), [&](const Item &a, const Item &b) {
        if (a.start != b.start)
            return a.start < b.start;
        if (const int c = identifier(a).compare(identifier(b)); c != 0)
            return c < 0;
        return a.occurrenceDate < b.occurrenceDate;
    });
    result.records.insert(result.records.end(), extra.begin(), extra.end());
    return result;
}

void OccurrenceQuery::fill(StoreEvent &event, const Item &item) const
{
    event.start = instantFromReferenceSeconds(item.start);
    event.end = instantFromReferenceSeconds(item.end);
    event.occurrenceDate = instantFromReferenceSeconds(item.occurrenceDate);
}

bool OccurrenceQuery::run(Instant start, Instant end, const std::optional<QSet<QString>> &calendarIds, std::stop_token stop,
                          const std::function<void(const StoreEvent &)> &visit) const
{
    // One value per record, its times set for each occurrence in turn.
    std::unordered_map<const EventRecord *, StoreEvent> bases;
    const Items found = items(start, end, calendarIds);
    for (const Item &item : found.items) {
        if (stop.stop_requested())
            return false;
        auto it = bases.find(item.record);
        if (it == bases.end())
            it = bases.emplace(item.record, records::toEvent(*item.record, item.series, m_userAddresses, m_floatingZone)).first;
        fill(it->second, item);
        visit(it->second);
    }
    return true;
}

std::vector<StoreEvent> OccurrenceQuery::collect(Instant start, Instant end, const std::optional<QSet<QString>> &calendarIds) const
{
    const Items found = items(start, end, calendarIds);
    std::unordered_map<const EventRecord *, StoreEvent> bases;
    std::vector<StoreEvent> out;
    out.reserve(found.items.size());
    for (const Item &item : found.items) {
        auto it = bases.find(item.record);
        if (it == bases.end())
            it = bases.emplace(item.record, records::toEvent(*item.record, item.series, m_userAddresses, m_floatingZone)).first;
        out.push_back(it->second);
        fill(out.back(), item);
    }
    return out;
}

StoreEvent OccurrenceQuery::event(const EventRecord &record) const
{
    return records::toEvent(record, nullptr, m_userAddresses, m_floatingZone);
}

std::optional<StoreEvent> OccurrenceQuery::occurrence(const QString &eventIdentifier, Instant occurrenceDate) const
{
    const RecordPtr record = m_backend.eventRecord(eventIdentifier);
    if (!record || record->isDetached())
        return std::nullopt;
    if (!record->isSeries())
        return event(*record);
    const wallclock::ZoneClock &zone = wallclock::clock(record->timeZone, m_floatingZone);
    const double wall = zone.fromInstant(occurrenceDate);
    if (contains(record->detachedWalls, wall)) {
        for (const auto &d : m_backend.detachedOccurrences(eventIdentifier))
            if (d->recurrenceWall == wall)
                return records::toEvent(*d, record.get(), m_userAddresses, m_floatingZone);
        return std::nullopt;
    }
    if (contains(record->exceptionWalls, wall))
        return std::nullopt;
    const std::vector<double> hit = record->expansion->instances(wall, wall + 0.001);
    if (hit.empty() || hit.front() != wall)
        return std::nullopt;
    StoreEvent e = event(*record);
    const double length = e.end - e.start == Seconds(0) ? 0.0 : (e.end - e.start).count();
    e.start = zone.toInstant(wall);
    e.end = record->allDay ? zone.toInstant(wall + record->endWall - record->startWall) : e.start + Seconds(length);
    e.occurrenceDate = e.start;
    return e;
}

} // namespace brisvane
