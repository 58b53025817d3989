#pragma once

#include "core/BrisvaneProjection.h"
#include "platform/scene/SceneValues.h"
#include "year/YearHitTest.h"

#include <QList>
#include <QString>

namespace brisvane {

class SceneNode;

inline constexpr int kMaxFeastHints = 3;
inline constexpr double kFeastHintFontSize = 6.5;

// The first whole character of a feast's title (an emoji stays whole), or "✦" for no title.
QString feastHintText(const QString &title);

// Where hint `index` of a day's `drawnCount` hints stands beside a moon at `moon`: 14 points to
// the right, 9 points apart, centred on the moon by the hints actually drawn (at most three).
ScenePoint feastHintPosition(ScenePoint moon, int index, int drawnCount);

// Up to three "feast-hint" labels (z 10, user data "eventID") for the "holy_day" events of the
// moon's day, in their order; returns their hit targets in the same order.
QList<YearHitTarget> addFeastHints(SceneNode &world, const QList<BrisvaneEvent> &feasts, ScenePoint moon);

} // namespace brisvane
