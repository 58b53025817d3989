/*
 * Implements the calendar store's rules over a StoreBackend, which does the reading and writing.
 * Access is itself a stored setting, looked up again for each check, so a change to it takes
 * effect on the next call. Saves check access first, then the target and the values, and only then
 * send a WriteBatch through commit(), which schedules the changed() signal on success. The calls
 * that return futures do their work before returning, so those futures are already finished.
 */
#include "platform/calendarstore/BackendCalendarStore.h"

#include "platform/calendarstore/OccurrenceQuery.h"
#include "platform/calendarstore/RecurrenceText.h"
#include "platform/calendarstore/ReminderDates.h"
#include "platform/calendarstore/SeriesEditing.h"
#include "platform/calendarstore/StoreSettings.h"
#include "platform/calendarstore/WallClock.h"

#include <QPromise>
#include <algorithm>

namespace brisvane {
namespace {

using Code = CalendarStoreErrorCode;

// Wraps a bare code as a failed result; callers name T because it cannot be deduced from the code.
template <typename T>
Result<T, CalendarStoreError> fail(Code code)
{
    return Result<T, CalendarStoreError>::failure({code});
}

} // namespace

// The floating zone is what readReminders() uses to turn due date components into instants.
BackendCalendarStore::BackendCalendarStore(QObject *parent)
    : CalendarStore(parent)
    , m_floatingZone(QTimeZone::systemTimeZone())
{
    // A burst of commits reaches listeners as one signal.
    m_changeTimer.setSingleShot(true);
    m_changeTimer.setInterval(50);
    connect(&m_changeTimer, &QTimer::timeout, this, &CalendarStore::changed);
}

// countChange() runs at once for each commit; only the signal waits. A running timer is not
// restarted, so a steady stream of commits cannot put the signal off: it comes about 50 ms after
// the first.
void BackendCalendarStore::scheduleChanged()
{
    countChange();
    if (!m_changeTimer.isActive())
        m_changeTimer.start();
}

AuthorizationStatus BackendCalendarStore::authorizationIn(const StoreBackend &backend, EntityType type)
{
    const auto value = backend.setting(settings::authorizationKey(type));
    // A missing setting or text that is not a number reads as 0. Numbers outside 0 to 4, such as
    // 7, fall back to notDetermined instead of being cast to a value the enum does not have.
    const int number = value ? value->toInt() : 0;
    return number >= 0 && number <= 4 ? static_cast<AuthorizationStatus>(number) : AuthorizationStatus::notDetermined;
}

std::vector<StoreCalendar> BackendCalendarStore::calendarsIn(const StoreBackend &backend, EntityType type)
{
    // Write-only access also gives an empty list, which callers cannot tell from a store without
    // calendars.
    if (authorizationIn(backend, type) != AuthorizationStatus::fullAccess)
        return {};
    std::vector<StoreCalendar> out;
    for (auto &c : backend.calendars())
        if (c.entityType == type)
            out.push_back(std::move(c));
    return out;
}

QStringList BackendCalendarStore::userAddressesIn(const StoreBackend &backend)
{
    return settings::decodeList(backend.setting(settings::kUserAddresses).value_or(QString()));
}

AuthorizationStatus BackendCalendarStore::authorizationStatus(EntityType type) const { return authorizationIn(backend(), type); }

// Full access is answered without a write. From notDetermined or writeOnly, the grant is stored as
// a setting, and counts as given only if that commit succeeds; listeners then get changed() as for
// other commits.
QFuture<AccessAnswer> BackendCalendarStore::requestFullAccess(EntityType type)
{
    const AuthorizationStatus now = authorizationStatus(type);
    AccessAnswer answer;
    if (now == AuthorizationStatus::fullAccess) {
        answer.granted = true;
    } else if (now == AuthorizationStatus::restricted || now == AuthorizationStatus::denied) {
        answer.granted = false; // decided elsewhere; a request does not ask again
    } else {
        WriteBatch batch;
        batch.putSettings.push_back({settings::authorizationKey(type), QString::number(int(AuthorizationStatus::fullAccess))});
        const auto done = commit(batch);
        answer.granted = done.ok();
        if (!done.ok())
            answer.error = done.error();
    }
    // The answer is in place before the future is handed out. finish() is needed: a promise
    // destroyed unfinished cancels its future.
    QPromise<AccessAnswer> promise;
    promise.start();
    promise.addResult(answer);
    promise.finish();
    return promise.future();
}

// Weaker than hasFullAccess(): a type with write-only access can be saved to but not read.
bool BackendCalendarStore::canWrite(EntityType type) const
{
    const AuthorizationStatus s = authorizationStatus(type);
    return s == AuthorizationStatus::fullAccess || s == AuthorizationStatus::writeOnly;
}

std::vector<StoreCalendar> BackendCalendarStore::calendars(EntityType type) const { return calendarsIn(backend(), type); }

std::optional<StoreCalendar> BackendCalendarStore::calendarWithIdentifier(const QString &identifier) const
{
    // A calendar whose type lacks full access is treated as not found.
    for (auto &c : backend().calendars())
        if (c.calendarIdentifier == identifier && hasFullAccess(c.entityType))
            return c;
    return std::nullopt;
}

// The setting holds only an identifier, looked up on each call. If that calendar is gone, or
// events lack full access, there is no default.
std::optional<StoreCalendar> BackendCalendarStore::defaultCalendarForNewEvents() const
{
    return calendarWithIdentifier(backend().setting(settings::kDefaultEventCalendar).value_or(QString()));
}

std::optional<StoreCalendar> BackendCalendarStore::defaultCalendarForNewReminders() const
{
    return calendarWithIdentifier(backend().setting(settings::kDefaultReminderCalendar).value_or(QString()));
}

Result<StoreCalendar, CalendarStoreError> BackendCalendarStore::saveCalendar(const StoreCalendar &calendar)
{
    // Asks for full access, unlike saveReminder(), which also accepts write-only.
    if (!hasFullAccess(calendar.entityType))
        return fail<StoreCalendar>(Code::accessDenied);
    StoreCalendar stored = calendar;
    // An empty identifier means a new calendar, stored as passed in apart from its new identifier.
    // Otherwise the calendar must already exist.
    if (calendar.calendarIdentifier.isEmpty()) {
        stored.calendarIdentifier = series::newIdentifier();
    } else {
        std::optional<StoreCalendar> current;
        // Searches the backend directly, because calendarWithIdentifier() would hide a calendar of
        // a type without full access, and a wrong type would then be reported as not found.
        for (auto &c : backend().calendars())
            if (c.calendarIdentifier == calendar.calendarIdentifier)
                current = c;
        if (!current)
            return fail<StoreCalendar>(Code::calendarNotFound);
        if (current->entityType != calendar.entityType)
            return fail<StoreCalendar>(Code::wrongEntityType);
        if (current->isImmutable)
            return fail<StoreCalendar>(Code::calendarImmutable);
        // Only the name and colour belong to the user; the rest is the account's.
        stored = *current;
        stored.title = calendar.title;
        stored.color = calendar.color;
    }
    WriteBatch batch;
    batch.putCalendars.push_back(stored);
    const auto done = commit(batch);
    if (!done.ok())
        return Result<StoreCalendar, CalendarStoreError>::failure(done.error());
    // Callers should go on with this copy: it carries the new identifier, or the stored values in
    // place of any edits that were not taken over.
    return stored;
}

// Does nothing once there is any calendar of either type, so it can be called on each start
// without adding more.
Result<Done, CalendarStoreError> BackendCalendarStore::addDefaultCalendars()
{
    if (!backend().calendars().empty())
        return Done{};
    StoreCalendar events;
    events.calendarIdentifier = series::newIdentifier();
    events.title = QStringLiteral("Calendar");
    events.color = CalendarColor{0.0, 0.478, 1.0, 1.0};
    StoreCalendar reminders;
    reminders.calendarIdentifier = series::newIdentifier();
    reminders.entityType = EntityType::reminder;
    reminders.title = QStringLiteral("Reminders");
    reminders.color = CalendarColor{1.0, 0.584, 0.0, 1.0};
    reminders.supportedEventAvailabilities = availabilityMask::none;
    WriteBatch batch;
    // The calendars and the settings that point to them go in one batch. It goes straight to the
    // backend, so this call does not itself schedule changed().
    batch.putCalendars = {events, reminders};
    batch.putSettings = {{settings::kDefaultEventCalendar, events.calendarIdentifier},
                         {settings::kDefaultReminderCalendar, reminders.calendarIdentifier}};
    return backend().commit(batch);
}

// Gives the reason a calendar cannot take items of this type, or none when it can. The type is
// compared before the read-only flag, so a read-only calendar of the other type reports
// wrongEntityType. Access is the caller's to check.
std::optional<CalendarStoreError> BackendCalendarStore::checkWritableCalendar(const QString &identifier, EntityType type) const
{
    for (const auto &c : backend().calendars()) {
        if (c.calendarIdentifier != identifier)
            continue;
        if (c.entityType != type)
            return CalendarStoreError{Code::wrongEntityType};
        if (!c.allowsContentModifications)
            return CalendarStoreError{Code::calendarReadOnly};
        return std::nullopt;
    }
    return CalendarStoreError{Code::calendarNotFound};
}

// Keeps reminders due from `dueStart` up to but not including `dueEnd`, earliest first; a bound
// left out does not limit. With `dueEnd` at midnight, a reminder due exactly then belongs to the
// next range.
std::vector<StoreReminder> BackendCalendarStore::readReminders(std::optional<Instant> dueStart, std::optional<Instant> dueEnd,
                                                               const OptionalIds &calendarIds) const
{
    std::vector<std::pair<Instant, StoreReminder>> found;
    if (!hasFullAccess(EntityType::reminder))
        return {};
    for (auto &r : backend().openDatedReminders(calendarIds)) {
        // The components are read unchecked: openDatedReminders() has to return only reminders
        // that have a due date. Those that give no instant are left out.
        const auto due = reminderdates::instant(*r.dueDateComponents, m_floatingZone);
        if (!due || (dueStart && *due < *dueStart) || (dueEnd && !(*due < *dueEnd)))
            continue;
        found.emplace_back(*due, std::move(r));
    }
    // Each instant is worked out once and kept beside its reminder for sorting. Reminders due at
    // the same instant keep the backend's order.
    std::stable_sort(found.begin(), found.end(), [](const auto &a, const auto &b) { return a.first < b.first; });
    std::vector<StoreReminder> out;
    for (auto &f : found)
        out.push_back(std::move(f.second));
    return out;
}

QFuture<std::vector<StoreReminder>> BackendCalendarStore::incompleteReminders(std::optional<Instant> dueStart,
                                                                              std::optional<Instant> dueEnd,
                                                                              const OptionalIds &calendarIds)
{
    QPromise<std::vector<StoreReminder>> promise;
    promise.start();
    promise.addResult(readReminders(dueStart, dueEnd, calendarIds));
    promise.finish();
    return promise.future();
}

// All checks come before the batch is built, so a refused reminder writes nothing.
Result<StoreReminder, CalendarStoreError> BackendCalendarStore::saveReminder(const StoreReminder &reminder)
{
    if (!canWrite(EntityType::reminder))
        return fail<StoreReminder>(Code::accessDenied);
    if (const auto error = checkWritableCalendar(reminder.calendarIdentifier, EntityType::reminder))
        return Result<StoreReminder, CalendarStoreError>::failure(*error);
    // Start and due date are both optional; only those present are checked.
    for (const auto *c : {&reminder.startDateComponents, &reminder.dueDateComponents})
        if (*c && !reminderdates::isValid(**c))
            return fail<StoreReminder>(Code::invalidDateComponents);
    for (const auto &a : reminder.alarms)
        if (a.absoluteDate && !isFinite(*a.absoluteDate))
            return fail<StoreReminder>(Code::invalidDate);
    // Priority runs from 0 to 9, and a value outside it is reported with the same code as a bad
    // date.
    if ((reminder.completionDate && !isFinite(*reminder.completionDate)) || reminder.priority < 0 || reminder.priority > 9)
        return fail<StoreReminder>(Code::invalidDate);
    StoreReminder stored = reminder;
    // An identifier that is given must still exist, so saving a reminder deleted in the meantime
    // fails instead of bringing it back.
    if (stored.calendarItemIdentifier.isEmpty())
        stored.calendarItemIdentifier = series::newIdentifier();
    else if (!backend().reminder(stored.calendarItemIdentifier))
        return fail<StoreReminder>(Code::reminderNotFound);
    WriteBatch batch;
    batch.putReminders.push_back(stored);
    const auto done = commit(batch);
    if (!done.ok())
        return Result<StoreReminder, CalendarStoreError>::failure(done.error());
    return stored;
}

QStringList BackendCalendarStore::userAddresses() const { return userAddressesIn(backend()); }

// Replaces the whole list, which is kept encoded in a single setting.
Result<Done, CalendarStoreError> BackendCalendarStore::setUserAddresses(const QStringList &addresses)
{
    WriteBatch batch;
    batch.putSettings.push_back({settings::kUserAddresses, settings::encodeList(addresses)});
    return commit(batch);
}

// Writes that listeners should hear of go through here and not directly to the backend. A failed
// commit schedules no signal, and its error goes back to the caller unchanged.
Result<Done, CalendarStoreError> BackendCalendarStore::commit(const WriteBatch &batch)
{
    auto done = backend().commit(batch);
    if (done.ok())
        scheduleChanged();
    return done;
}

} // namespace brisvane
