/*
 * Gives heliocentric ecliptic positions and mass ratios of the planets from a table of mean
 * orbital elements with linear rates. A position comes from carrying the elements to the date,
 * solving Kepler's equation in the plane of the orbit and rotating the result into ecliptic axes.
 * The comet integration uses the positions, the mass ratios and the rotation itself.
 */
#include "astro/PlanetPositions.h"

#include "astro/Angles.h"

namespace astro {

namespace {

// a (AU), e, I, L, long. perihelion, long. node (degrees) and their rates per century.
struct KeplerianElements
{
    double a, e, i, l, perihelion, node;
    double aRate, eRate, iRate, lRate, perihelionRate, nodeRate;
    double inverseMass; // Sun's mass over the planet's
};

// Indexed by the value of the Planet enum, so the rows, Mercury to Neptune, must keep the same
// order as it.
const KeplerianElements kElements[] = {
    {0.38709927, 0.20563593, 7.00497902, 252.25032350, 77.45779628, 48.33076593, 0.00000037, 0.00001906, -0.00594749,
     149472.67411175, 0.16047689, -0.12534081, 6023600.0},
    {0.72333566, 0.00677672, 3.39467605, 181.97909950, 131.60246718, 76.67984255, 0.00000390, -0.00004107, -0.00078890,
     58517.81538729, 0.00268329, -0.27769418, 408523.71},
    {1.00000261, 0.01671123, -0.00001531, 100.46457166, 102.93768193, 0.0, 0.00000562, -0.00004392, -0.01294668, 35999.37244981,
     0.32327364, 0.0, 328900.56},
    {1.52371034, 0.09339410, 1.84969142, -4.55343205, -23.94362959, 49.55953891, 0.00001847, 0.00007882, -0.00813131,
     19140.30268499, 0.44441088, -0.29257343, 3098708.0},
    {5.20288700, 0.04838624, 1.30439695, 34.39644051, 14.72847983, 100.47390909, -0.00011607, -0.00013253, -0.00183714,
     3034.74612775, 0.21252668, 0.20469106, 1047.3486},
    {9.53667594, 0.05386179, 2.48599187, 49.95424423, 92.59887831, 113.66242448, -0.00125060, -0.00050991, 0.00193609,
     1222.49362201, -0.41897216, -0.28867794, 3497.898},
    {19.18916464, 0.04725744, 0.77263783, 313.23810451, 170.95427630, 74.01692503, -0.00196176, -0.00004397, -0.00242939,
     428.48202785, 0.40805281, 0.04240589, 22902.98},
    {30.06992276, 0.00859048, 1.77004347, -55.12002969, 44.96476227, 131.78422574, 0.00026291, 0.00005105, 0.00035372,
     218.45945325, -0.32241464, -0.00508664, 19412.24},
};

} // namespace

// The xp axis points to perihelion and yp a quarter turn ahead in the direction of motion. This is
// a pure rotation with no shift, so it serves velocities as well as positions.
Vector3 orbitalToEcliptic(double xp, double yp, double inclination, double ascendingNode, double argumentOfPerihelion)
{
    const double cw = cosDeg(argumentOfPerihelion), sw = sinDeg(argumentOfPerihelion);
    const double cn = cosDeg(ascendingNode), sn = sinDeg(ascendingNode);
    const double ci = cosDeg(inclination), si = sinDeg(inclination);
    return {(cw * cn - sw * sn * ci) * xp + (-sw * cn - cw * sn * ci) * yp,
            (cw * sn + sw * cn * ci) * xp + (-sw * sn + cw * cn * ci) * yp, (sw * si) * xp + (cw * si) * yp};
}

Vector3 planetPosition(Planet planet, double jde)
{
    const auto &k = kElements[static_cast<int>(planet)];
    const double t = julianCenturies(jde);
    const double a = k.a + k.aRate * t;
    const double e = k.e + k.eRate * t;
    const double perihelion = k.perihelion + k.perihelionRate * t;
    const double node = k.node + k.nodeRate * t;
    // Mean longitude less longitude of perihelion, brought to within half a turn so that the first
    // guess below starts close to the root.
    const double meanAnomaly = signedDegrees(k.l + k.lRate * t - perihelion) * kDegree;

    // First guess for Newton's method on E - e sin E = M. The largest eccentricity in the table is
    // about 0.206, so the divisor stays near 0.79 or above and a fixed eight steps suffice.
    double eccentric = meanAnomaly + e * std::sin(meanAnomaly);
    for (int i = 0; i < 8; ++i)
        eccentric -= (eccentric - e * std::sin(eccentric) - meanAnomaly) / (1.0 - e * std::cos(eccentric));

    // Measured from the Sun at the focus, not the ellipse's centre: at E = 0 it is a (1 - e),
    // about 0.3075 AU for Mercury.
    const double xp = a * (std::cos(eccentric) - e);
    const double yp = a * std::sqrt(1.0 - e * e) * std::sin(eccentric);
    // The table holds the longitude of perihelion, so the node is taken off to get the argument:
    // for Mercury 77.46 - 48.33 = 29.13 degrees.
    return orbitalToEcliptic(xp, yp, k.i + k.iRate * t, node, perihelion - node);
}

// The planet's mass in solar masses, about 0.000955 for Jupiter.
double planetMassRatio(Planet planet) { return 1.0 / kElements[static_cast<int>(planet)].inverseMass; }

} // namespace astro
