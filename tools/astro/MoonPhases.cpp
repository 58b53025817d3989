/*
 * Finds the instants of new and full moons by correcting an evenly spaced mean phase. One function
 * turns a lunation number into the mean time and adds periodic and small planetary terms, all in
 * days. The other steps that number by half a lunation, converts each instant to UT and keeps
 * those in the asked range.
 */
#include "astro/MoonPhases.h"

#include "astro/Angles.h"
#include "astro/DeltaT.h"

namespace astro {

namespace {

constexpr double kSynodicMonth = 29.530588861;
constexpr double kFirstNewMoon2000 = 2451550.09766;

struct PhaseTerm
{
    double newMoon;
    double fullMoon;
    // Stored apart from m because it does not always follow from it: the row for 2 M + M' has no E
    // factor.
    int eccentricityPower;
    signed char m, mp, f, omega;
};

// Periodic terms of the new and full moon (same arguments, slightly different
// coefficients): sin(m M + mp M' + f F + omega Omega), times E^power.
const PhaseTerm kPhaseTerms[] = {
    {-0.40720, -0.40614, 0, 0, 1, 0, 0}, {0.17241, 0.17302, 1, 1, 0, 0, 0},     {0.01608, 0.01614, 0, 0, 2, 0, 0},
    {0.01039, 0.01043, 0, 0, 0, 2, 0},   {0.00739, 0.00734, 1, -1, 1, 0, 0},    {-0.00514, -0.00515, 1, 1, 1, 0, 0},
    {0.00208, 0.00209, 2, 2, 0, 0, 0},   {-0.00111, -0.00111, 0, 0, 1, -2, 0},  {-0.00057, -0.00057, 0, 0, 1, 2, 0},
    {0.00056, 0.00056, 1, 1, 2, 0, 0},   {-0.00042, -0.00042, 0, 0, 3, 0, 0},   {0.00042, 0.00042, 1, 1, 0, 2, 0},
    {0.00038, 0.00038, 1, 1, 0, -2, 0},  {-0.00024, -0.00024, 1, -1, 2, 0, 0},  {-0.00017, -0.00017, 0, 0, 0, 0, 1},
    {-0.00007, -0.00007, 0, 2, 1, 0, 0}, {0.00004, 0.00004, 0, 0, 2, -2, 0},    {0.00004, 0.00004, 0, 3, 0, 0, 0},
    {0.00003, 0.00003, 0, 1, 1, -2, 0},  {0.00003, 0.00003, 0, 0, 2, 2, 0},     {-0.00003, -0.00003, 0, 1, 1, 2, 0},
    {0.00003, 0.00003, 0, -1, 1, 2, 0},  {-0.00002, -0.00002, 0, -1, 1, -2, 0}, {-0.00002, -0.00002, 0, 1, 3, 0, 0},
    {0.00002, 0.00002, 0, 0, 4, 0, 0},
};

// The fourteen planetary arguments: A = a0 + a1 k (A1 also has a T^2 term).
struct PlanetaryTerm
{
    double a0;
    // Degrees per lunation, not per century, as it is multiplied by k.
    double a1;
    double coefficient;
};

const PlanetaryTerm kPlanetaryTerms[] = {
    {299.77, 0.107408, 0.000325},  {251.88, 0.016321, 0.000165},  {251.83, 26.651886, 0.000164}, {349.42, 36.412478, 0.000126},
    {84.66, 18.206239, 0.000110},  {141.74, 53.303771, 0.000062}, {207.14, 2.453732, 0.000060},  {154.84, 7.306860, 0.000056},
    {34.52, 27.261239, 0.000047},  {207.19, 0.121824, 0.000042},  {291.34, 1.844379, 0.000040},  {161.72, 24.198154, 0.000037},
    {239.56, 25.513099, 0.000035}, {331.55, 3.592518, 0.000023},
};

} // namespace

// Meant for whole and half k only, since the tables hold coefficients for new and full moon alone.
double lunarPhaseJde(double k)
{
    // A Julian century holds about 1236.85 lunations, so t is in centuries from 2000.
    const double t = k / 1236.85;
    const double t2 = t * t;
    const double t3 = t2 * t;
    const double t4 = t3 * t;

    // The mean phase: k = 0.5 gives 2451550.09766 + 14.76529 = 2451564.86295, before any periodic
    // term.
    double jde = kFirstNewMoon2000 + kSynodicMonth * k + 0.00015437 * t2 - 0.000000150 * t3 + 0.00000000073 * t4;
    const double e = 1.0 - 0.002516 * t - 0.0000074 * t2;
    const double m = 2.5534 + 29.10535670 * k - 0.0000014 * t2 - 0.00000011 * t3;
    const double mp = 201.5643 + 385.81693528 * k + 0.0107582 * t2 + 0.00001238 * t3 - 0.000000058 * t4;
    const double f = 160.7108 + 390.67050284 * k - 0.0016118 * t2 - 0.00000227 * t3 + 0.000000011 * t4;
    const double omega = 124.7746 - 1.56375588 * k + 0.0020672 * t2 + 0.00000215 * t3;

    // Taking the floor also works before 2000: k = -0.5 gives -0.5 - (-1) = 0.5, a full moon. The
    // wide window spares an exact comparison.
    const double fraction = k - std::floor(k);
    const bool full = fraction > 0.25 && fraction < 0.75;
    for (const auto &term : kPhaseTerms) {
        const double coefficient = full ? term.fullMoon : term.newMoon;
        const double factor = term.eccentricityPower == 2 ? e * e : term.eccentricityPower == 1 ? e : 1.0;
        const double arg = term.m * normalizeDegrees(m) + term.mp * normalizeDegrees(mp) + term.f * normalizeDegrees(f) +
            term.omega * normalizeDegrees(omega);
        // The largest term moves a new moon by up to 0.4072 day, about 9.8 hours.
        jde += coefficient * factor * sinDeg(arg);
    }

    bool first = true;
    for (const auto &term : kPlanetaryTerms) {
        double argument = term.a0 + term.a1 * k;
        // The T^2 term belongs to the first row alone, so that row must stay at the head of the
        // table.
        if (first)
            argument -= 0.009173 * t2;
        first = false;
        jde += term.coefficient * sinDeg(normalizeDegrees(argument));
    }
    return jde;
}

std::vector<LunarPhaseEvent> lunarPhasesBetween(double jdUtFrom, double jdUtTo)
{
    std::vector<LunarPhaseEvent> events;
    // Start a lunation early: the true phase can be some 14 hours from the mean one.
    double k = std::floor((jdUtFrom - kFirstNewMoon2000) / kSynodicMonth) - 1.0;
    // Steps of 0.5 are exact in binary, so k stays a true whole or half number and the comparison
    // with its floor below is reliable.
    for (;; k += 0.5) {
        const double jde = lunarPhaseJde(k);
        const double ut = universalFromTerrestrial(jde);
        // Phases come in time order, because half a lunation is far longer than the corrections,
        // so the first one at or past the end can stop the loop. An empty or reversed range gives
        // an empty list.
        if (ut >= jdUtTo)
            break;
        if (ut < jdUtFrom)
            continue;
        const bool full = k != std::floor(k);
        events.push_back({full ? LunarPhase::FullMoon : LunarPhase::NewMoon, jde, ut});
    }
    return events;
}

} // namespace astro
