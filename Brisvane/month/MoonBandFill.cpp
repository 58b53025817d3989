/*
 * Turns a moon band into plain drawing values: gradient stops for a cell's shading and a square
 * frame for the moon disc. Both results depend on the arguments alone, and both are empty when
 * there is no band. Neighbouring days meet in the same edge colour and share one disc centre,
 * which is what joins three cells into one picture.
 */
#include "month/MoonBandFill.h"

namespace brisvane {

namespace {

QColor withOpacity(QColor color, double factor)
{
    color.setAlphaF(static_cast<float>(color.alphaF() * factor));
    return color;
}

} // namespace

QList<GradientStopValue> moonBandFill(const std::optional<MoonBand> &band, BrisvaneFullMoonHue hue)
{
    if (!band)
        return {};
    const bool full = band->kind == MoonBandKind::fullMoon;
    const QColor base = full ? fullMoonHue::lightColor(hue) : QColor::fromRgbF(0, 0, 0, 1);
    const QColor soft = withOpacity(base, full ? 0.10 : 0.34);
    const QColor medium = withOpacity(base, full ? 0.48 : 0.70);
    const QColor strong = withOpacity(base, full ? 0.78 : 0.94);
    const QColor clear = QColor::fromRgbF(0, 0, 0, 0);
    switch (band->position) {
    case MoonBandPosition::before:
        if (full)
            return {{0.45, clear}, {0.72, soft}, {1.0, medium}};
        // The inner stop is scaled twice: 0.70 times 0.84 gives an alpha of about 0.59, between
        // 0.34 for soft and 0.70 at the edge.
        return {{0.0, clear}, {0.24, soft}, {0.66, withOpacity(medium, 0.84)}, {1.0, medium}};
    case MoonBandPosition::exact: return {{0.0, medium}, {0.5, strong}, {1.0, medium}};
    case MoonBandPosition::after:
        if (full)
            return {{0.0, medium}, {0.28, soft}, {0.55, clear}};
        return {{0.0, medium}, {0.34, withOpacity(medium, 0.84)}, {0.76, soft}, {1.0, clear}};
    }
    return {};
}

std::optional<MoonDiscPlacement> moonDiscPlacement(const std::optional<MoonBand> &band, const QSizeF &cellSize)
{
    if (!band)
        return std::nullopt;
    const double w = cellSize.width();
    const double h = cellSize.height();
    double shift = 0;
    if (band->position == MoonBandPosition::before)
        shift = w;
    else if (band->position == MoonBandPosition::after)
        shift = -w;
    const double side = 1.8 * w;
    // With w = 100 the day before gets a frame from x = 60 to 240 and the moon's own day one from
    // -40 to 140, which is the same place once the cells stand side by side.
    const QRectF frame(w / 2 + shift - side / 2, h / 2 - side / 2, side, side);
    return MoonDiscPlacement{band->kind == MoonBandKind::fullMoon, frame};
}

} // namespace brisvane
