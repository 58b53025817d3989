/*
 * Supplies the process-wide clock, with time counted from its creation and each wait run by its
 * own single-shot timer. The handle owns that timer, so the caller must keep it for as long as the
 * work is wanted.
 */
#include "stories/CalendarLoreClock.h"

#include <QElapsedTimer>
#include <QTimer>
#include <cmath>

namespace brisvane {

namespace {
class SystemClock final : public CalendarLoreClock
{
public:
    SystemClock() { m_started.start(); }
    double now() const override { return double(m_started.nsecsElapsed()) / 1e9; }
    Wait after(double seconds, std::function<void()> work) override
    {
        // Dropped from inside its own timeout at times: deleted later, never during it.
        std::shared_ptr<QTimer> timer(new QTimer, [](QTimer *t) {
            // Stopped at once, because the deferred deletion waits for the event loop and the
            // timer could still fire before then.
            t->stop();
            t->deleteLater();
        });
        timer->setSingleShot(true);
        timer->setTimerType(Qt::PreciseTimer);
        QObject::connect(timer.get(), &QTimer::timeout, timer.get(), std::move(work));
        timer->start(int(std::lround(seconds * 1000)));
        return timer;
    }

private:
    QElapsedTimer m_started;
};
} // namespace

CalendarLoreClock &CalendarLoreClock::system()
{
    static SystemClock clock;
    return clock;
}

} // namespace brisvane
