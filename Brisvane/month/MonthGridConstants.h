#pragma once

#include <QColor>

namespace brisvane {

// Layout constants the month grid, its day cells and its overlays share (points).
inline constexpr double macMonthEventLaneHeight = 16;
inline constexpr double macMonthEventLaneTop = 8;
inline constexpr double macMonthEventLaneBottomInset = 4;
inline constexpr double macGregorianDateTabWidth = 64;
inline constexpr double macMonthWeekdayHeaderHeight = 28;

// The red of today's mark (sRGB, opaque).
inline QColor macCurrentTimeRed()
{
    return QColor::fromRgbF(1.0f, 0.23f, 0.19f, 1.0f);
}

} // namespace brisvane
