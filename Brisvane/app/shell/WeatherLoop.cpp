/*
 * Drives the weather model with a single-shot timer that is set again after each refresh, so a
 * changed delay counts from the next wait.
 */
#include "app/shell/WeatherLoop.h"

#include "app/shell/AmbientWeather.h"

#include <algorithm>
#include <cmath>

namespace brisvane {

WeatherLoop::WeatherLoop(AmbientWeather &weather, QObject *parent)
    : QObject(parent)
    , m_weather(&weather)
{
    m_timer.setSingleShot(true);
    connect(&m_timer, &QTimer::timeout, this, [this] {
        m_weather->refreshIfAuthorized();
        waitForNextRefresh();
    });
}

void WeatherLoop::restart(bool sceneIsActive)
{
    m_timer.stop();
    if (!sceneIsActive)
        return;
    m_weather->start();
    waitForNextRefresh();
}

void WeatherLoop::waitForNextRefresh()
{
    double seconds = m_weather->automaticRefreshDelay();
    // Must come before the clamp, which lets NaN through to an undefined integer cast. A negative
    // delay becomes 0.
    if (!std::isfinite(seconds))
        seconds = AmbientWeather::kDefaultRefreshDelay;
    // Within what a timer can count (a little under 25 days).
    const double ms = std::clamp(seconds * 1000.0, 0.0, 2.0e9);
    m_timer.start(static_cast<int>(ms));
}

} // namespace brisvane
