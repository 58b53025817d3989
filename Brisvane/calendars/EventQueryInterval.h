#pragma once

#include "core/CivilCalendar.h"
#include "core/DateInterval.h"

#include <optional>

namespace brisvane {

// The window the calendar model fetches events for: the civil day of `on`, widened to the
// current lunation when its bounds are known, with six calendar days of margin either side.
DateInterval queryInterval(Instant on, std::optional<Instant> cycleStart, std::optional<Instant> cycleEnd,
                           const CivilCalendar &calendar);

} // namespace brisvane
