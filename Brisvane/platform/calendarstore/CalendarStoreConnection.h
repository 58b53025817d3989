#pragma once

#include "platform/calendarstore/StoreCalendar.h"
#include "platform/calendarstore/StoreEvent.h"

#include <QSet>
#include <functional>
#include <stop_token>

namespace brisvane {

// Synchronous reads through one connection to the store, used on one thread only.
class CalendarStoreConnection
{
public:
    virtual ~CalendarStoreConnection() = default;

    virtual AuthorizationStatus authorizationStatus(EntityType type) const = 0;
    virtual std::vector<StoreCalendar> calendars(EntityType type) const = 0;
    // Visits every occurrence that overlaps [start, end) in the given calendars (every
    // calendar when none), in the order of a window query. The stop token is checked before
    // each occurrence; returns false when it stopped the walk. Nothing without full access.
    virtual bool enumerateEvents(Instant start, Instant end, const std::optional<QSet<QString>> &calendarIds,
                                 std::stop_token stop, const std::function<void(const StoreEvent &)> &visit) const = 0;
    // The same walk over only the occurrences whose title (empty when none) passes
    // `titleMatches`. A store asks it once per stored event, before working out occurrences,
    // so a rare title costs little however often its series repeats.
    virtual bool enumerateEventsTitled(Instant start, Instant end, const std::optional<QSet<QString>> &calendarIds,
                                       const std::function<bool(QStringView title)> &titleMatches, std::stop_token stop,
                                       const std::function<void(const StoreEvent &)> &visit) const;
};

} // namespace brisvane
