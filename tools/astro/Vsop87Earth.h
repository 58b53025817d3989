#pragma once

// VSOP87 series for the Earth, truncated as printed by Meeus (Appendix III).
// Each term is A cos(B + C tau), tau in Julian millennia from J2000.0; the sums are
// in units of 1e-8 radian (longitude, latitude) or 1e-8 AU (radius).

#include <span>

namespace astro::vsop87 {

struct Term
{
    double a;
    double b;
    double c;
};

extern const std::span<const Term> kEarthL[6];
extern const std::span<const Term> kEarthB[2];
extern const std::span<const Term> kEarthR[5];

} // namespace astro::vsop87
