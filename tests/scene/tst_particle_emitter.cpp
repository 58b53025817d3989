/*
 * Runs particle emitters on simulated time with seeded random numbers and compares births, deaths,
 * motion and coordinate spaces with values worked out by hand. Emitters are either stepped
 * directly with a SceneRandom the test owns, or placed in a Scene whose tick() drives them.
 * Results depend on the order of random draws, so two runs being compared each need their own
 * generator with the same seed.
 */
#include "platform/scene/ParticleEmitter.h"
#include "platform/scene/Scene.h"
#include "support/TestSeed.h"

#include <QTest>

#include <cmath>
#include <numbers>

using namespace brisvane;

namespace {

constexpr double pi = std::numbers::pi;

// The Sun's sparks, with a fixed lifetime where a test needs exact counts.
std::shared_ptr<ParticleEmitter> sunSparks(double lifetimeRange = 1)
{
    auto e = std::make_shared<ParticleEmitter>();
    e->particleTexture = "spark";
    // Five births a second fall 0.2 s apart, the first at 0.2 s and not at 0.
    e->particleBirthRate = 5;
    e->particleLifetime = 2.6;
    // A range is a full width centred on its value, so the default of 1 gives lifetimes from 2.1
    // to 3.1 s, and 0 makes them exactly 2.6 s.
    e->particleLifetimeRange = lifetimeRange;
    e->particleSpeed = 16;
    e->particleSpeedRange = 9;
    e->emissionAngleRange = 2 * pi;
    e->particleAlpha = 0.42;
    e->particleAlphaSpeed = -0.18;
    e->particleScale = 0.035;
    e->particleScaleRange = 0.02;
    return e;
}

// Rounds the step count because a quotient such as 7.4 / 0.37 may land just below 20, and
// truncation would lose a step. Pass a whole multiple of dt, or the run ends at another time than
// asked.
void step(ParticleEmitter &emitter, SceneRandom &random, double seconds, double dt)
{
    const int steps = static_cast<int>(std::lround(seconds / dt));
    for (int i = 0; i < steps; ++i)
        emitter.advance(dt, random);
}

bool close(double a, double b, double tolerance = 1e-9) { return std::abs(a - b) < tolerance; }

} // namespace

class TestParticleEmitter : public QObject
{
    Q_OBJECT

private slots:
    void birthsFollowTheRateAndDeathsTheLifetime_data()
    {
        QTest::addColumn<double>("seconds");
        QTest::addColumn<int>("emitted");
        QTest::addColumn<int>("alive");
        QTest::newRow("first fifth of a second: one spark") << 0.2 << 1 << 1;
        QTest::newRow("one second") << 1.0 << 5 << 5;
        // Births from 0.2 to 2.4 s make 12, and the first spark does not die until 2.8 s.
        QTest::newRow("before the first dies") << 2.5 << 12 << 12;
        // By 10.1 s there were 50 births. With a life of 2.6 s, those born after 7.5 s remain:
        // 7.6, 7.8 and so on to 10.0, which is 13.
        QTest::newRow("steady state") << 10.1 << 50 << 13;
    }

    void birthsFollowTheRateAndDeathsTheLifetime()
    {
        QFETCH(double, seconds);
        QFETCH(int, emitted);
        QFETCH(int, alive);
        auto sparks = sunSparks(0);
        SceneRandom random(7);
        step(*sparks, random, seconds, 1.0 / 120);
        QCOMPARE(sparks->emittedCount(), emitted);
        QCOMPARE(int(sparks->particles().size()), alive);
    }

    void aLimitedEmitterStops()
    {
        auto sparks = sunSparks(0);
        sparks->numParticlesToEmit = 3;
        SceneRandom random(1);
        step(*sparks, random, 2, 0.1);
        QCOMPARE(sparks->emittedCount(), 3);
        // The third spark is born at 0.6 s and dies at 3.2 s, so the list is empty by the 7 s
        // reached here.
        step(*sparks, random, 5, 0.1);
        QCOMPARE(sparks->emittedCount(), 3);
        QVERIFY(sparks->particles().empty());

        auto idle = sunSparks();
        // A zero rate has no finite interval between births, so it must mean no births at all.
        idle->particleBirthRate = 0;
        step(*idle, random, 5, 0.1);
        QCOMPARE(idle->emittedCount(), 0);
    }

    // Births fall at fixed times and motion is exact, so any step size gives one picture.
    void stepSizeDoesNotChangeTheRun_data()
    {
        QTest::addColumn<double>("dt");
        QTest::newRow("30 Hz") << 1.0 / 30;
        QTest::newRow("uneven 0.37 s") << 0.37;
        QTest::newRow("one jump") << 7.4;
    }

    void stepSizeDoesNotChangeTheRun()
    {
        QFETCH(double, dt);
        auto reference = sunSparks();
        // Acceleration makes positions sensitive to the integration method: summing it step by
        // step would give different places at 0.37 s than at 1/120 s.
        reference->acceleration = {0, -3};
        SceneRandom referenceRandom(42);
        step(*reference, referenceRandom, 7.4, 1.0 / 120);

        auto other = sunSparks();
        other->acceleration = {0, -3};
        SceneRandom random(42);
        // The 7.4 s row goes through advanceSimulationTime() in a single call, which must match
        // 888 small advance() steps.
        if (dt > 7)
            other->advanceSimulationTime(7.4, random);
        else
            step(*other, random, 7.4, dt);

        QCOMPARE(other->emittedCount(), reference->emittedCount());
        QCOMPARE(other->particles().size(), reference->particles().size());
        for (std::size_t i = 0; i < other->particles().size(); ++i) {
            const SceneParticle &a = other->particles()[i];
            const SceneParticle &b = reference->particles()[i];
            QVERIFY(close(a.position.x, b.position.x, 1e-6) && close(a.position.y, b.position.y, 1e-6));
            QVERIFY(close(a.alpha, b.alpha, 1e-9) && close(a.age, b.age, 1e-9));
        }
    }

