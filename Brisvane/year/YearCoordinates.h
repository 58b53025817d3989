#pragma once

#include "year/YearCamera.h"

#include <QPointF>
#include <QSizeF>

namespace brisvane {

// The year view's coordinate systems.
enum class YearSpace {
    unit, // the wheel: 0 to 1, centre 0.5, y downward; the shorter side of the scene spans 1
    scene, // world points: origin at the bottom-left, y upward, before the camera
    view, // the pointer view after the camera: origin at the bottom-left, y upward
    screen, // the same after the camera, origin at the top-left, y downward
};

// One place for every conversion between the spaces, for a scene size and a camera.
class YearCoordinates
{
public:
    YearCoordinates(QSizeF sceneSize, YearCamera camera);

    QPointF map(QPointF point, YearSpace from, YearSpace to) const;

private:
    QPointF toScene(QPointF point, YearSpace from) const;
    QPointF fromScene(QPointF point, YearSpace to) const;

    QSizeF m_size;
    YearCamera m_camera;
};

} // namespace brisvane
