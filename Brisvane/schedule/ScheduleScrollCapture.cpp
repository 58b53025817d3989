/*
 * Normalises wheel events, then locks each gesture to one axis and decides whether the strip or
 * the timeline gets it. Movement accumulates until an axis is chosen; horizontal deltas then go to
 * onDelta and the gesture closes through finish(), which calls onEnd. Devices without phases never
 * signal an end, so a timer restarted by each event supplies one. Momentum after a horizontal
 * gesture is swallowed without being forwarded, because the end has already been reported.
 */
#include "schedule/ScheduleScrollCapture.h"

namespace brisvane {

using ScheduleLayout::ScrollAxis;

ScrollWheelEvent WheelPhaseReader::read(Qt::ScrollPhase phase, QPointF pixelDelta, QPointF angleDelta)
{
    ScrollWheelEvent event;
    switch (phase) {
    case Qt::NoScrollPhase: break;
    case Qt::ScrollBegin:
        m_inMomentum = false;
        event.phase = ScrollWheelEvent::began;
        break;
    case Qt::ScrollUpdate: event.phase = ScrollWheelEvent::changed; break;
    case Qt::ScrollMomentum:
        event.momentumPhase = m_inMomentum ? ScrollWheelEvent::changed : ScrollWheelEvent::began;
        m_inMomentum = true;
        break;
    case Qt::ScrollEnd:
        // Qt uses the same end phase for both cases, so the remembered momentum state decides
        // which of the two phases ends.
        if (m_inMomentum)
            event.momentumPhase = ScrollWheelEvent::ended;
        else
            event.phase = ScrollWheelEvent::ended;
        m_inMomentum = false;
        break;
    }
    event.hasPreciseDeltas = !pixelDelta.isNull();
    if (event.hasPreciseDeltas) {
        event.deltaX = pixelDelta.x();
        event.deltaY = pixelDelta.y();
    } else {
        // One wheel notch of 120 becomes 1 line, which handle() scales to 40 points.
        event.deltaX = angleDelta.x() / 120.0;
        event.deltaY = angleDelta.y() / 120.0;
    }
    return event;
}

ScheduleScrollCapture::ScheduleScrollCapture(std::shared_ptr<ScheduleClock> clock)
    : m_clock(std::move(clock))
{
}

ScheduleScrollCapture::~ScheduleScrollCapture() { cancelPendingEnd(); }

void ScheduleScrollCapture::setEnabled(bool enabled)
{
    if (m_isEnabled == enabled)
        return;
    m_isEnabled = enabled;
    if (!enabled)
        interrupt();
}

bool ScheduleScrollCapture::handle(const ScrollWheelEvent &event)
{
    using P = ScrollWheelEvent;
    if (!m_isEnabled || !event.inKeyWindowOfView) {
        interrupt();
        return false;
    }
    // Events outside the view still count while a horizontal gesture or its momentum is running,
    // so that its end is not missed.
    if (!event.insideView && m_axis != ScrollAxis::horizontal && !m_ignoresMomentum)
        return false;

    if (event.momentumPhase != P::none) {
        if (!m_ignoresMomentum && m_axis != ScrollAxis::horizontal)
            return false;
        // The end of momentum restores the normal state, so the next gesture is judged afresh.
        if (event.momentumPhase & (P::ended | P::cancelled)) {
            m_ignoresMomentum = false;
            m_axis.reset();
        }
        return true;
    }

    if (event.phase & P::began) {
        // A sideways gesture that never saw its end settles before the new one is judged.
        interrupt();
        cancelPendingEnd();
        // interrupt() acts only on a horizontal gesture, so leftovers of an undecided or vertical
        // one are cleared here.
        resetAxis();
        m_ignoresMomentum = false;
    }
    const double scale = event.hasPreciseDeltas ? 1.0 : lineHeight;
    const double dx = event.deltaX * scale;
    const double dy = event.deltaY * scale;
    if (!m_axis) {
        // Small deltas add up until one axis reaches the threshold: 1.5 and then 1.0 sideways
        // forwards 2.5 in a single call.
        m_accumulatedX += dx;
        m_accumulatedY += dy;
        m_axis = ScheduleLayout::scrollAxis(m_accumulatedX, m_accumulatedY);
        // The movement made while deciding is not lost.
        if (m_axis == ScrollAxis::horizontal && onDelta)
            onDelta(m_accumulatedX);
    } else if (m_axis == ScrollAxis::horizontal && dx != 0 && onDelta) {
        onDelta(dx);
    }
    const bool ended = event.phase & (P::ended | P::cancelled);

    if (m_axis == ScrollAxis::horizontal) {
        if (ended) {
            finish();
            // From here on, momentum events are swallowed until they end or a new gesture begins.
            m_ignoresMomentum = true;
        } else if (event.phase == P::none) {
            armIdle(true);
        }
        return true;
    }
    if (ended)
        resetAxis();
    else if (event.phase == P::none)
        // A wheel without phases never ends its gesture, so an undecided or vertical one
        // forgets its decision after the same pause; otherwise it could never page again.
        armIdle(false);
    return false;
}

void ScheduleScrollCapture::interrupt()
{
    if (m_axis == ScrollAxis::horizontal)
        finish();
}

void ScheduleScrollCapture::removeMonitor()
{
    interrupt();
    cancelPendingEnd();
    resetAxis();
    m_ignoresMomentum = false;
}

void ScheduleScrollCapture::finish()
{
    // The timer and axis are cleared before the callback runs, so a call back into the capture
    // finds no gesture to end twice. The local copy keeps the callable alive even if the callback
    // replaces onEnd.
    cancelPendingEnd();
    resetAxis();
    if (const auto report = onEnd)
        report();
}

void ScheduleScrollCapture::cancelPendingEnd()
{
    if (m_pendingEnd)
        m_clock->cancel(*m_pendingEnd);
    m_pendingEnd.reset();
}

void ScheduleScrollCapture::resetAxis()
{
    m_axis.reset();
    m_accumulatedX = 0;
    m_accumulatedY = 0;
}

void ScheduleScrollCapture::armIdle(bool finishes)
{
    // Cancelling first makes the pause count from the latest event, and leaves at most one timer
    // pending.
    cancelPendingEnd();
    m_pendingEnd = m_clock->after(idleEnd, [this, finishes] {
        m_pendingEnd.reset();
        if (finishes)
            finish();
        else
            resetAxis();
    });
}

} // namespace brisvane
