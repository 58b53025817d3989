#pragma once

#include <QColor>

namespace brisvane {

// Layout constants the month grid, its day cells and its overlays share (points).
inline constexpr double monthEventLaneHeight = 16;
inline constexpr double monthEventLaneTop = 8;
inline constexpr double monthEventLaneBottomInset = 4;
inline constexpr double gregorianDateTabWidth = 64;
inline constexpr double monthWeekdayHeaderHeight = 28;

// The red of today's mark (sRGB, opaque).
inline QColor currentTimeRed() { return QColor::fromRgbF(1.0f, 0.23f, 0.19f, 1.0f); }

} // namespace brisvane
