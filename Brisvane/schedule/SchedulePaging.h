#pragma once

#include <optional>

// The paging rules of the day strip: the axis of a scroll gesture, the strip's offset while
// it follows the gesture, and the day it settles on.
namespace brisvane::ScheduleLayout {

enum class ScrollAxis { horizontal, vertical };

// None until the larger movement reaches 2 points; a tie is vertical.
std::optional<ScrollAxis> scrollAxis(double deltaX, double deltaY);

// The offset moved by `delta`, kept within one day width either side; 0 for a day width
// that is not positive or input that is not finite.
double pageOffset(double offset, double delta, double dayWidth);

// +1 (next day), -1 (previous day) or 0: the offset projected by five times the last delta
// pages once it reaches 0.22 day widths, so a short fast fling still pages.
int settledDayStep(double offset, double lastDelta, double dayWidth);

} // namespace brisvane::ScheduleLayout
