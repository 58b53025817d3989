#pragma once

// Delta T = TT - UT, from the polynomial expressions of Espenak and Meeus
// ("Polynomial expressions for Delta T", NASA eclipse web site / Five Millennium
// Canon of Solar Eclipses), which fit the observed values to 2005 and extrapolate
// beyond.

namespace astro {

// Delta T in seconds for a year with its fraction (e.g. 2024.5).
double deltaTSeconds(double decimalYear);

// Julian ephemeris day (TT) of a Julian day in UT, and back.
double terrestrialFromUniversal(double jdUt);
double universalFromTerrestrial(double jde);

} // namespace astro
