#include "astro/DeltaT.h"

#include "astro/JulianDay.h"

namespace astro {

double deltaTSeconds(double y)
{
    if (y >= 2005.0 && y < 2050.0) {
        const double t = y - 2000.0;
        return 62.92 + 0.32217 * t + 0.005589 * t * t;
    }
    if (y >= 1986.0 && y < 2005.0) {
        const double t = y - 2000.0;
        return 63.86 + t * (0.3345 + t * (-0.060374 + t * (0.0017275 + t * (0.000651814 + t * 0.00002373599))));
    }
    if (y >= 1961.0 && y < 1986.0) {
        const double t = y - 1975.0;
        return 45.45 + 1.067 * t - t * t / 260.0 - t * t * t / 718.0;
    }
    if (y >= 1941.0 && y < 1961.0) {
        const double t = y - 1950.0;
        return 29.07 + 0.407 * t - t * t / 233.0 + t * t * t / 2547.0;
    }
    const double u = (y - 1820.0) / 100.0;
    if (y >= 2050.0 && y < 2150.0)
        return -20.0 + 32.0 * u * u - 0.5628 * (2150.0 - y);
    // Long-term parabola; outside the span this library is used for.
    return -20.0 + 32.0 * u * u;
}

double terrestrialFromUniversal(double jdUt) { return jdUt + deltaTSeconds(decimalYear(jdUt)) / 86400.0; }

double universalFromTerrestrial(double jde)
{
    // Delta T changes by well under a millisecond across its own size, so one
    // correction from the TT date is enough.
    return jde - deltaTSeconds(decimalYear(jde)) / 86400.0;
}

} // namespace astro
