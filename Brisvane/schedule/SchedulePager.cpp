/*
 * Moves the day strip with scroll deltas, then runs one timed slide to a resting place and steps
 * the selected day when it ends. m_offset holds the target from the moment a slide starts, while
 * the drawn position is computed from the clock on demand. m_isSettling blocks further scrolling
 * and settling until the completion or reset() clears it.
 */
#include "schedule/SchedulePager.h"

#include "schedule/SchedulePaging.h"

#include <QEasingCurve>
#include <QPointF>
#include <algorithm>

namespace brisvane {
namespace {

// Ease-out: a cubic curve from (0, 0) through (0.58, 1) to (1, 1).
const QEasingCurve &easeOut()
{
    static const QEasingCurve curve = [] {
        QEasingCurve c(QEasingCurve::BezierSpline);
        c.addCubicBezierSegment(QPointF(0, 0), QPointF(0.58, 1), QPointF(1, 1));
        return c;
    }();
    return curve;
}

} // namespace

SchedulePager::SchedulePager(std::shared_ptr<ScheduleClock> clock)
    : m_clock(std::move(clock))
{
}

SchedulePager::~SchedulePager()
{
    // The pending callback captures this, so it must not outlive the pager.
    if (m_completion)
        m_clock->cancel(*m_completion);
}

double SchedulePager::displayedOffset() const
{
    // A zero duration means the target is already reached, and it would otherwise be a divisor
    // below.
    if (!m_slide || m_slide->duration.count() <= 0)
        return m_offset;
    const double elapsed = static_cast<double>((m_clock->now() - m_slide->startedAt).count());
    const double progress = std::clamp(elapsed / static_cast<double>(m_slide->duration.count()), 0.0, 1.0);
    return m_slide->from + (m_offset - m_slide->from) * easeOut().valueForProgress(progress);
}

void SchedulePager::scrollDelta(double delta, double dayWidth)
{
    if (m_isSettling)
        return;
    m_lastDelta = delta;
    m_offset = ScheduleLayout::pageOffset(m_offset, delta, dayWidth);
    announce();
}

void SchedulePager::settle(double dayWidth, bool reduceMotion)
{
    if (m_isSettling)
        return;
    m_isSettling = true;
    // The key is remembered so that complete() can tell whether the day changed during the slide.
    const QString dayKey = selectedDayKey ? selectedDayKey() : QString();
    const int step = ScheduleLayout::settledDayStep(m_offset, m_lastDelta, dayWidth);
    const ScheduleClock::Milliseconds duration = reduceMotion ? ScheduleClock::Milliseconds(0) : settleDuration;
    // The slide must record the current offset before the next line replaces it with the target.
    // With a width of 100, step 1 gives a target of -100.
    m_slide = Slide{m_offset, m_clock->now(), duration};
    m_offset = -step * dayWidth;
    m_completion = m_clock->after(duration, [this, dayKey, step] {
        m_completion.reset();
        complete(dayKey, step);
    });
    announce();
}

void SchedulePager::complete(const QString &dayKey, int step)
{
    m_slide.reset();
    // The step was meant for the old day, so it is dropped. The offset and the settling flag stay
    // as they are here; reset() clears them.
    if (!m_isSettling || (selectedDayKey ? selectedDayKey() : QString()) != dayKey) {
        announce();
        return;
    }
    // The day moves and the strip returns to rest together, so it stays where the slide left it.
    if (step != 0 && moveDays)
        moveDays(step);
    m_offset = 0;
    m_lastDelta = 0;
    m_isSettling = false;
    announce();
}

void SchedulePager::reset()
{
    if (m_completion)
        m_clock->cancel(*m_completion);
    // Forgetting the token lets a later settle() store its own, and stops the destructor from
    // cancelling this one again.
    m_completion.reset();
    m_slide.reset();
    m_offset = 0;
    m_lastDelta = 0;
    m_isSettling = false;
    announce();
}

void SchedulePager::announce()
{
    if (changed)
        changed();
}

} // namespace brisvane
