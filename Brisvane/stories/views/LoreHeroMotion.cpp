/*
 * Turns the moving flag into run and freeze signals for the view, while m_motion keeps the
 * progress between them. Changes before componentComplete are only stored; completion builds
 * m_motion from the duration, freezes at its first progress and starts a run if moving is set.
 */
#include "LoreHeroMotion.h"

namespace brisvane {

LoreHeroMotion::LoreHeroMotion(QObject *parent)
    : QObject(parent)
{
}

CalendarLoreClock &LoreHeroMotion::activeClock() const { return m_clock ? *m_clock : CalendarLoreClock::system(); }

void LoreHeroMotion::setMoving(bool moving)
{
    if (m_moving == moving)
        return;
    m_moving = moving;
    Q_EMIT movingChanged();
    if (!m_complete)
        return;
    if (!moving) {
        // The waiting start is dropped first, so that it cannot set the picture moving again after
        // the freeze.
        m_start.reset();
        m_motion->update(false, activeClock().now());
        Q_EMIT freeze(m_motion->progress());
    }
    started();
}

void LoreHeroMotion::setDuration(double duration)
{
    if (m_duration == duration)
        return;
    m_duration = duration;
    Q_EMIT durationChanged();
}

void LoreHeroMotion::setClock(CalendarLoreClock *clock)
{
    if (m_clock == clock)
        return;
    m_clock = clock;
    Q_EMIT clockChanged();
}

void LoreHeroMotion::componentComplete()
{
    m_complete = true;
    m_motion.emplace(m_duration);
    // A motion of zero duration shows its end framing from the first frame.
    Q_EMIT freeze(m_motion->progress());
    started();
}

void LoreHeroMotion::started()
{
    m_start.reset();
    if (!m_moving)
        return;
    // A fresh layout settles before the motion begins.
    m_start = activeClock().after(0.02, [this] {
        // When update gives no run there is nothing left to animate, so the view is set to the
        // progress reached.
        if (const auto run = m_motion->update(true, activeClock().now()))
            Q_EMIT this->run(run->from, run->seconds);
        else
            Q_EMIT freeze(m_motion->progress());
    });
}

QRectF LoreHeroMotion::framing(double frameWidth, double frameHeight, double pictureWidth, double pictureHeight,
                               double progress) const
{
    return calendarLoreHeroFraming({frameWidth, frameHeight}, {pictureWidth, pictureHeight}, progress).value_or(QRectF());
}

} // namespace brisvane
