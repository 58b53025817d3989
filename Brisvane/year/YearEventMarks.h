#pragma once

#include "core/BrisvaneProjection.h"
#include "year/YearHitTest.h"
#include "year/YearLayerContext.h"

#include <QList>
#include <memory>

namespace brisvane {

class SceneNode;
class SceneSpriteNode;

// What an event is drawn as on the wheel.
enum class YearMarkKind {
    none, // "solar" and "holy_day": the seasons and the feast hints show them
    moon, // "lunar"
    meteorShower, // "celestial" tagged "meteor_shower" (also when tagged "comet")
    comet, // "celestial" tagged "comet"
    glyph, // anything else: a "✦" label
};
YearMarkKind markKind(const BrisvaneEvent &event);

// A moon sprite's side: 25 × moonSize (1 when absent) for a full moon, 23 for any other lunar
// event. The texture's margin is inside it, so the disc shows at side / 2.4.
double moonSpriteSize(const BrisvaneEvent &event);

// A moon's sprite at `at`, named "event:<id>" at z 8, with its "celestial/…" texture; a full
// moon in the "ethereal" tint slowly shifts colour unless motion is reduced.
std::shared_ptr<SceneSpriteNode> moonNode(const BrisvaneEvent &event, ScenePoint at, const YearLayerContext &context);

// The events layer: for every event on the wheel (day offsets 0 to 365) in the list's order,
// its mark ("event:<id>") added to the world node, the feast hints beside a moon that shares
// its day with "holy_day" events, and the selection ring (radius 18, z 7) on the selected
// event's mark. Returns the hit targets of marks and hints in the order they were added; a
// "✦" label's frame is measured with `measure` (empty without one).
QList<YearHitTarget> addEvents(SceneNode &world, const QList<BrisvaneEvent> &events, const YearLayerContext &context,
                               const YearTextMeasurer &measure = {});

} // namespace brisvane
