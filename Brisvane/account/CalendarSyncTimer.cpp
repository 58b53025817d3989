/*
 * Runs a single pending callback after a delay, and works out the growing delay between unfinished
 * runs.
 */
#include "account/CalendarSyncTimer.h"

#include <utility>

namespace brisvane {

QtCalendarSyncTimer::QtCalendarSyncTimer()
{
    m_timer.setSingleShot(true);
    QObject::connect(&m_timer, &QTimer::timeout, [this] {
        // Taken out first: the call may start the timer again.
        const auto fired = std::exchange(m_fired, nullptr);
        if (fired)
            fired();
    });
}

void QtCalendarSyncTimer::start(std::chrono::milliseconds delay, std::function<void()> fired)
{
    m_fired = std::move(fired);
    m_timer.start(delay);
}

void QtCalendarSyncTimer::stop()
{
    m_timer.stop();
    m_fired = nullptr;
}

// Gives 500 ms for 1, 1 s for 2 and 256 s for 10; from 11 on, the five-minute cap applies.
// Doubling stops there, so large counts cannot overflow.
std::chrono::milliseconds syncschedule::retryDelay(int unfinished)
{
    auto wait = debounce;
    for (int i = 1; i < unfinished && wait < longestWait; ++i)
        wait *= 2;
    return std::min(wait, longestWait);
}

} // namespace brisvane
