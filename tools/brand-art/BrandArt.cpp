/*
 * Paints two pictures from hard-coded geometry, so neither image files nor fonts are needed. Both
 * start from a transparent canvas and map a small design grid to pixels, which lets the same
 * shapes serve any size.
 */
#include "BrandArt.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <array>
#include <vector>

namespace brisvane::tools {

namespace {

// A new QImage holds uninitialized pixels, so the fill must come before any painting.
QImage blank(int width, int height)
{
    QImage image(width, height, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    return image;
}

// Capitals on a grid 4 wide and 6 high: each letter is a few strokes, each a list of points.
using Stroke = std::vector<QPointF>;
// y grows downwards, as in QPainter. A character without a case gives no strokes and leaves a gap
// in the word.
std::vector<Stroke> letter(char c)
{
    switch (c) {
    case 'Q':
        return {{{2, 0}, {0.6, 0.5}, {0, 3}, {0.6, 5.5}, {2, 6}, {3.4, 5.5}, {4, 3}, {3.4, 0.5}, {2, 0}},
                {{2.6, 4.2}, {4.2, 6.4}}};
    case 'U': return {{{0, 0}, {0, 4.5}, {0.7, 5.7}, {2, 6}, {3.3, 5.7}, {4, 4.5}, {4, 0}}};
    case 'O': return {{{2, 0}, {0.6, 0.5}, {0, 3}, {0.6, 5.5}, {2, 6}, {3.4, 5.5}, {4, 3}, {3.4, 0.5}, {2, 0}}};
    case 'R': return {{{0, 6}, {0, 0}, {2.6, 0}, {3.6, 0.6}, {3.8, 1.6}, {3.6, 2.6}, {2.6, 3.2}, {0, 3.2}}, {{2.2, 3.2}, {4, 6}}};
    case 'L': return {{{0, 0}, {0, 6}, {3.8, 6}}};
    case 'E': return {{{3.8, 0}, {0, 0}, {0, 6}, {3.8, 6}}, {{0, 3}, {3, 3}}};
    case 'N': return {{{0, 6}, {0, 0}, {4, 6}, {4, 0}}};
    default: return {};
    }
}

} // namespace

QImage drawBrandFlag(int side)
{
    QImage image = blank(side, side);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    // From here on coordinates run from 0 to 100, pen widths included: at side 129 the 6-unit
    // staff is about 7.7 pixels wide.
    p.scale(side / 100.0, side / 100.0);
    // The staff.
    p.setPen(QPen(QColor(0x4a, 0x43, 0x52), 6, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(18, 10), QPointF(18, 92));
    // The cloth, waving a little.
    QPainterPath cloth;
    cloth.moveTo(21, 14);
    cloth.cubicTo(45, 6, 60, 22, 88, 14);
    cloth.lineTo(88, 62);
    // The upper edge moved down by 48 and drawn backwards, so the cloth keeps the same height
    // along its whole length.
    cloth.cubicTo(60, 70, 45, 54, 21, 62);
    cloth.closeSubpath();
    QLinearGradient fill(21, 14, 88, 62);
    fill.setColorAt(0, QColor(0x6d, 0x4f, 0xa8));
    fill.setColorAt(1, QColor(0x2f, 0x8f, 0x86));
    p.fillPath(cloth, fill);
    // A crescent in the cloth.
    QPainterPath moon;
    moon.addEllipse(QPointF(54, 38), 14, 14);
    QPainterPath bite;
    bite.addEllipse(QPointF(60, 34), 12, 12);
    // The bite's centre is up and to the right of the moon's and its circle reaches past the rim,
    // so the crescent opens that way.
    p.fillPath(moon.subtracted(bite), QColor(0xfb, 0xf6, 0xe9));
    return image;
}

QImage drawBrandWordmark(int width, int height)
{
    QImage image = blank(width, height);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    const char *name = "QUORLEN";
    // Must equal the length of the name, since it sets both the centring and the loop's end.
    const int letters = 7;
    // Letters 4 units wide with 1.6 between them, 6 high, centred.
    const double units = letters * 4 + (letters - 1) * 1.6;
    // The tighter limit wins. For 444 by 162 the word is 37.6 units wide, so width allows 10.6
    // pixels a unit and height 13.5; 10.6 is used.
    const double unit = std::min(width * 0.9 / units, height * 0.5 / 6);
    const double left = (width - units * unit) / 2;
    const double top = (height - 6 * unit) / 2;
    p.setPen(QPen(QColor(0x3b, 0x35, 0x42), unit * 0.9, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    for (int i = 0; i < letters; ++i) {
        // 5.6 is one letter's width plus the gap, 4 + 1.6.
        const double x = left + i * 5.6 * unit;
        for (const Stroke &stroke : letter(name[i])) {
            // One path per stroke gives round joins inside it and lifts the pen before the next.
            QPainterPath path;
            for (size_t k = 0; k < stroke.size(); ++k) {
                const QPointF point(x + stroke[k].x() * unit, top + stroke[k].y() * unit);
                if (k == 0)
                    path.moveTo(point);
                else
                    path.lineTo(point);
            }
            p.drawPath(path);
        }
    }
    return image;
}

} // namespace brisvane::tools
