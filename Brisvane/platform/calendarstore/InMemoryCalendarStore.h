#pragma once

#include "platform/calendarstore/BackendCalendarStore.h"
#include "platform/calendarstore/MemoryBackend.h"

#include <QPromise>

namespace brisvane {

// The calendar store in memory, for model tests: the same rules as the SQLite store, and
// hooks that set any access state, add calendars and items as an account would, hold reminder
// fetches and make commits fail.
class InMemoryCalendarStore : public BackendCalendarStore
{
    Q_OBJECT

public:
    explicit InMemoryCalendarStore(QObject *parent = nullptr);
    ~InMemoryCalendarStore() override;

    QFuture<AccessAnswer> requestFullAccess(EntityType type) override;
    QFuture<std::vector<StoreReminder>> incompleteReminders(std::optional<Instant> dueStart, std::optional<Instant> dueEnd,
                                                            const OptionalIds &calendarIds = {}) override;
    std::unique_ptr<CalendarStoreReader> openReader() override;

    // Test hooks. Those that change what the store holds count as a commit (changeCount) but
    // announce nothing.
    void setAuthorizationStatus(EntityType type, AuthorizationStatus status);
    // The next requests for `type` answer this and leave the status at `after`.
    void setAccessAnswer(EntityType type, AccessAnswer answer, AuthorizationStatus after);
    // Every commit fails with this error until cleared.
    void setCommitFailure(std::optional<CalendarStoreError> error);
    // Adds or replaces a calendar exactly as given (any type, read-only, immutable ...).
    void putCalendar(const StoreCalendar &calendar);
    // Drops a calendar with its events and reminders.
    void removeCalendar(const QString &identifier);
    void setDefaultCalendar(EntityType type, const QString &identifier);
    // Stores an event or reminder whatever the access and the calendar allow.
    Result<StoreEvent, CalendarStoreError> seedEvent(const StoreEvent &event);
    StoreReminder seedReminder(const StoreReminder &reminder);
    // While held, reminder fetches wait until released, in any order.
    void setHoldReminderFetches(bool hold);
    int heldReminderFetchCount() const { return static_cast<int>(m_heldFetches.size()); }
    void releaseReminderFetch(int index);
    // As if another program had committed.
    void postExternalChange() { scheduleChanged(); }

protected:
    StoreBackend &backend() const override { return *m_backend; }

private:
    struct HeldFetch
    {
        std::shared_ptr<QPromise<std::vector<StoreReminder>>> promise;
        std::optional<Instant> dueStart, dueEnd;
        OptionalIds calendarIds;
    };
    struct Answer
    {
        AccessAnswer answer;
        AuthorizationStatus after;
    };

    std::shared_ptr<MemoryState> m_state;
    std::unique_ptr<MemoryBackend> m_backend;
    std::optional<Answer> m_answers[2];
    bool m_holdFetches = false;
    std::vector<HeldFetch> m_heldFetches;
};

} // namespace brisvane
