#pragma once

#include "platform/calendarstore/StoreEvent.h"

namespace brisvane {

// Gregorian date components: a date alone, or a date and time in a zone (the store's
// current zone when none).
struct DateComponents
{
    int year = 1;
    int month = 1;
    int day = 1;
    std::optional<int> hour;
    std::optional<int> minute;
    std::optional<int> second;
    std::optional<QString> timeZone;

    bool hasTime() const { return hour || minute || second; }
    bool operator==(const DateComponents &) const = default;
};

struct StoreReminder
{
    QString calendarItemIdentifier; // empty for a reminder not saved yet
    QString calendarIdentifier;
    std::optional<QString> title;
    std::optional<QString> notes;
    int priority = 0; // 0 none, 1 high ... 9 low
    std::optional<DateComponents> startDateComponents;
    std::optional<DateComponents> dueDateComponents;
    QList<Alarm> alarms;
    bool isCompleted = false;
    std::optional<Instant> completionDate;

    bool operator==(const StoreReminder &) const = default;
};

} // namespace brisvane
