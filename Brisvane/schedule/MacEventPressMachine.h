#pragma once

#include "schedule/MacScheduleClock.h"
#include "schedule/MacScheduleDrag.h"

#include <QList>
#include <QPointF>
#include <QRectF>
#include <QSizeF>
#include <functional>
#include <memory>
#include <optional>

namespace brisvane {

enum class MacScheduleCursor { arrow, openHand, closedHand, resizeUpDown };

struct MacScheduleCursorRect
{
    QRectF rect;
    MacScheduleCursor cursor = MacScheduleCursor::arrow;
    bool operator==(const MacScheduleCursorRect &) const = default;
};

// What an event block allows and whom it tells; rebuilt by the block on every change.
struct MacScheduleEventInteraction
{
    bool canEdit = false;
    bool canResizeStart = false;
    bool canResizeEnd = false;
    std::function<void()> onClick;
    std::function<void(MacScheduleLayout::EventDrag)> onBegin;
    // The translation since the press: width in window coordinates, height in the block's
    // own (downward, so scrolling during the drag counts).
    std::function<void(MacScheduleLayout::EventDrag, QSizeF)> onChange;
    std::function<void()> onEnd;
    std::function<void()> onCancel;
};

// The pointer handling of one event block: a click, a move after a 300 ms hold, an edge
// resize from the first movement past 2 points, the running translation, and the end or
// cancellation of a drag. It knows nothing about time. Main thread only.
class MacEventPressMachine
{
public:
    using EventDrag = MacScheduleLayout::EventDrag;
    static constexpr MacScheduleClock::Milliseconds holdDelay{300};
    static constexpr double dragThreshold = 2;

    explicit MacEventPressMachine(std::shared_ptr<MacScheduleClock> clock);
    ~MacEventPressMachine();
    MacEventPressMachine(const MacEventPressMachine &) = delete;
    MacEventPressMachine &operator=(const MacEventPressMachine &) = delete;

    // Told when the machine sets a cursor, and when its cursor rectangles are out of date.
    std::function<void(MacScheduleCursor)> setCursor;
    std::function<void()> invalidateCursorRects;

    // A new configuration; losing `canEdit` ends a press (a begun drag is cancelled later).
    void update(MacScheduleEventInteraction configuration);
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
    QList<MacScheduleCursorRect> cursorRects(const QRectF &bounds, const QRectF &visible) const;
    // The cursor for the pointer at `local`; none leaves the cursor as it is.
    std::optional<MacScheduleCursor> pointerCursor(QPointF local, const QRectF &bounds, const QRectF &visible) const;

    bool isTracking() const { return m_downPoint.has_value(); }
    std::optional<EventDrag> kind() const { return m_kind; }
    bool didBegin() const { return m_didBegin; }
    bool didDrag() const { return m_didDrag; }
    bool holdPending() const { return m_hold.has_value(); }
    quint64 trackingGeneration() const { return *m_generation; }
    const std::optional<MacScheduleEventInteraction> &configuration() const { return m_configuration; }

private:
    void cancelHold();
    void clearTracking();
    void cancelTracking(bool deferred);
    void showCursor(MacScheduleCursor cursor);
    MacScheduleCursor dragCursor() const;

    std::shared_ptr<MacScheduleClock> m_clock;
    std::optional<MacScheduleEventInteraction> m_configuration;
    std::optional<QPointF> m_downPoint;
    double m_downWindowX = 0;
    std::optional<EventDrag> m_kind;
    std::optional<MacScheduleClock::Token> m_hold;
    bool m_didDrag = false;
    bool m_didBegin = false;
    // Shared with deferred cancellations, which outlive the block when it is taken down.
    std::shared_ptr<quint64> m_generation = std::make_shared<quint64>(0);
};

} // namespace brisvane
