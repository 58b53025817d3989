/*
 * Reads the incomplete reminders due in the current window and publishes them grouped by day. A
 * refresh first tries the window cache; on a miss it fetches from the store, converts the result
 * off the main thread and indexes it by day. As the model, the access or the store may change
 * during that wait, each is checked again before the result is shown or kept. The same fetch also
 * serves the reading ahead of neighbouring windows.
 */
#include "calendars/BrisvaneModel.h"

#include "calendars/CalendarDisplayColor.h"
#include "calendars/DayIndex.h"
#include "core/ZoneIdentifiers.h"

#include <QCoro/QCoroFuture>

namespace brisvane {
namespace {

const QColor kSystemOrange(255, 149, 0);

// Runs off the main thread: touches only the fetched values and the copies it was given.
QList<CalendarReminder> convertReminders(const std::vector<StoreReminder> &fetched, const CivilCalendar &modelCalendar,
                                         const QHash<QString, StoreCalendar> &lists)
{
    QList<CalendarReminder> converted;
    converted.reserve(static_cast<qsizetype>(fetched.size()));
    for (const StoreReminder &reminder : fetched) {
        // Without a due date there is no day to list the reminder under.
        if (!reminder.dueDateComponents)
            continue;
        const DateComponents &due = *reminder.dueDateComponents;
        // A due time is read in the reminder's own zone if it names one: 9:00 in Asia/Tokyo is
        // 0:00 UTC, while 9:00 without a zone is 9:00 in the model's zone.
        const CivilCalendar dueCalendar = due.timeZone ? CivilCalendar(zoneids::zone(*due.timeZone)) : modelCalendar;
        // Missing parts count as zero, so a reminder with only a date falls at midnight; hasTime
        // below keeps it apart from one really due at 0:00.
        const auto dueDate = dueCalendar.instant(CivilDate{due.year, due.month, due.day}, due.hour.value_or(0),
                                                 due.minute.value_or(0), due.second.value_or(0));
        if (!dueDate)
            continue;
        const StoreCalendar list = lists.value(reminder.calendarIdentifier);
        CalendarReminder value;
        value.id = reminder.calendarItemIdentifier;
        value.title = reminder.title.value_or(QStringLiteral("Untitled reminder"));
        value.dueDate = *dueDate;
        value.hasTime = due.hasTime();
        value.calendarColor = list.color
            ? CalendarDisplayColor{list.color->red, list.color->green, list.color->blue, list.color->alpha}.color()
            : kSystemOrange;
        value.sourceName = list.title;
        converted.append(value);
    }
    return converted;
}

} // namespace

// A default stop token never asks to stop, so such a refresh is given up only when a newer
// generation replaces it or the model is gone.
QCoro::Task<> BrisvaneModel::refreshReminders() { return refreshReminders(std::stop_token()); }

QHash<QString, StoreCalendar> BrisvaneModel::visibleReminderCalendars() const
{
    QHash<QString, StoreCalendar> visible;
    for (const StoreCalendar &c : reminderCalendars())
        if (isReminderCalendarVisible(c))
            visible.insert(c.calendarIdentifier, c);
    return visible;
}

QFuture<QList<CalendarReminder>> BrisvaneModel::fetchReminders(const DateInterval &window,
                                                               const QHash<QString, StoreCalendar> &visible)
{
    const QSet<QString> ids(visible.keyBegin(), visible.keyEnd());
    // The worker makes its own copy of the calendar from the zone's name: nothing of the
    // model's is shared with it.
    return eventStore()
        .incompleteReminders(window.start, window.end, ids)
        .then(QtFuture::Launch::Async,
              [zone = calendar().timeZone().id(), visible](QFuture<std::vector<StoreReminder>> fetched) {
                  // A fetch that ended without a value counts as no reminders, because result()
                  // needs one to return.
                  if (fetched.resultCount() == 0)
                      return QList<CalendarReminder>();
                  return convertReminders(fetched.result(), CivilCalendar(QTimeZone(zone)), visible);
              })
        .onCanceled([] { return QList<CalendarReminder>(); });
}

QCoro::Task<> BrisvaneModel::refreshReminders(std::stop_token stop)
{
    const QUuid generation = QUuid::createUuid();
    // Marks this refresh as the newest. A later refresh, or publishReadWindow, writes another id,
    // and after the wait this one sees the difference and drops its result.
    m_reminderRefreshGeneration = generation;
    CalendarStore &store = eventStore();
    setReminderAuthorization(store.authorizationStatus(EntityType::reminder));
    // Cleared at the start and set again only when the published reminders answer for this window
    // and these lists, so an abandoned read is not taken for a finished one.
    m_remindersReadFor.reset();
    if (!hasReminderAccess()) {
        setRemindersByDay({});
        co_return;
    }

    const DateInterval window = eventQueryInterval();
    const QHash<QString, StoreCalendar> visible = visibleReminderCalendars();
    const QSet<QString> ids(visible.keyBegin(), visible.keyEnd());
    // Taken before the fetch, so that its change count can show at the end whether the store moved
    // on meanwhile.
    const ReadFor read = readFor(window, ids);
    if (visible.isEmpty()) {
        setRemindersByDay({});
        // No visible list is a complete answer too, so the read counts as done.
        m_remindersReadFor = read;
        co_return;
    }

    const EventWindowCache::Key key = windowKey(window, visible);
    if (const EventWindowCache::Reminders *kept = m_windowCache->reminders(key)) {
        // Data already shared with the cache is what is shown now; setting it again would announce
        // a change that did not happen.
        if (!m_remindersByDay.isSharedWith(*kept))
            setRemindersByDay(*kept);
        m_remindersReadFor = read;
        co_return;
    }
    const CivilCalendar modelCalendar = calendar();
    QPointer<BrisvaneModel> self(this);
    QList<CalendarReminder> reminders = co_await fetchReminders(window, visible);
    // The model may be destroyed during the wait, so self is tested first; the other conditions
    // and all that follows use its members.
    if (!self || m_reminderRefreshGeneration != generation || stop.stop_requested())
        co_return;
    const AuthorizationStatus status = store.authorizationStatus(EntityType::reminder);
    if (status != AuthorizationStatus::fullAccess) {
        // Access went away while the fetch waited: show that, not the reminders of before.
        setReminderAuthorization(status);
        setRemindersByDay({});
        co_return;
    }
    EventWindowCache::Reminders index = DayIndex::reminders(reminders, modelCalendar);
    // Kept only when the store has not changed while the fetch waited.
    if (key == windowKey(window, visible))
        m_windowCache->keepReminders(key, index);
    setRemindersByDay(std::move(index));
    // If the store changed during the fetch, the reminders are still shown but not recorded as
    // current.
    if (read.changeCount == store.changeCount())
        m_remindersReadFor = read;
}

QList<CalendarReminder> BrisvaneModel::reminders(const QString &dayKey) const { return m_remindersByDay.value(dayKey); }

} // namespace brisvane
