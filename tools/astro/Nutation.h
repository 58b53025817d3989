#pragma once

namespace astro {

// Nutation in longitude in degrees (Meeus ch. 22, the short series good to 0.5";
// it shifts Sun and Moon alike, so phases do not feel it at all).
double nutationInLongitude(double jde);

} // namespace astro
