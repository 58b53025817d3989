// Speed goal: a whole rebuild of the year scene in under 5 ms for the shipped baseline centred
// on a day: every layer's nodes, the hit targets and the celestial textures the sprites name,
// painted into a fresh registry as a hue change would need them.

#include "BaselineYear.h"
#include "core/BrisvaneProjection.h"
#include "core/DayKeys.h"
#include "platform/scene/Scene.h"
#include "year/YearSceneState.h"
#include "year/views/SceneTextureRegistry.h"
#include "year/views/YearSceneBuilder.h"

#include <QGuiApplication>
#include <benchmark/benchmark.h>

using namespace brisvane;

namespace {

const QSizeF kScene(1120, 760);

const BrisvaneProjection &baseline() { return testing::baselineYear(); }

int nodeCount(const SceneNode &node)
{
    int n = 1;
    for (const auto &child : node.children())
        n += nodeCount(*child);
    return n;
}

void rebuild(benchmark::State &state, bool paintTextures)
{
    YearSceneState scene;
    scene.update(baseline(), std::nullopt, false, BrisvaneFullMoonHue::ethereal);
    YearSceneBuild build;
    for (auto _ : state) {
        build = buildYearScene(scene, kScene);
        if (paintTextures) {
            SceneTextureRegistry textures = SceneTextureRegistry::withSharedTextures();
            registerCelestialTextures(textures, build.celestialKeys);
            benchmark::DoNotOptimize(textures);
        }
        benchmark::DoNotOptimize(build.hitTargets.size());
    }
    state.counters["nodes"] = nodeCount(build.scene->root());
    state.counters["targets"] = static_cast<double>(build.hitTargets.size());
    state.counters["textures"] = static_cast<double>(build.celestialKeys.size());
}

// Nodes and targets only: the textures are already in the registry, as after a resize.
void BM_YearRebuildNodes(benchmark::State &state) { rebuild(state, false); }
// With every celestial texture painted anew, as after a hue change.
void BM_YearRebuildWithTextures(benchmark::State &state) { rebuild(state, true); }

} // namespace

BENCHMARK(BM_YearRebuildNodes)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_YearRebuildWithTextures)->Unit(benchmark::kMillisecond);

int main(int argc, char **argv)
{
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
