#include "calendars/DayEventRange.h"

#include <algorithm>

namespace brisvane::DayEventRange {

Range displayed(const CalendarEvent &event, const CivilCalendar &calendar)
{
    const Instant lastMoment = std::max(event.start, event.end - Seconds(1));
    return {calendar.startOfDay(event.start), calendar.startOfDay(lastMoment)};
}

bool isQualifyingMultiday(const CalendarEvent &event, const CivilCalendar &calendar)
{
    const Range range = displayed(event, calendar);
    if (!(range.start < range.end))
        return false;
    if (event.allDay)
        return true;
    const auto next = calendar.startOfDayAdding(range.start, 1);
    if (!next)
        return true;
    // Ending on the next day: from 06:00 on it is more than a late evening, and ending at the
    // midnight that closes the next day means it ran through all of it.
    if (calendar.date(range.end) == calendar.date(*next))
        return calendar.startOfDay(event.end) == event.end || calendar.toLocal(event.end).time().hour() >= 6;
    return true;
}

} // namespace brisvane::DayEventRange
