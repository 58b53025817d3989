#pragma once

#include "platform/scene/SceneValues.h"

#include <QSizeF>
#include <string>

namespace brisvane {

class SceneNode;

// One star of the starfield behind the wheel, laid out by its index alone so the field is the
// same at every rebuild.
struct YearStar
{
    std::string layer; // "star-near", "star-mid" or "star-far": the node's name
    ScenePoint position;
    double radius = 0;
    SceneColour colour; // the fill, alpha included
    bool twinkles = false;
    double twinkleLevel = 0; // 0 to 1: how bright this star's twinkle runs
    double twinkleSeconds = 0; // each half of the twinkle
};
inline constexpr int kStarCount = 286;
YearStar starAt(int index, QSizeF sceneSize);

// The starfield: 286 circles named after their layer at z −30, near stars with a small cross;
// every fifth star twinkles unless motion is reduced. The rebuild does not add it.
void addStars(SceneNode &world, QSizeF sceneSize, bool reduceMotion);

} // namespace brisvane
