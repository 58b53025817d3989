#include "month/MonthGridRuleStrokes.h"

#include <algorithm>
#include <cmath>

namespace brisvane::monthGrid {

namespace {

// Device pixel edges a hair off a whole number are taken as that number, so a line exactly
// on a pixel edge does not jump a pixel through rounding errors.
constexpr double kSlack = 1e-6;

// The device pixels a grid spans along one axis, first and one past the last.
struct Span
{
    double first;
    double end;
};

Span spanOf(double origin, double length, double ratio)
{
    return {std::ceil(origin * ratio - kSlack), std::floor((origin + length) * ratio + kSlack)};
}

// The device pixel holding a line, kept inside the span.
double pixelOf(double origin, double at, double ratio, Span span)
{
    return std::clamp(std::floor((origin + at) * ratio + kSlack), span.first, std::max(span.first, span.end - 1));
}

// The nearest device pixel edge.
double edgeOf(double origin, double at, double ratio) { return std::round((origin + at) * ratio); }

} // namespace

QList<QRectF> ruleStrokes(const Rules &rules, QPointF sceneOrigin, double devicePixelRatio, double maximumPiece)
{
    QList<QRectF> strokes;
    const QRectF grid = rules.border;
    const double ratio = devicePixelRatio;
    if (grid.isEmpty() || !(ratio > 0) || !std::isfinite(ratio))
        return strokes;
    const Span columns = spanOf(sceneOrigin.x() + grid.left(), grid.width(), ratio);
    const Span rows = spanOf(sceneOrigin.y() + grid.top(), grid.height(), ratio);
    if (columns.end <= columns.first || rows.end <= rows.first)
        return strokes;
    // Back from device pixels to the grid's own logical coordinates.
    const auto toX = [&](double pixel) { return pixel / ratio - sceneOrigin.x(); };
    const auto toY = [&](double pixel) { return pixel / ratio - sceneOrigin.y(); };

    const auto vertical = [&](double x, double top, double bottom) {
        const double column = pixelOf(sceneOrigin.x(), x, ratio, columns);
        const double from = std::max(edgeOf(sceneOrigin.y(), top, ratio), rows.first);
        const double to = std::min(edgeOf(sceneOrigin.y(), bottom, ratio), rows.end);
        if (to <= from)
            return;
        // Equal pieces on whole device pixels (see the renderer's note in maximumPiece).
        const double limit = std::max(1.0, std::floor(maximumPiece * ratio));
        const int pieces = std::max(1, static_cast<int>(std::ceil((to - from) / limit)));
        double start = from;
        for (int i = 1; i <= pieces; ++i) {
            const double end = i == pieces ? to : from + std::round((to - from) * i / pieces);
            strokes.append(QRectF(QPointF(toX(column), toY(start)), QPointF(toX(column + 1), toY(end))));
            start = end;
        }
    };
    const auto horizontal = [&](double y, double left, double right) {
        const double row = pixelOf(sceneOrigin.y(), y, ratio, rows);
        const double from = std::max(edgeOf(sceneOrigin.x(), left, ratio), columns.first);
        const double to = std::min(edgeOf(sceneOrigin.x(), right, ratio), columns.end);
        if (to > from)
            strokes.append(QRectF(QPointF(toX(from), toY(row)), QPointF(toX(to), toY(row + 1))));
    };

    for (const QLineF &line : rules.lines) {
        if (line.x1() == line.x2())
            vertical(line.x1(), std::min(line.y1(), line.y2()), std::max(line.y1(), line.y2()));
        else if (line.y1() == line.y2())
            horizontal(line.y1(), std::min(line.x1(), line.x2()), std::max(line.x1(), line.x2()));
    }
    horizontal(grid.top(), grid.left(), grid.right());
    horizontal(grid.bottom(), grid.left(), grid.right());
    vertical(grid.left(), grid.top(), grid.bottom());
    vertical(grid.right(), grid.top(), grid.bottom());
    return strokes;
}

} // namespace brisvane::monthGrid
