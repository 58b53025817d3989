#pragma once

// The seven feasts and the days they fall on:
//   Jól        the day of the December (winter) solstice
//   Ostara     the day of the March (spring) equinox
//   Miðsumar   the day of the June (summer) solstice
//   Sigrblót   the first day of summer of the Icelandic calendar: the Thursday 19-25 April
//   Vetrnætr   the first day of winter of the Icelandic calendar: the Saturday 21-27 October
//   Haustblót  the day of the full moon nearest the September (autumn) equinox
//   Álfablót   the day of the first full moon on or after Vetrnætr
// Days are UTC days of the instants, rounded to the minute like the sky events.

#include "ProjectionDocument.h"

#include "astro/JulianDay.h"

namespace projection {

enum class Feast { Jol, Sigrblot, Vetrnaetr, Ostara, Midsumar, Haustblot, Alfablot };

astro::CalendarDate feastDay(Feast feast, int year);

// Every feast of every year whose day lies in [from, to].
QList<Event> feastEvents(const astro::CalendarDate &from, const astro::CalendarDate &to);

} // namespace projection
