#include "RoundedShadow.h"

#include <QPainter>
#include <QQuickWindow>
#include <algorithm>
#include <cmath>

namespace {

// How far a point lies outside a rectangle with rounded corners (negative inside), the
// rectangle given by its middle and half its size.
double outside(QPointF point, QPointF middle, QSizeF half, double radius)
{
    const double qx = std::abs(point.x() - middle.x()) - (half.width() - radius);
    const double qy = std::abs(point.y() - middle.y()) - (half.height() - radius);
    return std::hypot(std::max(qx, 0.0), std::max(qy, 0.0)) + std::min(std::max(qx, qy), 0.0) - radius;
}

} // namespace

RoundedShadow::RoundedShadow(QQuickItem *parent)
    : QQuickPaintedItem(parent)
{
    setAcceptedMouseButtons(Qt::NoButton);
    connect(this, &QQuickItem::widthChanged, this, &RoundedShadow::remake);
    connect(this, &QQuickItem::heightChanged, this, &RoundedShadow::remake);
    connect(this, &RoundedShadow::changed, this, &RoundedShadow::remake);
}

void RoundedShadow::setRadius(double radius)
{
    if (m_radius == radius)
        return;
    m_radius = radius;
    Q_EMIT changed();
}

void RoundedShadow::setBlur(double blur)
{
    if (m_blur == blur)
        return;
    m_blur = blur;
    Q_EMIT changed();
}

void RoundedShadow::setColor(const QColor &color)
{
    if (m_color == color)
        return;
    m_color = color;
    Q_EMIT changed();
}

void RoundedShadow::remake()
{
    m_shadow = {};
    update();
}

void RoundedShadow::paint(QPainter *painter)
{
    const double scale = window() ? window()->effectiveDevicePixelRatio() : 1.0;
    const QSize pixels = (size() * scale).toSize();
    const QSizeF half = size() / 2 - QSizeF(spread(), spread());
    if (pixels.isEmpty() || half.isEmpty())
        return;
    if (m_shadow.size() != pixels) {
        m_shadow = QImage(pixels, QImage::Format_ARGB32_Premultiplied);
        m_shadow.setDevicePixelRatio(scale);
        const QPointF middle(width() / 2, height() / 2);
        const double radius = std::clamp(m_radius, 0.0, std::min(half.width(), half.height()));
        const double deviation = std::max(m_blur / 2, 0.01);
        const QRgb shade = m_color.rgba();
        const QRgb whole = qPremultiply(shade);
        // Most of the image lies this deep inside the shape, where the shadow is whole to the
        // last step of alpha: no need to blur it pixel by pixel.
        const double solid = 4 * deviation;
        for (int y = 0; y < pixels.height(); ++y) {
            auto *line = reinterpret_cast<QRgb *>(m_shadow.scanLine(y));
            for (int x = 0; x < pixels.width(); ++x) {
                const QPointF at((x + 0.5) / scale, (y + 0.5) / scale);
                const double inset =
                    std::max(std::abs(at.x() - middle.x()) - half.width(), std::abs(at.y() - middle.y()) - half.height());
                if (inset < -(radius + solid)) {
                    line[x] = whole;
                    continue;
                }
                // A straight edge blurred by a gaussian; close enough round the corners.
                const double cover = 0.5 * std::erfc(outside(at, middle, half, radius) / (deviation * std::sqrt(2.0)));
                const int alpha = int(std::lround(qAlpha(shade) * cover));
                line[x] = qPremultiply(qRgba(qRed(shade), qGreen(shade), qBlue(shade), alpha));
            }
        }
    }
    painter->drawImage(QRectF(0, 0, width(), height()), m_shadow);
}
