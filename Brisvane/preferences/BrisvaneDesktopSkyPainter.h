#pragma once

#include "preferences/BrisvaneDesktopSkyPlan.h"

#include <QImage>
#include <QSizeF>

namespace brisvane {

// The whole sky, every layer back to front and the contrast filter last, as an opaque image
// of `size` points at the given pixel ratio.
QImage renderDesktopSky(const BrisvaneDesktopSkyPlan &plan, QSizeF size, qreal devicePixelRatio = 1.0);

// Pulls each colour channel towards middle grey (amount below 1) or away from it (above 1).
int contrastedChannel(int value, double amount);
void applySkyContrast(QImage &image, double amount);

} // namespace brisvane
