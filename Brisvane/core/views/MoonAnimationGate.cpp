/*
 * Runs a repaint timer while the caller's predicate, told whether the item is on screen, agrees.
 * Changes of item visibility, window or window visibility ask it again.
 */
#include "MoonAnimationGate.h"

#include <QQuickWindow>

MoonAnimationGate::MoonAnimationGate(QQuickItem *item, std::function<bool(bool)> wanted)
    : QObject(item)
    , m_item(item)
    , m_wanted(std::move(wanted))
{
    m_timer.setInterval(1000 / 15);
    connect(&m_timer, &QTimer::timeout, item, [item] { item->update(); });
    connect(item, &QQuickItem::visibleChanged, this, &MoonAnimationGate::refresh);
    // The item may join or change windows later, so each window is hooked on arrival; the unique
    // connection stops a returning window from being hooked twice.
    connect(item, &QQuickItem::windowChanged, this, [this](QQuickWindow *window) {
        if (window)
            connect(window, &QWindow::visibleChanged, this, &MoonAnimationGate::refresh, Qt::UniqueConnection);
        refresh();
    });
}

bool MoonAnimationGate::itemIsVisible() const
{
    return m_item && m_item->isVisible() && m_item->window() && m_item->window()->isVisible();
}

void MoonAnimationGate::refresh()
{
    const bool run = m_wanted(itemIsVisible());
    if (run && !m_timer.isActive())
        m_timer.start();
    else if (!run && m_timer.isActive())
        m_timer.stop();
    // One more repaint even when the timer stops, so the still look gets drawn.
    if (m_item)
        m_item->update();
}
