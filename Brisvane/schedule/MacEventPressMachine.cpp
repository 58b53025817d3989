/*
 * Turns the pointer input of one block into either a click or a drag that begins, changes, and
 * then ends or is cancelled. A press stores its origin and either fixes an edge kind or starts the
 * hold timer; the timer or the first real movement then begins the drag. The stored down point
 * marks a press under way, and release, escape, detach and loss of editing all finish it through
 * clearTracking. Callbacks are copied out of the configuration before they run, because they may
 * lead back into update, which replaces it.
 */
#include "schedule/MacEventPressMachine.h"

#include <algorithm>
#include <cmath>

namespace brisvane {

using MacScheduleLayout::EventDrag;

MacEventPressMachine::MacEventPressMachine(std::shared_ptr<MacScheduleClock> clock)
    : m_clock(std::move(clock))
{
}

MacEventPressMachine::~MacEventPressMachine()
{
    // The hold callback captures `this`, so a pending one must be withdrawn before the members go.
    cancelHold();
}

void MacEventPressMachine::update(MacScheduleEventInteraction configuration)
{
    // Only the flags are compared: std::function has no equality, and the cursor rectangles don't
    // depend on the callbacks. A first configuration counts as a change.
    const bool layoutChanged = !m_configuration || m_configuration->canEdit != configuration.canEdit
        || m_configuration->canResizeStart != configuration.canResizeStart
        || m_configuration->canResizeEnd != configuration.canResizeEnd;
    m_configuration = std::move(configuration);
    // Runs after the new configuration is stored, so a drag ended here reports to the new
    // onCancel.
    if (!m_configuration->canEdit)
        cancelTracking(true);
    if (layoutChanged && invalidateCursorRects)
        invalidateCursorRects();
}

void MacEventPressMachine::detach()
{
    cancelTracking(true);
}

bool MacEventPressMachine::press(QPointF local, double windowX, const QRectF &bounds)
{
    if (!m_configuration)
        return false;
    // A deferred cancellation from an earlier press compares this counter and stays silent once it
    // has moved on.
    ++*m_generation;
    cancelHold();
    m_downPoint = local;
    m_downWindowX = windowX;
    m_didDrag = false;
    m_didBegin = false;
    m_kind.reset();
    // A read-only block still tracks the press. Its movement is not followed, so m_didDrag stays
    // false and release reports a click.
    if (!m_configuration->canEdit)
        return true;
    const EventDrag kind = MacScheduleLayout::eventDrag(local, bounds, m_configuration->canResizeStart,
                                                        m_configuration->canResizeEnd);
    if (kind != EventDrag::move) {
        // An edge begins with its first movement.
        m_kind = kind;
        return true;
    }
    // A begun move needs no movement: the hold alone calls onBegin.
    m_hold = m_clock->after(holdDelay, [this] {
        m_hold.reset();
        if (!m_downPoint)
            return;
        m_kind = EventDrag::move;
        m_didBegin = true;
        showCursor(MacScheduleCursor::closedHand);
        if (m_configuration && m_configuration->onBegin) {
            const auto onBegin = m_configuration->onBegin;
            onBegin(EventDrag::move);
        }
    });
    return true;
}

bool MacEventPressMachine::followsDrag() const
{
    return m_downPoint && m_configuration && m_configuration->canEdit;
}

void MacEventPressMachine::drag(QPointF local, double windowX)
{
    if (!followsDrag())
        return;
    // The threshold is strict and applies to each axis by itself: (2, -2) does not count as
    // movement, (2.5, 0) does.
    const QSizeF translation(windowX - m_downWindowX, local.y() - m_downPoint->y());
    if (!(std::abs(translation.width()) > dragThreshold || std::abs(translation.height()) > dragThreshold))
        return;
    m_didDrag = true;
    // m_downPoint and m_didDrag stay set, so the later release is neither a click nor the end of a
    // drag and reports nothing.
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
    // Checked again because onBegin may have ended the press or replaced the configuration.
    if (m_configuration && m_configuration->onChange && m_downPoint) {
        const auto onChange = m_configuration->onChange;
        onChange(kind, translation);
    }
}

void MacEventPressMachine::release()
{
    if (!m_downPoint)
        return;
    cancelHold();
    // Both flags are read before clearTracking resets them. The callback then finds an idle
    // machine, so an update made from it has no press left to cancel.
    const bool began = m_didBegin;
    const bool dragged = m_didDrag;
    clearTracking();
    if (!m_configuration)
        return;
    // A hold let go without movement has begun something that changed nothing, so it is reported
    // as a cancellation, not an end.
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

void MacEventPressMachine::escape()
{
    cancelTracking(false);
}

void MacEventPressMachine::cancelHold()
{
    if (m_hold)
        m_clock->cancel(*m_hold);
    m_hold.reset();
}

void MacEventPressMachine::clearTracking()
{
    m_downPoint.reset();
    m_kind.reset();
    m_didBegin = false;
    m_didDrag = false;
    showCursor(MacScheduleCursor::arrow);
    if (invalidateCursorRects)
        invalidateCursorRects();
}

void MacEventPressMachine::cancelTracking(bool deferred)
{
    // With nothing under way there is nothing to report, so a detach after an escape does not
    // cancel twice.
    if (!m_downPoint && !m_hold && !m_didBegin)
        return;
    cancelHold();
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
    // The callback owns its copy of onCancel and shares the counter, without `this`, so it can
    // outlive the machine. If press 4 is cancelled and the counter still reads 4 when this runs,
    // onCancel is called; a new press makes it 5 and the call is dropped.
    m_clock->after(MacScheduleClock::Milliseconds(0), [counter = m_generation, generation, onCancel] {
        if (*counter == generation)
            onCancel();
    });
}

void MacEventPressMachine::showCursor(MacScheduleCursor cursor)
{
    if (setCursor)
        setCursor(cursor);
}

MacScheduleCursor MacEventPressMachine::dragCursor() const
{
    return m_kind == EventDrag::move ? MacScheduleCursor::closedHand : MacScheduleCursor::resizeUpDown;
}

QList<MacScheduleCursorRect> MacEventPressMachine::cursorRects(const QRectF &bounds, const QRectF &visible) const
{
    QList<MacScheduleCursorRect> rects;
    const auto add = [&](const QRectF &rect, MacScheduleCursor cursor) {
        if (const auto clipped = MacScheduleLayout::cursorRect(rect, bounds, visible))
            rects.append({*clipped, cursor});
    };
    if (!m_configuration)
        return rects;
    // During a drag the whole block shows the drag's cursor, which is why clearTracking has to
    // invalidate the rectangles.
    if (m_didBegin) {
        add(bounds, dragCursor());
        return rects;
    }
    const auto &c = *m_configuration;
    const double top = c.canResizeStart ? MacScheduleLayout::resizeBand(EventDrag::start, bounds).height() : 0;
    const double bottom = c.canResizeEnd ? MacScheduleLayout::resizeBand(EventDrag::end, bounds).height() : 0;
    // The body takes what the bands leave: a block 60 high with both edges resizable has bands of
    // 16 and a body from 16 to 44. It is laid out from (0, 0), so bounds are expected to start
    // there.
    add(QRectF(0, top, bounds.width(), std::max(0.0, bounds.height() - top - bottom)),
        c.canEdit ? MacScheduleCursor::openHand : MacScheduleCursor::arrow);
    if (!c.canEdit)
        return rects;
    if (c.canResizeStart)
        add(MacScheduleLayout::resizeBand(EventDrag::start, bounds), MacScheduleCursor::resizeUpDown);
    if (c.canResizeEnd)
        add(MacScheduleLayout::resizeBand(EventDrag::end, bounds), MacScheduleCursor::resizeUpDown);
    return rects;
}

std::optional<MacScheduleCursor> MacEventPressMachine::pointerCursor(QPointF local, const QRectF &bounds,
                                                                     const QRectF &visible) const
{
    if (!m_configuration || !m_configuration->canEdit)
        return MacScheduleCursor::arrow;
    // Tested before the pointer's position, so the drag cursor holds even when the pointer leaves
    // the block.
    if (m_didBegin)
        return dragCursor();
    const auto shown = MacScheduleLayout::cursorRect(bounds, bounds, visible);
    if (!shown || !MacScheduleLayout::containsPoint(*shown, local))
        return std::nullopt;
    // The same hit test as in press, so the cursor matches what a press at this point would grab.
    const EventDrag kind = MacScheduleLayout::eventDrag(local, bounds, m_configuration->canResizeStart,
                                                        m_configuration->canResizeEnd);
    return kind == EventDrag::move ? MacScheduleCursor::openHand : MacScheduleCursor::resizeUpDown;
}

} // namespace brisvane
