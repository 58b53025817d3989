#pragma once

#include "core/Result.h"
#include "platform/calendarstore/CalendarStoreError.h"
#include "platform/calendarstore/CalendarStoreReader.h"
#include "platform/calendarstore/StoreCalendar.h"
#include "platform/calendarstore/StoreEvent.h"
#include "platform/calendarstore/StoreReminder.h"

#include <QFuture>
#include <QObject>
#include <QSet>
#include <QStringList>
#include <memory>

namespace brisvane {

// The answer to an access request: granted or not, or an error.
struct AccessAnswer
{
    bool granted = false;
    std::optional<CalendarStoreError> error;
    bool operator==(const AccessAnswer &) const = default;
};

// The user's calendars, events and reminders. Lives on the main thread; every operation is
// synchronous except the access request and the reminder fetch.
class CalendarStore : public QObject
{
    Q_OBJECT

public:
    using OptionalIds = std::optional<QSet<QString>>;

    explicit CalendarStore(QObject *parent = nullptr)
        : QObject(parent)
    {
    }

    virtual AuthorizationStatus authorizationStatus(EntityType type) const = 0;
    // Answers once; a granted request is remembered.
    virtual QFuture<AccessAnswer> requestFullAccess(EntityType type) = 0;

    virtual std::vector<StoreCalendar> calendars(EntityType type) const = 0;
    virtual std::optional<StoreCalendar> calendarWithIdentifier(const QString &identifier) const = 0;
    virtual std::optional<StoreCalendar> defaultCalendarForNewEvents() const = 0;
    virtual std::optional<StoreCalendar> defaultCalendarForNewReminders() const = 0;
    // A new calendar (empty identifier) is created as given; a stored one takes the title and
    // colour of the value.
    virtual Result<StoreCalendar, CalendarStoreError> saveCalendar(const StoreCalendar &calendar) = 0;

    // Every occurrence overlapping [start, end) in the calendars (all when none), ordered by
    // start, then event identifier, then occurrence date.
    virtual std::vector<StoreEvent> events(Instant start, Instant end, const OptionalIds &calendarIds = {}) const = 0;
    // The stored event (the first occurrence of a series), or none.
    virtual std::optional<StoreEvent> eventWithIdentifier(const QString &identifier) const = 0;
    // The stored state of the same occurrence, dropping values changed and not saved.
    virtual std::optional<StoreEvent> refreshed(const StoreEvent &event) const = 0;
    // Saves a new event or an occurrence of a stored one; returns it as stored.
    virtual Result<StoreEvent, CalendarStoreError> saveEvent(const StoreEvent &event, Span span) = 0;
    virtual Result<Done, CalendarStoreError> removeEvent(const StoreEvent &event, Span span) = 0;

    // Open reminders whose due date lies in [dueStart, dueEnd) (unbounded where none).
    virtual QFuture<std::vector<StoreReminder>>
    incompleteReminders(std::optional<Instant> dueStart, std::optional<Instant> dueEnd, const OptionalIds &calendarIds = {}) = 0;
    virtual Result<StoreReminder, CalendarStoreError> saveReminder(const StoreReminder &reminder) = 0;

    // The user's own addresses, which mark attendees as the current user.
    virtual QStringList userAddresses() const = 0;
    virtual Result<Done, CalendarStoreError> setUserAddresses(const QStringList &addresses) = 0;

    // A second connection on its own thread.
    virtual std::unique_ptr<CalendarStoreReader> openReader() = 0;

    // Counts the commits seen so far (this store's at once, others' when noticed), so a
    // reader can tell whether what it read earlier may be out of date without waiting for
    // the coalesced signal.
    quint64 changeCount() const { return m_changeCount; }

    // The desktop's own calendars, which its other programs show too: its calendar program
    // lists their reminders as the tasks of its task lists.
    virtual bool holdsDesktopCalendars() const { return false; }

    // What the user should know of a store that opened: that it can't be changed, events it
    // could not read. Empty when there is nothing to say.
    virtual QString errorText() const { return QString(); }

signals:
    // After every commit of this store and, while someone listens, after commits made
    // elsewhere; a burst of commits gives one signal.
    void changed();
    void errorTextChanged();

protected:
    void countChange() { ++m_changeCount; }

private:
    quint64 m_changeCount = 0;
};

} // namespace brisvane
