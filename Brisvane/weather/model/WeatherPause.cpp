#include "weather/model/WeatherPause.h"

#include <QCoro/QCoroTimer>
#include <QTimer>

namespace brisvane {

QCoro::Task<bool> cancellablePause(std::chrono::milliseconds duration, std::stop_token stop)
{
    if (stop.stop_requested())
        co_return false;
    QTimer timer;
    timer.setSingleShot(true);
    timer.start(duration);
    // A stop may come from another thread: end the wait on the timer's own.
    std::stop_callback endEarly(stop, [&timer] {
        QMetaObject::invokeMethod(
            &timer, [&timer] { timer.start(0); }, Qt::QueuedConnection);
    });
    co_await timer;
    co_return !stop.stop_requested();
}

} // namespace brisvane
