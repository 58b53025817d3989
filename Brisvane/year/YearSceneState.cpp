/*
 * Decides when the year scene must be rebuilt and with which layers. New inputs are compared with
 * the stored ones, and the wheel geometry is recomputed only when they differ, so it stays in step
 * with the stored projection.
 */
#include "year/YearSceneState.h"

namespace brisvane {

bool YearSceneState::update(const BrisvaneProjection &projection, const std::optional<QString> &selectedEventID,
                            bool reduceMotion, BrisvaneFullMoonHue fullMoonHue)
{
    YearSceneInputs next{
        .projection = projection,
        .selectedEventID = selectedEventID,
        .reduceMotion = reduceMotion,
        .fullMoonHue = fullMoonHue,
    };
    if (next == m_inputs)
        return false;
    m_inputs = std::move(next);
    m_geometry = YearWheelLayout::Geometry(m_inputs.projection);
    return true;
}

QList<YearLayer> YearSceneState::layersToBuild(QSizeF sceneSize) const
{
    // The negated comparisons also turn away a NaN side, which a plain "less than or equal to 1"
    // test would let through.
    if (!m_inputs.projection || !(sceneSize.width() > 1) || !(sceneSize.height() > 1))
        return {};
    return {YearLayer::seasonLight, YearLayer::seasonAxes,  YearLayer::orbit,
            YearLayer::sun,         YearLayer::todayMarker, YearLayer::events};
}

} // namespace brisvane
