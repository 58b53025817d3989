// Speed goal: one frame of the year scene, its tick and its drawing, in under 8 ms at
// 1120 × 760. The scene is shaped like the wheel: about 500 nodes, most of them still (ticks,
// bands, labels), a few dozen moving (pulsing moons, fading sun rays) and two emitters.

#include "platform/scene/ParticleEmitter.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneAction.h"
#include "platform/scene/SceneNodeKinds.h"
#include "year/YearCamera.h"
#include "year/YearCoordinates.h"
#include "year/textures/CelestialTexture.h"
#include "year/views/ScenePainter.h"

#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <benchmark/benchmark.h>

#include <cmath>
#include <numbers>

using namespace brisvane;

namespace {

const QSizeF kView(1120, 760);

std::shared_ptr<Scene> wheelLikeScene()
{
    auto scene = std::make_shared<Scene>(7);
    SceneNode &root = scene->root();
    const ScenePoint centre{kView.width() / 2, kView.height() / 2};
    // One turn takes 365 days from a start angle of 2.28 radians while the radius grows by 0.35 a
    // day, so day 0 lies 180 from the centre and day 365 at the same angle but 307.75 out. `lift`
    // moves a point along that radius, outwards when positive.
    auto onSpiral = [&](int day, double lift = 0) {
        const double angle = 2.28 + 2 * std::numbers::pi * day / 365.0;
        const double radius = 180 + day * 0.35 + lift;
        return ScenePoint{centre.x + radius * std::cos(angle), centre.y - radius * std::sin(angle)};
    };

    std::vector<ScenePoint> orbit;
    for (int day = 0; day <= 365; ++day)
        orbit.push_back(onSpiral(day));
    auto line = std::make_shared<SceneShapeNode>(ScenePath::polyline(orbit));
    line->lineWidth = 0.9;
    root.addChild(line);
    for (int day = 0; day < 365; day += 1) {
        if (day % 2)
            continue; // a tick every other day, as separate nodes: the worst case
        // Four units inside the orbit and four outside, so a tick is a radial stroke 8 long. The
        // even days 0 to 364 give 183 of them.
        const ScenePoint a = onSpiral(day, -4);
        const ScenePoint b = onSpiral(day, 4);
        auto tick = std::make_shared<SceneShapeNode>(ScenePath::polyline({a, b}));
        tick->lineWidth = 0.8;
        tick->strokeColour = SceneColour::white(0.6);
        root.addChild(tick);
    }
    for (int band = 0; band < 200; ++band) {
        // Integer arithmetic spreads the 200 bands over the year: band 1 falls on day 1, band 5 on
        // day 9 and band 199 on day 358.
        auto shape = std::make_shared<SceneShapeNode>(ScenePath::circle(3 + band % 4, onSpiral(band * 9 / 5, 12)));
        shape->fillColour = {0.8, 0.8, 1, 0.25};
        shape->strokeColour = SceneColour::clear();
        shape->zPosition = 2;
        shape->glowWidth = band % 10 == 0 ? 4 : 0;
        root.addChild(shape);
    }
    for (int i = 0; i < 60; ++i) {
        auto label = std::make_shared<SceneLabelNode>("Feast " + std::to_string(i));
        label->fontSize = 9;
        label->position = onSpiral(i * 6, 24);
        label->zPosition = 10;
        root.addChild(label);
    }
    for (int moon = 0; moon < 25; ++moon) {
        // These names must match the ones frame() registers. The odd moons, 12 of the 25, are the
        // full ones and pulse in a three-second cycle; the other 13 stay still.
        auto sprite = std::make_shared<SceneSpriteNode>(moon % 2 ? "moon-full" : "moon-new", SceneSize{22, 22});
        sprite->position = onSpiral(moon * 14 + 7);
        sprite->zPosition = 8;
        if (moon % 2)
            sprite->run(SceneAction::repeatForever(
                SceneAction::sequence({SceneAction::scaleTo(1.1, 1.5), SceneAction::scaleTo(1, 1.5)})));
        root.addChild(sprite);
    }
    auto sun = std::make_shared<SceneNode>();
    sun->name = "sun-parallax";
    sun->zPosition = 10;
    root.addChild(sun);
    auto halo = std::make_shared<SceneSpriteNode>("soft-flare", SceneSize{260, 260});
    halo->position = centre;
    halo->blendMode = SceneBlendMode::Add;
    halo->alpha = 0.5;
    sun->addChild(halo);
    for (int ray = 0; ray < 24; ++ray) {
        const double a = ray * std::numbers::pi / 12;
        // The path starts at the node's own origin and the position carries it to the centre.
        // Steps of π/12 put the 24 rays 15 degrees apart, a full circle: ray 6 ends at about (0,
        // 90).
        auto shape = std::make_shared<SceneShapeNode>(ScenePath::polyline({{0, 0}, {90 * std::cos(a), 90 * std::sin(a)}}));
        shape->position = centre;
        shape->strokeColour = {1, 0.85, 0.4, 0.3};
        shape->lineWidth = 2;
        shape->run(SceneAction::repeatForever(
            SceneAction::sequence({SceneAction::fadeAlphaTo(0.4, 2), SceneAction::fadeAlphaTo(1, 2)})));
        sun->addChild(shape);
    }
    auto disc = std::make_shared<SceneSpriteNode>("sun", SceneSize{64, 64});
    disc->position = centre;
    disc->zPosition = 2;
    sun->addChild(disc);
    for (int e = 0; e < 2; ++e) {
        auto sparks = std::make_shared<ParticleEmitter>();
        sparks->particleTexture = "spark";
        sparks->particleBirthRate = 40;
        sparks->particleLifetime = 2;
        sparks->particleSpeed = 30;
        sparks->emissionAngleRange = 2 * std::numbers::pi;
        sparks->particleAlphaSpeed = -0.4;
        sparks->particleBlendMode = SceneBlendMode::Add;
        sparks->position = centre;
        sparks->zPosition = 3;
        sun->addChild(sparks);
        // Three seconds exceed the two-second lifetime, so the emitter reaches its steady load,
        // about 40 × 2 = 80 sparks, before the first timed frame. Without this the early frames
        // would have fewer to draw.
        sparks->advanceSimulationTime(3, scene->random());
    }
    return scene;
}

// Counts the node itself and everything below it. wheelLikeScene() adds 498 nodes, and the root
// makes one more.
int nodeCount(const SceneNode &node)
{
    int n = 1;
    for (const auto &child : node.children())
        n += nodeCount(*child);
    return n;
}

// Textures, painter, scene and target are made before the timed loop, so only the frames are
// measured. The scene and the painter keep their state from one iteration to the next.
void frame(benchmark::State &state, bool panning)
{
    SceneTextureRegistry textures = SceneTextureRegistry::withSharedTextures();
    textures.insert(QStringLiteral("moon-full"), celestialTexture(true, 22, false, BrisvaneFullMoonHue::defaultHue));
    textures.insert(QStringLiteral("moon-new"), celestialTexture(false, 22, false, BrisvaneFullMoonHue::defaultHue));
    textures.insert(QStringLiteral("sun"), celestialTexture(false, 64, true, BrisvaneFullMoonHue::defaultHue));
    ScenePainter painter(textures);
    const auto scene = wheelLikeScene();
    QImage target(kView.toSize(), QImage::Format_ARGB32_Premultiplied);
    YearCamera camera(1.4, QSizeF(0, 0));
    int step = 0;
    for (auto _ : state) {
        if (panning) {
            ++step;
            // Across, 20 steps of 2 and 20 of -2 cancel out over 40 frames; in the other direction
            // 0, -1 and 1 cancel out over three. The camera is moved on every frame, yet the pans
            // don't add up to a drift.
            camera.pan(QSizeF(step % 40 < 20 ? 2 : -2, 1 - step % 3));
        }
        const YearCoordinates coordinates(kView, camera);
        // The images of the origin and of the two unit points define an affine map completely: a
        // pure zoom of 1.4 would make x (1.4, 0). The transform built from them is right only
        // while map() is affine.
        const QPointF o = coordinates.map({0, 0}, YearSpace::scene, YearSpace::screen);
        const QPointF x = coordinates.map({1, 0}, YearSpace::scene, YearSpace::screen) - o;
        const QPointF y = coordinates.map({0, 1}, YearSpace::scene, YearSpace::screen) - o;
        // A fixed step keeps the animation independent of the machine's speed: a moon's 1.5-second
        // growth takes 90 iterations.
        scene->tick(1.0 / 60);
        target.fill(Qt::transparent);
        QPainter p(&target);
        p.setRenderHint(QPainter::Antialiasing);
        painter.paintCached(p, *scene, QTransform(x.x(), x.y(), y.x(), y.y(), o.x(), o.y()), kView, false);
        p.end();
        benchmark::DoNotOptimize(target.constBits());
    }
    state.counters["nodes"] = nodeCount(scene->root());
    state.counters["still_pictures"] = painter.stillRenders();
}

void BM_YearFrame(benchmark::State &state) { frame(state, false); }
void BM_YearFramePanning(benchmark::State &state) { frame(state, true); }

} // namespace

BENCHMARK(BM_YearFrame)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_YearFramePanning)->Unit(benchmark::kMillisecond);

int main(int argc, char **argv)
{
    // The application object comes first also because it takes Qt's own options out of argv before
    // the benchmark library parses the rest.
    QGuiApplication app(argc, argv); // fonts for the labels
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
