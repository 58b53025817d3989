/*
 * Turns a cell's moon band into drawing values: gradient stops for the band and a square frame for
 * the disc. Both functions work from their arguments alone and give an empty result when the cell
 * has no band.
 */
#include "month/MacMoonBandFill.h"

namespace brisvane {

namespace {

QColor withOpacity(QColor color, double factor)
{
    color.setAlphaF(static_cast<float>(color.alphaF() * factor));
    return color;
}

} // namespace

QList<MacGradientStop> macMoonBandFill(const std::optional<MacMoonBand> &band, BrisvaneFullMoonHue hue)
{
    if (!band)
        return {};
    const bool full = band->kind == MacMoonBandKind::fullMoon;
    const QColor base = full ? fullMoonHue::lightColor(hue) : QColor::fromRgbF(0, 0, 0, 1);
    const QColor soft = withOpacity(base, full ? 0.10 : 0.34);
    const QColor medium = withOpacity(base, full ? 0.48 : 0.70);
    const QColor strong = withOpacity(base, full ? 0.78 : 0.94);
    const QColor clear = QColor::fromRgbF(0, 0, 0, 0);
    switch (band->position) {
    case MacMoonBandPosition::before:
        if (full)
            return {{0.45, clear}, {0.72, soft}, {1.0, medium}};
        // `medium` already has alpha 0.70 here, so the stop at 0.66 comes to 0.70 × 0.84 = 0.588,
        // between `soft` at 0.34 and `medium` itself.
        return {{0.0, clear}, {0.24, soft}, {0.66, withOpacity(medium, 0.84)}, {1.0, medium}};
    case MacMoonBandPosition::exact:
        return {{0.0, medium}, {0.5, strong}, {1.0, medium}};
    case MacMoonBandPosition::after:
        if (full)
            return {{0.0, medium}, {0.28, soft}, {0.55, clear}};
        return {{0.0, medium}, {0.34, withOpacity(medium, 0.84)}, {0.76, soft}, {1.0, clear}};
    }
    return {};
}

std::optional<MacMoonDiscPlacement> macMoonDisc(const std::optional<MacMoonBand> &band, const QSizeF &cellSize)
{
    if (!band)
        return std::nullopt;
    const double w = cellSize.width();
    const double h = cellSize.height();
    double shift = 0;
    if (band->position == MacMoonBandPosition::before)
        shift = w;
    else if (band->position == MacMoonBandPosition::after)
        shift = -w;
    const double side = 1.8 * w;
    // The shift centres the disc on the neighbouring cell. With w = 100, `before` centres it at
    // 150, so the 180 wide frame runs from 60 to 240 and only 60 to 100 falls inside this cell.
    const QRectF frame(w / 2 + shift - side / 2, h / 2 - side / 2, side, side);
    return MacMoonDiscPlacement{band->kind == MacMoonBandKind::fullMoon, frame};
}

} // namespace brisvane
