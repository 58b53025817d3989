/*
 * Turns the form's reminder draft into checked values and writes them onto a store reminder.
 * prepare trims and tests the title, then the due date, and returns either a PreparedReminder or
 * the first error it meets; apply then copies that result over the reminder without checking
 * again. The priority and alert helpers map between enum values, numbers and labels, and prepare
 * uses the alert's offset to place the alarm.
 */
#include "calendars/ReminderDraft.h"

namespace brisvane {

namespace reminderPriority {

std::optional<ReminderPriority> fromNumber(int raw)
{
    // Just the listed values are accepted: 5 gives medium, while 2 gives nullopt and is not
    // rounded to a neighbour.
    for (ReminderPriority p : allValues())
        if (static_cast<int>(p) == raw)
            return p;
    return std::nullopt;
}

QString title(ReminderPriority p)
{
    switch (p) {
    case ReminderPriority::none: return QStringLiteral("None");
    case ReminderPriority::high: return QStringLiteral("High");
    case ReminderPriority::medium: return QStringLiteral("Medium");
    case ReminderPriority::low: return QStringLiteral("Low");
    }
    return QString();
}

const QList<ReminderPriority> &allValues()
{
    static const QList<ReminderPriority> cases{ReminderPriority::none, ReminderPriority::high, ReminderPriority::medium,
                                               ReminderPriority::low};
    return cases;
}

} // namespace reminderPriority

namespace reminderAlert {

QString toString(ReminderAlert a)
{
    switch (a) {
    case ReminderAlert::none: return QStringLiteral("None");
    case ReminderAlert::atDueTime: return QStringLiteral("At due time");
    case ReminderAlert::fiveMinutes: return QStringLiteral("5 minutes before");
    case ReminderAlert::fifteenMinutes: return QStringLiteral("15 minutes before");
    case ReminderAlert::thirtyMinutes: return QStringLiteral("30 minutes before");
    case ReminderAlert::oneHour: return QStringLiteral("1 hour before");
    }
    return QString();
}

std::optional<ReminderAlert> fromString(const QString &raw)
{
    // The label doubles as the key and must match exactly, so rewording a label in toString makes
    // strings with the old wording give nullopt.
    for (ReminderAlert a : allValues())
        if (toString(a) == raw)
            return a;
    return std::nullopt;
}

std::optional<double> offset(ReminderAlert a)
{
    switch (a) {
    case ReminderAlert::none: return std::nullopt;
    // Zero is a real offset, an alarm at the due time itself, and differs from the nullopt of
    // none, which means no alarm.
    case ReminderAlert::atDueTime: return 0.0;
    case ReminderAlert::fiveMinutes: return -300.0;
    case ReminderAlert::fifteenMinutes: return -900.0;
    case ReminderAlert::thirtyMinutes: return -1800.0;
    case ReminderAlert::oneHour: return -3600.0;
    }
    return std::nullopt;
}

const QList<ReminderAlert> &allValues()
{
    static const QList<ReminderAlert> cases{ReminderAlert::none,          ReminderAlert::atDueTime,
                                            ReminderAlert::fiveMinutes,   ReminderAlert::fifteenMinutes,
                                            ReminderAlert::thirtyMinutes, ReminderAlert::oneHour};
    return cases;
}

} // namespace reminderAlert

QString message(ReminderSaveError error)
{
    switch (error) {
    case ReminderSaveError::notAuthorized: return QStringLiteral("Reminder access is not authorized.");
    case ReminderSaveError::emptyTitle: return QStringLiteral("Enter a reminder title.");
    case ReminderSaveError::noWritableList: return QStringLiteral("Choose a writable reminder list.");
    case ReminderSaveError::invalidDate: return QStringLiteral("Choose a valid due date and time.");
    }
    return QString();
}

Result<PreparedReminder, ReminderSaveError> PreparedReminder::prepare(const ReminderDraft &draft, const CivilCalendar &calendar)
{
    using Outcome = Result<PreparedReminder, ReminderSaveError>;
    PreparedReminder prepared;
    prepared.title = draft.title.trimmed();
    if (prepared.title.isEmpty())
        return Outcome::failure(ReminderSaveError::emptyTitle);
    if (!draft.notes.trimmed().isEmpty())
        prepared.notes = draft.notes; // kept as typed
    prepared.priority = static_cast<int>(draft.priority);
    // Without a due date the draft is complete here: the date is not even checked, and components
    // and alarm stay unset.
    if (!draft.hasDueDate)
        return prepared;
    if (!isFinite(draft.dueDate))
        return Outcome::failure(ReminderSaveError::invalidDate);

    // Gregorian whatever the user's calendar system; only its zone is taken.
    const CivilCalendar gregorian(calendar.timeZone());
    const QDateTime local = gregorian.toLocal(draft.dueDate);
    const QDate date = local.date();
    if (!date.isValid())
        return Outcome::failure(ReminderSaveError::invalidDate);
    DateComponents components;
    components.year = date.year();
    components.month = date.month();
    components.day = date.day();
    // A reminder without a time leaves hour, minute and zone unset, which sets it apart from one
    // due at midnight.
    if (draft.hasTime) {
        components.hour = local.time().hour();
        components.minute = local.time().minute();
        components.second = 0;
        components.timeZone = QString::fromUtf8(gregorian.timeZone().id());
    }
    // The instant is rebuilt from the components so that the alarm matches them: a draft due at
    // 14:30:45 with fifteenMinutes gives components of 14:30:00 and an alarm at 14:15:00, not
    // 14:15:45.
    const auto built = gregorian.instant(CivilDate{components.year, components.month, components.day},
                                         components.hour.value_or(0), components.minute.value_or(0), 0);
    if (!built)
        return Outcome::failure(ReminderSaveError::invalidDate);
    prepared.dueDateComponents = components;
    // An alert chosen without a time is ignored. The inner test is for a present offset, so 0.0
    // still sets an alarm.
    if (draft.hasTime) {
        if (const auto offset = reminderAlert::offset(draft.alert))
            prepared.alarmDate = *built + Seconds(*offset);
    }
    return prepared;
}

void PreparedReminder::apply(StoreReminder &reminder) const
{
    reminder.title = title;
    reminder.notes = notes;
    reminder.priority = priority;
    reminder.startDateComponents = dueDateComponents;
    reminder.dueDateComponents = dueDateComponents;
    // Existing alarms are dropped even when there is no new one, so applying twice does not pile
    // them up and a removed alert disappears.
    reminder.alarms.clear();
    if (alarmDate) {
        Alarm alarm;
        alarm.absoluteDate = alarmDate;
        reminder.alarms.append(alarm);
    }
}

} // namespace brisvane
