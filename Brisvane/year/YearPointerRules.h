#pragma once

#include <QPointF>

namespace brisvane {

// The pointer's decisions over the year scene, apart from any event delivery.

// A press that has moved more than this many points from where it began is a drag: its
// release selects nothing.
inline constexpr double kDragThreshold = 3;
bool movedBeyondClick(QPointF pressedAt, QPointF now);

// One notch of a mouse wheel is 120 eighths of a degree; a notch zooms by e^0.035.
inline constexpr double kWheelZoomPerNotch = 0.035;
double wheelZoomFactor(double angleDeltaY);

// A trackpad (pixel deltas) pans unless Control is held; a notched wheel always zooms.
enum class ScrollAction { pan, zoom };
ScrollAction scrollAction(bool hasPixelDelta, bool controlHeld);

// A pinch's relative scale change as a zoom factor; a gesture that would flip or collapse the
// picture is ignored.
double pinchZoomFactor(double scaleDelta);

// The scene runs its actions only while it is seen and may move.
bool frameLoopRuns(bool visible, bool windowActive, bool reduceMotion, bool paused);

} // namespace brisvane
