/*
 * Computes the Moon's geocentric longitude, latitude and distance at an instant by adding many
 * periodic terms to mean values. Polynomials in time give the mean longitude and four base angles,
 * and each table row combines whole multiples of those angles into one wave. The sums stay in the
 * tables' small units until the end, where they are scaled to degrees and kilometres. Nutation is
 * added last, to the apparent longitude only.
 */
#include "astro/Moon.h"

#include "astro/Angles.h"
#include "astro/Nutation.h"

namespace astro {

namespace {

// Multiples of D, M, M', F and the coefficients of sin (longitude, 1e-6 degree)
// and cos (distance, 1e-3 km): table 47.A.
struct LongitudeDistanceTerm
{
    // Explicitly signed, because many multiples are negative and plain char is unsigned on some
    // platforms.
    signed char d, m, mp, f;
    double sigmaL;
    double sigmaR;
};

// The first row alone swings the longitude by up to 6.29 degrees and the distance by up to 20905
// km. Its negative cosine coefficient puts the Moon nearest at M' = 0, the perigee. A coefficient
// of 0 means that the row counts in only one of the two sums.
const LongitudeDistanceTerm kTable47A[] = {
    {0, 0, 1, 0, 6288774, -20905355},
    {2, 0, -1, 0, 1274027, -3699111},
    {2, 0, 0, 0, 658314, -2955968},
    {0, 0, 2, 0, 213618, -569925},
    {0, 1, 0, 0, -185116, 48888},
    {0, 0, 0, 2, -114332, -3149},
    {2, 0, -2, 0, 58793, 246158},
    {2, -1, -1, 0, 57066, -152138},
    {2, 0, 1, 0, 53322, -170733},
    {2, -1, 0, 0, 45758, -204586},
    {0, 1, -1, 0, -40923, -129620},
    {1, 0, 0, 0, -34720, 108743},
    {0, 1, 1, 0, -30383, 104755},
    {2, 0, 0, -2, 15327, 10321},
    {0, 0, 1, 2, -12528, 0},
    {0, 0, 1, -2, 10980, 79661},
    {4, 0, -1, 0, 10675, -34782},
    {0, 0, 3, 0, 10034, -23210},
    {4, 0, -2, 0, 8548, -21636},
    {2, 1, -1, 0, -7888, 24208},
    {2, 1, 0, 0, -6766, 30824},
    {1, 0, -1, 0, -5163, -8379},
    {1, 1, 0, 0, 4987, -16675},
    {2, -1, 1, 0, 4036, -12831},
    {2, 0, 2, 0, 3994, -10445},
    {4, 0, 0, 0, 3861, -11650},
    {2, 0, -3, 0, 3665, 14403},
    {0, 1, -2, 0, -2689, -7003},
    {2, 0, -1, 2, -2602, 0},
    {2, -1, -2, 0, 2390, 10056},
    {1, 0, 1, 0, -2348, 6322},
    {2, -2, 0, 0, 2236, -9884},
    {0, 1, 2, 0, -2120, 5751},
    {0, 2, 0, 0, -2069, 0},
    {2, -2, -1, 0, 2048, -4950},
    {2, 0, 1, -2, -1773, 4130},
    {2, 0, 0, 2, -1595, 0},
    {4, -1, -1, 0, 1215, -3958},
    {0, 0, 2, 2, -1110, 0},
    {3, 0, -1, 0, -892, 3258},
    {2, 1, 1, 0, -810, 2616},
    {4, -1, -2, 0, 759, -1897},
    {0, 2, -1, 0, -713, -2117},
    {2, 2, -1, 0, -700, 2354},
    {2, 1, -2, 0, 691, 0},
    {2, -1, 0, -2, 596, 0},
    {4, 0, 1, 0, 549, -1423},
    {0, 0, 4, 0, 537, -1117},
    {4, -1, 0, 0, 520, -1571},
    {1, 0, -2, 0, -487, -1739},
    {2, 1, 0, -2, -399, 0},
    {0, 0, 2, -2, -381, -4421},
    {1, 1, 1, 0, 351, 0},
    {3, 0, -2, 0, -340, 0},
    {4, 0, -3, 0, 330, 0},
    {2, -1, 2, 0, 327, 0},
    {0, 2, 1, 0, -323, 1165},
    {1, 1, -1, 0, 299, 0},
    {2, 0, 3, 0, 294, 0},
    {2, 0, -1, -2, 0, 8752},
};

// Multiples of D, M, M', F and the coefficient of sin (latitude, 1e-6 degree):
// table 47.B.
struct LatitudeTerm
{
    signed char d, m, mp, f;
    double sigmaB;
};

// Every multiple of F here is odd, so half a turn of F flips the sign of the table's sum, as it
// should between the north and south sides of the ecliptic. The multiples of F in the table above
// are even.
const LatitudeTerm kTable47B[] = {
    {0, 0, 0, 1, 5128122}, {0, 0, 1, 1, 280602},  {0, 0, 1, -1, 277693}, {2, 0, 0, -1, 173237}, {2, 0, -1, 1, 55413},
    {2, 0, -1, -1, 46271}, {2, 0, 0, 1, 32573},   {0, 0, 2, 1, 17198},   {2, 0, 1, -1, 9266},   {0, 0, 2, -1, 8822},
    {2, -1, 0, -1, 8216},  {2, 0, -2, -1, 4324},  {2, 0, 1, 1, 4200},    {2, 1, 0, -1, -3359},  {2, -1, -1, 1, 2463},
    {2, -1, 0, 1, 2211},   {2, -1, -1, -1, 2065}, {0, 1, -1, -1, -1870}, {4, 0, -1, -1, 1828},  {0, 1, 0, 1, -1794},
    {0, 0, 0, 3, -1749},   {0, 1, -1, 1, -1565},  {1, 0, 0, 1, -1491},   {0, 1, 1, 1, -1475},   {0, 1, 1, -1, -1410},
    {0, 1, 0, -1, -1344},  {1, 0, 0, -1, -1335},  {0, 0, 3, 1, 1107},    {4, 0, 0, -1, 1021},   {4, 0, -1, 1, 833},
    {0, 0, 1, -3, 777},    {4, 0, -2, 1, 671},    {2, 0, 0, -3, 607},    {2, 0, 2, -1, 596},    {2, -1, 1, -1, 491},
    {2, 0, -2, 1, -451},   {0, 0, 3, -1, 439},    {2, 0, 2, 1, 422},     {2, 0, -3, -1, 421},   {2, 1, -1, 1, -366},
    {2, 1, 0, 1, -351},    {4, 0, 0, 1, 331},     {2, -1, 1, 1, 315},    {2, -2, 0, -1, 302},   {0, 0, 1, 3, -283},
    {2, 1, 1, -1, -229},   {1, 1, 0, -1, 223},    {1, 1, 0, 1, 223},     {0, 1, -2, -1, -220},  {2, 1, -1, -1, -220},
    {1, 0, 1, 1, -185},    {2, -1, -2, -1, 181},  {0, 1, 2, 1, -177},    {4, 0, -2, -1, 176},   {4, -1, -1, -1, 166},
    {1, 0, 1, -1, -164},   {4, 0, 1, -1, 132},    {1, 0, -1, -1, -119},  {4, -1, 0, -1, 115},   {2, -2, 0, 1, 107},
};

// Terms with the Sun's mean anomaly shrink with the Earth's orbital eccentricity.
double eccentricityFactor(int m, double e)
{
    // Only the size of the multiple counts: M and -M both scale by E, 2 M and -2 M by E squared.
    // No row goes beyond 2, so the final 1.0 serves the rows without M.
    const int a = m < 0 ? -m : m;
    return a == 1 ? e : a == 2 ? e * e : 1.0;
}

} // namespace

// The argument must be in Terrestrial Time. The Moon moves about 13.2 degrees a day, so passing UT
// in 2020, when Delta T is about 72 seconds, would misplace it by some 0.011 degree.
MoonPosition moonPosition(double jde)
{
    const double t = julianCenturies(jde);
    const double t2 = t * t;
    const double t3 = t2 * t;
    const double t4 = t3 * t;

    // The Moon's mean longitude. Over a century this angle grows by hundreds of thousands of
    // degrees; taking off whole turns keeps the sine arguments small and changes no result, since
    // the angles are only multiplied by whole numbers.
    const double lp = normalizeDegrees(218.3164477 + 481267.88123421 * t - 0.0015786 * t2 + t3 / 538841.0 - t4 / 65194000.0);
    // In order, d is the Moon's mean elongation from the Sun, m the Sun's mean anomaly, mp the
    // Moon's mean anomaly and f its argument of latitude.
    const double d = normalizeDegrees(297.8501921 + 445267.1114034 * t - 0.0018819 * t2 + t3 / 545868.0 - t4 / 113065000.0);
    const double m = normalizeDegrees(357.5291092 + 35999.0502909 * t - 0.0001536 * t2 + t3 / 24490000.0);
    const double mp = normalizeDegrees(134.9633964 + 477198.8675055 * t + 0.0087414 * t2 + t3 / 69699.0 - t4 / 14712000.0);
    const double f = normalizeDegrees(93.2720950 + 483202.0175233 * t - 0.0036539 * t2 - t3 / 3526000.0 + t4 / 863310000.0);
    // These three angles drive only the few extra terms added after the table sums.
    const double a1 = normalizeDegrees(119.75 + 131.849 * t);
    const double a2 = normalizeDegrees(53.09 + 479264.290 * t);
    const double a3 = normalizeDegrees(313.45 + 481266.484 * t);
    // Equals 1 at J2000.0 and falls slowly: one century later it is 1 - 0.002516 - 0.0000074 =
    // 0.9974766.
    const double e = 1.0 - 0.002516 * t - 0.0000074 * t2;

    double sigmaL = 0.0;
    double sigmaR = 0.0;
    for (const auto &term : kTable47A) {
        // Row {2, 0, -1, 0} means 2 d - mp. With d = 50 and mp = 10 that is 90 degrees, so the row
        // adds its full 1.274027 degrees to the longitude and nothing to the distance.
        const double arg = (term.d * d + term.m * m + term.mp * mp + term.f * f) * kDegree;
        const double factor = eccentricityFactor(term.m, e);
        sigmaL += term.sigmaL * factor * std::sin(arg);
        sigmaR += term.sigmaR * factor * std::cos(arg);
    }
    double sigmaB = 0.0;
    for (const auto &term : kTable47B) {
        const double arg = (term.d * d + term.m * m + term.mp * mp + term.f * f) * kDegree;
        sigmaB += term.sigmaB * eccentricityFactor(term.m, e) * std::sin(arg);
    }

    // Venus, Jupiter and the flattening of the Earth.
    sigmaL += 3958.0 * sinDeg(a1) + 1962.0 * sinDeg(lp - f) + 318.0 * sinDeg(a2);
    // Also in 1e-6 degree, so these terms have to join the sum before it is scaled below; they
    // take no E factor.
    sigmaB += -2235.0 * sinDeg(lp) + 382.0 * sinDeg(a3) + 175.0 * sinDeg(a1 - f) + 175.0 * sinDeg(a1 + f) +
        127.0 * sinDeg(lp - mp) - 115.0 * sinDeg(lp + mp);

    MoonPosition moon;
    // Reduced again because the correction can cross 360: a mean longitude of 359 with 3 degrees
    // added becomes 2.
    moon.longitude = normalizeDegrees(lp + sigmaL / 1e6);
    moon.apparentLongitude = normalizeDegrees(moon.longitude + nutationInLongitude(jde));
    moon.latitude = sigmaB / 1e6;
    // The sum is in metres. The first row at its lowest gives 385000.56 - 20905.355 = 364095.205
    // km.
    moon.distanceKm = kMoonMeanDistanceKm + sigmaR / 1000.0;
    return moon;
}

} // namespace astro
