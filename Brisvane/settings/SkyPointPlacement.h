#pragma once

#include <QPointF>

namespace brisvane {

// Where "Add color point" puts a new point when `count` points exist: a step of 0.17 along a
// diagonal, wrapping every 50 hundredths, so new points land apart from one another and
// never on the sky's edge. Depends on the count only.
QPointF newSkyPointPosition(qsizetype count);

} // namespace brisvane
