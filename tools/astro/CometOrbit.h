#pragma once

// Perihelion passages of a periodic comet: its osculating orbit integrated through
// the pull of the eight planets (heliocentric equations of motion, fourth-order
// Runge-Kutta with a step that shrinks near the Sun) and, when given, the
// transverse non-gravitational push of the outgassing nucleus (Marsden, Sekanina and
// Yeomans 1973, the water-ice law g(r)).

#include <vector>

namespace astro {

// Osculating heliocentric elements at the perihelion they name; angles in degrees,
// ecliptic and equinox J2000.0.
struct CometElements
{
    double perihelionJde = 0.0;
    double perihelionDistanceAu = 0.0;
    double eccentricity = 0.0;
    double inclination = 0.0;
    double ascendingNode = 0.0;
    double argumentOfPerihelion = 0.0;
    double transverseA2 = 0.0; // AU/day^2 at 1 AU, the A2 parameter of the model
};

// JDEs of the perihelion passages in [jdeFrom, jdeTo), in time order.
std::vector<double> perihelionPassages(const CometElements &elements, double jdeFrom, double jdeTo);

} // namespace astro
