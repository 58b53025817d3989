/*
 * Runs the shared store rules over a MemoryState that the store, its backend and the readers it
 * opens hold together. Calendars, items and settings live in that state and are touched under its
 * mutex, while scripted access answers and held fetches belong to the store object alone. The
 * hooks either edit the state directly or go through the same save and commit paths as normal
 * writes. The mutex is not recursive, so a hook that holds it must not call into the backend.
 */
#include "platform/calendarstore/InMemoryCalendarStore.h"

#include "platform/calendarstore/BackendConnection.h"
#include "platform/calendarstore/StoreSettings.h"

#include <QTimer>
#include <QUuid>

namespace brisvane {

// The state is declared ahead of the backend in the class, so it exists when the backend takes its
// share. The default calendars are added here because a virtual call made in the base constructor
// would not yet reach this class's backend().
InMemoryCalendarStore::InMemoryCalendarStore(QObject *parent)
    : BackendCalendarStore(parent)
    , m_state(std::make_shared<MemoryState>())
    , m_backend(std::make_unique<MemoryBackend>(m_state))
{
    addDefaultCalendars();
}

// Fetches never released end without a result. Left unfinished, their promises would cancel the
// futures on destruction instead.
InMemoryCalendarStore::~InMemoryCalendarStore()
{
    for (auto &held : m_heldFetches)
        held.promise->finish();
}

QFuture<AccessAnswer> InMemoryCalendarStore::requestFullAccess(EntityType type)
{
    // The enum value is the index, and there are two slots, so it has to be 0 or 1. Without a
    // configured answer the base class decides.
    const auto &configured = m_answers[static_cast<int>(type)];
    if (!configured)
        return BackendCalendarStore::requestFullAccess(type);
    // The status changes at once, ahead of the answer, so whoever gets the answer already sees the
    // new status.
    setAuthorizationStatus(type, configured->after);
    // The answer arrives later, as the platform's does.
    auto promise = std::make_shared<QPromise<AccessAnswer>>();
    promise->start();
    // With the store as context, the timer drops the callback if the store is destroyed first; the
    // promise then goes with it and the future is cancelled.
    QTimer::singleShot(0, this, [promise, answer = configured->answer] {
        promise->addResult(answer);
        promise->finish();
    });
    return promise->future();
}

QFuture<std::vector<StoreReminder>> InMemoryCalendarStore::incompleteReminders(std::optional<Instant> dueStart,
                                                                               std::optional<Instant> dueEnd,
                                                                               const OptionalIds &calendarIds)
{
    if (!m_holdFetches)
        return BackendCalendarStore::incompleteReminders(dueStart, dueEnd, calendarIds);
    // Keeps the query and not its result, because the reminders are read at release.
    HeldFetch held{std::make_shared<QPromise<std::vector<StoreReminder>>>(), dueStart, dueEnd, calendarIds};
    held.promise->start();
    m_heldFetches.push_back(held);
    return held.promise->future();
}

// Answers one held fetch with the reminders as they are now, so changes made since the request
// show up. Later fetches move down by one: after releasing index 0 of three, the former index 1 is
// the new 0. An index out of range does nothing.
void InMemoryCalendarStore::releaseReminderFetch(int index)
{
    if (index < 0 || index >= heldReminderFetchCount())
        return;
    // Taken out of the list before the promise finishes, since code waiting on the future may
    // start or release another fetch.
    HeldFetch held = m_heldFetches[index];
    m_heldFetches.erase(m_heldFetches.begin() + index);
    held.promise->addResult(readReminders(held.dueStart, held.dueEnd, held.calendarIds));
    held.promise->finish();
}

// Turning the hold off affects new fetches; those already held still wait for their release.
void InMemoryCalendarStore::setHoldReminderFetches(bool hold) { m_holdFetches = hold; }

// The factory captures the shared state and a copy of the zone, not the store, so a reader can
// outlive the store. It keeps the floating zone in force when it was opened.
std::unique_ptr<CalendarStoreReader> InMemoryCalendarStore::openReader()
{
    auto state = m_state;
    auto zone = floatingZone();
    return std::make_unique<CalendarStoreReader>(
        [state, zone] { return std::make_unique<BackendConnection>(std::make_unique<MemoryBackend>(state), zone); });
}

// Kept as the enum's number in text form, under the key for the entity type.
void InMemoryCalendarStore::setAuthorizationStatus(EntityType type, AuthorizationStatus status)
{
    std::lock_guard lock(m_state->mutex);
    m_state->settings[settings::authorizationKey(type)] = QString::number(static_cast<int>(status));
}

void InMemoryCalendarStore::setAccessAnswer(EntityType type, AccessAnswer answer, AuthorizationStatus after)
{
    m_answers[static_cast<int>(type)] = Answer{std::move(answer), after};
}

// Checked in MemoryBackend::commit, so hooks that edit the state directly, such as putCalendar,
// still work while it is set.
void InMemoryCalendarStore::setCommitFailure(std::optional<CalendarStoreError> error)
{
    std::lock_guard lock(m_state->mutex);
    m_state->commitFailure = error;
}

void InMemoryCalendarStore::putCalendar(const StoreCalendar &calendar)
{
    // What the store holds changes, as with a commit: readers must not trust earlier reads.
    countChange();
    std::lock_guard lock(m_state->mutex);
    auto &list = m_state->calendars;
    auto it = std::find_if(list.begin(), list.end(),
                           [&](const StoreCalendar &c) { return c.calendarIdentifier == calendar.calendarIdentifier; });
    if (it != list.end())
        *it = calendar;
    else
        list.push_back(calendar);
}

void InMemoryCalendarStore::removeCalendar(const QString &identifier)
{
    countChange();
    std::lock_guard lock(m_state->mutex);
    auto &list = m_state->calendars;
    list.erase(
        std::remove_if(list.begin(), list.end(), [&](const StoreCalendar &c) { return c.calendarIdentifier == identifier; }),
        list.end());
    // Its items go with it, as they do when an account drops a calendar.
    m_state->events.removeIf([&](const auto &entry) { return entry.value()->calendarId == identifier; });
    auto &reminders = m_state->reminders;
    reminders.erase(std::remove_if(reminders.begin(), reminders.end(),
                                   [&](const StoreReminder &r) { return r.calendarIdentifier == identifier; }),
                    reminders.end());
}

// The identifier is stored as given, without a check that such a calendar exists.
void InMemoryCalendarStore::setDefaultCalendar(EntityType type, const QString &identifier)
{
    std::lock_guard lock(m_state->mutex);
    m_state->settings[type == EntityType::event ? settings::kDefaultEventCalendar : settings::kDefaultReminderCalendar] =
        identifier;
}

Result<StoreEvent, CalendarStoreError> InMemoryCalendarStore::seedEvent(const StoreEvent &event)
{
    return saveEventUnchecked(event, Span::thisEvent);
}

StoreReminder InMemoryCalendarStore::seedReminder(const StoreReminder &reminder)
{
    StoreReminder stored = reminder;
    // An empty identifier gets a fresh upper-case UUID, and the returned copy is how the caller
    // learns it. A given identifier that is already stored replaces that reminder.
    if (stored.calendarItemIdentifier.isEmpty())
        stored.calendarItemIdentifier = QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper();
    WriteBatch batch;
    batch.putReminders.push_back(stored);
    m_backend->commit(batch);
    countChange();
    return stored;
}

} // namespace brisvane
