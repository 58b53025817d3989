/*
 * Paints a square app icon in a light or dark palette and returns it as an image. Layers go from
 * back to front: a rounded tile, stars on the dark version, a ring of thirteen discs, a sun and a
 * crescent moon overlapping it. Lengths are fractions of the requested size, so the design keeps
 * its proportions at any resolution. One painter carries its pen, brush and clip from layer to
 * layer, so the order of the steps matters.
 */
#include "AppIconArt.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>
#include <cmath>
#include <cstdint>

namespace brisvane::tools {

namespace {

// Filled by position in paletteFor. All fields share one type, so a changed order here would still
// compile and swap colours silently.
struct Palette
{
    QColor top, bottom, ring, ringLit, sunInner, sunOuter, moon, moonShade, rim;
};

Palette paletteFor(bool dark)
{
    if (dark)
        return {QColor(0x1d, 0x26, 0x3b), QColor(0x08, 0x0c, 0x17), QColor(0x8d, 0x9b, 0xb8),
                QColor(0xe8, 0xee, 0xfa), QColor(0xff, 0xd9, 0x8a), QColor(0xd9, 0x8b, 0x2b),
                QColor(0xe9, 0xed, 0xf5), QColor(0xa9, 0xb3, 0xc8), QColor(255, 255, 255, 40)};
    return {QColor(0xfb, 0xf4, 0xe4), QColor(0xe9, 0xd8, 0xb4), QColor(0x9a, 0x7b, 0x4f),
            QColor(0x5a, 0x43, 0x25), QColor(0xff, 0xe2, 0x8a), QColor(0xf0, 0x9a, 0x2c),
            QColor(0xf6, 0xf2, 0xe8), QColor(0xc9, 0xbe, 0xa6), QColor(0, 0, 0, 36)};
}

} // namespace

QImage drawAppIcon(int size, bool dark)
{
    const Palette p = paletteFor(dark);
    QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
    // A new QImage holds undefined pixels, and the margin around the tile is never painted, so it
    // has to be cleared.
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    const double s = size;
    const QPointF centre(s / 2, s / 2);

    // The tile.
    const QRectF tile(s * 0.06, s * 0.06, s * 0.88, s * 0.88);
    QPainterPath tilePath;
    tilePath.addRoundedRect(tile, s * 0.2, s * 0.2);
    QLinearGradient sky(tile.topLeft(), tile.bottomLeft());
    sky.setColorAt(0, p.top);
    sky.setColorAt(1, p.bottom);
    painter.fillPath(tilePath, sky);
    // The rim is stroked before the clip is set. Half its width lies outside the tile's edge and
    // would otherwise be cut off.
    painter.setPen(QPen(p.rim, s * 0.006));
    painter.drawPath(tilePath);
    painter.setClipPath(tilePath);

    // A few stars on the night tile.
    if (dark) {
        // A fixed seed gives the same sky on every run. Each star advances the state three times,
        // for x, y and radius, with the opacity (90 to 209) taken from the third value. The first
        // step gives 1025555898; shifted by 8 and taken modulo 1000 that is 77, so the first star
        // sits 7.7% across the tile.
        uint32_t state = 7;
        for (int i = 0; i < 40; ++i) {
            state = state * 1664525u + 1013904223u;
            const double x = tile.left() + (state >> 8) % 1000 / 1000.0 * tile.width();
            state = state * 1664525u + 1013904223u;
            const double y = tile.top() + (state >> 8) % 1000 / 1000.0 * tile.height();
            state = state * 1664525u + 1013904223u;
            const double r = s * (0.002 + (state >> 8) % 100 / 100.0 * 0.004);
            painter.setPen(Qt::NoPen);
            painter.setBrush(QColor(255, 255, 255, 90 + int((state >> 16) % 120)));
            painter.drawEllipse(QPointF(x, y), r, r);
        }
    }

    // Thirteen moons on a ring, the current one lit.
    const double ringRadius = s * 0.33;
    painter.setPen(QPen(p.ring, s * 0.006));
    // Without this the last star's white brush would fill the whole ring.
    painter.setBrush(Qt::NoBrush);
    painter.drawEllipse(centre, ringRadius, ringRadius);
    for (int i = 0; i < 13; ++i) {
        // Starts at the top and goes clockwise, since y points down, in steps of about 27.7
        // degrees. Disc 0, the larger lit one, is therefore at the top.
        const double angle = -M_PI / 2 + i * 2 * M_PI / 13;
        const QPointF at(centre.x() + ringRadius * std::cos(angle), centre.y() + ringRadius * std::sin(angle));
        const double r = s * (i == 0 ? 0.034 : 0.024);
        painter.setPen(Qt::NoPen);
        painter.setBrush(i == 0 ? p.ringLit : p.ring);
        painter.drawEllipse(at, r, r);
    }

    // The sun.
    const double sunRadius = s * 0.17;
    const QPointF sunCentre(centre.x() - s * 0.04, centre.y() + s * 0.03);
    QRadialGradient sun(sunCentre, sunRadius);
    sun.setColorAt(0, p.sunInner);
    sun.setColorAt(1, p.sunOuter);
    // The sun gets no outline because the pen is still off from the discs.
    painter.setBrush(sun);
    painter.drawEllipse(sunCentre, sunRadius, sunRadius);

    // The crescent moon before it.
    const double moonRadius = s * 0.12;
    const QPointF moonCentre(centre.x() + s * 0.08, centre.y() - s * 0.05);
    QPainterPath disc;
    disc.addEllipse(moonCentre, moonRadius, moonRadius);
    QPainterPath bite;
    bite.addEllipse(moonCentre + QPointF(moonRadius * 0.55, -moonRadius * 0.25), moonRadius * 0.9, moonRadius * 0.9);
    // The bite is shifted right and up and reaches past the disc's edge, leaving an open crescent
    // on the lower left. Cutting the path, rather than painting over it, lets the sun show through
    // the gap.
    const QPainterPath crescent = disc.subtracted(bite);
    QLinearGradient moonLight(moonCentre - QPointF(moonRadius, 0), moonCentre + QPointF(moonRadius, 0));
    moonLight.setColorAt(0, p.moon);
    moonLight.setColorAt(1, p.moonShade);
    painter.fillPath(crescent, moonLight);
    return image;
}

} // namespace brisvane::tools
