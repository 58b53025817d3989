/*
 * Drives scene actions with a fake clock and compares the node's properties with values calculated
 * directly from the elapsed time. Each test attaches a node to a Scene, starts actions with run(),
 * and advances them through tick(), since starting an action does not move the node by itself.
 * Much of the checking concerns time at boundaries: what is left of a step when one part ends must
 * flow into the next part, and nothing may run past the end. The rest covers changing, removing
 * and pausing actions while they are under way.
 */
#include "platform/scene/Scene.h"
#include "platform/scene/SceneAction.h"
#include "platform/scene/SceneNodeKinds.h"

#include <QTest>

#include <cmath>

using namespace brisvane;

namespace {

// Steps the fake clock in equal steps up to the time (the last step may be shorter).
void runFor(Scene &scene, double seconds, double step)
{
    double done = 0;
    // The tolerance keeps rounding residue in the sum from causing one more tiny tick. Time counts
    // from the scene's present state, so successive calls continue the run. The step must be above
    // zero or the loop never ends.
    while (seconds - done > 1e-12) {
        const double dt = std::min(step, seconds - done);
        scene.tick(dt);
        done += dt;
    }
}

bool close(double a, double b) { return std::abs(a - b) < 1e-9; }

// The halo's breathing: scale to 1.08 and back to 0.96, 1.8 s each, from a start of 1.
double breathingScale(double t)
{
    // The first growth differs from later ones because scaleTo starts from the node's current
    // scale, here 1; from 3.6 s on, each cycle starts from 0.96.
    if (t < 1.8)
        return 1 + 0.08 * t / 1.8;
    // Position within the 3.6 s cycle. For t = 5 the phase is 1.4, giving 0.96 + 0.12 * 1.4 / 1.8,
    // about 1.053.
    const double phase = std::fmod(t, 3.6);
    if (t < 3.6 || phase >= 1.8)
        return 1.08 - 0.12 * (std::fmod(t - 1.8, 3.6)) / 1.8;
    return 0.96 + 0.12 * phase / 1.8;
}

SceneAction breathing()
{
    return SceneAction::repeatForever(SceneAction::sequence({SceneAction::scaleTo(1.08, 1.8), SceneAction::scaleTo(0.96, 1.8)}));
}

} // namespace

class TestSceneActions : public QObject
{
    Q_OBJECT

private slots:
    void timedActionsInterpolateLinearly_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<double>("time");
        QTest::addColumn<double>("expected");

