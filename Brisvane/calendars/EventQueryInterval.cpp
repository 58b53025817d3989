/*
 * Computes the fetch window. Without cycle bounds, a civil day starting on 10 March gives 4 March
 * to 17 March: six days before its start and six after its end.
 */
#include "calendars/EventQueryInterval.h"

#include "core/CivilDays.h"

#include <algorithm>

namespace brisvane {

DateInterval queryInterval(Instant on, std::optional<Instant> cycleStart, std::optional<Instant> cycleEnd,
                           const CivilCalendar &calendar)
{
    const Instant civil = CivilDays::civilDay(on, calendar);
    const Instant lower = std::min(cycleStart.value_or(civil), civil);
    const Instant dayEnd = calendar.addingDays(civil, 1).value_or(civil);
    const Instant upper = std::max(cycleEnd.value_or(dayEnd), dayEnd);
    return {calendar.addingDays(lower, -6).value_or(lower), calendar.addingDays(upper, 6).value_or(upper)};
}

} // namespace brisvane
