#pragma once

#include "core/CivilCalendar.h"

#include <optional>

namespace brisvane {

// The same wall-clock time `days` calendar days later in the calendar's zone, so a step over
// a clock change is not a multiple of 24 hours. A time that a DST gap skips is read with the
// offset before the gap (02:30 becomes 03:30); a repeated time means its first pass. None
// when the instant is not finite or out of the zone's range.
std::optional<Instant> addingDays(Instant t, qint64 days, const CivilCalendar &calendar);

} // namespace brisvane
