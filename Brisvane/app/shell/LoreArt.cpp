#include "app/shell/LoreArt.h"

#include <algorithm>

namespace brisvane {

LoreArt::~LoreArt() = default;

QRectF loreHoverPreviewFrame(QPointF pointer, QSizeF area)
{
    const double side = std::max(120.0, area.width() / 7.0);
    double x = pointer.x() + 16;
    double y = pointer.y() + 8 - 0.15 * side;
    x = std::max(0.0, std::min(x, area.width() - side));
    y = std::max(0.0, std::min(y, area.height() - side));
    return {x, y, side, side};
}

} // namespace brisvane
