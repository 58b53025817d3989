/*
 * Holds the stateless arithmetic and choices behind clicks, scrolling, pinching and animation; the
 * zoom functions return 1, meaning no change, for input they can't use.
 */
#include "year/YearPointerRules.h"

#include <cmath>

namespace brisvane {

bool movedBeyondClick(QPointF pressedAt, QPointF now)
{
    const QPointF d = now - pressedAt;
    return std::hypot(d.x(), d.y()) > kDragThreshold;
}

double wheelZoomFactor(double angleDeltaY)
{
    if (!std::isfinite(angleDeltaY))
        return 1;
    // The exponential makes opposite turns cancel: 120 gives about 1.036, and -120 gives its
    // reciprocal.
    return std::exp(angleDeltaY / 120.0 * kWheelZoomPerNotch);
}

ScrollAction scrollAction(bool hasPixelDelta, bool controlHeld)
{
    return hasPixelDelta && !controlHeld ? ScrollAction::pan : ScrollAction::zoom;
}

double pinchZoomFactor(double scaleDelta)
{
    const double f = 1 + scaleDelta;
    // A delta of -1 or less would give a factor of zero or below.
    return std::isfinite(f) && f > 0 ? f : 1;
}

bool frameLoopRuns(bool visible, bool windowActive, bool reduceMotion, bool paused)
{
    return visible && windowActive && !reduceMotion && !paused;
}

} // namespace brisvane
