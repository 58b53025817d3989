#pragma once

#include "core/Instant.h"
#include "platform/calendarstore/StoreTypes.h"

#include <QList>

namespace brisvane {

struct RecurrenceDayOfWeek
{
    int dayOfTheWeek = 1; // 1 is Sunday ... 7 is Saturday
    int weekNumber = 0; // 0 every week; 1 first, -1 last, ...
    bool operator==(const RecurrenceDayOfWeek &) const = default;
};

// Either an end date (inclusive) or a number of occurrences.
struct RecurrenceEnd
{
    std::optional<Instant> endDate;
    int occurrenceCount = 0;
    bool operator==(const RecurrenceEnd &) const = default;
};

struct RecurrenceRule
{
    RecurrenceFrequency frequency = RecurrenceFrequency::daily;
    int interval = 1;
    int firstDayOfTheWeek = 0; // 0 when not set, else 1 (Sunday) ... 7
    QList<RecurrenceDayOfWeek> daysOfTheWeek;
    QList<int> daysOfTheMonth;
    QList<int> monthsOfTheYear;
    QList<int> weeksOfTheYear;
    QList<int> daysOfTheYear;
    QList<int> setPositions;
    std::optional<RecurrenceEnd> recurrenceEnd;

    bool operator==(const RecurrenceRule &) const = default;
};

} // namespace brisvane
