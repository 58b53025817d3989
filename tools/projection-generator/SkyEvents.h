#pragma once

// Meteor shower peaks and the perihelion passages of comet 2P/Encke.
//
// A shower peaks each year when the Sun reaches the solar longitude (J2000.0) of its
// maximum in the International Meteor Organization's shower calendar; the peak's
// UTC day is the event's day. Encke's passages come from its orbit integrated
// through the planets' pull.

#include "ProjectionDocument.h"

#include "astro/CometOrbit.h"
#include "astro/JulianDay.h"

namespace projection {

struct MeteorShower
{
    const char *name; // the words the stories key on
    const char *slug;
    double solarLongitude; // of the maximum, degrees, equinox J2000.0
    const char *parent;
};

const QList<MeteorShower> &meteorShowers();

// UT instant of a shower's peak in a year.
double showerPeak(const MeteorShower &shower, int year);

// Osculating elements of 2P/Encke at its perihelion of 10 February 2027.
const astro::CometElements &enckeElements();

QList<Event> skyEvents(const astro::CalendarDate &from, const astro::CalendarDate &to);

} // namespace projection
