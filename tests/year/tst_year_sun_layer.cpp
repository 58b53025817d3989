/*
 * Checks the scene nodes built for the year view's Sun, today marker and stars, and how they move
 * as time passes. Apart from two tests of pure ray and star geometry, a test builds a YearStage,
 * lets addSun, addTodayMarker or addStars fill its world, and reads the nodes back by name or
 * child index. Animation is driven by ticking the scene with chosen durations, so nothing waits
 * for real time, and ticks add up within one test. Under reduced motion the same builders must
 * leave no busy node behind.
 */
#include "YearSceneProbe.h"
#include "support/ProjectionFixtures.h"
#include "year/YearStarLayer.h"
#include "year/YearSunLayer.h"
#include "year/YearSystemColours.h"
#include "year/YearTodayMarker.h"

#include <QTest>

#include <numbers>

using namespace brisvane;
using namespace brisvane::testing;

namespace {

// The date and the count are literals, so the input is the same in each run. The today marker test
// builds its own projection instead, because it needs a third argument.
BrisvaneProjection year() { return syntheticSky("2024-12-30", 13); }

// The Sun group's children in the order the layer adds them.
constexpr int kHalo = 0;
// Rays take indices 1 to 36, so the constants below hold only while kSunRayCount is 36. Another
// count would shift them all.
constexpr int kFirstRay = 1;
constexpr int kLensFlare = 37;
constexpr int kFlareRing = 38;
constexpr int kDisc = 39;
// The emitter has to be the last child: reduced motion leaves it out, and the indices before it
// then stay valid.
constexpr int kSparks = 40;

// Gives null unless exactly one node has the name, so a missing group and a duplicated one both
// count as failure. Only the first test checks for null; the others rely on a single addSun call
// per stage.
SceneNode *sunGroup(YearStage &stage)
{
    const QList found = namedChildren(*stage.world, "sun-parallax");
    return found.size() == 1 ? found.first() : nullptr;
}

// The index must exist, so a test that may have fewer children compares the size first. Several
// callers put the result through QVERIFY, which leaves the test function before a null pointer
// could be used.
template <class T>
T *childAs(SceneNode *parent, int index)
{
    return nodeAs<T>(parent->children().at(std::size_t(index)).get());
}

} // namespace

