#pragma once

// The Sun seen from the Earth's centre (Meeus ch. 25, higher accuracy: the Earth's
// heliocentric position from the VSOP87 series truncated as in Meeus's Appendix III,
// then FK5, nutation and aberration).

namespace astro {

struct EarthHeliocentric
{
    double longitude = 0.0; // degrees, mean ecliptic and equinox of date
    double latitude = 0.0; // degrees
    double radius = 0.0; // AU
};

struct SunPosition
{
    double apparentLongitude = 0.0; // degrees, [0, 360)
    double latitude = 0.0; // degrees
    double distanceAu = 0.0;
};

EarthHeliocentric earthHeliocentric(double jde);
SunPosition sunPosition(double jde);

// First instant (JDE) at or after `jdeFrom` when the Sun's apparent longitude
// equals `longitudeDegrees`. The answer lies within a year of `jdeFrom`.
double jdeOfSolarLongitude(double longitudeDegrees, double jdeFrom);

} // namespace astro
