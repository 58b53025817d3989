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
enum class ReminderPriority { none = 0, high = 1, medium = 5, low = 9 };
namespace reminderPriority {
std::optional<ReminderPriority> fromNumber(int raw);
QString title(ReminderPriority p);
const QList<ReminderPriority> &allValues();
} // namespace reminderPriority

enum class ReminderAlert { none, atDueTime, fiveMinutes, fifteenMinutes, thirtyMinutes, oneHour };
namespace reminderAlert {
std::optional<ReminderAlert> fromString(const QString &raw);
QString toString(ReminderAlert a); // also its label
std::optional<double> offset(ReminderAlert a); // seconds relative to the due time
const QList<ReminderAlert> &allValues();
} // namespace reminderAlert

// The reminder of the creation form.
struct ReminderDraft
{
    QUuid id = QUuid::createUuid();
    QString title;
    QString calendarIdentifier;
    Instant dueDate;
    bool hasDueDate = true;
    bool hasTime = false;
    QString notes;
    ReminderPriority priority = ReminderPriority::none;
    ReminderAlert alert = ReminderAlert::atDueTime;

    bool operator==(const ReminderDraft &) const = default;
};

enum class ReminderSaveError { notAuthorized, emptyTitle, noWritableList, invalidDate };
QString message(ReminderSaveError error);

// The reminder draft turned into values ready for the store.
struct PreparedReminder
{
    QString title;
    std::optional<QString> notes;
    int priority = 0;
    std::optional<DateComponents> dueDateComponents;
    std::optional<Instant> alarmDate;

    static Result<PreparedReminder, ReminderSaveError> prepare(const ReminderDraft &draft,
                                                               const CivilCalendar &calendar = CivilCalendar::current());
    // Writes title, notes, priority, the components as start and due, and the alarm.
    void apply(StoreReminder &reminder) const;

    bool operator==(const PreparedReminder &) const = default;
};

} // namespace brisvane
