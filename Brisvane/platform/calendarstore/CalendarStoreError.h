#pragma once

#include <QString>

namespace brisvane {

enum class CalendarStoreErrorCode {
    accessDenied,
    calendarNotFound,
    wrongEntityType,
    calendarReadOnly,
    calendarImmutable,
    eventNotFound,
    occurrenceNotFound,
    reminderNotFound,
    invalidDate,
    datesInverted,
    invalidTimeZone,
    invalidRecurrenceRule,
    occurrenceCalendarChange,
    invalidDateComponents,
    storageFailure,
    newerVersion,
    corrupt,
    cannotOpen,
    cannotOpenReadOnly,
    cannotOpenLocked,
    cannotOpenDenied,
    cannotOpenDisk,
    foreignJournal,
    storeReadOnly,
};

// Fixed English message of each case.
QString calendarStoreErrorMessage(CalendarStoreErrorCode code);

// What the store says of the stored events it could not read and leaves out.
QString unreadableEventsMessage(int count);

// The value of an operation that returns nothing but may fail.
struct Done
{
    bool operator==(const Done &) const = default;
};

struct CalendarStoreError
{
    CalendarStoreErrorCode code = CalendarStoreErrorCode::storageFailure;

    QString localizedDescription() const { return calendarStoreErrorMessage(code); }
    bool operator==(const CalendarStoreError &) const = default;
};

} // namespace brisvane
