#pragma once

#include "core/CivilCalendar.h"
#include "core/DateInterval.h"

#include <QPointF>
#include <QRectF>
#include <optional>

// Direct manipulation on the timeline: which part of a block a press grabs, the cursor
// rectangles, and the new interval of a dragged event in wall-clock quarter hours.
namespace brisvane::ScheduleLayout {

// The top edge (the start moves), the bottom edge (the end moves) or the body.
enum class EventDrag { start, end, move };

// The full-width band of an edge: min(16, max(0, height) / 3) tall, at the top for `start`,
// at the bottom otherwise. Coordinates grow downward.
QRectF resizeBand(EventDrag kind, const QRectF &bounds);

// The start band first when allowed, then the end band, else `move`. A band holds its top
// and left edges but not its bottom and right ones.
EventDrag eventDrag(QPointF point, const QRectF &bounds, bool canResizeStart, bool canResizeEnd);

// A rectangle with positive, finite size.
bool isUsableRect(const QRectF &rect);
// The part of `rect` inside both the bounds and the visible rectangle; none when any of
// them is unusable or nothing with an area remains.
std::optional<QRectF> cursorRect(const QRectF &rect, const QRectF &bounds, const QRectF &visible);

// Whether `point` lies in `rect`, top and left edges in, bottom and right edges out.
bool containsPoint(const QRectF &rect, QPointF point);

// The new interval of an event shown from `start` to `end` after a drag of `deltaMinutes`
// (and, for moves, `dayOffset` whole days). Times snap to quarter hours of the wall clock
// (halves away from zero); an edge drag keeps at least fifteen minutes. A wall time the clock
// skips moves on by the gap; of a repeated one, the pass nearer where the unsnapped drag
// points wins. None for a start not before the end, non-finite input, or no such time.
std::optional<DateInterval> draggedInterval(Instant start, Instant end, EventDrag kind, double deltaMinutes, qint64 dayOffset,
                                            const CivilCalendar &calendar);

// The start of a new item double-clicked at `timelineY` in the column of a projection day.
Instant instant(Instant projectionDay, double timelineY, double hourHeight, const CivilCalendar &calendar);

} // namespace brisvane::ScheduleLayout
