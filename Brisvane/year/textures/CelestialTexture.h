#pragma once

#include "core/BrisvaneAppearance.h"

#include <QColor>
#include <QImage>
#include <QList>
#include <QPointF>

#include <optional>

namespace brisvane {

// Which disc a celestial texture shows; the Sun wins over a full moon.
enum class CelestialDisc { sun, fullMoon, newMoon };
CelestialDisc celestialDisc(bool fullMoon, bool isSun);

// The disc's radial gradient, inner to outer, at the locations 0, 0.58 and 1.
struct CelestialGradient
{
    QColor inner;
    QColor middle;
    QColor outer;
    bool operator==(const CelestialGradient &) const = default;
};
CelestialGradient celestialGradient(CelestialDisc disc, BrisvaneFullMoonHue hue);

// The glow colour at alpha 0.55, or none for a full moon of the default hue.
std::optional<QColor> celestialShadowColor(CelestialDisc disc, BrisvaneFullMoonHue hue);

// A crater of a moon: its centre relative to the disc's centre and its radius, in points.
struct CraterMark
{
    QPointF offset;
    double radius = 0;
    bool operator==(const CraterMark &) const = default;
};
// The seven craters of a moon of `diameter` points, all within 0.401 × diameter of its centre.
QList<CraterMark> craterMarks(double diameter);

// The side in points of a celestial texture: the disc and a margin of 0.7 × diameter around it.
double celestialTextureSide(double diameter);

// The Sun, a full moon in the hue's tint, or a new moon: a disc of `diameter` points centred in
// a transparent square of celestialTextureSide(diameter). Painted anew on every call.
QImage celestialTexture(bool fullMoon, double diameter, bool isSun, BrisvaneFullMoonHue hue);

} // namespace brisvane
