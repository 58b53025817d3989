#pragma once

#include <QList>
#include <QObject>
#include <QPointer>
#include <QTimer>
#include <functional>

class HourlyWeatherIcon;
class QQuickWindow;

// The one clock of every moving sky icon: while at least one icon moves (on screen, its
// window active, motion allowed) it redraws those icons every 50 ms, all at the same
// animation time; with none moving it does not run. Whether an icon moves is asked again
// when the icon, its window or its place on screen changes (a window's frame, as after a
// scroll). Main thread only.
class SkyIconTicker : public QObject
{
    Q_OBJECT

public:
    static constexpr int intervalMs = 50;

    explicit SkyIconTicker(QObject *parent = nullptr);
    static SkyIconTicker &shared();

    void add(HourlyWeatherIcon *icon);
    void remove(HourlyWeatherIcon *icon);

    // Seconds since 2001-01-01 UTC of the frame being drawn.
    double frameTime() const { return m_frameTime; }
    // For tests: where the time comes from.
    void setClock(std::function<double()> clock);

    bool isRunning() const { return m_timer.isActive(); }
    qsizetype movingCount() const;

    // Asks every icon again whether it moves; starts or stops the clock.
    void refresh();
    // The same, once, after the events at hand: many icons change together.
    void requestRefresh();

private:
    void tick();
    void watch(QQuickWindow *window);

    QList<HourlyWeatherIcon *> m_icons;
    QList<QPointer<QQuickWindow>> m_windows;
    QTimer m_timer;
    std::function<double()> m_clock;
    double m_frameTime = 0;
    bool m_refreshQueued = false;
};
