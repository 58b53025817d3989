#pragma once

#include "core/BrisvaneAppearance.h"
#include "month/MoonBand.h"

#include <QColor>
#include <QList>
#include <QRectF>
#include <QSizeF>
#include <optional>

namespace brisvane {

// One stop of a gradient drawn from a cell's leading edge (0) to its trailing edge (1).
struct GradientStopValue
{
    double location = 0;
    QColor color;
    bool operator==(const GradientStopValue &) const = default;
};

// The band's shading of a cell: it grows towards the moon's day from both sides, so the
// three cells read as one band side by side. Empty (transparent) without a band.
QList<GradientStopValue> moonBandFill(const std::optional<MoonBand> &band, BrisvaneFullMoonHue hue);

// The moon disc of a band cell: 1.8 cell widths square, centred on the moon's own day, so
// each of the three cells shows its own slice; the frame is in the cell's coordinates and
// the cell clips it.
struct MoonDiscPlacement
{
    bool isFullMoon = false;
    QRectF frame;
    bool operator==(const MoonDiscPlacement &) const = default;
};
std::optional<MoonDiscPlacement> moonDiscPlacement(const std::optional<MoonBand> &band, const QSizeF &cellSize);

} // namespace brisvane
