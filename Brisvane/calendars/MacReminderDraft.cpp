/*
 * Turns a reminder draft into checked values and writes those onto a store reminder. Preparation
 * does the checking and date arithmetic without touching any reminder, so a failure leaves nothing
 * half changed; applying then copies the prepared values and cannot fail. The priority and alert
 * tables supply the numbers, texts and offsets used on the way.
 */
#include "calendars/MacReminderDraft.h"

namespace brisvane {

namespace macReminderPriority {

std::optional<MacReminderPriority> fromRawValue(int raw)
{
    // Only an exact number is accepted; anything else gives none rather than the nearest priority.
    for (MacReminderPriority p : allCases())
        if (static_cast<int>(p) == raw)
            return p;
    return std::nullopt;
}

QString title(MacReminderPriority p)
{
    switch (p) {
    case MacReminderPriority::none:
        return QStringLiteral("None");
    case MacReminderPriority::high:
        return QStringLiteral("High");
    case MacReminderPriority::medium:
        return QStringLiteral("Medium");
    case MacReminderPriority::low:
        return QStringLiteral("Low");
    }
    return QString();
}

const QList<MacReminderPriority> &allCases()
{
    // The lookup by number walks this list, so a priority left out of it could not be found from
    // its number.
    static const QList<MacReminderPriority> cases{MacReminderPriority::none, MacReminderPriority::high,
                                                  MacReminderPriority::medium, MacReminderPriority::low};
    return cases;
}

} // namespace macReminderPriority

namespace macReminderAlert {

// These texts are also the keys that fromRawValue compares exactly, so rewording one means text
// kept under the old wording no longer resolves.
QString rawValue(MacReminderAlert a)
{
    switch (a) {
    case MacReminderAlert::none:
        return QStringLiteral("None");
    case MacReminderAlert::atDueTime:
        return QStringLiteral("At due time");
    case MacReminderAlert::fiveMinutes:
        return QStringLiteral("5 minutes before");
    case MacReminderAlert::fifteenMinutes:
        return QStringLiteral("15 minutes before");
    case MacReminderAlert::thirtyMinutes:
        return QStringLiteral("30 minutes before");
    case MacReminderAlert::oneHour:
        return QStringLiteral("1 hour before");
    }
    return QString();
}

std::optional<MacReminderAlert> fromRawValue(const QString &raw)
{
    for (MacReminderAlert a : allCases())
        if (rawValue(a) == raw)
            return a;
    return std::nullopt;
}

// Seconds to add to the due time, negative for earlier: 15 minutes is 15 × 60, so -900. No value
// means no alarm, while 0.0 means an alarm at the due time, so callers must test for presence and
// not for zero.
std::optional<double> offset(MacReminderAlert a)
{
    switch (a) {
    case MacReminderAlert::none:
        return std::nullopt;
    case MacReminderAlert::atDueTime:
        return 0.0;
    case MacReminderAlert::fiveMinutes:
        return -300.0;
    case MacReminderAlert::fifteenMinutes:
        return -900.0;
    case MacReminderAlert::thirtyMinutes:
        return -1800.0;
    case MacReminderAlert::oneHour:
        return -3600.0;
    }
    return std::nullopt;
}

const QList<MacReminderAlert> &allCases()
{
    static const QList<MacReminderAlert> cases{MacReminderAlert::none,          MacReminderAlert::atDueTime,
                                               MacReminderAlert::fiveMinutes,   MacReminderAlert::fifteenMinutes,
                                               MacReminderAlert::thirtyMinutes, MacReminderAlert::oneHour};
    return cases;
}

} // namespace macReminderAlert

QString message(MacReminderSaveError error)
{
    switch (error) {
    case MacReminderSaveError::notAuthorized:
        return QStringLiteral("Reminder access is not authorized.");
    case MacReminderSaveError::emptyTitle:
        return QStringLiteral("Enter a reminder title.");
    case MacReminderSaveError::noWritableList:
        return QStringLiteral("Choose a writable reminder list.");
    case MacReminderSaveError::invalidDate:
        return QStringLiteral("Choose a valid due date and time.");
    }
    return QString();
}

Result<MacPreparedReminder, MacReminderSaveError> MacPreparedReminder::prepare(const MacReminderDraft &draft,
                                                                               const CivilCalendar &calendar)
{
    using Outcome = Result<MacPreparedReminder, MacReminderSaveError>;
    MacPreparedReminder prepared;
    prepared.title = draft.title.trimmed();
    if (prepared.title.isEmpty())
        return Outcome::failure(MacReminderSaveError::emptyTitle);
    // Notes of nothing but white space are left unset.
    if (!draft.notes.trimmed().isEmpty())
        prepared.notes = draft.notes; // kept as typed
    prepared.priority = static_cast<int>(draft.priority);
    // Without a due date the chosen alert is ignored, as there is no moment to count back from.
    if (!draft.hasDueDate)
        return prepared;
    if (!isFinite(draft.dueDate))
        return Outcome::failure(MacReminderSaveError::invalidDate);

    // Gregorian whatever the user's calendar system; only its zone is taken.
    const CivilCalendar gregorian(calendar.timeZone());
    const QDateTime local = gregorian.toLocal(draft.dueDate);
    const QDate date = local.date();
    if (!date.isValid())
        return Outcome::failure(MacReminderSaveError::invalidDate);
    DateComponents components;
    components.year = date.year();
    components.month = date.month();
    components.day = date.day();
    // A due date without a time keeps hour, minute and zone unset, so it names a day and not a
    // moment. With a time, seconds are dropped: 14:30:45 becomes 14:30:00.
    if (draft.hasTime) {
        components.hour = local.time().hour();
        components.minute = local.time().minute();
        components.second = 0;
        components.timeZone = QString::fromUtf8(gregorian.timeZone().id());
    }
    // Building the instant back from the components confirms that they name a real moment and
    // gives the alarm its base. For a date without a time, midnight stands in for this check only.
    const auto built = gregorian.instant(CivilDate{components.year, components.month, components.day},
                                         components.hour.value_or(0), components.minute.value_or(0), 0);
    if (!built)
        return Outcome::failure(MacReminderSaveError::invalidDate);
    prepared.dueDateComponents = components;
    if (draft.hasTime) {
        // Counted from the rebuilt whole minute: a due time of 14:30:45 with the 15 minute alert
        // gives 14:30:00 less 900 seconds, so 14:15:00.
        if (const auto offset = macReminderAlert::offset(draft.alert))
            prepared.alarmDate = *built + Seconds(*offset);
    }
    return prepared;
}

void MacPreparedReminder::apply(StoreReminder &reminder) const
{
    reminder.title = title;
    reminder.notes = notes;
    reminder.priority = priority;
    // Start and due are kept equal, and a draft without a due date unsets both.
    reminder.startDateComponents = dueDateComponents;
    reminder.dueDateComponents = dueDateComponents;
    // Alarms are replaced, not added to, so applying twice still leaves at most one.
    reminder.alarms.clear();
    if (alarmDate) {
        Alarm alarm;
        // A fixed moment, not an offset from the due date, so a later change of due date needs a
        // newly prepared value.
        alarm.absoluteDate = alarmDate;
        reminder.alarms.append(alarm);
    }
}

} // namespace brisvane
