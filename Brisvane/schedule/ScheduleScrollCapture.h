#pragma once

#include "schedule/ScheduleClock.h"
#include "schedule/SchedulePaging.h"

#include <QPointF>
#include <functional>
#include <memory>
#include <optional>

namespace brisvane {

// One scroll event as the capture judges it.
struct ScrollWheelEvent
{
    enum Phase { none = 0, began = 1, changed = 2, ended = 4, cancelled = 8 };

    int phase = none; // the gesture's phase flags; none for a wheel without phases
    int momentumPhase = none; // inertial scrolling after the fingers lift
    bool hasPreciseDeltas = false; // points (trackpads) rather than lines (wheels)
    double deltaX = 0; // positive moves the content right
    double deltaY = 0;
    bool inKeyWindowOfView = true; // over this view's own window, and that window is key
    bool insideView = true;
};

// Reads Qt's wheel phases into the capture's: Qt marks inertial scrolling with its own phase
// and ends it with a plain end, and gives pixels only where the device has them (otherwise
// angles, 120 to a line).
class WheelPhaseReader
{
public:
    ScrollWheelEvent read(Qt::ScrollPhase phase, QPointF pixelDelta, QPointF angleDelta);

private:
    bool m_inMomentum = false;
};

// Decides per gesture whether sideways scrolling pages the day strip: horizontal movement is
// forwarded and swallowed, vertical movement passes to the timeline, and the end of a
// horizontal gesture is reported once. Main thread only.
class ScheduleScrollCapture
{
public:
    using ScrollAxis = ScheduleLayout::ScrollAxis;
    static constexpr ScheduleClock::Milliseconds idleEnd{160};
    static constexpr double lineHeight = 40;

    explicit ScheduleScrollCapture(std::shared_ptr<ScheduleClock> clock);
    ~ScheduleScrollCapture();
    ScheduleScrollCapture(const ScheduleScrollCapture &) = delete;
    ScheduleScrollCapture &operator=(const ScheduleScrollCapture &) = delete;

    std::function<void(double)> onDelta;
    std::function<void()> onEnd;

    bool isEnabled() const { return m_isEnabled; }
    // Disabling in the middle of a horizontal gesture ends it, so the strip settles.
    void setEnabled(bool enabled);

    // True swallows the event; false lets it through to the timeline.
    bool handle(const ScrollWheelEvent &event);
    // A horizontal gesture that can no longer end by itself (the window lost focus, the
    // capture went away, a new gesture began without its end) ends now, so the strip settles
    // instead of staying half-slid.
    void interrupt();
    // The capture leaves its window.
    void removeMonitor();

    std::optional<ScrollAxis> axis() const { return m_axis; }
    bool ignoresMomentum() const { return m_ignoresMomentum; }
    bool endPending() const { return m_pendingEnd.has_value(); }

private:
    void finish();
    void cancelPendingEnd();
    void resetAxis();
    void armIdle(bool finishes);

    std::shared_ptr<ScheduleClock> m_clock;
    bool m_isEnabled = true;
    std::optional<ScrollAxis> m_axis;
    double m_accumulatedX = 0;
    double m_accumulatedY = 0;
    bool m_ignoresMomentum = false;
    std::optional<ScheduleClock::Token> m_pendingEnd;
};

} // namespace brisvane