// The class is declared in a .cpp file, so the moc output has to be included at the end; without
// it the Q_OBJECT parts would not link.
class YearSunLayerTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void sunGroupHoldsItsParts_data()
    {
        QTest::addColumn<bool>("reduceMotion");
        QTest::newRow("moving") << false;
        QTest::newRow("reduced motion") << true;
    }

    void sunGroupHoldsItsParts()
    {
        QFETCH(bool, reduceMotion);
        YearStage stage(year(), reduceMotion);
        addSun(*stage.world, stage.context);
        const ScenePoint c{400, 300};
        // One child in the world means that all Sun parts hang below the group, so moving the
        // group for parallax moves them together.
        QCOMPARE(stage.world->children().size(), 1u);
        SceneNode *group = sunGroup(stage);
        QVERIFY(group);
        QCOMPARE(group->zPosition, 10.0);
        QCOMPARE(group->position, (ScenePoint{0, 0}));
        QVERIFY(group->movedByOwner); // the parallax moves it even when nothing animates
        // 1 halo + 36 rays + flare + ring + disc = 40, and the spark emitter makes 41.
        QCOMPARE(group->children().size(), reduceMotion ? 40u : 41u);

        auto *halo = childAs<SceneShapeNode>(group, kHalo);
        QVERIFY(halo);
        QCOMPARE(halo->position, c);
        QCOMPARE(halo->path, ScenePath::circle(47));
        QCOMPARE(halo->fillColour, (SceneColour{1, 0.78, 0.18, 0.1}));
        QCOMPARE(halo->strokeColour, SceneColour::white(0.14));
        QCOMPARE(halo->glowWidth, 24.0);
        QCOMPARE(halo->hasAction("breathe"), !reduceMotion);

        for (int i = 0; i < kSunRayCount; ++i) {
            auto *ray = childAs<SceneShapeNode>(group, kFirstRay + i);
            QVERIFY(ray);
            // The expected ends come from sunRay itself, so this loop only proves that the layer
            // draws what sunRay returns. The geometry is checked with independent numbers in
            // raysAlternateInLength.
            const YearSunRay expected = sunRay(i, c);
            QCOMPARE(ray->path, ScenePath::polyline({expected.from, expected.to}));
            QCOMPARE(ray->strokeColour, SceneColour::white(0.25));
            QCOMPARE(ray->lineWidth, 0.8);
        }

        SceneNode *flare = group->children().at(kLensFlare).get();
        QCOMPARE(flare->name, "sun-lens-flare");
        // The z values rank the disc (12) above the flare (11) and the ring (10), whatever the
        // order of insertion.
        QCOMPARE(flare->zPosition, 11.0);
        QCOMPARE(flare->children().size(), 5u);

        auto *ring = childAs<SceneShapeNode>(group, kFlareRing);
        QVERIFY(ring);
        QCOMPARE(ring->path, ScenePath::circle(34));
        QCOMPARE(ring->position, c);
        QCOMPARE(ring->strokeColour, SceneColour::white(0.24));
        QCOMPARE(ring->fillColour, SceneColour::clear());
        QCOMPARE(ring->lineWidth, 0.7);
        QCOMPARE(ring->glowWidth, 9.0);
        QCOMPARE(ring->zPosition, 10.0);

        QCOMPARE(childAs<SceneSpriteNode>(group, kDisc)->name, "sun");
        // Halo, five glows and the emitter, or nothing at all.
        QCOMPARE(busyNodes(*stage.world), reduceMotion ? 0 : 7);
    }

    void raysAlternateInLength_data()
    {
        QTest::addColumn<int>("index");
        QTest::addColumn<double>("degrees");
        QTest::addColumn<double>("outer");
        // Rays stand 10 degrees apart, starting on +x. Even indices reach radius 43 and odd ones
        // 34, so ray 9 lies at 90 degrees and is short.
        QTest::newRow("ray 0 along +x, long") << 0 << 0.0 << 43.0;
        QTest::newRow("ray 1, short") << 1 << 10.0 << 34.0;
        QTest::newRow("ray 9 straight up, short") << 9 << 90.0 << 34.0;
        QTest::newRow("ray 18 along -x, long") << 18 << 180.0 << 43.0;
        QTest::newRow("ray 35, short") << 35 << 350.0 << 34.0;
    }

    void raysAlternateInLength()
    {
        QFETCH(int, index);
        QFETCH(double, degrees);
        QFETCH(double, outer);
        const ScenePoint c{400, 300};
        const double a = degrees * std::numbers::pi / 180;
        const YearSunRay ray = sunRay(index, c);
        // Rays start at radius 22, the edge of the disc. A tolerance is needed because the cosine
        // of 90 degrees computed in floating point is not exactly zero.
        QVERIFY(near(ray.from, {c.x + 22 * std::cos(a), c.y + 22 * std::sin(a)}, 1e-9));
        QVERIFY(near(ray.to, {c.x + outer * std::cos(a), c.y + outer * std::sin(a)}, 1e-9));
    }

    void sunDiscIsTheHitTargetInEveryTint()
    {
        // Carries the key from one tint to the next; it is empty in the first round, when there is
        // nothing to compare with.
        std::optional<std::string> key;
        for (BrisvaneFullMoonHue hue : fullMoonHue::allValues()) {
            YearStage stage(year(), false, hue);
            const YearHitTarget target = addSun(*stage.world, stage.context);
            auto *disc = nodeAs<SceneSpriteNode>(stage.world->childNode("sun-parallax/sun"));
            QVERIFY(disc);
            // The Sun's picture does not follow the full-moon tint.
            if (key)
                QCOMPARE(disc->textureKey, *key);
            key = disc->textureKey;
            QCOMPARE(disc->textureKey, "celestial/sun/44");
            // The picture is 2.4 times the disc's diameter: 44 * 2.4 = 105.6. The rest is margin
            // round the disc.
            QVERIFY(near(disc->size.width, 105.6) && near(disc->size.height, 105.6));
            QCOMPARE(disc->position, (ScenePoint{400, 300}));
            QCOMPARE(disc->blendMode, SceneBlendMode::Add);
            QCOMPARE(disc->zPosition, 12.0);
            QVERIFY(disc->userNumber("hitRadius"));
            // The hit radius is half the disc, 22, and not half the picture, which would be 52.8
            // and make the margin clickable.
            QCOMPARE(*disc->userNumber("hitRadius"), kSunDiscDiameter / 2);

            QCOMPARE(target.kind, YearHitTarget::Kind::sun);
            QCOMPARE(target.position, QPointF(400, 300));
            QCOMPARE(target.radius, 22.0);
        }
    }

    void sunHitTargetFollowsTheParallax()
    {
        const BrisvaneProjection projection = year();
        YearStage stage(projection);
        addSun(*stage.world, stage.context);
        // Stands in for the parallax by moving the group after the Sun was added. The target must
        // be read from the world again, since its position includes this offset: 400 - 8 = 392 and
        // 300 + 4 = 304.
        sunGroup(stage)->position = {-8, 4};
        const std::optional<YearHitTarget> target = sunHitTarget(*stage.world);
        QVERIFY(target);
        QCOMPARE(target->position, QPointF(392, 304));
        QCOMPARE(target->radius, 22.0);

        const QList targets{*target};
        const auto hitAt = [&](QPointF p) { return hitTest(p, targets, projection, 1, {}); };
        // A point exactly 22 from the centre still hits, so the edge is inclusive; half a point
        // further out misses.
        QCOMPARE(hitAt(QPointF(392 + 22, 304)), (YearHit{.kind = YearHit::Kind::sun, .event = {}}));
        QCOMPARE(hitAt(QPointF(392 + 22.5, 304)), std::nullopt);

        // A world to which no Sun was added gives no target, not one at the origin.
        YearStage empty(projection);
        QCOMPARE(sunHitTarget(*empty.world), std::nullopt);
    }

    void flareGlowsPulse_data()
    {
        QTest::addColumn<int>("index");
        QTest::addColumn<double>("dx");
        QTest::addColumn<double>("dy");
        QTest::addColumn<double>("size");
        QTest::addColumn<double>("alpha");
        QTest::addColumn<SceneColour>("tint");
        QTest::addColumn<double>("seconds");
        // Each glow takes 0.34 seconds longer per half cycle than the one before, 2.4 + 0.34 *
        // index, so they drift out of step. The offsets lie close to one line through the Sun,
        // glows 1 and 2 on one side, 3 and 4 on the other.
        QTest::newRow("0") << 0 << 0.0 << 0.0 << 118.0 << 0.38 << yearColours::yellow << 2.4;
        QTest::newRow("1") << 1 << 48.0 << -34.0 << 34.0 << 0.22 << yearColours::orange << 2.74;
        QTest::newRow("2") << 2 << 82.0 << -57.0 << 18.0 << 0.16 << SceneColour::white() << 3.08;
        QTest::newRow("3") << 3 << -58.0 << 41.0 << 25.0 << 0.14 << yearColours::teal << 3.42;
        QTest::newRow("4") << 4 << -96.0 << 68.0 << 13.0 << 0.12 << yearColours::blue << 3.76;
    }

    void flareGlowsPulse()
    {
        QFETCH(int, index);
        QFETCH(double, dx);
        QFETCH(double, dy);
        QFETCH(double, size);
        QFETCH(double, alpha);
        QFETCH(SceneColour, tint);
        QFETCH(double, seconds);
        YearStage stage(year());
        addSun(*stage.world, stage.context);
        auto *glow = nodeAs<SceneSpriteNode>(
            stage.world->childNode("sun-parallax/sun-lens-flare")->children().at(std::size_t(index)).get());
        QVERIFY(glow);
        QCOMPARE(glow->textureKey, "soft-flare");
        QCOMPARE(glow->position, (ScenePoint{400 + dx, 300 + dy}));
        QCOMPARE(glow->size, (SceneSize{size, size}));
        QCOMPARE(glow->alpha, alpha);
        QCOMPARE(glow->colour, tint);
        QCOMPARE(glow->colourBlendFactor, 0.85);
        QCOMPARE(glow->blendMode, SceneBlendMode::Add);

        // One half cycle dims the glow to 68 % and shrinks it to 0.92. Glow 0 goes from 0.38 to
        // 0.2584 in 2.4 seconds.
        stage.scene.tick(seconds);
        QVERIFY(near(glow->alpha, alpha * 0.68, 1e-9));
        QVERIFY(near(glow->xScale, 0.92, 1e-9));
        stage.scene.tick(seconds);
        QVERIFY(near(glow->alpha, alpha, 1e-9));
        QVERIFY(near(glow->xScale, 1.05, 1e-9));
        // A third half cycle shows that the pulse repeats and does not stop after one round.
        stage.scene.tick(seconds);
        QVERIFY(near(glow->alpha, alpha * 0.68, 1e-9));
    }

    void haloBreathes()
    {
        YearStage stage(year());
        addSun(*stage.world, stage.context);
        SceneNode *halo = sunGroup(stage)->children().at(kHalo).get();
        // Half of the 1.8 second swell from 1 to 1.08, so the halo is midway at 1.04.
        stage.scene.tick(0.9);
        QVERIFY(near(halo->xScale, 1.04, 1e-9));
        stage.scene.tick(0.9);
        QVERIFY(near(halo->xScale, 1.08, 1e-9));
        // The next leg also lasts 1.8 seconds but goes past the starting size, from 1.08 down to
        // 0.96.
        stage.scene.tick(1.8);
        QVERIFY(near(halo->xScale, 0.96, 1e-9));
        QCOMPARE(halo->yScale, halo->xScale);
    }

    void sparksDriftFromTheSunIntoTheWorld()
    {
        YearStage stage(year());
        addSun(*stage.world, stage.context);
        auto *sparks = childAs<ParticleEmitter>(sunGroup(stage), kSparks);
        QVERIFY(sparks);
        QCOMPARE(sparks->position, (ScenePoint{400, 300}));
        QCOMPARE(sparks->particleTexture, "spark");
        QCOMPARE(sparks->particleBirthRate, 5.0);
        // Zero sets no limit here: sparks are still alive after the 10 seconds below, although
        // none lives longer than 3.1.
        QCOMPARE(sparks->numParticlesToEmit, 0);
        QCOMPARE(sparks->particleLifetime, 2.6);
        // Ranges are full widths centred on the base value: a lifetime of 2.6 with range 1.0 gives
        // 2.1 to 3.1, and a speed of 16 with range 9 gives 11.5 to 20.5.
        QCOMPARE(sparks->particleLifetimeRange, 1.0);
        QCOMPARE(sparks->particleSpeed, 16.0);
        QCOMPARE(sparks->particleSpeedRange, 9.0);
        QCOMPARE(sparks->emissionAngleRange, 2 * std::numbers::pi);
        QCOMPARE(sparks->particleAlpha, 0.42);
        QCOMPARE(sparks->particleAlphaSpeed, -0.18);
        QCOMPARE(sparks->particleScale, 0.035);
        QCOMPARE(sparks->particleScaleRange, 0.02);
        QCOMPARE(sparks->particleColour, yearColours::yellow);
        QCOMPARE(sparks->particleColourBlendFactor, 1.0);
        QCOMPARE(sparks->particleBlendMode, SceneBlendMode::Alpha);
        // Sparks live in the world's space and not in the group's, which is why the parallax check
        // at the end of this test can hold.
        QCOMPARE(&sparks->particleSpace(), stage.world);

        // Ten seconds in frame-sized steps is more than three of the longest lifetimes, so births
        // and deaths have reached a balance before counting.
        for (int frame = 0; frame < 600; ++frame)
            stage.scene.tick(1.0 / 60);
        // About 5 per second living about 2.6 seconds each.
        const std::size_t alive = sparks->particles().size();
        // The expected number is 5 * 2.6 = 13; the margin of 3 on each side allows for the random
        // lifetimes.
        QVERIFY2(alive >= 10 && alive <= 16, QByteArray::number(qulonglong(alive)));
        for (const SceneParticle &p : sparks->particles()) {
            // Born at the Sun, no faster than 20.5 points a second, for at most 3.1 seconds.
            QVERIFY(std::hypot(p.position.x - 400, p.position.y - 300) <= 20.5 * 3.1);
            QVERIFY(p.lifetime >= 2.1 && p.lifetime <= 3.1);
        }

        // The same seed draws the same sparks.
        YearStage again(year());
        addSun(*again.world, again.context);
        for (int frame = 0; frame < 600; ++frame)
            again.scene.tick(1.0 / 60);
        const auto &twin = childAs<ParticleEmitter>(sunGroup(again), kSparks)->particles();
        QCOMPARE(twin.size(), alive);
        QCOMPARE(twin.front().position, sparks->particles().front().position);

        // Moving the Sun for parallax leaves the sparks where they were born.
        const ScenePoint before = sparks->particles().front().position;
        const ScenePoint velocity = sparks->particles().front().velocity;
        // If sparks belonged to the group, this would shift them by 40 points; the expected
        // position contains only the spark's own velocity over one millisecond.
        sunGroup(stage)->position = {-40, 0};
        // The step is kept tiny so that front() is still the same spark after it.
        stage.scene.tick(0.001);
        QVERIFY(near(sparks->particles().front().position, {before.x + velocity.x * 0.001, before.y + velocity.y * 0.001}, 1e-6));
    }

    void todayMarkerStandsOnTheCentreDay_data()
    {
        QTest::addColumn<bool>("reduceMotion");
        QTest::newRow("moving") << false;
        QTest::newRow("reduced motion") << true;
    }

    void todayMarkerStandsOnTheCentreDay()
    {
        QFETCH(bool, reduceMotion);
        // A centre day far from the current date.
        const BrisvaneProjection projection = syntheticSky("2024-12-30", 13, "2025-03-02");
        YearStage stage(projection, reduceMotion);
        addTodayMarker(*stage.world, stage.context);
        const QPointF orbit = YearWheelLayout::orbitPoint(0, QSizeF(800, 600), projection);
        // The layout counts y downwards from the top and the scene counts it upwards, so y is
        // subtracted from the stage height: a layout y of 100 becomes 500.
        const ScenePoint p{orbit.x(), 600 - orbit.y()};

        QCOMPARE(stage.world->children().size(), 3u);
        // Rows follow child order: outer ring, inner ring, dot. The rings have only a stroke, the
        // dot only a fill and a glow.
        const struct
        {
            double radius;
            SceneColour fill;
            SceneColour stroke;
            double glow;
        } expected[] = {
            {19, SceneColour::clear(), SceneColour::white(0.2), 0},
            {11, SceneColour::clear(), SceneColour::white(0.55), 0},
            {3.5, SceneColour::white(), SceneColour::clear(), 4},
        };
        for (int i = 0; i < 3; ++i) {
            auto *shape = childAs<SceneShapeNode>(stage.world, i);
            QVERIFY(shape);
            QVERIFY(shape->name.empty());
            QCOMPARE(shape->zPosition, 0.0);
            QVERIFY(near(shape->position, p, 1e-9));
            QCOMPARE(shape->path, ScenePath::circle(expected[i].radius));
            QCOMPARE(shape->fillColour, expected[i].fill);
            QCOMPARE(shape->strokeColour, expected[i].stroke);
            QCOMPARE(shape->glowWidth, expected[i].glow);
            QCOMPARE(shape->lineWidth, 1.0);
        }
        if (reduceMotion) {
            QCOMPARE(busyNodes(*stage.world), 0);
            return;
        }
        // Both rings pulse in step; the dot stays still.
        QCOMPARE(busyNodes(*stage.world), 2);
        // The seconds are steps and not absolute times. The scale reaches 1.12, then 0.92, and
        // half a leg later is midway at (0.92 + 1.12) / 2 = 1.02.
        for (const auto &[seconds, scale] : {std::pair{1.2, 1.12}, std::pair{1.2, 0.92}, std::pair{0.6, 1.02}}) {
            stage.scene.tick(seconds);
            QVERIFY(near(stage.world->children().at(0)->xScale, scale, 1e-9));
            QVERIFY(near(stage.world->children().at(1)->xScale, scale, 1e-9));
            QCOMPARE(stage.world->children().at(2)->xScale, 1.0);
        }
    }

    void starsFollowTheirIndex()
    {
        const QSizeF size(1000, 1000);
        const YearStar first = starAt(0, size);
        QCOMPARE(first.layer, "star-near");
        // The expected coordinates are rounded to two decimals, hence the tolerance of 0.005.
        QVERIFY(near(first.position, {19.08, 43.43}, 0.005));
        QVERIFY(first.twinkles);
        const YearStar second = starAt(1, size);
        QCOMPARE(second.layer, "star-far");
        QVERIFY(near(second.position, {109.44, 227.27}, 0.005));
        QCOMPARE(second.colour, (SceneColour{0.66, 0.78, 1, 0.28}));
        QVERIFY(!second.twinkles);
        const YearStar mid = starAt(14, size);
        QCOMPARE(mid.layer, "star-mid");
        QCOMPARE(mid.radius, 0.78);
        QCOMPARE(mid.colour, (SceneColour{0.82, 0.72, 1, 0.58}));
    }

    void starLayers_data()
    {
        QTest::addColumn<bool>("reduceMotion");
        QTest::newRow("moving") << false;
        QTest::newRow("reduced motion") << true;
    }

    void starLayers()
    {
        QFETCH(bool, reduceMotion);
        YearStage stage(year(), reduceMotion, BrisvaneFullMoonHue::defaultHue, std::nullopt, QSizeF(1000, 1000));
        addStars(*stage.world, QSizeF(1000, 1000), reduceMotion);
        QCOMPARE(stage.world->children().size(), 286u);
        // The three layers account for all stars: 13 + 39 + 234 = 286. With motion on, only 58 of
        // them are busy.
        QCOMPARE(namedChildren(*stage.world, "star-near").size(), 13);
        QCOMPARE(namedChildren(*stage.world, "star-mid").size(), 39);
        QCOMPARE(namedChildren(*stage.world, "star-far").size(), 234);
        QCOMPARE(busyNodes(*stage.world), reduceMotion ? 0 : 58);

        auto *first = childAs<SceneShapeNode>(stage.world, 0);
        QCOMPARE(first->zPosition, -30.0);
        QCOMPARE(first->glowWidth, 2.5);
        QCOMPARE(first->children().size(), 1u);
        auto *cross = childAs<SceneShapeNode>(first, 0);
        // The near star's cross reaches 3.8 to each side of the star's centre. Star 1, in the far
        // layer, has no such child.
        QCOMPARE(cross->path.bounds(), (SceneRect{-3.8, -3.8, 7.6, 7.6}));
        QCOMPARE(cross->strokeColour, SceneColour::white(0.28));
        QCOMPARE(cross->lineWidth, 0.45);
        QVERIFY(childAs<SceneShapeNode>(stage.world, 1)->children().empty());
        if (reduceMotion) {
            QCOMPARE(first->alpha, 1.0);
            return;
        }
        // Star 0 twinkles with k = 0 over 1.8 seconds a half.
        QCOMPARE(first->alpha, 0.62);
        // The starting alpha of 0.62 is neither end of the twinkle; the first leg falls to 0.28
        // and the second rises past the start to 0.72.
        stage.scene.tick(1.8);
        QVERIFY(near(first->alpha, 0.28, 1e-9));
        stage.scene.tick(1.8);
        QVERIFY(near(first->alpha, 0.72, 1e-9));
    }
};

// Starts only a QCoreApplication, so code reached from these tests must not need a GUI
// application.
QTEST_GUILESS_MAIN(YearSunLayerTest)
#include "tst_year_sun_layer.moc"
