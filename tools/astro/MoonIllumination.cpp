/*
 * Turns the geocentric positions of Moon and Sun into phase, lit fraction and distance by solving
 * the Sun-Earth-Moon triangle for its angle at the Moon.
 */
#include "astro/MoonIllumination.h"

#include "astro/Angles.h"
#include "astro/Moon.h"
#include "astro/Sun.h"

#include <algorithm>

namespace astro {

namespace {
constexpr double kAstronomicalUnitKm = 149597870.7;
}

MoonIllumination moonIllumination(double jde)
{
    const MoonPosition moon = moonPosition(jde);
    const SunPosition sun = sunPosition(jde);

    // The full circle tells waxing from waning: 90 and 270 degrees give fractions 0.25 and 0.75,
    // though the lit part is about the same.
    const double elongationInLongitude = normalizeDegrees(moon.apparentLongitude - sun.apparentLongitude);
    // Geocentric elongation (the Sun's latitude is below an arcsecond).
    const double cosPsi = cosDeg(moon.latitude) * cosDeg(elongationInLongitude);
    // The clamp keeps rounding from taking acos out of its domain, which would give NaN.
    const double psi = std::acos(std::clamp(cosPsi, -1.0, 1.0));
    const double sunKm = sun.distanceAu * kAstronomicalUnitKm;
    const double phaseAngle = std::atan2(sunKm * std::sin(psi), moon.distanceKm - sunKm * std::cos(psi));

    MoonIllumination result;
    result.phaseFraction = elongationInLongitude / 360.0;
    result.phaseAngleDegrees = phaseAngle / kDegree;
    result.illuminatedFraction = (1.0 + std::cos(phaseAngle)) / 2.0;
    result.distanceKm = moon.distanceKm;
    return result;
}

} // namespace astro
