/*
 * Paints one LoreScene into an image, layer over layer, from the sky gradient to darkened edges.
 * paintLoreScene makes one generator from the scene's seed and lends it by reference to the
 * helpers, so their draws form a single sequence: adding or dropping a draw in one helper changes
 * what later helpers paint at random. The helpers also share the painter and leave its pen and
 * brush as they last set them. Scene positions are fractions of the picture, while many widths and
 * offsets are plain pixels.
 */
#include "LoreArt.h"

#include "LoreRunes.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>
#include <QtMath>

namespace brisvane::tools {

// The state steps by an odd constant and wraps at 64 bits, so it comes round after 2^64 calls; the
// mixing touches only the returned copy.
quint64 LoreRandom::next()
{
    quint64 z = (m_state += 0x9E3779B97F4A7C15ULL);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
    return z ^ (z >> 31);
}

// Keeps the upper 53 bits, as many as a double holds exactly, and divides by 2^53 for a fraction
// from 0 to just under 1. Each call uses up one draw, even when low equals high.
double LoreRandom::between(double low, double high) { return low + (high - low) * double(next() >> 11) / double(1ULL << 53); }

quint64 loreSeed(const QString &text)
{
    quint64 hash = 0xCBF29CE484222325ULL;
    for (const char c : text.toUtf8()) {
        // char may be signed; without the cast a byte above 127 would be sign-extended and flip
        // the upper hash bits too, giving other seeds on some platforms.
        hash ^= quint8(c);
        hash *= 0x100000001B3ULL;
    }
    return hash;
}

namespace {

void paintStars(QPainter &p, LoreRandom &rng, int count, QSizeF size)
{
    p.setPen(Qt::NoPen);
    for (int i = 0; i < count; ++i) {
        const QPointF at(rng.between(0, size.width()), rng.between(0, size.height() * 0.8));
        // About one star in twenty is twice as large: radius 0.96 to 2.4 pixels instead of 0.48 to
        // 1.2.
        const double r = rng.between(0.4, 1.0) * (rng.between(0, 1) < 0.05 ? 2.4 : 1.2);
        p.setBrush(QColor::fromRgbF(1, 1, rng.between(0.85, 1), float(rng.between(0.35, 0.95))));
        p.drawEllipse(at, r, r);
    }
}

void paintAurora(QPainter &p, LoreRandom &rng, const QColor &colour, QSizeF size)
{
    for (int band = 0; band < 3; ++band) {
        QPainterPath ribbon;
        const double base = size.height() * rng.between(0.15, 0.45);
        ribbon.moveTo(0, base);
        for (int k = 1; k <= 4; ++k)
            ribbon.quadTo(size.width() * (k - 0.5) / 4, base + rng.between(-90, 90), size.width() * k / 4.0,
                          base + rng.between(-40, 40));
        QColor glow = colour;
        glow.setAlphaF(float(rng.between(0.18, 0.35)));
        // The thick translucent stroke is the ribbon itself; with a brush set, the open path would
        // be filled as an area as well.
        p.setPen(QPen(glow, rng.between(30, 70), Qt::SolidLine, Qt::RoundCap));
        p.setBrush(Qt::NoBrush);
        p.drawPath(ribbon);
    }
}

void paintSun(QPainter &p, QPointF at, double radius)
{
    QRadialGradient halo(at, radius * 4);
    halo.setColorAt(0, QColor(255, 236, 170, 200));
    halo.setColorAt(0.3, QColor(255, 190, 90, 90));
    halo.setColorAt(1, QColor(255, 160, 60, 0));
    p.setPen(Qt::NoPen);
    p.setBrush(halo);
    p.drawEllipse(at, radius * 4, radius * 4);
    p.setBrush(QColor(255, 246, 214));
    p.drawEllipse(at, radius, radius);
}

// The lit part of the disc: a half disc joined to a half ellipse whose width follows the phase.
void paintMoon(QPainter &p, QPointF at, double radius, double phase)
{
    QRadialGradient glow(at, radius * 2.6);
    // Lit share of the disc: 0 at phase 0, 0.5 at 0.25 and 1 at 0.5, so the glow vanishes with a
    // new moon.
    const double lit = (1 - qCos(2 * M_PI * phase)) / 2;
    glow.setColorAt(0, QColor::fromRgbF(0.95f, 0.93f, 0.85f, float(0.35 * lit)));
    glow.setColorAt(1, QColor(240, 236, 220, 0));
    p.setPen(Qt::NoPen);
    p.setBrush(glow);
    p.drawEllipse(at, radius * 2.6, radius * 2.6);
    // The whole disc is laid down dark first, which hides the stars behind the unlit part.
    p.setBrush(QColor(40, 44, 60));
    p.drawEllipse(at, radius, radius);

    const bool waxing = phase < 0.5;
    const double terminator = radius * qCos(2 * M_PI * phase); // + : crescent, - : gibbous
    QPainterPath litPath;
    const QRectF disc(at.x() - radius, at.y() - radius, 2 * radius, 2 * radius);
    litPath.moveTo(at.x(), at.y() - radius);
    // Arc angles run counterclockwise from the right, so from the top -180 follows the right limb
    // down and 180 the left one. A waxing moon is lit on the right.
    litPath.arcTo(disc, 90, waxing ? -180 : 180);
    const QRectF inner(at.x() - qAbs(terminator), at.y() - radius, 2 * qAbs(terminator), 2 * radius);
    const bool bulgesOut = terminator < 0;
    // Goes back from bottom to top along the half ellipse. At phase 0.14 the terminator is about
    // 0.64 radius and the sweep returns on the right, beside the lit limb, leaving a crescent; at
    // 0.62 it also returns on the right, but the lit limb is the left one, so the shape bulges
    // past the middle.
    litPath.arcTo(inner, -90, (waxing == bulgesOut) ? -180 : 180);
    litPath.closeSubpath();
    QRadialGradient surface(at - QPointF(radius * 0.3, radius * 0.3), radius * 1.4);
    surface.setColorAt(0, QColor(250, 248, 236));
    surface.setColorAt(1, QColor(200, 196, 182));
    p.setBrush(surface);
    p.drawPath(litPath);
}

void paintMeteors(QPainter &p, LoreRandom &rng, const LoreScene &scene, QSizeF size)
{
    const QPointF radiant(scene.radiant.x() * size.width(), scene.radiant.y() * size.height());
    for (int i = 0; i < scene.meteors; ++i) {
        const double angle = rng.between(0, 2 * M_PI);
        const double from = rng.between(60, 260);
        const double length = rng.between(40, 140);
        const QPointF dir(qCos(angle), qSin(angle));
        // Tail and head lie on one ray from the radiant, the tail nearer, so the streaks seem to
        // fly out of that point.
        const QPointF tail = radiant + dir * from;
        const QPointF head = tail + dir * length;
        QLinearGradient streak(tail, head);
        streak.setColorAt(0, QColor(255, 255, 255, 0));
        streak.setColorAt(1, QColor(255, 250, 230, 230));
        p.setPen(QPen(QBrush(streak), rng.between(1.2, 2.6), Qt::SolidLine, Qt::RoundCap));
        p.drawLine(tail, head);
    }
}

void paintComet(QPainter &p, LoreRandom &rng, QSizeF size)
{
    const QPointF head(size.width() * rng.between(0.55, 0.75), size.height() * rng.between(0.25, 0.4));
    // Points up and to the left. With the head at 0.55 to 0.75 of the width, the tip lands at 0.10
    // to 0.30, inside the picture.
    const QPointF away(-size.width() * 0.45, -size.height() * rng.between(0.05, 0.2));
    QPainterPath tail;
    tail.moveTo(head + QPointF(0, -6));
    tail.quadTo(head + away * 0.5 + QPointF(0, -30), head + away);
    tail.quadTo(head + away * 0.5 + QPointF(0, 30), head + QPointF(0, 6));
    tail.closeSubpath();
    QLinearGradient fade(head, head + away);
    fade.setColorAt(0, QColor(200, 235, 255, 200));
    fade.setColorAt(1, QColor(120, 180, 255, 0));
    p.setPen(Qt::NoPen);
    p.setBrush(fade);
    p.drawPath(tail);
    QRadialGradient coma(head, 14);
    coma.setColorAt(0, QColor(255, 255, 255));
    coma.setColorAt(1, QColor(160, 220, 255, 0));
    p.setBrush(coma);
    p.drawEllipse(head, 14, 14);
}

QPainterPath ridge(LoreRandom &rng, QSizeF size, double base, double roughness, int points)
{
    QPainterPath land;
    land.moveTo(0, size.height());
    // Runs to i == points so that the last vertex lies on the right edge; points must be at least
    // 1, as it is the divisor. y grows downwards, so subtracting raises the peaks above base.
    for (int i = 0; i <= points; ++i)
        land.lineTo(size.width() * i / points, base - rng.between(0, roughness));
    land.lineTo(size.width(), size.height());
    land.closeSubpath();
    return land;
}

void paintHorizon(QPainter &p, LoreRandom &rng, const LoreScene &scene, QSizeF size)
{
    // Set before the early return for none: paintMeteors can leave its streak pen behind, and
    // paintBeads and paintFeathers set no pen of their own.
    p.setPen(Qt::NoPen);
    const QColor far = scene.land.lighter(130);
    switch (scene.horizon) {
    case LoreHorizon::none: return;
    case LoreHorizon::hills:
        p.setBrush(far);
        p.drawPath(ridge(rng, size, size.height() * 0.78, 40, 6));
        p.setBrush(scene.land);
        p.drawPath(ridge(rng, size, size.height() * 0.88, 30, 5));
        return;
    case LoreHorizon::mountains:
        p.setBrush(far);
        p.drawPath(ridge(rng, size, size.height() * 0.72, 120, 9));
        p.setBrush(scene.land);
        p.drawPath(ridge(rng, size, size.height() * 0.86, 60, 14));
        return;
    case LoreHorizon::fjord:
    case LoreHorizon::sea: {
        const double waterline = size.height() * 0.74;
        QColor water = scene.skyBottom.darker(160);
        p.setBrush(water);
        p.drawRect(QRectF(0, waterline, size.width(), size.height() - waterline));
        p.setPen(QPen(QColor(255, 255, 255, 40), 1));
        for (int i = 0; i < 30; ++i) {
            const double y = rng.between(waterline + 4, size.height());
            const double x = rng.between(0, size.width());
            p.drawLine(QPointF(x, y), QPointF(x + rng.between(10, 60), y));
        }
        p.setPen(Qt::NoPen);
        if (scene.horizon == LoreHorizon::fjord) {
            p.setBrush(scene.land);
            // The cliffs can stay open paths because filling joins the end to the start along the
            // waterline. They leave open water from 0.38 to 0.62 of the width.
            QPainterPath left, right;
            left.moveTo(0, waterline);
            left.lineTo(0, size.height() * 0.3);
            left.cubicTo(size.width() * 0.15, size.height() * 0.35, size.width() * 0.25, waterline - 60, size.width() * 0.38,
                         waterline);
            right.moveTo(size.width(), waterline);
            right.lineTo(size.width(), size.height() * 0.38);
            right.cubicTo(size.width() * 0.85, size.height() * 0.42, size.width() * 0.75, waterline - 50, size.width() * 0.62,
                          waterline);
            p.drawPath(left);
            p.drawPath(right);
        }
        return;
    }
    }
}

void paintBeads(QPainter &p, QSizeF size)
{
    const QPointF centre(size.width() / 2, size.height() * 0.35);
    for (int i = 0; i <= 16; ++i) {
        // Angles run from 27 to 153 degrees, and with y downwards the arc hangs like a necklace.
        // Bead 8 sits at 90 degrees, the lowest point, and is the large one.
        const double a = M_PI * (0.15 + 0.7 * i / 16.0);
        const QPointF at = centre + QPointF(qCos(a) * size.width() * 0.22, qSin(a) * size.height() * 0.38);
        QRadialGradient gold(at - QPointF(3, 3), 12);
        gold.setColorAt(0, QColor(255, 240, 180));
        gold.setColorAt(1, QColor(190, 130, 40));
        p.setBrush(gold);
        p.drawEllipse(at, i == 8 ? 16 : 9, i == 8 ? 16 : 9);
    }
}

void paintFeathers(QPainter &p, LoreRandom &rng, QSizeF size)
{
    for (int i = 0; i < 14; ++i) {
        const QPointF at(rng.between(0, size.width()), rng.between(0, size.height() * 0.8));
        // Without save and restore each feather's shift and turn would add to the previous ones.
        p.save();
        p.translate(at);
        p.rotate(rng.between(-60, 60));
        p.setBrush(QColor(240, 230, 220, int(rng.between(70, 160))));
        p.drawEllipse(QPointF(0, 0), 5, 18);
        p.restore();
    }
}

} // namespace

QImage paintLoreScene(const LoreScene &scene, QSize pixels)
{
    // The pixels start uninitialised, so the sky fill has to cover the whole image before anything
    // blends onto it.
    QImage image(pixels, QImage::Format_RGB32);
    const QSizeF size(pixels);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    LoreRandom rng(scene.seed);

    QLinearGradient sky(0, 0, 0, size.height());
    sky.setColorAt(0, scene.skyTop);
    sky.setColorAt(1, scene.skyBottom);
    p.fillRect(QRectF(QPointF(0, 0), size), sky);
    paintStars(p, rng, scene.stars, size);
    if (scene.aurora)
        paintAurora(p, rng, *scene.aurora, size);
    if (scene.sunAt)
        paintSun(p, QPointF(scene.sunAt->x() * size.width(), scene.sunAt->y() * size.height()), scene.sunRadius * size.height());
    if (scene.moonPhase)
        paintMoon(p, QPointF(scene.moonAt.x() * size.width(), scene.moonAt.y() * size.height()), scene.moonRadius * size.height(),
                  *scene.moonPhase);
    if (scene.comet)
        paintComet(p, rng, size);
    paintMeteors(p, rng, scene, size);
    paintHorizon(p, rng, scene, size);
    if (scene.beads)
        paintBeads(p, size);
    if (scene.feathers)
        paintFeathers(p, rng, size);
    if (!scene.runes.isEmpty()) {
        const double cell = size.height() * 0.09;
        // 0.8 is the 0.6 cell width plus the 0.2 gap given to runePath, so the three must change
        // together. At height 540 a cell is 48.6 pixels high and five runes take 194.4.
        const double width = scene.runes.size() * cell * 0.8;
        const QRectF first((size.width() - width) / 2, size.height() * 0.08, cell * 0.6, cell);
        QColor glow = scene.runeColor;
        glow.setAlphaF(0.25f);
        // Rune strokes are open lines; a brush left from an earlier layer would fill them.
        p.setBrush(Qt::NoBrush);
        p.setPen(QPen(glow, 9, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        const QPainterPath runes = runePath(scene.runes, first, cell * 0.2);
        p.drawPath(runes);
        p.setPen(QPen(scene.runeColor, 2.5, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        p.drawPath(runes);
    }
    // A soft vignette keeps captions readable at the edges.
    QRadialGradient vignette(QPointF(size.width() / 2, size.height() / 2), size.width() * 0.7);
    // Clear out to 0.42 of the width from the centre. At 960 by 540 a corner is about 551 pixels
    // out, 0.82 of the gradient, and gets an alpha near 60.
    vignette.setColorAt(0.6, QColor(0, 0, 0, 0));
    vignette.setColorAt(1, QColor(0, 0, 0, 110));
    p.fillRect(QRectF(QPointF(0, 0), size), vignette);
    return image;
}

} // namespace brisvane::tools
