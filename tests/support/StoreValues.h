#pragma once

// Builders for calendar store values whose aggregates end in optional members, so tests
// name what they set instead of listing a prefix of the fields.

#include "platform/calendarstore/StoreEvent.h"
#include "platform/calendarstore/StoreReminder.h"

#include <optional>

namespace brisvane::testing {

// A date without a time of day (an all-day due date).
inline DateComponents dayComponents(int year, int month, int day)
{
    DateComponents c;
    c.year = year;
    c.month = month;
    c.day = day;
    return c;
}

// A date and time, floating unless a zone is given.
inline DateComponents timeComponents(int year, int month, int day, int hour, int minute, int second = 0,
                                     std::optional<QString> timeZone = std::nullopt)
{
    DateComponents c = dayComponents(year, month, day);
    c.hour = hour;
    c.minute = minute;
    c.second = second;
    c.timeZone = std::move(timeZone);
    return c;
}

// A display alarm this many seconds from the start (negative: before).
inline Alarm relativeAlarm(double offset)
{
    Alarm a;
    a.relativeOffset = offset;
    return a;
}

} // namespace brisvane::testing
