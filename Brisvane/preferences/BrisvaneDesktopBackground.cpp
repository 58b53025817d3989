/*
 * Draws the sky backdrop from three stored inputs: the settings, the weather snapshot and an
 * optional fixed time. The setters store an input and ask for a repaint; paint() then plans the
 * sky from those inputs and draws the rendered image over the item.
 */
#include "BrisvaneDesktopBackground.h"

#include "preferences/BrisvaneDesktopSkyPainter.h"

#include <QPainter>

namespace brisvane {

BrisvaneDesktopBackground::BrisvaneDesktopBackground(QQuickItem *parent)
    : QQuickPaintedItem(parent)
{
    setAcceptedMouseButtons(Qt::NoButton);
    setAcceptHoverEvents(false);
    // This promise holds because renderDesktopSky returns an image without transparency that
    // covers the whole item.
    setOpaquePainting(true);
}

void BrisvaneDesktopBackground::setConfiguration(const BrisvaneBackgroundConfiguration &configuration)
{
    if (configuration == m_configuration)
        return;
    m_configuration = configuration;
    update();
}

void BrisvaneDesktopBackground::setSnapshot(const std::optional<BrisvaneAmbientSnapshot> &snapshot)
{
    if (snapshot == m_snapshot)
        return;
    m_snapshot = snapshot;
    update();
}

void BrisvaneDesktopBackground::setFixedNow(std::optional<Instant> now)
{
    m_fixedNow = now;
    update();
}

void BrisvaneDesktopBackground::paint(QPainter *painter)
{
    const QSizeF area(width(), height());
    if (area.isEmpty())
        return;
    const BrisvaneDesktopSkyPlan plan =
        planDesktopSky(m_configuration, m_snapshot, m_fixedNow.value_or(currentInstant()), CivilCalendar::current());
    // Rendering at the device's own pixel ratio keeps the image sharp on dense screens; 1.0 is
    // used when the painter has no device.
    const qreal ratio = painter->device() ? painter->device()->devicePixelRatioF() : 1.0;
    painter->drawImage(QPointF(0, 0), renderDesktopSky(plan, area, ratio));
}

} // namespace brisvane
