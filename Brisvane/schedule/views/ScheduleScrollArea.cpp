/*
 * Filters the wheel events of the window it is in and offers them to a scroll capture, whose
 * reports move and settle the surface's day strip. The window is followed through scene changes
 * and the capture is made anew for each surface, so either can come first. Paging is switched on
 * and off from the surface's state and this item's visibility.
 */
#include "schedule/views/ScheduleScrollArea.h"

#include <QQuickWindow>
#include <QWheelEvent>

using namespace brisvane;

ScheduleScrollArea::ScheduleScrollArea(QQuickItem *parent)
    : QQuickItem(parent)
{
}

// Watching no window takes the event filter and the connections off the present one.
ScheduleScrollArea::~ScheduleScrollArea() { watch(nullptr); }

void ScheduleScrollArea::setSurface(ScheduleSurface *surface)
{
    if (surface == m_surface)
        return;
    // Drops both state connections at once, so the old surface can no longer switch the new
    // capture.
    if (m_surface)
        disconnect(m_surface, nullptr, this, nullptr);
    if (m_capture)
        m_capture->removeMonitor();
    m_capture.reset();
    m_surface = surface;
    if (m_surface) {
        m_capture = std::make_unique<ScheduleScrollCapture>(m_surface->clock());
        // The callbacks hold a guarded pointer and test it at each call, since the surface is not
        // owned here and may be destroyed first.
        const QPointer<ScheduleSurface> target = m_surface;
        m_capture->onDelta = [target](double delta) {
            if (target)
                target->scrollDelta(delta);
        };
        m_capture->onEnd = [target] {
            if (target)
                target->endScroll();
        };
        connect(m_surface, &ScheduleSurface::stateChanged, this, &ScheduleScrollArea::updateEnabled);
        // pagingEnabled() also depends on the drag preview and the scope question, so a time
        // change must refresh the capture too.
        connect(m_surface, &ScheduleSurface::timeChangeChanged, this, &ScheduleScrollArea::updateEnabled);
        updateEnabled();
    }
    emit surfaceChanged();
}

void ScheduleScrollArea::updateEnabled()
{
    if (m_capture && m_surface)
        m_capture->setEnabled(m_surface->pagingEnabled() && isVisible());
}

void ScheduleScrollArea::itemChange(ItemChange change, const ItemChangeData &data)
{
    if (change == ItemSceneChange)
        watch(data.window);
    else if (change == ItemVisibleHasChanged)
        updateEnabled();
    QQuickItem::itemChange(change, data);
}

void ScheduleScrollArea::watch(QQuickWindow *window)
{
    // Installing is done once for each window, so the connection below is not made twice.
    if (window == m_window)
        return;
    if (m_window) {
        m_window->removeEventFilter(this);
        disconnect(m_window, nullptr, this, nullptr);
    }
    if (m_capture)
        m_capture->removeMonitor();
    m_window = window;
    if (!m_window)
        return;
    m_window->installEventFilter(this);
    // Losing focus in the middle of a sideways scroll settles the strip.
    connect(m_window, &QWindow::activeChanged, this, [this] {
        if (m_window && !m_window->isActive() && m_capture)
            m_capture->interrupt();
    });
}

bool ScheduleScrollArea::eventFilter(QObject *watched, QEvent *event)
{
    if (watched != m_window || event->type() != QEvent::Wheel || !m_capture)
        return QQuickItem::eventFilter(watched, event);
    const auto *wheel = static_cast<QWheelEvent *>(event);
    // The phase reader is a member and stays the same from one event to the next.
    ScrollWheelEvent input = m_phases.read(wheel->phase(), wheel->pixelDelta(), wheel->angleDelta());
    input.inKeyWindowOfView = m_window->isActive();
    // The window's wheel events carry window coordinates, which are the scene's. Events outside
    // the area still go to the capture, marked as such, so that it makes the decision.
    input.insideView = isVisible() && boundingRect().contains(mapFromScene(wheel->position()));
    // True ends the event here, before the window delivers it to an item; false lets it go on to
    // the views below.
    return m_capture->handle(input);
}
