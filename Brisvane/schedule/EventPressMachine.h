#pragma once

#include "schedule/ScheduleClock.h"
#include "schedule/ScheduleDrag.h"

#include <QList>
#include <QPointF>
#include <QRectF>
#include <QSizeF>
#include <functional>
#include <memory>
#include <optional>

namespace brisvane {

enum class ScheduleCursor { arrow, openHand, closedHand, resizeUpDown };

struct ScheduleCursorRect
{
    QRectF rect;
    ScheduleCursor cursor = ScheduleCursor::arrow;
    bool operator==(const ScheduleCursorRect &) const = default;
};

// What an event block allows and whom it tells; rebuilt by the block on every change.
struct ScheduleEventInteraction
{
    bool canEdit = false;
    bool canResizeStart = false;
    bool canResizeEnd = false;
    std::function<void()> onClick;
    std::function<void(ScheduleLayout::EventDrag)> onBegin;
    // The translation since the press: width in window coordinates, height in the block's
    // own (downward, so scrolling during the drag counts).
    std::function<void(ScheduleLayout::EventDrag, QSizeF)> onChange;
    std::function<void()> onEnd;
    std::function<void()> onCancel;
};

// The pointer handling of one event block: a click, a move after a 300 ms hold, an edge
// resize from the first movement past 2 points, the running translation, and the end or
// cancellation of a drag. It knows nothing about time. Main thread only.
class EventPressMachine
{
public:
    using EventDrag = ScheduleLayout::EventDrag;
    static constexpr ScheduleClock::Milliseconds holdDelay{300};
    static constexpr double dragThreshold = 2;

    explicit EventPressMachine(std::shared_ptr<ScheduleClock> clock);
    ~EventPressMachine();
    EventPressMachine(const EventPressMachine &) = delete;
    EventPressMachine &operator=(const EventPressMachine &) = delete;

    // Told when the machine sets a cursor, and when its cursor rectangles are out of date.
    std::function<void(ScheduleCursor)> setCursor;
    std::function<void()> invalidateCursorRects;

    // A new configuration; losing `canEdit` ends a press (a begun drag is cancelled later).
    void update(ScheduleEventInteraction configuration);
    // The block leaves the window or is taken down: a begun drag is cancelled later, unless a
    // newer press has started by then.
    void detach();

    // Pointer input, in the block's own coordinates (y grows downward) and the window's x.
    // A press is taken only once there is a configuration.
    bool press(QPointF local, double windowX, const QRectF &bounds);
    // Whether movement is followed at all (and the view should autoscroll first).
    bool followsDrag() const;
    void drag(QPointF local, double windowX);
    void release();
    // Escape: a begun drag is cancelled at once.
    void escape();

    // The cursor rectangles of the block, clipped to what is visible.
    QList<ScheduleCursorRect> cursorRects(const QRectF &bounds, const QRectF &visible) const;
    // The cursor for the pointer at `local`; none leaves the cursor as it is.
    std::optional<ScheduleCursor> pointerCursor(QPointF local, const QRectF &bounds, const QRectF &visible) const;

    bool isTracking() const { return m_downPoint.has_value(); }
    std::optional<EventDrag> kind() const { return m_kind; }
    bool didBegin() const { return m_didBegin; }
    bool didDrag() const { return m_didDrag; }
    bool holdPending() const { return m_hold.has_value(); }
    quint64 trackingGeneration() const { return *m_generation; }
    const std::optional<ScheduleEventInteraction> &configuration() const { return m_configuration; }

private:
    void cancelHold();
    void clearTracking();
    void cancelTracking(bool deferred);
    void showCursor(ScheduleCursor cursor);
    ScheduleCursor dragCursor() const;

    std::shared_ptr<ScheduleClock> m_clock;
    std::optional<ScheduleEventInteraction> m_configuration;
    std::optional<QPointF> m_downPoint;
    double m_downWindowX = 0;
    std::optional<EventDrag> m_kind;
    std::optional<ScheduleClock::Token> m_hold;
    bool m_didDrag = false;
    bool m_didBegin = false;
    // Shared with deferred cancellations, which outlive the block when it is taken down.
    std::shared_ptr<quint64> m_generation = std::make_shared<quint64>(0);
};

} // namespace brisvane
