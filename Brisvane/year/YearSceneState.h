#pragma once

#include "core/BrisvaneAppearance.h"
#include "core/BrisvaneProjection.h"
#include "year/YearCamera.h"
#include "year/YearWheelLayout.h"

#include <QList>
#include <QSizeF>
#include <QString>
#include <optional>

namespace brisvane {

// What the year scene draws from; a change of any of them means a rebuild.
struct YearSceneInputs
{
    std::optional<BrisvaneProjection> projection;
    std::optional<QString> selectedEventID;
    bool reduceMotion = false;
    BrisvaneFullMoonHue fullMoonHue = BrisvaneFullMoonHue::defaultHue;
    bool operator==(const YearSceneInputs &) const = default;
};

// The layers a rebuild adds to the world, in this order.
enum class YearLayer { seasonLight, seasonAxes, orbit, sun, todayMarker, events };

// The year scene without its nodes: inputs, the wheel geometry built from them and the
// camera. Camera changes never ask for a rebuild; input changes do, once.
class YearSceneState
{
public:
    // True when the inputs changed and the world must be built again.
    bool update(const BrisvaneProjection &projection, const std::optional<QString> &selectedEventID, bool reduceMotion,
                BrisvaneFullMoonHue fullMoonHue);

    const YearSceneInputs &inputs() const { return m_inputs; }
    const YearWheelLayout::Geometry &geometry() const { return m_geometry; }
    YearCamera &camera() { return m_camera; }
    const YearCamera &camera() const { return m_camera; }

    // What a rebuild at this scene size adds; nothing without a projection or with a side of
    // 1 point or less.
    QList<YearLayer> layersToBuild(QSizeF sceneSize) const;

private:
    YearSceneInputs m_inputs;
    YearWheelLayout::Geometry m_geometry;
    YearCamera m_camera;
};

} // namespace brisvane
