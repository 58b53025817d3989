#pragma once

#include <QObject>
#include <QTimer>

namespace brisvane {

class AmbientWeather;

// While a window's scene is active: start the weather model, then refresh it each time its
// own delay has passed, reading the delay anew before every wait. Every change of the scene
// phase ends the loop at once, without a last refresh.
class WeatherLoop : public QObject
{
    Q_OBJECT

public:
    explicit WeatherLoop(AmbientWeather &weather, QObject *parent = nullptr);

    // A new loop for the phase; only an active scene runs one.
    void restart(bool sceneIsActive);
    void stop() { m_timer.stop(); }
    bool isRunning() const { return m_timer.isActive(); }
    // Milliseconds until the next refresh (for tests).
    int remainingMs() const { return m_timer.remainingTime(); }

private:
    void waitForNextRefresh();

    AmbientWeather *m_weather;
    QTimer m_timer;
};

} // namespace brisvane
