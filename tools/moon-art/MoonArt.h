#pragma once

#include <QImage>

namespace brisvane::tools {

// The two moon pictures the month grid lays behind its moon bands: a lit full moon with
// maria and craters, and a dark new moon with a faint earthshine rim. Deterministic: the
// same pixels on every run.
QImage drawFullMoon(int size);
QImage drawNewMoon(int size);

} // namespace brisvane::tools
