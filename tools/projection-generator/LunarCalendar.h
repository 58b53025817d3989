#pragma once

// New and full moons of the document, their lunation numbers and names, and one
// moon day per UTC date.
//
// Numbering: lunation 1 opens with the first new moon at or after the instant of
// the December solstice; each later new moon adds one until the next such new
// moon, so a year holds 12 or 13 lunations. The document covers whole lunations:
// from the new moon on or before the first day of the range to the first new moon
// after its last day.

#include "ProjectionDocument.h"

#include "astro/JulianDay.h"

namespace projection {

struct LunarPhaseInstant
{
    double jdUt = 0.0;
    double jde = 0.0;
    int number = 0; // 1 ... 13, of the lunation the instant belongs to
};

struct LunarCalendar
{
    QList<LunarPhaseInstant> newMoons; // the last one opens the lunation after the range
    QList<LunarPhaseInstant> fullMoons; // those between the first and last new moon
};

const QStringList &moonNames(); // thirteen, by number

LunarCalendar lunarCalendar(const astro::CalendarDate &from, const astro::CalendarDate &to);

QList<Event> lunarEvents(const LunarCalendar &calendar);

// Phase and lit fraction at 12:00 UTC of every day from the first new-moon day to
// the day before the last new moon.
QList<MoonDay> moonDays(const LunarCalendar &calendar);

} // namespace projection
