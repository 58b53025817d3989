/*
 * Paints the Sun or a moon in layers: a translucent glow ellipse, an opaque gradient disc over it
 * and, on moons, dark craters. celestialTexture() first reduces its two flags to one disc kind,
 * and the colour helpers work from that kind and the hue. All lengths are fractions of the
 * diameter, so the picture keeps its proportions at every size.
 */
#include "year/textures/CelestialTexture.h"

#include "year/textures/TexturePainting.h"

#include <QPainter>
#include <QRadialGradient>

#include <cmath>

namespace brisvane {

namespace {

// The platform's named colours, as its light appearance defines them.
const QColor kSystemYellow = QColor(255, 204, 0);
const QColor kSystemOrange = QColor(255, 149, 0);
const QColor kSystemBlue = QColor(0, 122, 255);

// kCelestialSidePerDiameter states the same margin as 1 + 2 × 0.7 = 2.4, so the two have to change
// together.
constexpr double kMarginFactor = 0.7;
constexpr double kMiddleStop = 0.58;
constexpr double kShadowAlpha = 0.55;

QColor rgb(double r, double g, double b) { return QColor::fromRgbF(float(r), float(g), float(b), 1); }

QColor glowColor(CelestialDisc disc, BrisvaneFullMoonHue hue)
{
    switch (disc) {
    case CelestialDisc::sun: return kSystemYellow;
    case CelestialDisc::fullMoon: return fullMoonHue::lightColor(hue);
    case CelestialDisc::newMoon: return kSystemBlue;
    }
    // Reached only by a value outside the enum. Without a default case, a compiler can warn when a
    // new disc is not handled.
    return {};
}

} // namespace

CelestialDisc celestialDisc(bool fullMoon, bool isSun)
{
    if (isSun)
        return CelestialDisc::sun;
    return fullMoon ? CelestialDisc::fullMoon : CelestialDisc::newMoon;
}

CelestialGradient celestialGradient(CelestialDisc disc, BrisvaneFullMoonHue hue)
{
    const QColor white = rgb(1, 1, 1);
    switch (disc) {
    case CelestialDisc::sun: return {white, kSystemYellow, kSystemOrange};
    case CelestialDisc::newMoon: return {rgb(0.27, 0.39, 0.53), rgb(0.04, 0.1, 0.2), rgb(0, 0, 0)};
    // Only the full moon goes on to the second switch; the hue has no effect on the other two
    // discs.
    case CelestialDisc::fullMoon: break;
    }
    switch (hue) {
    case BrisvaneFullMoonHue::defaultHue: return {white, rgb(0.84, 0.84, 0.84), rgb(0.37, 0.37, 0.37)};
    case BrisvaneFullMoonHue::golden: return {rgb(1, 0.98, 0.72), kSystemYellow, rgb(0.68, 0.38, 0.01)};
    case BrisvaneFullMoonHue::silver: return {white, rgb(0.8, 0.86, 0.96), rgb(0.34, 0.4, 0.52)};
    case BrisvaneFullMoonHue::ethereal: return {rgb(1, 0.96, 0.91), rgb(0.76, 0.9, 0.88), rgb(0.57, 0.55, 0.76)};
    }
    return {};
}

std::optional<QColor> celestialShadowColor(CelestialDisc disc, BrisvaneFullMoonHue hue)
{
    if (disc == CelestialDisc::fullMoon && hue == BrisvaneFullMoonHue::defaultHue)
        return std::nullopt;
    QColor color = glowColor(disc, hue);
    // Replaces the glow colour's own alpha rather than multiplying it.
    color.setAlphaF(float(kShadowAlpha));
    return color;
}

QList<CraterMark> craterMarks(double diameter)
{
    QList<CraterMark> marks;
    for (int i = 0; i < 7; ++i) {
        // The radius repeats every three craters and the distance every four, so no two of the
        // seven share both. Crater 3 reaches farthest, to 0.33 + 0.035 = 0.365 of the diameter,
        // still inside the disc's 0.5. At diameter 100, crater 2 has radius 7.1 and lies 26 from
        // the centre.
        const double radius = diameter * (0.035 + (i % 3) * 0.018);
        // Steps of 2.39 radians, about 137 degrees, scatter neighbouring craters around the disc
        // instead of lining them up.
        const double angle = i * 2.39;
        const double distance = diameter * (0.12 + (i % 4) * 0.07);
        marks.append({QPointF(std::cos(angle) * distance, std::sin(angle) * distance), radius});
    }
    return marks;
}

double celestialTextureSide(double diameter) { return diameter * (1 + 2 * kMarginFactor); }

QImage celestialTexture(bool fullMoon, double diameter, bool isSun, BrisvaneFullMoonHue hue)
{
    const CelestialDisc disc = celestialDisc(fullMoon, isSun);
    const double side = celestialTextureSide(diameter);
    // The lambda captures locals by reference, which holds because paintTexture() runs it before
    // returning and does not keep it.
    return paintTexture(QSizeF(side, side), [&](QPainter &painter) {
        const double d = diameter;
        const double m = kMarginFactor * d;
        const QPointF centre(side / 2, side / 2);
        const CelestialGradient colours = celestialGradient(disc, hue);

        // The disc is filled as an ellipse rather than through an elliptic clip: an
        // anti-aliased clip costs the raster engine several times the fill. The glow under
        // the opaque disc, like the shadow it stands for, only tints the disc's rim.
        const QRectF discRect(m, m, d, d);
        painter.setPen(Qt::NoPen);
        if (const auto shadow = celestialShadowColor(disc, hue)) {
            painter.setBrush(*shadow);
            painter.drawEllipse(discRect);
        }
        // The focal point sits left of and above the centre, which puts the highlight there. It
        // lies about 0.3 × d out, well within the gradient's radius of 0.62 × d. That radius
        // exceeds the disc's 0.5 × d, so the rim stops short of the pure outer colour.
        QRadialGradient gradient(centre, 0.62 * d, centre - QPointF(0.2 * d, 0.22 * d));
        gradient.setSpread(QGradient::PadSpread);
        gradient.setColorAt(0, colours.inner);
        gradient.setColorAt(kMiddleStop, colours.middle);
        gradient.setColorAt(1, colours.outer);
        painter.setBrush(gradient);
        painter.drawEllipse(discRect);

        // Leaves only the drawing callback: the Sun has no craters, and its image is still
        // returned.
        if (disc == CelestialDisc::sun)
            return;
        painter.setPen(Qt::NoPen);
        painter.setBrush(QColor::fromRgbF(0, 0, 0, disc == CelestialDisc::fullMoon ? 0.1f : 0.18f));
        for (const CraterMark &crater : craterMarks(d))
            painter.drawEllipse(centre + crater.offset, crater.radius, crater.radius);
    });
}

} // namespace brisvane