        // clang-format off
        QTest::newRow("scale to, start") << "scaleTo" << 0.0 << 1.0;
        // A quarter of the 2 s has passed, so the scale has gone a quarter of the way from 1 to 2.
        QTest::newRow("scale to, quarter") << "scaleTo" << 0.5 << 1.25;
        QTest::newRow("scale to, end") << "scaleTo" << 2.0 << 2.0;
        QTest::newRow("scale to, after the end") << "scaleTo" << 3.0 << 2.0;
        QTest::newRow("fade alpha to") << "fadeAlphaTo" << 0.25 << 0.8;
        QTest::newRow("fade in") << "fadeIn" << 0.5 << 0.25;
        QTest::newRow("fade out") << "fadeOut" << 1.5 << 0.25;
        // The node starts at x = 10, so half of a move by 10 gives 15, not 5.
        QTest::newRow("move by, x") << "moveByX" << 1.0 << 15.0;
        QTest::newRow("move by, y") << "moveByY" << 1.0 << -2.0;
        QTest::newRow("move by, after the end") << "moveByX" << 5.0 << 20.0;
        QTest::newRow("move to") << "moveTo" << 1.0 << 12.5;
        // Halfway through 4.5 s, red is midway between 0.94 and 0.66.
        QTest::newRow("colourise, red") << "colouriseRed" << 2.25 << 0.8;
        QTest::newRow("colourise, blend factor") << "colouriseFactor" << 2.25 << 0.31;
        QTest::newRow("colourise, end") << "colouriseFactor" << 4.5 << 0.38;
        QTest::newRow("custom, elapsed") << "custom" << 0.75 << 0.75;
        // The callback receives time capped at its 3 s duration, although 4 s have gone by.
        QTest::newRow("custom, elapsed stops at the duration") << "custom" << 4.0 << 3.0;
        // clang-format on
    }

    void timedActionsInterpolateLinearly()
    {
        QFETCH(QString, kind);
        QFETCH(double, time);
        QFETCH(double, expected);

        Scene scene;
        auto sprite = std::make_shared<SceneSpriteNode>("softFlare", SceneSize{34, 34});
        SceneSpriteNode *node = scene.root().addChild(sprite);
        node->position = {10, 0};
        node->colour = {0.94, 0.82, 1, 1};
        node->colourBlendFactor = 0.24;
        // A negative value cannot be a real elapsed time, so it shows that the callback never ran.
        double lastElapsed = -1;

        std::function<double()> read;
        if (kind == u"scaleTo") {
            node->run(SceneAction::scaleTo(2, 2));
            // Returns -1, which no row expects, if the two axes drift apart; one number thus
            // checks both.
            read = [&] { return node->xScale == node->yScale ? node->xScale : -1; };
        } else if (kind == u"fadeAlphaTo") {
            node->run(SceneAction::fadeAlphaTo(0.2, 1));
            read = [&] { return node->alpha; };
        } else if (kind == u"fadeIn") {
            // Fading in has to start from a transparent node, as alpha otherwise begins at 1 and
            // nothing would change.
            node->alpha = 0;
            node->run(SceneAction::fadeIn(2));
            read = [&] { return node->alpha; };
        } else if (kind == u"fadeOut") {
            node->run(SceneAction::fadeOut(2));
            read = [&] { return node->alpha; };
        } else if (kind.startsWith(u"moveBy")) {
            node->run(SceneAction::moveBy(10, -4, 2));
            read = [&] { return kind.endsWith(u'X') ? node->position.x : node->position.y; };
        } else if (kind == u"moveTo") {
            node->run(SceneAction::moveTo({20, 40}, 4));
            read = [&] { return node->position.x; };
        } else if (kind.startsWith(u"colourise")) {
            node->run(SceneAction::colourise({0.66, 1, 0.86, 1}, 0.38, 4.5));
            read = [&] { return kind.endsWith(u"Red") ? node->colour.red : node->colourBlendFactor; };
        } else if (kind == u"custom") {
            node->run(SceneAction::custom(3, [&](SceneNode &, double elapsed) { lastElapsed = elapsed; }));
            read = [&] { return lastElapsed; };
        }
        // Stays empty when a row names a kind that no branch handles, so a misspelt row fails here
        // instead of calling an empty function.
        QVERIFY(read);
        runFor(scene, time, 0.25);
        // At time 0 runFor() makes no tick, so a custom callback would have had no chance to
        // report anything.
        if (time > 0 || kind != u"custom")
            QVERIFY2(close(read(), expected), qPrintable(QString::number(read(), 'g', 17)));
    }

    void actionsEndAfterTheirDurationOnly()
    {
        Scene scene;
        SceneNode *node = scene.root().addChild(std::make_shared<SceneNode>());
        node->run(SceneAction::wait(1));
        // Quarter seconds are exact in binary, so the total reaches 1 without rounding and the end
        // falls exactly on the next tick.
        runFor(scene, 0.75, 0.25);
        QVERIFY(node->hasActions());
        scene.tick(0.25);
        QVERIFY(!node->hasActions());

        // Zero rounds must finish without moving the node on and on or staying in the list.
        node->run(SceneAction::repeat(SceneAction::moveBy(1, 0, 0.5), 0));
        scene.tick(0.01);
        QVERIFY(!node->hasActions());
    }

    // The time left over when one part ends runs the next within the same step, so the
    // picture is the same at any frame rate, even one step for several whole cycles.
    void repeatedSequenceKeepsTimeAcrossSteps_data()
    {
        QTest::addColumn<double>("step");
        QTest::addColumn<double>("until");
        QTest::newRow("120 Hz, inside the first half") << 1.0 / 120 << 1.0;
        QTest::newRow("120 Hz, second cycle") << 1.0 / 120 << 5.0;
        QTest::newRow("uneven steps across boundaries") << 0.3 << 7.9;
        // A 2.5 s step outlasts a 1.8 s part, so the step crosses at least one boundary and its
        // remainder must carry over.
        QTest::newRow("steps longer than a part") << 2.5 << 10.0;
        // Three whole cycles take 10.8 s, which leaves 1.7 s of growth from 0.96, about 1.073, all
        // within a single tick.
        QTest::newRow("one step of several cycles") << 12.5 << 12.5;
    }

    void repeatedSequenceKeepsTimeAcrossSteps()
    {
        QFETCH(double, step);
        QFETCH(double, until);
        Scene scene;
        SceneNode *halo = scene.root().addChild(std::make_shared<SceneNode>());
        halo->run(breathing(), "breathe");
        runFor(scene, until, step);
        QVERIFY2(
            close(halo->xScale, breathingScale(until)),
            qPrintable(QStringLiteral("%1 against %2").arg(halo->xScale, 0, 'g', 17).arg(breathingScale(until), 0, 'g', 17)));
        QVERIFY(halo->hasAction("breathe"));
    }

    void groupsRunTogetherAndEndWithTheLongest()
    {
        Scene scene;
        SceneNode *node = scene.root().addChild(std::make_shared<SceneNode>());
        // The wait holds the group open for 3 s although its moves end at 1 s. If the group ended
        // with its shortest member, the last move would already be over at 2 s and y would read
        // 20.
        node->run(SceneAction::sequence({
            SceneAction::group({SceneAction::moveBy(10, 0, 1), SceneAction::moveBy(0, 10, 1), SceneAction::wait(3)}),
            SceneAction::moveBy(0, 10, 1),
        }));
        runFor(scene, 2, 0.75);
        QCOMPARE(node->position.x, 10.0);
        QCOMPARE(node->position.y, 10.0); // two moves on one node add up
        runFor(scene, 1.75, 0.75); // to 3.75: 0.75 s into the last move
        QVERIFY(close(node->position.y, 17.5));
        // The sequence lasts 4 s and this tick reaches 4.75 s; the surplus must not push y beyond
        // 20.
        scene.tick(1);
        QCOMPARE(node->position.y, 20.0);
        QVERIFY(!node->hasActions());
    }

    void flareGlowPulsesThroughGroupsInSequence()
    {
        // A flare glow: fade to 0.68 of its alpha with a scale to 0.92, then back with 1.05.
        const double a = 0.38;
        const double T = 2.4;
        Scene scene;
        SceneNode *glow = scene.root().addChild(std::make_shared<SceneSpriteNode>());
        glow->alpha = a;
        glow->run(SceneAction::repeatForever(SceneAction::sequence({
            SceneAction::group({SceneAction::fadeAlphaTo(a * 0.68, T), SceneAction::scaleTo(0.92, T)}),
            SceneAction::group({SceneAction::fadeAlphaTo(a, T), SceneAction::scaleTo(1.05, T)}),
        })));
        // At 3.6 s the second group is half done, so alpha is midway between 0.2584 and 0.38 and
        // scale midway between 0.92 and 1.05.
        runFor(scene, T + T / 2, 1.0 / 120);
        QVERIFY(close(glow->alpha, a * 0.68 + (a - a * 0.68) / 2));
        QVERIFY(close(glow->xScale, 0.92 + (1.05 - 0.92) / 2));
        // Goes on to 7.2 s, the end of the first group's second run, where both values are back at
        // their low point although this run started from 1.05 and not from 1.
        runFor(scene, T / 2 + T, 1.0 / 120);
        QVERIFY(close(glow->alpha, a * 0.68));
        QVERIFY(close(glow->xScale, 0.92));
    }

    void repeatCountStopsAfterItsRounds_data()
    {
        QTest::addColumn<double>("step");
        QTest::newRow("small steps") << 0.1;
        QTest::newRow("one long step") << 10.0;
    }

    void repeatCountStopsAfterItsRounds()
    {
        QFETCH(double, step);
        Scene scene;
        SceneNode *node = scene.root().addChild(std::make_shared<SceneNode>());
        node->run(SceneAction::repeat(SceneAction::moveBy(1, 0, 0.5), 3));
        // Two and a half rounds of 0.5 s fit into 1.25 s, hence x = 2.5; rounds add up because
        // moveBy is relative.
        runFor(scene, 1.25, std::min(step, 1.25));
        QVERIFY(close(node->position.x, 2.5));
        // The third round ends at 1.5 s, and the long remainder must not start a fourth.
        runFor(scene, 10, step);
        QVERIFY(close(node->position.x, 3));
        QVERIFY(!node->hasActions());
    }

    void instantBodyRepeatedForeverRunsOncePerTick()
    {
        Scene scene;
        SceneNode *node = scene.root().addChild(std::make_shared<SceneNode>());
        // A body of zero length uses up no time, so repeating it until the step is spent would
        // never end; one round per tick avoids that.
        node->run(SceneAction::repeatForever(SceneAction::moveBy(1, 0, 0)));
        scene.tick(1);
        scene.tick(1);
        QCOMPARE(node->position.x, 2.0);
    }

    void keyedActionsReplaceAndRemove()
    {
        Scene scene;
        SceneNode *node = scene.root().addChild(std::make_shared<SceneNode>());
        node->run(SceneAction::moveBy(10, 0, 1), "sway");
        node->run(SceneAction::moveBy(0, 10, 1), "sway"); // replaces the first
        // Started without a key, so removing sway must leave it running; at 0.75 s it has brought
        // alpha down to 0.25.
        node->run(SceneAction::fadeOut(1));
        scene.tick(0.5);
        QCOMPARE(node->position, (ScenePoint{0, 5}));

        node->removeAction("sway");
        QVERIFY(!node->hasAction("sway"));
        QVERIFY(node->hasActions());
        scene.tick(0.25);
        QCOMPARE(node->position, (ScenePoint{0, 5})); // stays where it was
        QCOMPARE(node->alpha, 0.25);

        node->removeAllActions();
        QVERIFY(!node->hasActions());
    }

    void actionsMayChangeActionsAndTheTreeWhileTheyRun()
    {
        Scene scene;
        auto owned = std::make_shared<SceneNode>();
        SceneNode *node = scene.root().addChild(owned);
        std::weak_ptr<SceneNode> watch = owned;
        // Drops the test's own reference so that the tree alone keeps the node alive; the weak
        // pointer can then show when it is destroyed.
        owned.reset();
        int swaps = 0;
        node->run(SceneAction::repeatForever(SceneAction::moveBy(1, 0, 1)), "drift");
        node->run(SceneAction::custom(1, [&](SceneNode &self, double) {
            // The callback runs on each tick, so the counter limits the swap to the first call; a
            // swap every tick would keep restarting the new drift.
            if (swaps++ > 0)
                return;
            self.removeAction("drift");
            self.run(SceneAction::moveBy(0, 4, 1), "drift");
        }));
        scene.tick(0.5);
        // The drift ran this step before it was replaced; the new one starts next step.
        QCOMPARE(node->position, (ScenePoint{0.5, 0}));
        // A quarter of the new 1 s move by 4 gives y = 1, while x stays at the 0.5 reached by the
        // old drift.
        scene.tick(0.25);
        QCOMPARE(node->position, (ScenePoint{0.5, 1}));
        QCOMPARE(swaps, 2);

        // The node removes itself from inside its own action, so the tick must keep it alive until
        // the callback has returned. The raw node pointer is invalid afterwards.
        node->run(SceneAction::custom(1, [](SceneNode &self, double) { self.removeFromParent(); }));
        scene.tick(0.25);
        QVERIFY(watch.expired());
        QVERIFY(scene.root().children().empty());
    }

    void colouriseLeavesOtherKindsAlone()
    {
        Scene scene;
        auto *shape = scene.root().addChild(std::make_shared<SceneShapeNode>());
        // Colourising has no effect on a shape, yet the action must still run out its second and
        // be removed.
        shape->run(SceneAction::colourise({1, 0, 0, 1}, 1, 1));
        scene.tick(1);
        QCOMPARE(shape->strokeColour, SceneColour::white());
        QVERIFY(!shape->hasActions());
    }

    void pausedSceneStandsStill()
    {
        Scene scene;
        SceneNode *node = scene.root().addChild(std::make_shared<SceneNode>());
        node->run(SceneAction::moveBy(10, 0, 1));
        scene.paused = true;
        scene.tick(0.5);
        QCOMPARE(node->position.x, 0.0);
        QCOMPARE(scene.time(), 0.0);
        // Time spent paused is not made up later: the next 0.5 s gives x = 5, not 10.
        scene.paused = false;
        scene.tick(0.5);
        QCOMPARE(node->position.x, 5.0);
    }
};

QTEST_GUILESS_MAIN(TestSceneActions)
#include "tst_scene_actions.moc"
