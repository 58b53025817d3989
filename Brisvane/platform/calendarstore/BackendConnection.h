/*
 * Declares the store connection that owns its backend and carries its own copy of the floating
 * zone, so it needs no store object to read from.
 */
#pragma once

#include "platform/calendarstore/CalendarStoreConnection.h"
#include "platform/calendarstore/StoreBackend.h"

#include <QTimeZone>
#include <memory>

namespace brisvane {

// A reader's connection: the store's reads over a backend of its own.
class BackendConnection : public CalendarStoreConnection
{
public:
    BackendConnection(std::unique_ptr<StoreBackend> backend, QTimeZone floatingZone);

    AuthorizationStatus authorizationStatus(EntityType type) const override;
    std::vector<StoreCalendar> calendars(EntityType type) const override;
    bool enumerateEvents(Instant start, Instant end, const std::optional<QSet<QString>> &calendarIds, std::stop_token stop,
                         const std::function<void(const StoreEvent &)> &visit) const override;
    // Overrides a base version that works but builds each event before testing its title.
    bool enumerateEventsTitled(Instant start, Instant end, const std::optional<QSet<QString>> &calendarIds,
                               const std::function<bool(QStringView title)> &titleMatches, std::stop_token stop,
                               const std::function<void(const StoreEvent &)> &visit) const override;

private:
    // Owned here alone, so the backend is destroyed with the connection, on whichever thread
    // destroys it.
    std::unique_ptr<StoreBackend> m_backend;
    QTimeZone m_floatingZone;
};

} // namespace brisvane
