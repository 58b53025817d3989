/*
 * Decides which part of a block a point grabs, clips cursor rectangles, and computes the interval
 * a drag leads to. For an interval, draggedInterval passes the moved edge through slot, which
 * snaps it on the wall clock, splits the result into a day and a minute, and gets an instant back
 * from wallTimePasses. A day or time that cannot be resolved makes the whole result empty. The
 * functions keep no state between calls.
 */
#include "schedule/ScheduleDrag.h"

#include "core/CivilDays.h"
#include "schedule/BrisvaneTimelineCreation.h"

#include <algorithm>
#include <cmath>

namespace brisvane::ScheduleLayout {
namespace {

constexpr double kGridMinutes = 15;
constexpr double kMinimumEdgeSeconds = 900;

enum class Rounding { nearest, down, up };

struct Passes
{
    Instant first;
    Instant last;
};

int offsetAt(const QTimeZone &zone, double unix)
{
    // Floor, not truncation, keeps fractions before 1970 in the right second: -0.5 becomes -1, not
    // 0.
    return zone.offsetFromUtc(QDateTime::fromSecsSinceEpoch(static_cast<qint64>(std::floor(unix)), QTimeZone::utc()));
}

// Both passes of a wall-clock time on a date: the same instant twice unless the clock goes
// back over it. A skipped time resolves forward by the gap.
std::optional<Passes> wallTimePasses(const CivilCalendar &calendar, const CivilDate &date, int hour, int minute)
{
    const auto first = calendar.instant(date, hour, minute);
    if (!first)
        return std::nullopt;
    Passes passes{*first, *first};
    if (calendar.isUtc())
        return passes;
    // The wall time read as if it were UTC; subtracting a zone offset from it gives the real
    // instant.
    const double wall =
        static_cast<double>(utc::daysFromCivil(date.year, date.month, date.day)) * kSecondsPerDay + hour * 3600.0 + minute * 60.0;
    // The offset a day later stands for the one after a clock change. If clocks go back from +2 h
    // to +1 h at 03:00, 02:30 has its first pass at 00:30 UTC; the later offset gives 01:30 UTC,
    // where +1 h is in force, so that is the last pass.
    const int laterOffset = offsetAt(calendar.timeZone(), wall + kSecondsPerDay);
    const double second = wall - laterOffset;
    if (offsetAt(calendar.timeZone(), second) == laterOffset && second > unixSeconds(*first))
        passes.last = instantFromUnixSeconds(second);
    return passes;
}

double rounded(double value, Rounding rule)
{
    switch (rule) {
    case Rounding::down: return std::floor(value);
    case Rounding::up: return std::ceil(value);
    case Rounding::nearest: break;
    }
    return std::round(value); // halves away from zero
}

// The instant moved by `delta` minutes and `days` days, snapped to the wall clock's quarter
// hours.
std::optional<Instant> slot(Instant t, double delta, qint64 days, Rounding rule, const CivilCalendar &calendar)
{
    const double snapped = rounded((CivilDays::minute(t, calendar) + delta) / kGridMinutes, rule) * kGridMinutes;
    // Floor carries in both directions. Minute 1430 plus 20 snaps to 1455, which is day +1 at
    // 00:15; minute 5 minus 20 snaps to -15, which is day -1 at 23:45.
    const double carry = std::floor(snapped / 1440.0);
    // Converting a double outside the qint64 range is undefined, so such a carry is refused before
    // the cast below.
    const double limit = std::ldexp(1.0, 63);
    if (!std::isfinite(carry) || !(carry > -limit && carry < limit))
        return std::nullopt;
    const auto base = calendar.addingDays(calendar.startOfDay(t), days);
    if (!base)
        return std::nullopt;
    const auto target = calendar.addingDays(*base, static_cast<qint64>(carry));
    if (!target)
        return std::nullopt;
    const int remainder = std::clamp(static_cast<int>(snapped - carry * 1440.0), 0, 1439);
    // Adding no days must keep the instant: a wall-time round trip would move the second
    // pass of a repeated hour to the first.
    const Instant moved = days == 0 ? t : calendar.addingDays(t, days).value_or(t);
    // The unsnapped target in elapsed time; it serves only to choose between the two passes.
    const Instant expected = moved + Seconds(delta * 60.0);

    const auto passes = wallTimePasses(calendar, calendar.date(*target), remainder / 60, remainder % 60);
    if (!passes)
        return std::nullopt;
    const double toFirst = std::abs(unixSeconds(passes->first) - unixSeconds(expected));
    const double toLast = std::abs(unixSeconds(passes->last) - unixSeconds(expected));
    // A tie takes the first pass, which covers every time that occurs once, as both passes are
    // then equal.
    return toLast < toFirst ? passes->last : passes->first;
}

} // namespace

QRectF resizeBand(EventDrag kind, const QRectF &bounds)
{
    // The cap of a third leaves a body to grab in short blocks: at a height of 24 each band is 8
    // and so is the middle.
    const double height = std::min(16.0, std::max(0.0, bounds.height()) / 3.0);
    const double top = kind == EventDrag::start ? bounds.top() : bounds.bottom() - height;
    return QRectF(bounds.left(), top, bounds.width(), height);
}

bool containsPoint(const QRectF &rect, QPointF point)
{
    return point.x() >= rect.left() && point.x() < rect.right() && point.y() >= rect.top() && point.y() < rect.bottom();
}

EventDrag eventDrag(QPointF point, const QRectF &bounds, bool canResizeStart, bool canResizeEnd)
{
    if (canResizeStart && containsPoint(resizeBand(EventDrag::start, bounds), point))
        return EventDrag::start;
    if (canResizeEnd && containsPoint(resizeBand(EventDrag::end, bounds), point))
        return EventDrag::end;
    return EventDrag::move;
}

bool isUsableRect(const QRectF &rect)
{
    return std::isfinite(rect.left()) && std::isfinite(rect.top()) && std::isfinite(rect.right()) &&
        std::isfinite(rect.bottom()) && rect.width() > 0 && rect.height() > 0;
}

std::optional<QRectF> cursorRect(const QRectF &rect, const QRectF &bounds, const QRectF &visible)
{
    // The inputs are checked before intersecting because QRectF normalizes negative sizes, which
    // could turn an invalid rectangle into a usable one.
    if (!isUsableRect(rect) || !isUsableRect(bounds) || !isUsableRect(visible))
        return std::nullopt;
    const QRectF clipped = rect.intersected(bounds).intersected(visible);
    if (!isUsableRect(clipped))
        return std::nullopt;
    return clipped;
}

std::optional<DateInterval> draggedInterval(Instant start, Instant end, EventDrag kind, double deltaMinutes, qint64 dayOffset,
                                            const CivilCalendar &calendar)
{
    if (!(start < end) || !std::isfinite(deltaMinutes) || !isFinite(start) || !isFinite(end))
        return std::nullopt;
    switch (kind) {
    case EventDrag::start: {
        const auto moved = slot(start, deltaMinutes, 0, Rounding::nearest, calendar);
        // Rounding down keeps the minimum length when the end is off the grid: for an end at 11:05
        // the limit is 10:50, snapped to 10:45. A start dragged past that stops there.
        const auto limit = slot(end - Seconds(kMinimumEdgeSeconds), 0, 0, Rounding::down, calendar);
        if (!moved || !limit)
            return std::nullopt;
        return DateInterval{std::min(*moved, *limit), end};
    }
    case EventDrag::end: {
        const auto moved = slot(end, deltaMinutes, 0, Rounding::nearest, calendar);
        // Rounds up for the same reason: a start at 10:05 gives 10:20, so the end stops at 10:30.
        const auto limit = slot(start + Seconds(kMinimumEdgeSeconds), 0, 0, Rounding::up, calendar);
        if (!moved || !limit)
            return std::nullopt;
        return DateInterval{start, std::max(*moved, *limit)};
    }
    case EventDrag::move: break;
    }
    const auto moved = slot(start, deltaMinutes, dayOffset, Rounding::nearest, calendar);
    if (!moved)
        return std::nullopt;
    // Only the start is snapped and the elapsed length is kept: 10:05 to 10:50 moved by 20 minutes
    // becomes 10:30 to 11:15.
    return DateInterval{*moved, *moved + (end - start)};
}

Instant instant(Instant projectionDay, double timelineY, double hourHeight, const CivilCalendar &calendar)
{
    // The projection day is reduced to its civil day in this calendar before the height is turned
    // into a time.
    return BrisvaneTimelineCreation::start(CivilDays::civilDay(projectionDay, calendar), timelineY, hourHeight, calendar);
}

} // namespace brisvane::ScheduleLayout
