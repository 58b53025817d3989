/*
 * Paints a rectangle with one rounded bottom corner, first the fill and then the stroke. The
 * setters go through assign, which asks for a repaint only on a real change, and paint builds its
 * path anew from the current fields and item size.
 */
#include "month/views/CornerTab.h"

#include <QPainter>
#include <algorithm>

CornerTab::CornerTab(QQuickItem *parent)
    : QQuickPaintedItem(parent)
{
    setAntialiasing(true);
}

template <typename T>
void CornerTab::assign(T &field, const T &value)
{
    if (field == value)
        return;
    field = value;
    update();
    Q_EMIT changed();
}

void CornerTab::setFillColor(const QColor &v) { assign(m_fill, v); }
void CornerTab::setStrokeColor(const QColor &v) { assign(m_stroke, v); }
void CornerTab::setStrokeWidth(double v) { assign(m_strokeWidth, v); }
void CornerTab::setRadius(double v) { assign(m_radius, v); }
void CornerTab::setRoundsBottomLeading(bool v) { assign(m_bottomLeading, v); }

QPainterPath CornerTab::outline(const QRectF &rect, double radius, bool bottomLeading)
{
    // Keeps the arc inside the rectangle: at 40 by 16 a radius of 12 becomes 8.
    const double r = std::clamp(radius, 0.0, std::min(rect.width(), rect.height()) / 2);
    QPainterPath path;
    if (bottomLeading) {
        path.moveTo(rect.topLeft());
        path.lineTo(rect.topRight());
        path.lineTo(rect.bottomRight());
        path.lineTo(rect.left() + r, rect.bottom());
        // Qt counts angles anticlockwise from three o'clock, so this runs from the bottom of the
        // circle (270) clockwise to its left side. Closing the path then draws the left edge.
        path.arcTo(QRectF(rect.left(), rect.bottom() - 2 * r, 2 * r, 2 * r), 270, -90);
    } else {
        path.moveTo(rect.topLeft());
        path.lineTo(rect.topRight());
        path.lineTo(rect.right(), rect.bottom() - r);
        path.arcTo(QRectF(rect.right() - 2 * r, rect.bottom() - 2 * r, 2 * r, 2 * r), 0, -90);
        path.lineTo(rect.bottomLeft());
    }
    path.closeSubpath();
    return path;
}

void CornerTab::paint(QPainter *painter)
{
    // The stroke stays inside the item, as the outline of a shape drawn in its own frame.
    const double inset = m_strokeWidth / 2;
    const QRectF rect = QRectF(0, 0, width(), height()).adjusted(inset, inset, -inset, -inset);
    // An item no larger than its stroke leaves nothing to draw, and the clamp in outline needs an
    // upper bound that is not negative.
    if (rect.isEmpty())
        return;
    const QPainterPath path = outline(rect, m_radius, m_bottomLeading);
    painter->setRenderHint(QPainter::Antialiasing);
    painter->fillPath(path, m_fill);
    if (m_strokeWidth > 0 && m_stroke.alpha() > 0)
        painter->strokePath(path, QPen(m_stroke, m_strokeWidth));
}
