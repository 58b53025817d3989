#pragma once

#include "platform/calendarstore/StoreBackend.h"

#include <QTimeZone>
#include <cstdint>
#include <functional>
#include <stop_token>

namespace brisvane {

// The occurrences of a window, read through a backend: singles, the instances of series
// (less removed ones and those replaced by detached occurrences) and detached occurrences.
class OccurrenceQuery
{
public:
    OccurrenceQuery(const StoreBackend &backend, QStringList userAddresses, QTimeZone floatingZone);

    // Visits every occurrence overlapping [start, end) in window order (start, event
    // identifier, occurrence date); false when the stop token ended the walk.
    bool run(Instant start, Instant end, const std::optional<QSet<QString>> &calendarIds, std::stop_token stop,
             const std::function<void(const StoreEvent &)> &visit) const;
    // The same over the records whose title (empty when none) passes `titleMatches`, asked
    // once per record before any series is expanded.
    bool run(Instant start, Instant end, const std::optional<QSet<QString>> &calendarIds,
             const std::function<bool(QStringView title)> &titleMatches, std::stop_token stop,
             const std::function<void(const StoreEvent &)> &visit) const;

    // The same occurrences as values.
    std::vector<StoreEvent> collect(Instant start, Instant end, const std::optional<QSet<QString>> &calendarIds) const;

    // The event value of a single or master record at its own start.
    StoreEvent event(const EventRecord &record) const;
    // The occurrence of a series (or the single) named by its recurrence id when given, else by
    // its original start; none when it does not exist.
    std::optional<StoreEvent> occurrence(const QString &eventIdentifier, Instant occurrenceDate,
                                         std::optional<double> recurrenceWall = std::nullopt) const;

    // One occurrence of a window while the query collects them.
    struct Item
    {
        double start;
        double end;
        double occurrenceDate;
        double recurrenceWall; // NaN for a single event
        std::uint32_t slot; // its record's place among the window's records
        std::uint32_t rank; // the place of its event identifier among the window's
    };

private:
    struct Items;
    void items(Items &found, Instant start, Instant end, const std::optional<QSet<QString>> &calendarIds,
               const std::function<bool(QStringView)> *titleMatches = nullptr) const;
    bool walk(Items &found, std::stop_token stop, const std::function<void(const StoreEvent &)> &visit) const;
    void fill(StoreEvent &event, const Item &item) const;

    const StoreBackend &m_backend;
    QStringList m_userAddresses;
    QTimeZone m_floatingZone;
};

} // namespace brisvane
