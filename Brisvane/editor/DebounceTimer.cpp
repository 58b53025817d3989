#include "editor/DebounceTimer.h"

namespace brisvane {

QtDebounceTimer::QtDebounceTimer()
{
    m_timer.setSingleShot(true);
    m_timer.setTimerType(Qt::PreciseTimer);
    QObject::connect(&m_timer, &QTimer::timeout, [this] {
        // Taken out first: the call may start the timer again.
        const auto fired = std::exchange(m_fired, nullptr);
        if (fired)
            fired();
    });
}

void QtDebounceTimer::start(std::chrono::milliseconds delay, std::function<void()> fired)
{
    m_fired = std::move(fired);
    m_timer.start(delay);
}

void QtDebounceTimer::stop()
{
    m_timer.stop();
    m_fired = nullptr;
}

} // namespace brisvane
