/*
 * Draws the season wedges and wavering beams into the world node and reads the beams back as hit
 * targets. Beam events come equinoxes first, and a beam's place in that list sets its ripple
 * period. addSeasonAxes builds a beam at phase 0 and, when motion is allowed, a repeating action
 * keeps replacing its path. seasonBeamHitTargets then takes whatever path the node holds at that
 * moment, so hits follow the ripple.
 */
#include "year/YearSeasonLayer.h"

#include "platform/scene/SceneAction.h"
#include "platform/scene/SceneNodeKinds.h"
#include "year/YearCamera.h"
#include "year/YearScenePlacement.h"
#include "year/YearSceneState.h"
#include "year/YearSeasons.h"

#include <cmath>
#include <memory>
#include <numbers>

namespace brisvane {

namespace {

constexpr double kPi = std::numbers::pi;
constexpr double kBeamWaves = 6.8;
constexpr double kBeamBaseAmplitude = 1.4;
constexpr double kBeamAmplitudeGrowth = 3.8;
// A fraction of the shorter side: at 800 points it gives 44 points to either side of the event's
// point, a base 88 wide.
constexpr double kConeHalfBase = 0.055;
constexpr double kSelectionRadius = 7;
constexpr double kSelectionZ = 6;

constexpr SceneColour kConeFill{1, 0.82, 0.4, 0.045};
constexpr SceneColour kBeamStroke{1, 0.94, 0.66, 0.52};
constexpr SceneColour kSelectionFill{1, 0.82, 0.34, 0.16};

QList<BrisvaneEvent> beamEvents(const BrisvaneProjection &projection)
{
    const YearSeasonEvents seasons = seasonEvents(projection);
    return seasons.equinoxes + seasons.solstices;
}

SceneAction rippleAction(ScenePoint centre, double shorterSide, ScenePoint direction, double period)
{
    return SceneAction::repeatForever(
        SceneAction::custom(period, [centre, shorterSide, direction, period](SceneNode &node, double elapsed) {
            if (auto *beam = nodeAs<SceneShapeNode>(&node)) {
                // The phase goes from 0 to a full turn in one period, so the last path of a cycle
                // matches the first of the next and the repeat shows no jump.
                const double phase = elapsed / period * 2 * kPi;
                beam->path = ScenePath::polyline(seasonBeamPoints(centre, shorterSide, direction, phase));
            }
        }));
}

} // namespace

std::vector<ScenePoint> seasonBeamPoints(ScenePoint centre, double shorterSide, ScenePoint direction, double phase)
{
    const double length = shorterSide * seasonBeamReach;
    // 71 points make 70 segments, so t is exactly 1 at the last point and the beam gets its full
    // length.
    const int steps = seasonBeamPointCount - 1;
    std::vector<ScenePoint> points;
    points.reserve(seasonBeamPointCount);
    for (int k = 0; k <= steps; ++k) {
        const double t = static_cast<double>(k) / steps;
        const double envelope = std::sin(t * kPi);
        // The envelope holds both ends still while the amplitude grows outward. Halfway, at t =
        // 0.5, the envelope is 1 and the amplitude 1.4 + 1.9 = 3.3 points; at phase 0 the wave
        // there is about 0.59, so w is about 1.9 points.
        const double w = std::sin(t * kBeamWaves * 2 * kPi + phase) * (kBeamBaseAmplitude + t * kBeamAmplitudeGrowth) * envelope;
        // Goes length × t along the direction and w along its perpendicular (-y, x). The direction
        // must have length 1, or both the reach and the waver would be scaled by it.
        points.push_back(
            {centre.x + direction.x * length * t - direction.y * w, centre.y + direction.y * length * t + direction.x * w});
    }
    return points;
}

ScenePath seasonBeamPath(const YearScenePlacement &placement, ScenePoint direction, double phase)
{
    return ScenePath::polyline(seasonBeamPoints(placement.centre(), placement.shorterSide(), direction, phase));
}

// Index 0 takes 3.6 seconds and index 3 takes 4.44.
double seasonBeamPeriod(int index) { return 3.6 + index * 0.28; }

ScenePath equiluxConePath(ScenePoint centre, ScenePoint p, ScenePoint d, double shorterSide)
{
    const double w = shorterSide * kConeHalfBase;
    return ScenePath::polygon({centre, {p.x - d.y * w, p.y + d.x * w}, {p.x + d.y * w, p.y - d.x * w}});
}

void addSeasonLight(SceneNode &world, const YearSceneInputs &inputs, const YearScenePlacement &placement)
{
    if (!inputs.projection)
        return;
    const ScenePoint c = placement.centre();
    for (const BrisvaneEvent &event : seasonEvents(*inputs.projection).equinoxes) {
        const auto d = placement.direction(event, c);
        if (!d)
            continue;
        auto cone = std::make_shared<SceneShapeNode>(
            equiluxConePath(c, placement.scenePointForEvent(event), *d, placement.shorterSide()));
        cone->name = "equilux-cone";
        cone->fillColour = kConeFill;
        cone->strokeColour = SceneColour::clear();
        world.addChild(std::move(cone));
    }
}

void addSeasonAxes(SceneNode &world, const YearSceneInputs &inputs, const YearScenePlacement &placement)
{
    if (!inputs.projection)
        return;
    const ScenePoint c = placement.centre();
    const QList<BrisvaneEvent> events = beamEvents(*inputs.projection);
    for (qsizetype i = 0; i < events.size(); ++i) {
        const BrisvaneEvent &event = events.at(i);
        const auto d = placement.direction(event, c);
        // The index still counts a skipped event, so later beams keep the period of their place in
        // the list.
        if (!d)
            continue;
        auto beam = std::make_shared<SceneShapeNode>(seasonBeamPath(placement, *d, 0));
        beam->name = "season-beam";
        // seasonBeamHitTargets reads this id back; a beam without it gives no hit target.
        beam->userData["eventID"] = event.id.toStdString();
        beam->strokeColour = kBeamStroke;
        beam->lineWidth = baseWidth(YearStroke::seasonBeam);
        beam->glowWidth = 0;
        beam->antialiased = true;
        SceneShapeNode *added = world.addChild(std::move(beam));

        if (inputs.selectedEventID && *inputs.selectedEventID == event.id) {
            auto ring = std::make_shared<SceneShapeNode>(ScenePath::circle(kSelectionRadius));
            ring->name = "season-crossing-selection";
            ring->position = placement.scenePointForEvent(event);
            ring->strokeColour = SceneColour::white();
            ring->lineWidth = 1.2;
            ring->fillColour = kSelectionFill;
            ring->glowWidth = 3;
            ring->zPosition = kSelectionZ;
            world.addChild(std::move(ring));
        }

        // Under reduced motion the beam keeps the phase 0 path it was built with.
        if (!inputs.reduceMotion)
            added->run(rippleAction(c, placement.shorterSide(), *d, seasonBeamPeriod(static_cast<int>(i))));
    }
}

QList<YearHitTarget> seasonBeamHitTargets(const SceneNode &world)
{
    QList<YearHitTarget> targets;
    for (const auto &child : world.children()) {
        const auto *beam = nodeAs<SceneShapeNode>(child.get());
        // Selection rings are shape nodes too, so the name is what tells beams apart from them.
        if (!beam || beam->name != "season-beam")
            continue;
        const std::string *id = beam->userText("eventID");
        if (!id)
            continue;
        QList<QPointF> line;
        for (const ScenePath::Element &e : beam->path.elements()) {
            // Adding the node's position takes path points into the world's coordinates. That is
            // enough because addSeasonAxes gives beams no rotation or scale.
            if (e.step == ScenePath::Step::MoveTo || e.step == ScenePath::Step::LineTo)
                line.append(QPointF(beam->position.x + e.point.x, beam->position.y + e.point.y));
        }
        targets.append(YearHitTarget::seasonBeam(QString::fromStdString(*id), line, beam->lineWidth));
    }
    return targets;
}

} // namespace brisvane
