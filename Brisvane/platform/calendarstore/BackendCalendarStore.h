#pragma once

#include "platform/calendarstore/CalendarStore.h"
#include "platform/calendarstore/SeriesEditing.h"
#include "platform/calendarstore/StoreBackend.h"

#include <QTimeZone>
#include <QTimer>

namespace brisvane {

// The calendar store's rules over a backend: access, validation, spans, change signals.
// The SQLite store and the in-memory store differ only in their backend and hooks.
class BackendCalendarStore : public CalendarStore
{
    Q_OBJECT

public:
    AuthorizationStatus authorizationStatus(EntityType type) const override;
    QFuture<AccessAnswer> requestFullAccess(EntityType type) override;
    std::vector<StoreCalendar> calendars(EntityType type) const override;
    std::optional<StoreCalendar> calendarWithIdentifier(const QString &identifier) const override;
    std::optional<StoreCalendar> defaultCalendarForNewEvents() const override;
    std::optional<StoreCalendar> defaultCalendarForNewReminders() const override;
    Result<StoreCalendar, CalendarStoreError> saveCalendar(const StoreCalendar &calendar) override;
    std::vector<StoreEvent> events(Instant start, Instant end, const OptionalIds &calendarIds = {}) const override;
    std::optional<StoreEvent> eventWithIdentifier(const QString &identifier) const override;
    std::optional<StoreEvent> refreshed(const StoreEvent &event) const override;
    Result<StoreEvent, CalendarStoreError> saveEvent(const StoreEvent &event, Span span) override;
    Result<Done, CalendarStoreError> removeEvent(const StoreEvent &event, Span span) override;
    QFuture<std::vector<StoreReminder>> incompleteReminders(std::optional<Instant> dueStart, std::optional<Instant> dueEnd,
                                                            const OptionalIds &calendarIds = {}) override;
    Result<StoreReminder, CalendarStoreError> saveReminder(const StoreReminder &reminder) override;
    QStringList userAddresses() const override;
    Result<Done, CalendarStoreError> setUserAddresses(const QStringList &addresses) override;

    const QTimeZone &floatingZone() const { return m_floatingZone; }

    // Reads through any backend, as the store's own connection or a reader's.
    static AuthorizationStatus authorizationIn(const StoreBackend &backend, EntityType type);
    static std::vector<StoreCalendar> calendarsIn(const StoreBackend &backend, EntityType type);
    static QStringList userAddressesIn(const StoreBackend &backend);

protected:
    explicit BackendCalendarStore(QObject *parent = nullptr);

    virtual StoreBackend &backend() const = 0;
    // Writes the batch in one transaction and announces the change.
    Result<Done, CalendarStoreError> commit(const WriteBatch &batch);
    // Gives a new store its calendar and reminder list.
    Result<Done, CalendarStoreError> addDefaultCalendars();
    std::vector<StoreReminder> readReminders(std::optional<Instant> dueStart, std::optional<Instant> dueEnd,
                                             const OptionalIds &calendarIds) const;
    // Saves without the access and writability checks (seeding fixtures).
    Result<StoreEvent, CalendarStoreError> saveEventUnchecked(const StoreEvent &event, Span span);
    void scheduleChanged();

private:
    bool hasFullAccess(EntityType type) const { return authorizationStatus(type) == AuthorizationStatus::fullAccess; }
    bool canWrite(EntityType type) const;
    std::optional<CalendarStoreError> checkEvent(const StoreEvent &event) const;
    std::optional<CalendarStoreError> checkWritableCalendar(const QString &identifier, EntityType type) const;
    Result<StoreEvent, CalendarStoreError> readBack(const series::Plan &plan, const StoreEvent &fallback) const;

    QTimeZone m_floatingZone;
    QTimer m_changeTimer;
};

} // namespace brisvane
