#include "calendars/BrisvaneModel.h"

#include "calendars/DayIndex.h"
#include "core/DayKeys.h"

namespace brisvane {

namespace {

// Between two windows read ahead, so the event loop turns in between; longer while the
// selection's own reads run.
constexpr int kBetweenMs = 5;
constexpr int kBusyMs = 50;

} // namespace

std::optional<Instant> BrisvaneModel::cycleStepTarget(int by) const
{
    const auto lunation = cycle();
    if (!lunation)
        return std::nullopt;
    if (by > 0)
        return parseDay(lunation->nextNewMoonDate);
    if (const auto start = parseDay(lunation->startDate))
        return utc::addDays(*start, -1);
    return std::nullopt;
}

std::optional<BrisvaneModel::WindowReads> BrisvaneModel::readWindow(Instant date) const
{
    if (!hasCalendarAccess())
        return std::nullopt;
    const QHash<QString, StoreCalendar> events = visibleEventCalendars();
    if (events.isEmpty())
        return std::nullopt;
    const DateInterval window = eventQueryInterval(date);
    const EventWindowCache::Events *keptEvents = m_windowCache->events(windowKey(window, events));
    if (!keptEvents)
        return std::nullopt;
    WindowReads reads{keptEvents->all, keptEvents->byDay, {}};
    // Without access or a visible list there are no reminders to read, as a refresh finds.
    const QHash<QString, StoreCalendar> lists =
        hasReminderAccess() ? visibleReminderCalendars() : QHash<QString, StoreCalendar>();
    if (!lists.isEmpty()) {
        const EventWindowCache::Reminders *keptReminders = m_windowCache->reminders(windowKey(window, lists));
        if (!keptReminders)
            return std::nullopt;
        reads.remindersByDay = *keptReminders;
    }
    return reads;
}

void BrisvaneModel::publishReadWindow()
{
    std::optional<WindowReads> reads = readWindow(m_selectedDate);
    if (!reads)
        return;
    // A reminder fetch still under way for an earlier selection publishes nothing now.
    m_reminderRefreshGeneration = QUuid::createUuid();
    // Announced only when different from what is shown.
    if (!m_allCalendarEvents.isSharedWith(reads->allCalendarEvents) ||
        !m_calendarEventsByDay.isSharedWith(reads->calendarEventsByDay)) {
        setAllCalendarEvents(std::move(reads->allCalendarEvents));
        setCalendarEventsByDay(std::move(reads->calendarEventsByDay));
    }
    if (!m_remindersByDay.isSharedWith(reads->remindersByDay))
        setRemindersByDay(std::move(reads->remindersByDay));
}

void BrisvaneModel::readAhead()
{
    if (!m_readAheadTimer.isActive())
        m_readAheadTimer.start(0);
}

void BrisvaneModel::readNextWindowAhead()
{
    if (m_closing || !hasCalendarAccess())
        return;
    if (m_activeTasks > 0) {
        m_readAheadTimer.start(kBusyMs); // the selection's own reads first
        return;
    }
    const QHash<QString, StoreCalendar> events = visibleEventCalendars();
    const QHash<QString, StoreCalendar> reminders =
        hasReminderAccess() ? visibleReminderCalendars() : QHash<QString, StoreCalendar>();
    if (events.isEmpty())
        return;
    // The next lunation first: moving on is more common than going back, and the one before
    // was often shown a moment ago.
    for (int by : {1, -1}) {
        const std::optional<Instant> target = cycleStepTarget(by);
        if (!target)
            continue;
        const DateInterval window = eventQueryInterval(*target);
        const EventWindowCache::Key eventKey = windowKey(window, events);
        if (!m_windowCache->events(eventKey)) {
            m_windowCache->keepEvents(eventKey, readEvents(window, events));
            Q_EMIT windowsReadAhead();
            m_readAheadTimer.start(kBetweenMs);
            return;
        }
        const EventWindowCache::Key reminderKey = windowKey(window, reminders);
        if (reminders.isEmpty() || m_windowCache->reminders(reminderKey))
            continue;
        if (m_reminderReadAhead == reminderKey)
            return; // its fetch answers later
        m_reminderReadAhead = reminderKey;
        fetchReminders(window, reminders)
            .then(this, [this, reminderKey, window, reminders, calendar = calendar()](const QList<CalendarReminder> &found) {
                m_reminderReadAhead.reset();
                // Kept only when nothing changed while the fetch waited.
                if (!hasReminderAccess() || reminderKey != windowKey(window, reminders))
                    return;
                m_windowCache->keepReminders(reminderKey, DayIndex::reminders(found, calendar));
                Q_EMIT windowsReadAhead();
                m_readAheadTimer.start(kBetweenMs);
            });
        return;
    }
}

} // namespace brisvane
