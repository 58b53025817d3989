#pragma once

#include <QPainterPath>
#include <QRectF>
#include <QString>

namespace brisvane::tools {

// Elder Futhark letters drawn as strokes, so pictures do not depend on an installed font.
// Characters outside the runic block are left out; a blank leaves a gap.
QPainterPath runePath(const QString &runes, const QRectF &firstCell, qreal gap);

} // namespace brisvane::tools
