#pragma once

#include "core/CivilCalendar.h"
#include "core/Instant.h"
#include "core/Result.h"
#include "platform/calendarstore/StoreReminder.h"

#include <QList>
#include <QString>
#include <QUuid>
#include <optional>

namespace brisvane {

// Priority as the store numbers it: none 0, high 1, medium 5, low 9.
enum class MacReminderPriority { none = 0, high = 1, medium = 5, low = 9 };
namespace macReminderPriority {
std::optional<MacReminderPriority> fromRawValue(int raw);
QString title(MacReminderPriority p);
const QList<MacReminderPriority> &allCases();
} // namespace macReminderPriority

enum class MacReminderAlert { none, atDueTime, fiveMinutes, fifteenMinutes, thirtyMinutes, oneHour };
namespace macReminderAlert {
std::optional<MacReminderAlert> fromRawValue(const QString &raw);
QString rawValue(MacReminderAlert a); // also its label
std::optional<double> offset(MacReminderAlert a); // seconds relative to the due time
const QList<MacReminderAlert> &allCases();
} // namespace macReminderAlert

// The reminder of the creation form.
struct MacReminderDraft
{
    QUuid id = QUuid::createUuid();
    QString title;
    QString calendarIdentifier;
    Instant dueDate;
    bool hasDueDate = true;
    bool hasTime = false;
    QString notes;
    MacReminderPriority priority = MacReminderPriority::none;
    MacReminderAlert alert = MacReminderAlert::atDueTime;

    bool operator==(const MacReminderDraft &) const = default;
};

enum class MacReminderSaveError { notAuthorized, emptyTitle, noWritableList, invalidDate };
QString message(MacReminderSaveError error);

// The reminder draft turned into values ready for the store.
struct MacPreparedReminder
{
    QString title;
    std::optional<QString> notes;
    int priority = 0;
    std::optional<DateComponents> dueDateComponents;
    std::optional<Instant> alarmDate;

    static Result<MacPreparedReminder, MacReminderSaveError> prepare(const MacReminderDraft &draft,
                                                                     const CivilCalendar &calendar = CivilCalendar::current());
    // Writes title, notes, priority, the components as start and due, and the alarm.
    void apply(StoreReminder &reminder) const;

    bool operator==(const MacPreparedReminder &) const = default;
};

} // namespace brisvane
