#pragma once

#include <QImage>

namespace brisvane::tools {

// The application icon: a rounded tile holding a ring of thirteen moons around a sun with a
// crescent moon before it. The dark form is the same picture at night.
QImage drawAppIcon(int size, bool dark);

} // namespace brisvane::tools
