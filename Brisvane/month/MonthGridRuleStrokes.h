#pragma once

#include "month/MonthGridLayout.h"

#include <QList>
#include <QPointF>
#include <QRectF>

namespace brisvane::monthGrid {

// The grid rules as fills of whole device pixels, so every rule shows crisp at any grid
// width: each line moved into the device pixel it falls in at the grid's place in the
// window (`sceneOrigin`, logical pixels) and drawn one device pixel thick; the border's four
// edges inside the grid. Vertical fills come in pieces no taller than `maximumPiece` that meet
// without a gap. In the grid's own logical coordinates; none for an empty grid or ratio.
QList<QRectF> ruleStrokes(const Rules &rules, QPointF sceneOrigin, double devicePixelRatio, double maximumPiece);

} // namespace brisvane::monthGrid
