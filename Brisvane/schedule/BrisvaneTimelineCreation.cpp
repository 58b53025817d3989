/*
 * Turns a height on a day's timeline into a start time by scaling it to minutes and snapping to
 * half hours.
 */
#include "schedule/BrisvaneTimelineCreation.h"

#include <algorithm>
#include <cmath>

namespace brisvane::BrisvaneTimelineCreation {

Instant start(Instant civilDay, double timelineY, double hourHeight, const CivilCalendar &calendar)
{
    const Instant dayStart = calendar.startOfDay(civilDay);
    if (!std::isfinite(hourHeight) || !(hourHeight > 0) || !std::isfinite(timelineY))
        return dayStart;
    const double minutes = std::clamp(timelineY / hourHeight * 60.0, 0.0, 1440.0);
    // With 60 points to the hour, position 100 is 3.33 half hours, which rounds to 3: minute 90,
    // or 01:30.
    const int total = static_cast<int>(std::round(minutes / 30.0)) * 30;
    if (total == 1440)
        return calendar.addingDays(dayStart, 1).value_or(dayStart);
    return calendar.instant(calendar.date(dayStart), total / 60, total % 60).value_or(dayStart);
}

} // namespace brisvane::BrisvaneTimelineCreation
