/*
 * Paints a gradient rim, a sheen and a glow over a panel of a given size. A new panel size moves
 * and resizes the item to the rectangle holding both panel and glow frame. Painting then shifts
 * the origin back by that same rectangle, so all shapes are drawn in panel coordinates. Both steps
 * must use the same rectangle, or the light slides off the panel.
 */
#include "editor/views/GlassLensPainting.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>
#include <algorithm>

namespace {

QColor white(double opacity) { return QColor::fromRgbF(1, 1, 1, float(opacity)); }

QPainterPath rounded(const QRectF &rect, double radius)
{
    QPainterPath path;
    // No corner exceeds half the shorter side: a sheen 86 high gets at most 43. The rim passes its
    // radius less 0.6, so a radius of 0 arrives negative and gives a plain rectangle.
    const double r = std::clamp(radius, 0.0, std::min(rect.width(), rect.height()) / 2);
    if (r <= 0)
        path.addRect(rect);
    else
        path.addRoundedRect(rect, r, r);
    return path;
}

} // namespace

GlassLensPainting::GlassLensPainting(QQuickItem *parent)
    : QQuickPaintedItem(parent)
{
    // Decoration only: presses and hovering belong to what lies beneath.
    setAcceptedMouseButtons(Qt::NoButton);
    setAcceptHoverEvents(false);
    setAcceptTouchEvents(false);
    setAntialiasing(true);
}

void GlassLensPainting::setCornerRadius(double radius)
{
    if (qFuzzyCompare(radius, m_cornerRadius))
        return;
    m_cornerRadius = radius;
    update();
    Q_EMIT cornerRadiusChanged();
}

void GlassLensPainting::setPanelSize(QSizeF size)
{
    if (size == m_panelSize)
        return;
    m_panelSize = size;
    place();
    update();
    Q_EMIT panelSizeChanged();
}

QRectF GlassLensPainting::glowRect(QSizeF panel)
{
    return QRectF(QPointF(panel.width() - glowFrame.width(), panel.height() - glowFrame.height()), glowFrame);
}

// A 200 by 100 panel puts the glow frame at (-40, -50), so the item covers 240 by 150 from there.
QRectF GlassLensPainting::paintedRect(QSizeF panel) { return QRectF(QPointF(0, 0), panel).united(glowRect(panel)); }

void GlassLensPainting::place()
{
    const QRectF rect = paintedRect(m_panelSize);
    setPosition(rect.topLeft());
    setSize(rect.size());
}

// Source-over stands in for screen blending, which Qt Quick cannot do with what lies beneath:
// for the white parts the two are the same.
void GlassLensPainting::paint(QPainter *painter)
{
    if (m_panelSize.isEmpty())
        return;
    painter->setRenderHint(QPainter::Antialiasing);
    painter->translate(-paintedRect(m_panelSize).topLeft());
    const QRectF panel(QPointF(0, 0), m_panelSize);

    QLinearGradient rim(panel.topLeft(), panel.bottomRight());
    rim.setColorAt(0, white(0.42));
    rim.setColorAt(1.0 / 3, white(0.10));
    rim.setColorAt(2.0 / 3, QColor::fromRgbF(0.62f, 0.86f, 1.0f, 0.22f));
    rim.setColorAt(1, white(0.34));
    const double half = rimWidth / 2;
    painter->setPen(QPen(QBrush(rim), rimWidth));
    painter->setBrush(Qt::NoBrush);
    // A stroke is centred on its path, so insetting by half its width keeps the rim's outer edge
    // on the panel's edge.
    painter->drawPath(rounded(panel.adjusted(half, half, -half, -half), m_cornerRadius - half));
    painter->setPen(Qt::NoPen);

    const QRectF sheenRect(0, 0, panel.width(), sheenHeight);
    QLinearGradient sheen(sheenRect.topLeft(), sheenRect.bottomRight());
    sheen.setColorAt(0, white(0.18));
    sheen.setColorAt(1, white(0));
    painter->setBrush(sheen);
    painter->drawPath(rounded(sheenRect, m_cornerRadius));

    const QRectF glowFrameRect = glowRect(m_panelSize);
    // The radius of 170 reaches past the frame's corners, about 141 from the centre, so the
    // rounded path cuts the glow off while it is still faintly visible.
    QRadialGradient glow(glowFrameRect.center(), glowRadius);
    glow.setColorAt(0, QColor::fromRgbF(0.55f, 0.78f, 1.0f, 0.16f));
    glow.setColorAt(1, QColor::fromRgbF(0.55f, 0.78f, 1.0f, 0));
    painter->setBrush(glow);
    painter->drawPath(rounded(glowFrameRect, m_cornerRadius));
}
