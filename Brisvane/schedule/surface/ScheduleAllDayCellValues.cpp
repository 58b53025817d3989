/*
 * Sorts one day's lunar events, calendar events and reminders into the all-day cell, keeping the
 * input order within each list.
 */
#include "schedule/surface/ScheduleAllDayCellValues.h"

#include "stories/CalendarLoreEventTitle.h"

namespace brisvane {

ScheduleAllDayCellValues buildScheduleAllDayCell(const ScheduleAllDayInputs &inputs)
{
    ScheduleAllDayCellValues cell;
    cell.dayKey = inputs.dayKey;
    // Gregorian dates win over runes: with both flags set, the story titles are asked for without
    // runes.
    const bool runeTitles = inputs.showRunes && !inputs.showGregorianDates;
    for (const BrisvaneEvent &e : inputs.lunarEvents)
        cell.stories.append({e, loreEventTitle(e, runeTitles), e.presentationSubtitle()});
    for (const CalendarEvent &e : inputs.calendarEvents)
        if (e.allDay && !isCanonicalCalendarEntry(e, inputs.lunarEvents, inputs.makerFeeds))
            cell.events.append(e);
    for (const CalendarReminder &r : inputs.reminders)
        if (!r.hasTime)
            cell.reminders.append(r);
    return cell;
}

} // namespace brisvane
