/*
 * Tells clicks, holds and drags on an event apart and reports them through the configuration's
 * callbacks. press() notes the pointer and either marks an edge for resizing or starts a timer
 * that turns the press into a move; drag() then reports movement, and release() or a cancellation
 * ends it. m_downPoint is set while a press is tracked, m_kind once the sort of drag is known and
 * m_didBegin once it has started. Callbacks may call back into the machine, so state is settled
 * before they run.
 */
#include "schedule/EventPressMachine.h"

#include <algorithm>
#include <cmath>

namespace brisvane {

using ScheduleLayout::EventDrag;

EventPressMachine::EventPressMachine(std::shared_ptr<ScheduleClock> clock)
    : m_clock(std::move(clock))
{
}

// The hold timer's callback uses `this`, so it must not outlive the machine. No onCancel is sent
// from here.
EventPressMachine::~EventPressMachine() { cancelHold(); }

void EventPressMachine::update(ScheduleEventInteraction configuration)
{
    // Compared before the new configuration replaces the old one.
    const bool layoutChanged = !m_configuration || m_configuration->canEdit != configuration.canEdit ||
        m_configuration->canResizeStart != configuration.canResizeStart ||
        m_configuration->canResizeEnd != configuration.canResizeEnd;
    m_configuration = std::move(configuration);
    // Losing the right to edit ends a drag in progress. The configuration is already replaced, so
    // the new onCancel is the one told, and only later through the clock.
    if (!m_configuration->canEdit)
        cancelTracking(true);
    if (layoutChanged && invalidateCursorRects)
        invalidateCursorRects();
}

void EventPressMachine::detach() { cancelTracking(true); }

bool EventPressMachine::press(QPointF local, double windowX, const QRectF &bounds)
{
    if (!m_configuration)
        return false;
    // Makes a cancellation still waiting from an earlier press stale, so it cannot end the new
    // one.
    ++*m_generation;
    cancelHold();
    m_downPoint = local;
    m_downWindowX = windowX;
    m_didDrag = false;
    m_didBegin = false;
    m_kind.reset();
    // A read-only event is still tracked, so release() can report a click; drag() ignores its
    // movement.
    if (!m_configuration->canEdit)
        return true;
    const EventDrag kind =
        ScheduleLayout::eventDrag(local, bounds, m_configuration->canResizeStart, m_configuration->canResizeEnd);
    if (kind != EventDrag::move) {
        // An edge begins with its first movement.
        m_kind = kind;
        return true;
    }
    m_hold = m_clock->after(holdDelay, [this] {
        // The timer has fired, so its handle is dropped before cancelHold could use it.
        m_hold.reset();
        if (!m_downPoint)
            return;
        m_kind = EventDrag::move;
        m_didBegin = true;
        showCursor(ScheduleCursor::closedHand);
        if (m_configuration && m_configuration->onBegin) {
            // Called through a copy, since a callback that calls update() would replace the
            // function while it runs.
            const auto onBegin = m_configuration->onBegin;
            onBegin(EventDrag::move);
        }
    });
    return true;
}

bool EventPressMachine::followsDrag() const { return m_downPoint && m_configuration && m_configuration->canEdit; }

void EventPressMachine::drag(QPointF local, double windowX)
{
    if (!followsDrag())
        return;
    // Sideways travel is taken in window coordinates, so it stays right if the event itself shifts
    // sideways under the pointer.
    const QSizeF translation(windowX - m_downWindowX, local.y() - m_downPoint->y());
    if (!(std::abs(translation.width()) > dragThreshold || std::abs(translation.height()) > dragThreshold))
        return;
    // Set even when no drag can follow, so a body moved before the hold does not end as a click.
    m_didDrag = true;
    if (!m_kind) {
        // The body moved before the hold: this press can no longer drag.
        cancelHold();
        return;
    }
    const EventDrag kind = *m_kind;
    if (!m_didBegin) {
        m_didBegin = true;
        if (const auto onBegin = m_configuration->onBegin)
            onBegin(kind);
    }
    showCursor(dragCursor());
    // onBegin may have cancelled the press or changed the configuration, so both are tested again.
    if (m_configuration && m_configuration->onChange && m_downPoint) {
        const auto onChange = m_configuration->onChange;
        onChange(kind, translation);
    }
}

void EventPressMachine::release()
{
    if (!m_downPoint)
        return;
    cancelHold();
    // Copied out because clearTracking resets both flags, and the callback should find the machine
    // idle.
    const bool began = m_didBegin;
    const bool dragged = m_didDrag;
    clearTracking();
    if (!m_configuration)
        return;
    // A drag that began and moved ends, an untouched press is a click, and a hold without movement
    // is cancelled. Movement without a beginning reports nothing.
    std::function<void()> report;
    if (began && dragged)
        report = m_configuration->onEnd;
    else if (!began && !dragged)
        report = m_configuration->onClick;
    else if (began)
        report = m_configuration->onCancel;
    if (report)
        report();
}

// Reports at once rather than through the clock. The rest of the press is ignored, as tracking is
// cleared.
void EventPressMachine::escape() { cancelTracking(false); }

void EventPressMachine::cancelHold()
{
    if (m_hold)
        m_clock->cancel(*m_hold);
    m_hold.reset();
}

void EventPressMachine::clearTracking()
{
    m_downPoint.reset();
    m_kind.reset();
    m_didBegin = false;
    m_didDrag = false;
    showCursor(ScheduleCursor::arrow);
    if (invalidateCursorRects)
        invalidateCursorRects();
}

void EventPressMachine::cancelTracking(bool deferred)
{
    if (!m_downPoint && !m_hold && !m_didBegin)
        return;
    cancelHold();
    // The flag and the generation are read before clearTracking and the callback can change them.
    const bool began = m_didBegin;
    const std::function<void()> onCancel = m_configuration ? m_configuration->onCancel : nullptr;
    const quint64 generation = *m_generation;
    clearTracking();
    if (!began || !onCancel)
        return;
    if (!deferred) {
        onCancel();
        return;
    }
    // Captures the counter and the callback rather than `this`. If the generation was 4 and a new
    // press makes it 5, the call is dropped.
    m_clock->after(ScheduleClock::Milliseconds(0), [counter = m_generation, generation, onCancel] {
        if (*counter == generation)
            onCancel();
    });
}

void EventPressMachine::showCursor(ScheduleCursor cursor)
{
    if (setCursor)
        setCursor(cursor);
}

ScheduleCursor EventPressMachine::dragCursor() const
{
    // Callers come here with m_kind set; an empty one would compare unequal to move and give the
    // resize cursor.
    return m_kind == EventDrag::move ? ScheduleCursor::closedHand : ScheduleCursor::resizeUpDown;
}

QList<ScheduleCursorRect> EventPressMachine::cursorRects(const QRectF &bounds, const QRectF &visible) const
{
    QList<ScheduleCursorRect> rects;
    const auto add = [&](const QRectF &rect, ScheduleCursor cursor) {
        if (const auto clipped = ScheduleLayout::cursorRect(rect, bounds, visible))
            rects.append({*clipped, cursor});
    };
    if (!m_configuration)
        return rects;
    // One cursor covers the whole event during a drag, so crossing an edge band does not change
    // it.
    if (m_didBegin) {
        add(bounds, dragCursor());
        return rects;
    }
    const auto &c = *m_configuration;
    const double top = c.canResizeStart ? ScheduleLayout::resizeBand(EventDrag::start, bounds).height() : 0;
    const double bottom = c.canResizeEnd ? ScheduleLayout::resizeBand(EventDrag::end, bounds).height() : 0;
    // The body is what the bands leave over. On a short event they could exceed the height: 10
    // less two bands of 6 would be -2, held at 0.
    add(QRectF(0, top, bounds.width(), std::max(0.0, bounds.height() - top - bottom)),
        c.canEdit ? ScheduleCursor::openHand : ScheduleCursor::arrow);
    if (!c.canEdit)
        return rects;
    if (c.canResizeStart)
        add(ScheduleLayout::resizeBand(EventDrag::start, bounds), ScheduleCursor::resizeUpDown);
    if (c.canResizeEnd)
        add(ScheduleLayout::resizeBand(EventDrag::end, bounds), ScheduleCursor::resizeUpDown);
    return rects;
}

std::optional<ScheduleCursor> EventPressMachine::pointerCursor(QPointF local, const QRectF &bounds, const QRectF &visible) const
{
    if (!m_configuration || !m_configuration->canEdit)
        return ScheduleCursor::arrow;
    if (m_didBegin)
        return dragCursor();
    const auto shown = ScheduleLayout::cursorRect(bounds, bounds, visible);
    // None, unlike the arrow, means the pointer is outside the visible part and no cursor is
    // proposed.
    if (!shown || !ScheduleLayout::containsPoint(*shown, local))
        return std::nullopt;
    // The same hit test as in press(), so the cursor shows what a press here would start.
    const EventDrag kind =
        ScheduleLayout::eventDrag(local, bounds, m_configuration->canResizeStart, m_configuration->canResizeEnd);
    return kind == EventDrag::move ? ScheduleCursor::openHand : ScheduleCursor::resizeUpDown;
}

} // namespace brisvane
