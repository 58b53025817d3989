/*
 * Keeps the model's calendar and reminder authorization in step with the store and decides at
 * startup whether a read is needed. Each startup method takes the status first, asks for access if
 * it is undecided, and otherwise compares the key of the last read with the key a read would have
 * now. A match spares the refresh. The request methods ask, take the status again and refresh
 * after a grant, so events and reminders follow parallel paths.
 */
#include "calendars/BrisvaneModel.h"

#include <QCoro/QCoroFuture>

namespace brisvane {
namespace {

// An answer that never comes (the request dropped) reads as not granted.
QFuture<AccessAnswer> answerOf(QFuture<AccessAnswer> request)
{
    return request.onCanceled([] { return AccessAnswer{}; });
}

} // namespace

BrisvaneModel::ReadFor BrisvaneModel::currentEventsReadFor() const
{
    return readFor(eventQueryInterval(), visibleEventCalendarIDs());
}

BrisvaneModel::ReadFor BrisvaneModel::currentRemindersReadFor() const
{
    QSet<QString> ids;
    for (const StoreCalendar &c : reminderCalendars())
        if (isReminderCalendarVisible(c))
            ids.insert(c.calendarIdentifier);
    // The key is built from the event window as well, so selecting a date in another lunation
    // makes the reminders stale even when the same lists stay visible.
    return readFor(eventQueryInterval(), ids);
}

QString BrisvaneModel::authorizationLabel() const
{
    switch (m_eventAuthorization) {
    case AuthorizationStatus::notDetermined: return QStringLiteral("Calendars on this computer not connected");
    case AuthorizationStatus::restricted: return QStringLiteral("Access to calendars on this computer restricted");
    case AuthorizationStatus::denied: return QStringLiteral("Access to calendars on this computer denied");
    case AuthorizationStatus::fullAccess: return QStringLiteral("Calendars on this computer connected");
    case AuthorizationStatus::writeOnly: return QStringLiteral("Calendar write-only access is not enough");
    }
    // Reached only by a value outside the cases above. The switch has no default label, so a
    // compiler can still warn about an enumerator that is not handled.
    return QStringLiteral("Calendar access unknown");
}

QCoro::Task<> BrisvaneModel::requestCalendarAccessIfNeededOnStartup()
{
    // Cleared before the branches below, because refreshCalendarEvents() leaves the invitation
    // scan out while this is set.
    m_invitationsDeferred = false;
    setEventAuthorization(eventStore().authorizationStatus(EntityType::event));
    if (m_eventAuthorization == AuthorizationStatus::notDetermined) {
        co_await requestCalendarAccess();
    } else if (hasCalendarAccess() && m_eventsReadFor && *m_eventsReadFor == currentEventsReadFor()) {
        // The lunation shown is what the store holds: only the invitations are still to scan.
        refreshInvitationsIfStale();
    } else {
        co_await refreshCalendarEvents();
    }
}

QCoro::Task<> BrisvaneModel::requestReminderAccessIfNeededOnStartup()
{
    setReminderAuthorization(eventStore().authorizationStatus(EntityType::reminder));
    if (m_reminderAuthorization == AuthorizationStatus::notDetermined)
        co_await requestReminderAccess();
    else if (!(hasReminderAccess() && m_remindersReadFor && *m_remindersReadFor == currentRemindersReadFor()))
        co_await refreshReminders();
}

QCoro::Task<> BrisvaneModel::requestCalendarAccess()
{
    // The model may be destroyed while the request is open. The pointer is null then, so no member
    // may be touched after the await until it has been checked.
    QPointer<BrisvaneModel> self(this);
    const AccessAnswer answer = co_await answerOf(eventStore().requestFullAccess(EntityType::event));
    if (!self)
        co_return;
    if (answer.error)
        setShowingCalendarError(answer.error->localizedDescription());
    // The status comes from the store again, not from the answer, and also after an error or a
    // dropped request. The refresh below still depends on the answer itself.
    setEventAuthorization(eventStore().authorizationStatus(EntityType::event));
    if (!answer.error && answer.granted)
        co_await refreshCalendarEvents();
}

QCoro::Task<> BrisvaneModel::requestReminderAccess()
{
    QPointer<BrisvaneModel> self(this);
    const AccessAnswer answer = co_await answerOf(eventStore().requestFullAccess(EntityType::reminder));
    if (!self)
        co_return;
    if (answer.error)
        setShowingCalendarError(answer.error->localizedDescription());
    setReminderAuthorization(eventStore().authorizationStatus(EntityType::reminder));
    if (!answer.error && answer.granted)
        co_await refreshReminders();
}

} // namespace brisvane
