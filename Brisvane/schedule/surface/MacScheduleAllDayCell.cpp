/*
 * Sorts a day's inputs into the three lists of the all-day cell, keeping the input order within
 * each list. Timed events and timed reminders are left out.
 */
#include "schedule/surface/MacScheduleAllDayCell.h"

#include "stories/CalendarLoreEventTitle.h"

namespace brisvane {

MacScheduleAllDayCell buildScheduleAllDayCell(const MacScheduleAllDayInputs &inputs)
{
    MacScheduleAllDayCell cell;
    cell.dayKey = inputs.dayKey;
    // Showing Gregorian dates overrides runes, so rune titles need the first flag on and the
    // second off.
    const bool runeTitles = inputs.showRunes && !inputs.showGregorianDates;
    for (const BrisvaneEvent &e : inputs.lunarEvents)
        cell.stories.append({e, macLoreEventTitle(e, runeTitles), e.presentationSubtitle()});
    // Entries that match the lunar events are skipped, since those already appear as stories.
    for (const MacCalendarEvent &e : inputs.calendarEvents)
        if (e.allDay && !macIsCanonicalCalendarEntry(e, inputs.lunarEvents, inputs.makerFeeds))
            cell.events.append(e);
    for (const MacReminder &r : inputs.reminders)
        if (!r.hasTime)
            cell.reminders.append(r);
    return cell;
}

} // namespace brisvane
