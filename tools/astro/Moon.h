#pragma once

// The Moon's geocentric position (Meeus ch. 47: the ELP-2000/82 series truncated to
// the terms of tables 47.A and 47.B, about 10" in longitude and 4" in latitude).

namespace astro {

inline constexpr double kMoonMeanDistanceKm = 385000.56;

struct MoonPosition
{
    double longitude = 0.0; // geometric, mean equinox of date, degrees [0, 360)
    double apparentLongitude = 0.0; // with nutation, degrees [0, 360)
    double latitude = 0.0; // degrees
    double distanceKm = 0.0; // centre of the Earth to centre of the Moon
};

MoonPosition moonPosition(double jde);

} // namespace astro
