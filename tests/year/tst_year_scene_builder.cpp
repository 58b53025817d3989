// The whole year scene built from a projection: every layer lands in the world in order, the
// pointer gets its targets, and every celestial sprite finds its painted texture.
#include "FixtureYear.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneNodeKinds.h"
#include "year/YearCamera.h"
#include "year/YearSceneState.h"
#include "year/YearTextureKeys.h"
#include "year/views/SceneTextureRegistry.h"
#include "year/views/YearSceneBuilder.h"

#include <QTest>

using namespace brisvane;
using namespace brisvane::testing;

namespace {

const QSizeF kSize(800, 600);

// Where each named direct child of the world first shows up.
int firstIndex(const SceneNode &world, std::string_view prefix)
{
    // The index is a place in child order. A prefix is matched because event nodes carry their id
    // after "event:".
    const auto &children = world.children();
    for (size_t i = 0; i < children.size(); ++i) {
        if (children[i]->name.starts_with(prefix))
            return static_cast<int>(i);
    }
    // The caller has to test for -1 before comparing: a missing layer would otherwise seem to come
    // before all the others.
    return -1;
}

// Counts by kind, so the tests need not know how many targets of other kinds lie between.
int countKind(const QList<YearHitTarget> &targets, YearHitTarget::Kind kind)
{
    return static_cast<int>(std::count_if(targets.begin(), targets.end(), [&](const auto &t) { return t.kind == kind; }));
}

} // namespace

class YearSceneBuilderTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void buildsLayersInOrderWithTargets()
    {
        // The state must outlive the call to buildYearScene, and its camera is left untouched
        // here, so the Sun is expected exactly in the middle.
        YearSceneState state;
        state.update(fixtureYear(), std::nullopt, false, BrisvaneFullMoonHue::golden);
        const YearSceneBuild build = buildYearScene(state, kSize);
        QVERIFY(build.world());
        const SceneNode &world = *build.world();

        const QList<int> order{firstIndex(world, "equilux-cone"), firstIndex(world, "season-beam"),
                               firstIndex(world, "orbit-line"), firstIndex(world, "sun-parallax"), firstIndex(world, "event:")};
        // Only the first node of each layer is compared. This shows that the layers begin in this
        // order, not that one has ended before the next begins.
        for (int i = 0; i < order.size(); ++i) {
            QVERIFY2(order[i] >= 0, qPrintable(QString::number(i)));
            if (i > 0)
                QVERIFY(order[i - 1] < order[i]);
        }
        QVERIFY(world.childNode("event:perseids"));

        const QList<YearHitTarget> &targets = build.hitTargets;
        QCOMPARE(countKind(targets, YearHitTarget::Kind::sun), 1);
        QCOMPARE(countKind(targets, YearHitTarget::Kind::seasonBeam), 2);
        // A lower bound, so further events in the fixture year do not break the test. The Sun and
        // beam counts are exact because the indices below rest on them.
        QVERIFY(countKind(targets, YearHitTarget::Kind::eventMark) >= 13);
        // Beams come before the Sun, the Sun before the marks, as the world holds them.
        QCOMPARE(targets.first().kind, YearHitTarget::Kind::seasonBeam);
        // Index 2 follows from the two beams in front. The Sun's place is the centre of 800 × 600.
        QCOMPARE(targets.at(2).kind, YearHitTarget::Kind::sun);
        QCOMPARE(targets.at(2).position, QPointF(400, 300));
    }

    void registersEveryCelestialTexture()
    {
        YearSceneState state;
        state.update(fixtureYear(), std::nullopt, true, BrisvaneFullMoonHue::silver);
        const YearSceneBuild build = buildYearScene(state, kSize);
        // The Sun's key comes from the key function itself, so it follows a change of format. The
        // moon keys below are matched by a spelled-out prefix and would need changing by hand.
        const QString sun = QString::fromStdString(yearTextureKey::celestial(true, 44, true, BrisvaneFullMoonHue::silver));
        QVERIFY(build.celestialKeys.contains(sun));
        QVERIFY(std::any_of(build.celestialKeys.begin(), build.celestialKeys.end(),
                            [](const QString &k) { return k.startsWith(QLatin1String("celestial/full-moon/silver/")); }));
        QVERIFY(std::any_of(build.celestialKeys.begin(), build.celestialKeys.end(),
                            [](const QString &k) { return k.startsWith(QLatin1String("celestial/new-moon/")); }));
        // removeDuplicates works in place and returns how many it took out, so it runs on a copy
        // and 0 means that no key was listed twice.
        QStringList unique = build.celestialKeys;
        QCOMPARE(unique.removeDuplicates(), 0);

        SceneTextureRegistry registry = SceneTextureRegistry::withSharedTextures();
        // The keys from the build go into the registry before any lookup; the loop then asks for
        // each one and names the key that has no image.
        registerCelestialTextures(registry, build.celestialKeys);
        for (const QString &key : build.celestialKeys)
            QVERIFY2(!registry.image(key).isNull(), qPrintable(key));
        QVERIFY(!registry.image(QStringLiteral("spark")).isNull());
    }

    void emptyWithoutRoomOrProjection()
    {
        // A state that was never updated has no projection. The world is still there, only without
        // children, so callers can use it without a null check.
        YearSceneState none;
        QVERIFY(buildYearScene(none, kSize).world()->children().empty());

        YearSceneState state;
        state.update(fixtureYear(), std::nullopt, false, BrisvaneFullMoonHue::defaultHue);
        // A height of 1 leaves no room for the scene even though the projection is good. Targets
        // and texture keys stay empty as well, so nothing can be hit that is not shown.
        const YearSceneBuild flat = buildYearScene(state, QSizeF(800, 1));
        QVERIFY(flat.world()->children().empty());
        QVERIFY(flat.hitTargets.isEmpty());
        QVERIFY(flat.celestialKeys.isEmpty());
    }

    void newNodesMatchTheCamera()
    {
        YearSceneState state;
        state.update(fixtureYear(), std::nullopt, false, BrisvaneFullMoonHue::defaultHue);
        // The camera is set before the build. New nodes must take on its zoom and pan at once, not
        // wait for the next camera change.
        state.camera().set(2, QSizeF(100, -50));
        const YearSceneBuild build = buildYearScene(state, kSize);
        const SceneNode *parallax = build.world()->childNode("sun-parallax");
        QVERIFY(parallax);
        const QPointF expected = state.camera().sunParallaxPosition();
        QCOMPARE(parallax->position.x, expected.x());
        QCOMPARE(parallax->position.y, expected.y());
        const auto *orbit = nodeAs<SceneShapeNode>(build.world()->childNode("orbit-line"));
        QVERIFY(orbit);
        // The width is worked out for the current camera, so a node built at zoom 2 must not start
        // with its width for zoom 1.
        QCOMPARE(orbit->lineWidth, worldWidth(YearStroke::orbitLine, state.camera()));
        // The Sun's target follows it.
        const YearHitTarget sun = build.hitTargets.at(2);
        QCOMPARE(sun.kind, YearHitTarget::Kind::sun);
        // The offset is added to the centre with its sign unchanged on both axes. A target left at
        // (400, 300) would miss the Sun as drawn.
        QCOMPARE(sun.position, QPointF(400, 300) + expected);
    }
};

QTEST_GUILESS_MAIN(YearSceneBuilderTest)
#include "tst_year_scene_builder.moc"
