/*
 * Draws one hour's sky and decides whether it is animated or still. New art, a changed motion
 * setting, or a change of window or visibility leads to a queued refresh of the shared ticker,
 * which calls updateMoving() on its icons and runs its timer while one of them moves. Painting
 * then takes the ticker's frame time, or 0 for the still picture.
 */
#include "HourlyWeatherIcon.h"

#include "SkyIconTicker.h"
#include "weather/SkyIconDrawing.h"
#include "weather/SkyIconFrame.h"

#include <QPainter>
#include <QQuickWindow>

using namespace brisvane;

HourlyWeatherIcon::HourlyWeatherIcon(QQuickItem *parent)
    : QQuickPaintedItem(parent)
{
    SkyIconTicker::shared().add(this);
}

// The ticker holds plain pointers, so an icon must leave its list before it is gone.
HourlyWeatherIcon::~HourlyWeatherIcon() { SkyIconTicker::shared().remove(this); }

QVariant HourlyWeatherIcon::art() const { return m_art ? QVariant::fromValue(*m_art) : QVariant(); }

void HourlyWeatherIcon::setArt(const QVariant &art)
{
    std::optional<HourlyWeatherArt> next;
    if (art.metaType() == QMetaType::fromType<HourlyWeatherArt>())
        next = art.value<HourlyWeatherArt>();
    if (next == m_art)
        return;
    m_art = std::move(next);
    // Derived once per art and before artChanged, because the night property reads it.
    m_sky = m_art ? std::optional(m_art->sky()) : std::nullopt;
    emit artChanged();
    update();
    updateMoving();
    SkyIconTicker::shared().requestRefresh();
}

void HourlyWeatherIcon::setReduceMotion(bool reduceMotion)
{
    if (reduceMotion == m_reduceMotion)
        return;
    m_reduceMotion = reduceMotion;
    emit reduceMotionChanged();
    updateMoving();
    SkyIconTicker::shared().requestRefresh();
}

bool HourlyWeatherIcon::isShown() const
{
    const QQuickWindow *w = window();
    if (!isVisible() || !w || !w->isVisible())
        return false;
    if (m_art && !m_art->observesScrollVisibility)
        return true;
    // Starts as the whole window and shrinks with each clipping ancestor, all in scene
    // coordinates, so nested clips combine.
    QRectF area(QPointF(0, 0), w->size());
    for (const QQuickItem *parent = parentItem(); parent; parent = parent->parentItem())
        if (parent->clip())
            area = area.intersected(parent->mapRectToScene(QRectF(0, 0, parent->width(), parent->height())));
    const QRectF placed = mapRectToScene(QRectF(0, 0, width(), height()));
    return skyIcon::visibleFraction(placed, area) >= skyIcon::visibleThreshold;
}

bool HourlyWeatherIcon::updateMoving()
{
    const bool moving = m_art && !m_reduceMotion && window() && window()->isActive() && isShown();
    if (moving != m_moving) {
        m_moving = moving;
        emit movingChanged();
        // Needed on stopping too: ticks skip icons that don't move, so the last animated frame
        // would otherwise stay.
        update();
    }
    return moving;
}

void HourlyWeatherIcon::itemChange(ItemChange change, const ItemChangeData &value)
{
    QQuickPaintedItem::itemChange(change, value);
    if (change == ItemSceneChange || change == ItemVisibleHasChanged)
        SkyIconTicker::shared().requestRefresh();
}

void HourlyWeatherIcon::paint(QPainter *painter)
{
    if (!m_art || !m_sky)
        return;
    skyIcon::paint(*painter, size(), m_art->hour, *m_sky, m_moving ? SkyIconTicker::shared().frameTime() : 0);
}
