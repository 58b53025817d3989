#pragma once

#include <cmath>
#include <numbers>

namespace astro {

inline constexpr double kDegree = std::numbers::pi / 180.0;

// An angle in degrees reduced to [0, 360).
inline double normalizeDegrees(double degrees)
{
    double r = std::fmod(degrees, 360.0);
    if (r < 0.0)
        r += 360.0;
    return r >= 360.0 ? 0.0 : r;
}

// An angle in degrees reduced to [-180, 180).
inline double signedDegrees(double degrees) { return normalizeDegrees(degrees + 180.0) - 180.0; }

inline double sinDeg(double degrees) { return std::sin(degrees * kDegree); }
inline double cosDeg(double degrees) { return std::cos(degrees * kDegree); }

// Julian centuries of TT since J2000.0.
inline double julianCenturies(double jde) { return (jde - 2451545.0) / 36525.0; }

} // namespace astro
