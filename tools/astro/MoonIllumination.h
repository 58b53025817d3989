#pragma once

// The Moon's phase seen from the Earth's centre (Meeus ch. 48).

namespace astro {

struct MoonIllumination
{
    double phaseFraction = 0.0; // elongation in longitude / 360: 0 new, 0.5 full
    double phaseAngleDegrees = 0.0; // Sun-Moon-Earth angle, 0 at full
    double illuminatedFraction = 0.0; // lit part of the disc, 0 to 1
    double distanceKm = 0.0;
};

MoonIllumination moonIllumination(double jde);

} // namespace astro
