#pragma once

// Heliocentric positions of the major planets from E. M. Standish's Keplerian
// elements for approximate positions (JPL, table 1, valid 1800-2050): good to a
// few arcminutes, plenty for the pull of the planets on a comet.

#include "astro/Vector3.h"

#include <array>

namespace astro {

enum class Planet { Mercury, Venus, EarthMoon, Mars, Jupiter, Saturn, Uranus, Neptune };

inline constexpr std::array kPlanets = {Planet::Mercury, Planet::Venus,  Planet::EarthMoon, Planet::Mars,
                                        Planet::Jupiter, Planet::Saturn, Planet::Uranus,    Planet::Neptune};

// Heliocentric position in AU, ecliptic and equinox J2000.0.
Vector3 planetPosition(Planet planet, double jde);

// The planet's mass over the Sun's (the Earth-Moon pair for EarthMoon).
double planetMassRatio(Planet planet);

// Position in AU on an ellipse given in the J2000 ecliptic, angles in degrees.
Vector3 orbitalToEcliptic(double xInPlane, double yInPlane, double inclination, double ascendingNode,
                          double argumentOfPerihelion);

} // namespace astro
