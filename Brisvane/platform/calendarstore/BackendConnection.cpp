/*
 * Answers a reader's questions with the same static checks and the same OccurrenceQuery as the
 * main store, but over its own backend. Both walks check access first, then read the user's
 * addresses afresh, so each walk uses those stored when it begins.
 */
#include "platform/calendarstore/BackendConnection.h"

#include "platform/calendarstore/BackendCalendarStore.h"
#include "platform/calendarstore/OccurrenceQuery.h"

namespace brisvane {

// Takes over the backend, which must not be null: the methods dereference it without a check.
BackendConnection::BackendConnection(std::unique_ptr<StoreBackend> backend, QTimeZone floatingZone)
    : m_backend(std::move(backend))
    , m_floatingZone(std::move(floatingZone))
{
}

AuthorizationStatus BackendConnection::authorizationStatus(EntityType type) const
{
    return BackendCalendarStore::authorizationIn(*m_backend, type);
}

std::vector<StoreCalendar> BackendConnection::calendars(EntityType type) const
{
    return BackendCalendarStore::calendarsIn(*m_backend, type);
}

bool BackendConnection::enumerateEvents(Instant start, Instant end, const std::optional<QSet<QString>> &calendarIds,
                                        std::stop_token stop, const std::function<void(const StoreEvent &)> &visit) const
{
    // Missing access counts as a finished walk with no visits, so the result is true unless a stop
    // was already requested.
    if (authorizationStatus(EntityType::event) != AuthorizationStatus::fullAccess)
        return !stop.stop_requested();
    OccurrenceQuery query(*m_backend, BackendCalendarStore::userAddressesIn(*m_backend), m_floatingZone);
    return query.run(start, end, calendarIds, stop, visit);
}

bool BackendConnection::enumerateEventsTitled(Instant start, Instant end, const std::optional<QSet<QString>> &calendarIds,
                                              const std::function<bool(QStringView title)> &titleMatches, std::stop_token stop,
                                              const std::function<void(const StoreEvent &)> &visit) const
{
    if (authorizationStatus(EntityType::event) != AuthorizationStatus::fullAccess)
        return !stop.stop_requested();
    OccurrenceQuery query(*m_backend, BackendCalendarStore::userAddressesIn(*m_backend), m_floatingZone);
    // The title test goes into the query itself, in place of the base class's filter over finished
    // events.
    return query.run(start, end, calendarIds, titleMatches, stop, visit);
}

} // namespace brisvane
