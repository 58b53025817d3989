#pragma once

#include "calendars/CalendarEvent.h"
#include "core/CivilCalendar.h"

namespace brisvane {

// Which local days an event covers on screen, and whether it is drawn as a multi-day bar.
namespace DayEventRange {

// The local midnights of the first and last day an event shows on. An event ending exactly
// at midnight does not reach the day that midnight begins; one whose end is not after its
// start covers its start day only.
struct Range
{
    Instant start;
    Instant end;
    bool operator==(const Range &) const = default;
};

Range displayed(const CalendarEvent &event, const CivilCalendar &calendar);

// All-day events over more than one day, and timed events that reach two days past their
// start day, end on the next day at 06:00 or later, or run through the whole next day to
// its closing midnight (an overnight event that ends in the small hours stays on its start
// day).
bool isQualifyingMultiday(const CalendarEvent &event, const CivilCalendar &calendar);

} // namespace DayEventRange
} // namespace brisvane
