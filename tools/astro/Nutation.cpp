/*
 * Sums four sine terms in the mean longitudes of Sun, Moon and lunar node.
 */
#include "astro/Nutation.h"

#include "astro/Angles.h"

namespace astro {

double nutationInLongitude(double jde)
{
    const double t = julianCenturies(jde);
    const double omega = 125.04452 - 1934.136261 * t + 0.0020708 * t * t + t * t * t / 450000.0;
    const double sunL = 280.4665 + 36000.7698 * t;
    const double moonL = 218.3165 + 481267.8813 * t;
    // The coefficients are arcseconds; the largest, 17.20, comes to about 0.0048 degree.
    const double arcseconds =
        -17.20 * sinDeg(omega) - 1.32 * sinDeg(2.0 * sunL) - 0.23 * sinDeg(2.0 * moonL) + 0.21 * sinDeg(2.0 * omega);
    return arcseconds / 3600.0;
}

} // namespace astro
