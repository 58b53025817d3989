#pragma once

#include <QColor>

namespace brisvane::colorContrast {

// WCAG 2's relative luminance of an sRGB colour (its alpha is not looked at): 0 for black,
// 1 for white.
double relativeLuminance(const QColor &color);

// WCAG 2's contrast ratio of two opaque colours, from 1 (the same) to 21 (black on white);
// the order does not matter.
double contrastRatio(const QColor &a, const QColor &b);

// `top` drawn over an opaque `bottom` with its own alpha times `opacity`: the colour a
// translucent text or fill shows.
QColor over(const QColor &top, const QColor &bottom, double opacity = 1.0);

// White or black, whichever reads better on an opaque `ground`: the title on a fill of
// the user's colour.
QColor legibleTextOn(const QColor &ground);

// WCAG's least contrast for ordinary text (level AA).
inline constexpr double kMinimumTextContrast = 4.5;

} // namespace brisvane::colorContrast
