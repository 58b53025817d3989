#pragma once

#include <QString>

namespace brisvane {

// The default text of a double as occurrence ids carry it: the shortest digits that read
// back as the same value, always with a decimal point and a digit after it ("12.0",
// "-0.5"), never grouped. Only magnitudes below 0.0001 (zero excepted) take the exponent
// form, with a signed two-digit exponent ("1e-05", "2.5e-07").
QString doubleDescription(double value);

} // namespace brisvane
