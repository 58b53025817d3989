/*
 * Evaluates the Earth's series for an instant, turns the result round to give the Sun's place as
 * seen from the Earth, and inverts that by iteration to find when the Sun reaches a given
 * longitude. Nothing is kept between calls.
 */
#include "astro/Sun.h"

#include "astro/Angles.h"
#include "astro/Nutation.h"
#include "astro/Vsop87Earth.h"

namespace astro {

namespace {

// The series at index k is the coefficient of tau to the power k, so the order of the spans
// matters.
double seriesSum(std::span<const std::span<const vsop87::Term>> powers, double tau)
{
    double total = 0.0;
    double tauPower = 1.0;
    for (const auto &series : powers) {
        double sum = 0.0;
        for (const auto &term : series)
            sum += term.a * std::cos(term.b + term.c * tau);
        total += sum * tauPower;
        tauPower *= tau;
    }
    return total / 1e8;
}

constexpr double kTropicalYearDays = 365.242189;

} // namespace

EarthHeliocentric earthHeliocentric(double jde)
{
    const double tau = (jde - 2451545.0) / 365250.0;
    EarthHeliocentric e;
    e.longitude = normalizeDegrees(seriesSum(vsop87::kEarthL, tau) / kDegree);
    e.latitude = seriesSum(vsop87::kEarthB, tau) / kDegree;
    e.radius = seriesSum(vsop87::kEarthR, tau);
    return e;
}

SunPosition sunPosition(double jde)
{
    const EarthHeliocentric earth = earthHeliocentric(jde);
    const double t = julianCenturies(jde);
    // The Sun lies in the direction opposite to the Earth's heliocentric one: half a turn in
    // longitude, the sign reversed in latitude.
    const double theta = earth.longitude + 180.0;
    const double beta = -earth.latitude;

    // From the VSOP87 dynamical frame to FK5.
    const double lambdaPrime = theta - 1.397 * t - 0.00031 * t * t;
    const double fk5Longitude = -0.09033 / 3600.0;
    const double fk5Latitude = 0.03916 / 3600.0 * (cosDeg(lambdaPrime) - sinDeg(lambdaPrime));

    const double aberration = -20.4898 / 3600.0 / earth.radius;

    SunPosition sun;
    sun.apparentLongitude = normalizeDegrees(theta + fk5Longitude + nutationInLongitude(jde) + aberration);
    sun.latitude = beta + fk5Latitude;
    sun.distanceAu = earth.radius;
    return sun;
}

double jdeOfSolarLongitude(double longitudeDegrees, double jdeFrom)
{
    // Normalizing makes the first guess run forward: from 350 degrees to a target of 0 it is 10
    // degrees, about 10.1 days.
    const double ahead = normalizeDegrees(longitudeDegrees - sunPosition(jdeFrom).apparentLongitude);
    double jde = jdeFrom + ahead / 360.0 * kTropicalYearDays;
    // The Sun's speed varies by a few percent over the year, so a mean-speed
    // correction converges fast enough.
    for (int i = 0; i < 30; ++i) {
        const double miss = signedDegrees(longitudeDegrees - sunPosition(jde).apparentLongitude);
        const double step = miss / 360.0 * kTropicalYearDays;
        jde += step;
        // 1e-7 day is about 0.009 seconds.
        if (std::abs(step) < 1e-7)
            break;
    }
    return jde;
}

} // namespace astro
