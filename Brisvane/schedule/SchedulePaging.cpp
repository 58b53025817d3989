/*
 * Pure rules that turn scroll movement into an axis, a bounded offset and a day step; unusable
 * input gives no axis or 0.
 */
#include "schedule/SchedulePaging.h"

#include <algorithm>
#include <cmath>

namespace brisvane::ScheduleLayout {

std::optional<ScrollAxis> scrollAxis(double deltaX, double deltaY)
{
    const double x = std::abs(deltaX);
    const double y = std::abs(deltaY);
    // NaN is tested separately because std::max can return the other, valid number.
    if (!(std::max(x, y) >= 2.0) || std::isnan(x) || std::isnan(y))
        return std::nullopt;
    return x > y ? ScrollAxis::horizontal : ScrollAxis::vertical;
}

double pageOffset(double offset, double delta, double dayWidth)
{
    if (!(dayWidth > 0) || !std::isfinite(offset) || !std::isfinite(delta))
        return 0;
    return std::clamp(offset + delta, -dayWidth, dayWidth);
}

int settledDayStep(double offset, double lastDelta, double dayWidth)
{
    if (!(dayWidth > 0) || !std::isfinite(offset) || !std::isfinite(lastDelta))
        return 0;
    // With a width of 100, offset -10 and last delta -3 project to -25, past the threshold of 22,
    // so the step is +1.
    const double projected = offset + 5 * lastDelta;
    if (std::abs(projected) >= 0.22 * dayWidth)
        return projected < 0 ? 1 : -1;
    return 0;
}

} // namespace brisvane::ScheduleLayout
