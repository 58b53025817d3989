#pragma once

// Instants of true new and full moons (Meeus ch. 49 with all periodic and the
// fourteen additional planetary corrections; a few seconds from ELP-2000/82).

#include <vector>

namespace astro {

enum class LunarPhase { NewMoon, FullMoon };

struct LunarPhaseEvent
{
    LunarPhase phase = LunarPhase::NewMoon;
    double jde = 0.0; // TT
    double jdUt = 0.0; // UT
};

// The phase of lunation k: whole k is a new moon, k + 0.5 a full moon; k = 0 is the
// new moon of 6 January 2000. Answer in JDE.
double lunarPhaseJde(double k);

// Every new and full moon whose UT instant lies in [jdUtFrom, jdUtTo), in time order.
std::vector<LunarPhaseEvent> lunarPhasesBetween(double jdUtFrom, double jdUtTo);

} // namespace astro
