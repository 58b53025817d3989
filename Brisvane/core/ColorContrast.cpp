/*
 * Measures how well colours stand out from each other and picks or mixes colours accordingly.
 * Luminance feeds the contrast ratio, which in turn decides between white and black text. Mixing
 * yields an opaque colour, which the ratio needs because it ignores alpha.
 */
#include "core/ColorContrast.h"

#include <algorithm>
#include <cmath>

namespace brisvane::colorContrast {

namespace {

// Undoes the sRGB transfer curve, which is a straight line near black and a power above it.
double linear(double channel) { return channel <= 0.04045 ? channel / 12.92 : std::pow((channel + 0.055) / 1.055, 2.4); }

} // namespace

double relativeLuminance(const QColor &color)
{
    const QColor c = color.toRgb();
    return 0.2126 * linear(c.redF()) + 0.7152 * linear(c.greenF()) + 0.0722 * linear(c.blueF());
}

double contrastRatio(const QColor &a, const QColor &b)
{
    const double la = relativeLuminance(a);
    const double lb = relativeLuminance(b);
    // The 0.05 keeps the divisor above zero: white on black is 1.05 / 0.05 = 21.
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

QColor legibleTextOn(const QColor &ground)
{
    const QColor white(Qt::white);
    const QColor black(Qt::black);
    // A tie goes to white.
    return contrastRatio(white, ground) >= contrastRatio(black, ground) ? white : black;
}

QColor over(const QColor &top, const QColor &bottom, double opacity)
{
    const QColor t = top.toRgb();
    const QColor b = bottom.toRgb();
    const double a = std::clamp(t.alphaF() * opacity, 0.0, 1.0);
    const auto mix = [a](double front, double back) { return front * a + back * (1 - a); };
    return QColor::fromRgbF(static_cast<float>(mix(t.redF(), b.redF())), static_cast<float>(mix(t.greenF(), b.greenF())),
                            static_cast<float>(mix(t.blueF(), b.blueF())), 1.0f);
}

} // namespace brisvane::colorContrast
