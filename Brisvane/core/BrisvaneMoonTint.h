#pragma once

#include "core/BrisvaneAppearance.h"
#include "core/Instant.h"

#include <QColor>
#include <QImage>

namespace brisvane {

// The full-moon tint and the moon glow, as drawing rules the moon views share.
namespace moonTint {

// Only the ethereal hue moves, and only while shown in an active scene without reduced motion.
bool shouldAnimate(bool animated, bool isVisible, bool sceneActive, bool reduceMotion);
// sin(2π t / 9) of the seconds since 2001: every tinted view shimmers in step.
double etherealPhase(Instant at);
// 0...1 breathing of the ethereal glow, same period.
double etherealPulse(Instant at);

// The picture recoloured for a full moon of the hue; unchanged for the default hue or when
// the picture is not a full moon.
QImage tinted(const QImage &picture, bool isFullMoon, BrisvaneFullMoonHue hue, double phase = 0);

struct GlowLayer
{
    QColor color; // the hue's light colour at the layer's opacity
    double radius = 0;
    bool operator==(const GlowLayer &) const = default;
};

// The inner and outer halo of the glow; none for strength 0 or the default hue.
QList<GlowLayer> glowLayers(double strength, BrisvaneFullMoonHue hue, double pulse);
// Whether the glow breathes (ethereal only).
bool glowAnimates(BrisvaneFullMoonHue hue, bool animated, bool isVisible, bool sceneActive, bool reduceMotion);

// The picture surrounded by its halo layers, drawn into an image `margin` pixels larger on
// every side.
QImage withGlow(const QImage &picture, const QList<GlowLayer> &layers, int margin);

} // namespace moonTint
} // namespace brisvane
