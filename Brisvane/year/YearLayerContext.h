#pragma once

#include "core/BrisvaneAppearance.h"
#include "platform/scene/SceneValues.h"
#include "year/YearWheelLayout.h"

#include <QPointF>
#include <QSizeF>
#include <QString>
#include <optional>

namespace brisvane {

class YearSceneState;
class YearScenePlacement;

// What the Sun, today-marker and event layers read from the scene while they build: its size,
// its wheel and its inputs. Scene points have the origin at the bottom-left and y upward.
struct YearLayerContext
{
    QSizeF sceneSize;
    YearWheelLayout::Geometry geometry;
    QString centerDate; // the projection's centre day key; empty without a projection
    std::optional<QString> selectedEventID;
    bool reduceMotion = false;
    BrisvaneFullMoonHue fullMoonHue = BrisvaneFullMoonHue::defaultHue;

    static YearLayerContext fromState(const YearSceneState &state, QSizeF sceneSize);

    // A point of the wheel's unit space (y downward) spread over the whole scene.
    ScenePoint scenePoint(QPointF unitPoint) const;
    // The orbit point of a day offset, upright; offsets beyond 0..365 land on the spiral's ends.
    ScenePoint scenePoint(qint64 dayOffset) const;
    // The wheel's centre, where the Sun stands.
    ScenePoint centre() const { return scenePoint(QPointF(0.5, 0.5)); }
    YearScenePlacement placement() const;
    // The event's day offset from the centre day, when it parses and lies on the wheel.
    std::optional<qint64> wheelDay(const QString &eventDay) const;
};

} // namespace brisvane
