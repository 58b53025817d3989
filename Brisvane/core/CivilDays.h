#pragma once

#include "core/CivilCalendar.h"

#include <QList>

// Two kinds of day: a projection day is 00:00 UTC of a calendar date (the lunar frame counts
// in UTC days); a civil day is the start of the same date in the user's calendar.
namespace brisvane::CivilDays {

// The projection days around the UTC date of `t`, oldest first: three, or five when buffered.
QList<Instant> days(Instant around, bool buffered = false);

// The start of the projection day's date in `calendar`; the projection day itself when the
// calendar has no such day.
Instant civilDay(Instant projectionDay, const CivilCalendar &calendar);

// 00:00 UTC of the date that `t` has in `calendar`.
Instant projectionDay(Instant t, const CivilCalendar &calendar);

// Wall-clock minutes since local midnight (hour * 60 + minute + second / 60), from 0 up to
// 1440; on a day with a clock change this is the clock's reading, not the time elapsed.
double minute(Instant t, const CivilCalendar &calendar);

} // namespace brisvane::CivilDays
