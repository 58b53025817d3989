#pragma once

// Equinoxes and solstices (Meeus ch. 27).

namespace astro {

enum class Season { MarchEquinox, JuneSolstice, SeptemberEquinox, DecemberSolstice };

// Meeus's method: mean instant of table 27.A corrected by the 24 periodic terms of
// table 27.C (within a minute of VSOP87 for 1951-2050). JDE.
double seasonJdeTabulated(int year, Season season);

// The instant the Sun's apparent longitude reaches 0, 90, 180 or 270 degrees,
// found from the tabulated instant with the VSOP87 Sun. JDE.
double seasonJde(int year, Season season);

} // namespace astro
