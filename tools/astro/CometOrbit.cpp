#include "astro/CometOrbit.h"

#include "astro/PlanetPositions.h"

#include <algorithm>

namespace astro {

namespace {

constexpr double kGaussK = 0.01720209895;
constexpr double kSunGm = kGaussK * kGaussK; // AU^3 / day^2

struct State
{
    Vector3 position;
    Vector3 velocity;
};

Vector3 cross(const Vector3 &a, const Vector3 &b)
{
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}

// Water-ice sublimation law of the non-gravitational model, 1 at 1 AU.
double sublimationLaw(double r)
{
    const double x = r / 2.808;
    return 0.111262 * std::pow(x, -2.15) * std::pow(1.0 + std::pow(x, 5.093), -4.6142);
}

Vector3 acceleration(const State &s, double jde, double a2)
{
    const Vector3 &r = s.position;
    const double distance = r.length();
    Vector3 a = r * (-kSunGm / (distance * distance * distance));
    if (a2 != 0.0) {
        const Vector3 transverse = cross(cross(r, s.velocity), r);
        a = a + transverse * (a2 * sublimationLaw(distance) / transverse.length());
    }
    for (Planet planet : kPlanets) {
        const Vector3 p = planetPosition(planet, jde);
        const Vector3 toPlanet = p - r;
        const double d = toPlanet.length();
        const double pr = p.length();
        // Direct pull on the comet minus the planet's pull on the Sun.
        a = a + (toPlanet * (1.0 / (d * d * d)) - p * (1.0 / (pr * pr * pr))) * (kSunGm * planetMassRatio(planet));
    }
    return a;
}

State rungeKuttaStep(const State &s, double jde, double h, double a2)
{
    const Vector3 k1v = acceleration(s, jde, a2);
    const Vector3 k1r = s.velocity;
    const Vector3 k2r = s.velocity + k1v * (h / 2);
    const Vector3 k2v = acceleration({s.position + k1r * (h / 2), k2r}, jde + h / 2, a2);
    const Vector3 k3r = s.velocity + k2v * (h / 2);
    const Vector3 k3v = acceleration({s.position + k2r * (h / 2), k3r}, jde + h / 2, a2);
    const Vector3 k4r = s.velocity + k3v * h;
    const Vector3 k4v = acceleration({s.position + k3r * h, k4r}, jde + h, a2);
    return {s.position + (k1r + k2r * 2.0 + k3r * 2.0 + k4r) * (h / 6),
            s.velocity + (k1v + k2v * 2.0 + k3v * 2.0 + k4v) * (h / 6)};
}

// Time of the nearest perihelion of the osculating two-body orbit, for a state
// close to it.
double osculatingPerihelionJde(const State &s, double jde)
{
    const double r = s.position.length();
    const double v2 = s.velocity.dot(s.velocity);
    const double a = 1.0 / (2.0 / r - v2 / kSunGm);
    const double rDotV = s.position.dot(s.velocity);
    const double eCosE = 1.0 - r / a;
    const double eSinE = rDotV / std::sqrt(kSunGm * a);
    const double eccentricAnomaly = std::atan2(eSinE, eCosE);
    const double meanAnomaly = eccentricAnomaly - eSinE;
    const double meanMotion = std::sqrt(kSunGm / (a * a * a));
    return jde - meanAnomaly / meanMotion;
}

// Integrates from a perihelion towards `until` (either direction), collecting the
// later (or earlier) perihelia passed on the way.
void integrate(State s, double jde, double until, double a2, std::vector<double> &passages)
{
    const double direction = until >= jde ? 1.0 : -1.0;
    // The starting perihelion is known already: take the radial speed as just past it.
    double radial = direction;
    while ((until - jde) * direction > 0.0) {
        const double r = s.position.length();
        // The orbital time scale goes as r^1.5; a quarter day at 0.4 AU.
        double h = std::clamp(1.0 * r * std::sqrt(r), 0.05, 10.0);
        h = std::min(h, std::abs(until - jde)) * direction;
        s = rungeKuttaStep(s, jde, h, a2);
        jde += h;
        const double nextRadial = s.position.dot(s.velocity);
        // In time order the radial speed turns from falling to rising at perihelion.
        const bool passed = direction > 0 ? (radial < 0.0 && nextRadial >= 0.0) : (radial >= 0.0 && nextRadial < 0.0);
        if (passed)
            passages.push_back(osculatingPerihelionJde(s, jde));
        radial = nextRadial;
    }
}

} // namespace

std::vector<double> perihelionPassages(const CometElements &el, double jdeFrom, double jdeTo)
{
    const double q = el.perihelionDistanceAu;
    const double speed = std::sqrt(kSunGm * (1.0 + el.eccentricity) / q);
    const State atPerihelion{orbitalToEcliptic(q, 0.0, el.inclination, el.ascendingNode, el.argumentOfPerihelion),
                             orbitalToEcliptic(0.0, speed, el.inclination, el.ascendingNode, el.argumentOfPerihelion)};

    std::vector<double> passages{el.perihelionJde};
    // Step off the perihelion first so it is not found again.
    integrate(atPerihelion, el.perihelionJde, std::max(jdeTo, el.perihelionJde), el.transverseA2, passages);
    integrate(atPerihelion, el.perihelionJde, std::min(jdeFrom, el.perihelionJde), el.transverseA2, passages);

    std::sort(passages.begin(), passages.end());
    std::erase_if(passages, [&](double t) { return t < jdeFrom || t >= jdeTo; });
    return passages;
}

} // namespace astro
