// One frame of the year wheel's scene: every action and emitter of a full year, stepped once.
#include "platform/scene/ParticleEmitter.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneAction.h"
#include "platform/scene/SceneDrawOrder.h"
#include "platform/scene/SceneNodeKinds.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <numbers>

using namespace brisvane;

namespace {

// Builds a year wheel's node tree and times two steps of a frame: advancing it with tick() and
// listing its draw order. yearScene() hangs one world node under the scene's root, lets the add
// functions fill it with shapes, sprites, actions and emitters, then runs it in before any timing.
// Positions around the wheel come from orbitPoint(), which turns a day into a point on a slowly
// widening spiral.
constexpr double pi = std::numbers::pi;
constexpr SceneSize size{900, 700};
// Half of size each way. The orbit's radius and the beams' length use the height as a plain 700,
// so a change of size has to reach them too.
constexpr ScenePoint centre{450, 350};

// Day 0 lies at radius 245 and day 365 one full turn on at 283.5, so the year does not close on
// itself. Days past 365 are not wrapped: they go on into a second, wider turn.
ScenePoint orbitPoint(double day)
{
    const double angle = 2.28 + day / 365 * 2 * pi;
    const double radius = (0.35 + 0.055 * day / 365) * 700;
    return {centre.x + std::cos(angle) * radius, centre.y - std::sin(angle) * radius};
}

template <class T>
std::shared_ptr<T> make()
{
    return std::make_shared<T>();
}

// Draws a wave along d, which has to be a unit vector: (-d.y, d.x) is then the unit vector across
// it, and w the sideways offset. The factor sin(t * pi) is zero at both ends, so these stay put
// whatever the phase; in between the swing is at most 1.4 + t * 3.8, or 3.3 halfway.
ScenePath beamPath(ScenePoint d, double phase)
{
    ScenePath path;
    const double length = 700 * 0.47;
    for (int k = 0; k <= 70; ++k) {
        const double t = k / 70.0;
        const double w = std::sin(t * 6.8 * 2 * pi + phase) * (1.4 + t * 3.8) * std::sin(t * pi);
        const ScenePoint p{centre.x + d.x * length * t - d.y * w, centre.y + d.y * length * t + d.x * w};
        if (k == 0)
            path.moveTo(p);
        else
            path.lineTo(p);
    }
    return path;
}

// The period is that of one half: pulse(1.08, 0.96, 1.8) repeats every 3.6 seconds.
SceneAction pulse(double up, double down, double period)
{
    return SceneAction::repeatForever(
        SceneAction::sequence({SceneAction::scaleTo(up, period), SceneAction::scaleTo(down, period)}));
}

void addBeams(SceneNode &world)
{
    for (int i = 0; i < 4; ++i) {
        const double a = i * pi / 2 + 0.3;
        const ScenePoint d{std::cos(a), std::sin(a)};
        auto *beam = world.addChild(std::make_shared<SceneShapeNode>(beamPath(d, 0)));
        beam->name = "season-beam";
        beam->userData["eventID"] = std::string("season-") + std::to_string(i);
        // Periods from 3.6 to 4.44 seconds keep the four beams out of step.
        const double period = 3.6 + i * 0.28;
        // Rebuilds the 71-point path whenever the action is stepped. At the end of a period the
        // phase has reached 2 * pi, the same shape as at 0, so the repeat shows no jump. d and
        // period are captured by value because the action outlives this pass of the loop.
        beam->run(SceneAction::repeatForever(SceneAction::custom(period, [d, period](SceneNode &node, double elapsed) {
            if (auto *shape = nodeAs<SceneShapeNode>(&node))
                shape->path = beamPath(d, elapsed / period * 2 * pi);
        })));
    }
}

void addOrbit(SceneNode &world)
{
    for (int lunation = 0; lunation < 13; ++lunation) {
        std::vector<ScenePoint> outline;
        // Each band covers 29 days of a 29.5-day stride, leaving half a day between neighbours:
        // the first ends at day 29, the second begins at 29.5.
        for (int d = 0; d <= 29; ++d)
            outline.push_back(orbitPoint(lunation * 29.5 + d));
        auto *band = world.addChild(std::make_shared<SceneShapeNode>(ScenePath::polygon(outline)));
        band->name = "lunar-illumination";
        band->zPosition = 2;
    }
    std::vector<ScenePoint> line;
    for (int d = 0; d <= 365; ++d)
        line.push_back(orbitPoint(d));
    world.addChild(std::make_shared<SceneShapeNode>(ScenePath::polyline(line)))->name = "orbit-line";
    // A node for each day, 53 of them weekly, which makes the ticks the largest group in the tree.
    for (int d = 0; d < 365; ++d) {
        const ScenePoint p = orbitPoint(d);
        auto *tick = world.addChild(std::make_shared<SceneShapeNode>(ScenePath::polyline({p, {p.x + 3, p.y}})));
        tick->name = d % 7 == 0 ? "orbit-tick-week" : "orbit-tick-day";
    }
}

void addSun(SceneNode &world)
{
    auto *parallax = world.addChild(make<SceneNode>());
    parallax->name = "sun-parallax";
    parallax->zPosition = 10;
    auto *halo = parallax->addChild(std::make_shared<SceneShapeNode>(ScenePath::circle(47, centre)));
    halo->run(pulse(1.08, 0.96, 1.8), "breathe");
    for (int i = 0; i < 36; ++i) {
        const double a = i / 36.0 * 2 * pi;
        // Rays start at radius 22 and end at 43 or 34 in turn.
        const double r = i % 2 == 0 ? 43 : 34;
        parallax->addChild(
            std::make_shared<SceneShapeNode>(ScenePath::polyline({{centre.x + std::cos(a) * 22, centre.y + std::sin(a) * 22},
                                                                  {centre.x + std::cos(a) * r, centre.y + std::sin(a) * r}})));
    }
    auto *flare = parallax->addChild(make<SceneNode>());
    flare->name = "sun-lens-flare";
    for (int i = 0; i < 5; ++i) {
        auto *glow = flare->addChild(std::make_shared<SceneSpriteNode>("softFlare", SceneSize{34, 34}));
        const double alpha = 0.38 - i * 0.05;
        const double T = 2.4 + i * 0.34;
        // Starts at the alpha that the second fade returns to, so the first round matches the
        // later ones. The fade and the scaling in a group share T and end together.
        glow->alpha = alpha;
        glow->run(SceneAction::repeatForever(SceneAction::sequence({
            SceneAction::group({SceneAction::fadeAlphaTo(alpha * 0.68, T), SceneAction::scaleTo(0.92, T)}),
            SceneAction::group({SceneAction::fadeAlphaTo(alpha, T), SceneAction::scaleTo(1.05, T)}),
        })));
    }
    parallax->addChild(std::make_shared<SceneShapeNode>(ScenePath::circle(34, centre)));
    auto *sun = parallax->addChild(std::make_shared<SceneSpriteNode>("sun", SceneSize{105.6, 105.6}));
    sun->name = "sun";
    sun->userData["hitRadius"] = 22.0;
    auto sparks = make<ParticleEmitter>();
    sparks->position = centre;
    // About 13 sparks are alive at a time (5 a second for 2.6 seconds). At -0.18 a second their
    // alpha of 0.42 runs out after some 2.3 seconds, shortly before the mean lifetime.
    sparks->particleBirthRate = 5;
    sparks->particleLifetime = 2.6;
    sparks->particleLifetimeRange = 1;
    sparks->particleSpeed = 16;
    sparks->particleSpeedRange = 9;
    sparks->emissionAngleRange = 2 * pi;
    sparks->particleAlpha = 0.42;
    sparks->particleAlphaSpeed = -0.18;
    // shared_from_this() needs the world to be owned by a shared_ptr already, as yearScene() makes
    // it; otherwise it throws.
    sparks->targetNode = world.shared_from_this();
    parallax->addChild(sparks);
}

void addEvents(SceneNode &world)
{
    // 25 lunations: a new and a full moon each, the full ones shifting colour.
    for (int i = 0; i < 50; ++i) {
        auto *moon = world.addChild(std::make_shared<SceneSpriteNode>("moon", SceneSize{23, 23}));
        moon->name = "event:moon-" + std::to_string(i);
        // The last moon falls on day 720.3, on the second turn at a radius of about 321.
        moon->position = orbitPoint(i * 14.7);
        moon->zPosition = 8;
        if (i % 2 == 1)
            moon->run(SceneAction::repeatForever(SceneAction::sequence({
                SceneAction::colourise({0.66, 1, 0.86, 1}, 0.38, 4.5),
                SceneAction::colourise({1, 0.78, 0.94, 1}, 0.32, 4.5),
            })));
    }
    // About 40 marks: glyphs and feast hints, four meteor showers and two comets.
    for (int i = 0; i < 34; ++i) {
        auto *label = world.addChild(std::make_shared<SceneLabelNode>(i % 2 ? "✦" : "🕯"));
        label->name = i % 2 ? "event:mark-" + std::to_string(i) : "feast-hint";
        label->position = orbitPoint(i * 10.5);
    }
    for (int i = 0; i < 4; ++i) {
        auto *shower = world.addChild(make<SceneNode>());
        shower->name = "event:shower-" + std::to_string(i);
        shower->position = orbitPoint(40 + i * 80);
        auto meteors = make<ParticleEmitter>();
        // Fewer than two meteors per shower are alive on average (0.7 * 2.3), so the showers add
        // little to the particle count.
        meteors->particleBirthRate = 0.7;
        meteors->particleLifetime = 2.3;
        meteors->particleLifetimeRange = 0.25;
        meteors->particleSpeed = 60;
        meteors->particleSpeedRange = 12;
        // The index serves as an angle in radians, so the four showers point different ways.
        meteors->emissionAngle = i;
        meteors->emissionAngleRange = 0.08;
        meteors->particlePositionRange = {16, 16};
        meteors->targetNode = world.shared_from_this();
        shower->addChild(meteors);
    }
    for (int i = 0; i < 2; ++i) {
        auto *comet = world.addChild(make<SceneNode>());
        comet->name = "event:comet-" + std::to_string(i);
        comet->position = orbitPoint(100 + i * 150);
        // Drawn around the comet's own origin, so the comet's position and movement carry the tail
        // along, unlike the sun's parts, whose paths hold wheel coordinates.
        comet->addChild(std::make_shared<SceneShapeNode>(ScenePath::polygon({{0, 0}, {58, 12}, {58, -12}})));
        auto *head = comet->addChild(std::make_shared<SceneSpriteNode>("softFlare", SceneSize{34, 34}));
        head->run(pulse(1.15, 0.92, 1.3));
        comet->addChild(std::make_shared<SceneShapeNode>(ScenePath::circle(3.8)));
        auto sparks = make<ParticleEmitter>();
        sparks->particleBirthRate = 8;
        sparks->particleLifetime = 1.4;
        sparks->particleLifetimeRange = 0.4;
        sparks->particleSpeed = 26;
        sparks->particleSpeedRange = 12;
        sparks->emissionAngleRange = 0.22;
        comet->addChild(sparks);
        // The two moves cancel out, so the comet is back in place every 5.6 seconds and does not
        // drift however long the scene runs.
        comet->run(
            SceneAction::repeatForever(SceneAction::sequence({SceneAction::moveBy(-7, 0, 2.8), SceneAction::moveBy(7, 0, 2.8)})));
    }
}

// A year's wheel, run for ten seconds so that the emitters hold their steady numbers.
std::unique_ptr<Scene> yearScene()
{
    auto scene = std::make_unique<Scene>(2026);
    auto world = make<SceneNode>();
    scene->root().addChild(world);
    addBeams(*world);
    addOrbit(*world);
    addSun(*world);
    for (double radius : {19.0, 11.0}) {
        auto *ring = world->addChild(std::make_shared<SceneShapeNode>(ScenePath::circle(radius, orbitPoint(0))));
        ring->run(pulse(1.12, 0.92, 1.2));
    }
    world->addChild(std::make_shared<SceneShapeNode>(ScenePath::circle(3.5, orbitPoint(0))));
    addEvents(*world);
    // Has to follow the last addition. 1200 ticks of 1/120 second outlast the longest particle
    // life set here, at most 3.6 seconds, so births and deaths have evened out.
    for (int i = 0; i < 1200; ++i)
        scene->tick(1.0 / 120);
    return scene;
}

void BM_TickOneFrame(benchmark::State &state)
{
    auto scene = yearScene();
    // The same scene moves on with each pass, so the mean covers many moments of the animations.
    for (auto _ : state)
        scene->tick(1.0 / 120);
    // Counted after the loop, outside the measured time.
    state.counters["nodes"] = double(sceneDrawOrder(scene->root()).size());
}
BENCHMARK(BM_TickOneFrame)->Unit(benchmark::kMicrosecond);

// What a renderer asks for once a frame after the tick.
void BM_DrawOrder(benchmark::State &state)
{
    auto scene = yearScene();
    // No tick in between, so each pass orders an unchanged tree.
    for (auto _ : state)
        benchmark::DoNotOptimize(sceneDrawOrder(scene->root()));
}
BENCHMARK(BM_DrawOrder)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
