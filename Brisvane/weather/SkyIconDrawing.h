#pragma once

#include "weather/HourlyWeatherArt.h"

#include <QColor>
#include <QSizeF>

class QPainter;

namespace brisvane::skyIcon {

// 0xRRGGBB as an sRGB colour; the top byte is ignored.
QColor colour(quint32 rgb, double opacity = 1);

// Paints one frame of the sky icon for `hour` into `size` at animation time t (0: still).
// Leaves the painter as it found it.
void paint(QPainter &painter, QSizeF size, const BrisvaneWeatherForecastPoint &hour, const HourlyWeatherArt::SkyState &sky,
           double t);

} // namespace brisvane::skyIcon
