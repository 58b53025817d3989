#pragma once

// Equinoxes and solstices, named for the northern hemisphere.

#include "ProjectionDocument.h"

#include "astro/JulianDay.h"
#include "astro/Seasons.h"

namespace projection {

// UT instant of a season's start in a year.
double seasonInstant(int year, astro::Season season);

// "Spring Equinox", "Summer Solstice", "Autumn Equinox", "Winter Solstice".
QString seasonName(astro::Season season);

// The four events of each year whose day lies in [from, to].
QList<Event> solarEvents(const astro::CalendarDate &from, const astro::CalendarDate &to);

} // namespace projection
