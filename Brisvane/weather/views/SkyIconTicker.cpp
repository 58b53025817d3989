/*
 * Keeps the list of living icons and one timer that redraws the moving ones. Window signals and
 * the icons themselves ask for a refresh, which is queued, asks each icon whether it moves, and
 * starts or stops the timer. Each tick reads the clock once, so icons painted together share one
 * time.
 */
#include "SkyIconTicker.h"

#include "HourlyWeatherIcon.h"
#include "core/Instant.h"

#include <QQuickWindow>
#include <algorithm>

SkyIconTicker::SkyIconTicker(QObject *parent)
    : QObject(parent)
    , m_clock([] { return brisvane::referenceSeconds(brisvane::currentInstant()); })
{
    m_timer.setInterval(intervalMs);
    connect(&m_timer, &QTimer::timeout, this, &SkyIconTicker::tick);
}

SkyIconTicker &SkyIconTicker::shared()
{
    static SkyIconTicker ticker;
    return ticker;
}

void SkyIconTicker::setClock(std::function<double()> clock) { m_clock = std::move(clock); }

void SkyIconTicker::add(HourlyWeatherIcon *icon)
{
    if (!m_icons.contains(icon))
        m_icons.append(icon);
    // The window is null until the icon is in a scene; refresh() tries again later.
    watch(icon->window());
}

void SkyIconTicker::remove(HourlyWeatherIcon *icon)
{
    m_icons.removeOne(icon);
    if (m_icons.isEmpty())
        m_timer.stop();
}

qsizetype SkyIconTicker::movingCount() const
{
    return std::count_if(m_icons.cbegin(), m_icons.cend(), [](const HourlyWeatherIcon *i) { return i->isMoving(); });
}

void SkyIconTicker::watch(QQuickWindow *window)
{
    // Prevents a second set of connections for a window that holds several icons.
    if (!window || m_windows.contains(window))
        return;
    m_windows.removeAll(nullptr);
    m_windows.append(window);
    const auto again = [this] { refresh(); };
    connect(window, &QWindow::activeChanged, this, again);
    connect(window, &QWindow::visibleChanged, this, again);
    // A frame may have moved icons into or out of view (a scroll, a resize); asked after the
    // frame so a tick's own redraw does not ask twice in one frame.
    connect(window, &QQuickWindow::afterAnimating, this, &SkyIconTicker::requestRefresh);
}

void SkyIconTicker::requestRefresh()
{
    if (m_refreshQueued)
        return;
    m_refreshQueued = true;
    QMetaObject::invokeMethod(this, &SkyIconTicker::refresh, Qt::QueuedConnection);
}

void SkyIconTicker::refresh()
{
    // Cleared first, so a request made during the loop queues another refresh.
    m_refreshQueued = false;
    bool any = false;
    for (HourlyWeatherIcon *icon : std::as_const(m_icons)) {
        watch(icon->window());
        // The call stands left of ||, so every icon is updated even after one is found moving.
        any = icon->updateMoving() || any;
    }
    if (any && !m_timer.isActive()) {
        // Sets the time before the first tick, so the first moving frame doesn't show an old one.
        m_frameTime = m_clock();
        m_timer.start();
    } else if (!any) {
        m_timer.stop();
    }
}

void SkyIconTicker::tick()
{
    m_frameTime = m_clock();
    for (HourlyWeatherIcon *icon : std::as_const(m_icons))
        if (icon->isMoving())
            icon->update();
}
