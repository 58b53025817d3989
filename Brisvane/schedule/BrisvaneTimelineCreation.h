#pragma once

#include "core/CivilCalendar.h"

// The tap-to-time rule of the timeline.
namespace brisvane::BrisvaneTimelineCreation {

// The wall time at `timelineY` points from the top of the civil day's 24-hour timeline,
// to the nearest half hour (halves away from zero): the next civil midnight at the bottom,
// the same minutes an hour later in a skipped hour, the first pass of a repeated one. The
// day's start when the position or the hour height is unusable.
Instant start(Instant civilDay, double timelineY, double hourHeight, const CivilCalendar &calendar);

} // namespace brisvane::BrisvaneTimelineCreation
