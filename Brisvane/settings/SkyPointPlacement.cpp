/*
 * Derives a point from the count alone: 3 gives k = 1, hence (0.26, 0.355).
 */
#include "settings/SkyPointPlacement.h"

namespace brisvane {

QPointF newSkyPointPosition(qsizetype count)
{
    const qint64 k = (static_cast<qint64>(count) * 17) % 50;
    const double d = static_cast<double>(k) / 100.0;
    return {0.25 + d, 0.35 + d / 2.0};
}

} // namespace brisvane
