/*
 * Keeps one QTimer for each pending callback in a hash keyed by token; whichever of firing and
 * cancelling takes the entry out first settles the outcome.
 */
#include "schedule/ScheduleClock.h"

#include <QTimer>

namespace brisvane {

ScheduleClock::~ScheduleClock() = default;

QtScheduleClock::QtScheduleClock(QObject *parent)
    : QObject(parent)
{
}

// The timers have no QObject parent, so those still pending are deleted here.
QtScheduleClock::~QtScheduleClock() { qDeleteAll(m_timers); }

ScheduleClock::Milliseconds QtScheduleClock::now() const
{
    return std::chrono::duration_cast<Milliseconds>(std::chrono::steady_clock::now().time_since_epoch());
}

ScheduleClock::Token QtScheduleClock::after(Milliseconds delay, std::function<void()> fire)
{
    const Token token = m_next++;
    auto *timer = new QTimer;
    timer->setSingleShot(true);
    timer->setTimerType(Qt::PreciseTimer);
    connect(timer, &QTimer::timeout, this, [this, token, fire = std::move(fire)] {
        // Taken out before fire() runs, so cancelling the spent token from inside the callback
        // does nothing. deleteLater is needed because the timer is still emitting.
        if (QTimer *spent = m_timers.take(token))
            spent->deleteLater();
        fire();
    });
    m_timers.insert(token, timer);
    timer->start(static_cast<int>(delay.count()));
    return token;
}

void QtScheduleClock::cancel(Token token)
{
    if (QTimer *timer = m_timers.take(token)) {
        timer->stop();
        timer->deleteLater();
    }
}

} // namespace brisvane