    void theSeedDecidesTheRun()
    {
        const auto run = [](std::uint64_t seed) {
            Scene scene(seed);
            auto *sparks = scene.root().addChild(sunSparks());
            for (int i = 0; i < 240; ++i)
                scene.tick(1.0 / 120);
            // The lambda returns by value, so the list is copied before the scene goes out of
            // scope.
            return sparks->particles();
        };
        const auto first = run(3);
        const auto again = run(3);
        const auto other = run(4);
        QCOMPARE(first.size(), again.size());
        for (std::size_t i = 0; i < first.size(); ++i)
            QCOMPARE(first[i].position, again[i].position);
        // After 2 s no spark has reached the shortest life of 2.1 s, so front() is the first one
        // born in both runs.
        QVERIFY(first.front().position != other.front().position);
    }

    void particlesStayWithinTheirRanges()
    {
        // A meteor shower's emitter, flying toward the lower left.
        const double a = -3 * pi / 4;
        ParticleEmitter meteors;
        meteors.particleBirthRate = 40;
        meteors.particleLifetime = 2.3;
        meteors.particleLifetimeRange = 0.25;
        meteors.particleSpeed = 30;
        meteors.particleSpeedRange = 12;
        meteors.emissionAngle = a;
        meteors.emissionAngleRange = 0.08;
        meteors.particleRotation = a;
        meteors.particleRotationRange = 0.08;
        meteors.particleAlpha = 0.62;
        meteors.particleAlphaSpeed = -0.18;
        meteors.particleScale = 0.85;
        meteors.particleScaleRange = 0.22;
        meteors.particlePositionRange = {16, 16};
        SceneRandom random(testing::testSeed(2026));
        step(meteors, random, 2, 1.0 / 60);
        // About 80 births are due in 2 s and the shortest life is 2.175 s, so none has died and 60
        // leaves a margin.
        QVERIFY(meteors.particles().size() > 60);
        for (const SceneParticle &p : meteors.particles()) {
            QVERIFY(p.lifetime >= 2.3 - 0.125 && p.lifetime <= 2.3 + 0.125);
            const double speed = std::hypot(p.velocity.x, p.velocity.y);
            // Half the range of 12 lies on each side of 30, giving 24 to 36; the other bounds are
            // halved in the same way.
            QVERIFY(speed >= 24 - 1e-9 && speed <= 36 + 1e-9);
            // The heading is near -135 degrees, far from where atan2 jumps between -180 and 180,
            // so plain subtraction is enough.
            QVERIFY(std::abs(std::atan2(p.velocity.y, p.velocity.x) - a) <= 0.04 + 1e-9);
            QVERIFY(std::abs(p.rotation - a) <= 0.04 + 1e-9);
            // No acceleration is set, so going back along the velocity for the particle's age
            // gives its birth point.
            const ScenePoint birth{p.position.x - p.velocity.x * p.age, p.position.y - p.velocity.y * p.age};
            QVERIFY(std::abs(birth.x) <= 8 + 1e-9 && std::abs(birth.y) <= 8 + 1e-9);
            QVERIFY(close(p.alpha, 0.62 - 0.18 * p.age));
            QVERIFY(p.scale >= 0.85 - 0.11 && p.scale <= 0.85 + 0.11);
        }
    }

    void aTargetKeepsParticlesWhereTheyWereBorn()
    {
        Scene scene(5);
        SceneNode &world = scene.root();
        auto *parallax = world.addChild(std::make_shared<SceneNode>());
        parallax->position = {100, 50};
        auto targeted = sunSparks();
        // With no speed a spark stays at its birth point, so its position shows the coordinate
        // space alone.
        targeted->particleSpeed = 0;
        targeted->particleSpeedRange = 0;
        targeted->position = {10, 0};
        targeted->targetNode = world.shared_from_this();
        auto *inWorld = parallax->addChild(targeted);
        auto loose = sunSparks();
        loose->particleSpeed = 0;
        loose->particleSpeedRange = 0;
        auto *inGroup = parallax->addChild(loose);

        scene.tick(1);
        QCOMPARE(&inWorld->particleSpace(), &world);
        QCOMPARE(&inGroup->particleSpace(), static_cast<const SceneNode *>(inGroup));
        QCOMPARE(inWorld->particles().front().position, (ScenePoint{110, 50}));
        QCOMPARE(inGroup->particles().front().position, (ScenePoint{0, 0}));

        // The group moves for parallax: born sparks stay put in the world, new ones follow.
        parallax->position = {90, 50};
        scene.tick(0.2);
        QCOMPARE(inWorld->particles().front().position, (ScenePoint{110, 50}));
        // The sixth spark is born at 1.2 s, after the move: 90 + 10 gives x = 100.
        QCOMPARE(inWorld->particles().back().position, (ScenePoint{100, 50}));
        QCOMPARE(inGroup->particles().front().position, (ScenePoint{0, 0}));

        // Losing the target drops what was born into it.
        targeted->targetNode.reset();
        // The next birth is due at 1.4 s, so this short tick to 1.21 s adds none: the list empties
        // while the count stays at 6.
        scene.tick(0.01);
        QCOMPARE(inWorld->emittedCount(), 6);
        QVERIFY(inWorld->particles().empty());
    }
};

QTEST_GUILESS_MAIN(TestParticleEmitter)
#include "tst_particle_emitter.moc"
