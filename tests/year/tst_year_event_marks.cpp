/*
 * Checks the marks that events leave on the year wheel: which kind of node an event gets, where it
 * stands, how it looks and moves, and which hit target goes with it. Most tests build a
 * projection, put it on a YearStage and call addEvents(), which adds nodes to the stage's world
 * and returns the targets in the same order. Others call a single builder or a plain function
 * directly. Motion is checked by ticking the scene in fixed steps that add up, so the order of the
 * ticks matters.
 */
#include "YearSceneProbe.h"
#include "support/ProjectionFixtures.h"
#include "year/YearEventMarks.h"
#include "year/YearFeastHints.h"
#include "year/YearSkyMarks.h"
#include "year/YearSunLayer.h"
#include "year/YearSystemColours.h"
#include "year/YearTextureKeys.h"

#include <QTest>

#include <numbers>

using namespace brisvane;
using namespace brisvane::testing;

namespace {

// The centre day of the projections here; offsets along the orbit are counted from it.
const QString kFirst = QStringLiteral("2024-12-30");
// The Sun's place on the stage. Marks outside the orbit are pushed away from this point.
const ScenePoint kCentre{400, 300};
// Replaces real font metrics with half the font size per UTF-16 unit, so that frame widths are the
// same on every machine: one unit at size 12 is 6 wide.
const YearTextMeasurer kMeasure = [](const QString &text, double fontSize) { return text.size() * fontSize * 0.5; };

// Without a size the event's moonSize stays empty and the mark takes its usual size.
BrisvaneEvent lunar(const QString &id, const QString &day, const QString &title, std::optional<double> size = {})
{
    BrisvaneEvent event = makeEvent(id, "lunar", day, title);
    event.moonSize = size;
    return event;
}

// Thirteen lunations from the centre day: new moons on days 0, 30, 59 … 354 (384 is past the
// wheel), full moons with a feast on days 15 … 340 (369 is past it), then one of every other mark.
BrisvaneProjection fixtureYear()
{
    const BrisvaneProjection sky = syntheticSky(kFirst, 13, kFirst);
    ProjectionBuilder builder;
    builder.centerDate(kFirst);
    for (const BrisvaneEvent &event : sky.events())
        builder.event(event);
    // The last three of these must leave no mark: a solar event, a day before the centre day, and
    // a date that cannot be read.
    return builder.event(makeEvent("perseids", "celestial", "2025-08-12", "🌠 Perseids", {"meteor_shower"}))
        .event(makeEvent("comet", "celestial", "2025-04-01", "☄️ Comet", {"comet"}))
        .event(makeEvent("conjunction", "celestial", "2025-05-01", "🪐 Conjunction"))
        .event(makeEvent("spring", "solar", "2025-03-20", "☀️ Spring Equinox", {"Spring Equinox"}))
        .event(makeEvent("before", "lunar", "2024-12-29", "🌕 Full Moon"))
        .event(makeEvent("unparsed", "lunar", "someday", "🌕 Full Moon"))
        .build();
}

// A projection of the given events around the fixture's centre day.
BrisvaneProjection projectionOf(const QList<BrisvaneEvent> &events)
{
    ProjectionBuilder builder;
    builder.centerDate(kFirst);
    for (const BrisvaneEvent &event : events)
        builder.event(event);
    return builder.build();
}

// Looks at direct children only, in their order. The pointers belong to the parent and last as
// long as it does.
QList<SceneNode *> childrenStartingWith(const SceneNode &parent, std::string_view prefix)
{
    QList<SceneNode *> found;
    for (const auto &child : parent.children()) {
        if (child->name.starts_with(prefix))
            found.append(child.get());
    }
    return found;
}

// Dereferences the offset without a check, so the day must be one that dayOffset() can read.
ScenePoint onOrbit(const YearStage &stage, const QString &day)
{
    return stage.context.scenePoint(*YearWheelLayout::dayOffset(day, kFirst));
}

// Puts a hit into one comparable word. The Sun is told by its kind, any other hit by its event's
// id, and no hit stays empty.
std::optional<QString> hitName(const std::optional<YearHit> &hit)
{
    if (!hit)
        return std::nullopt;
    return hit->kind == YearHit::Kind::sun ? QStringLiteral("sun") : hit->event.id;
}

} // namespace

// Keeps no state between tests: each makes its own stage or scene.
class YearEventMarksTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void fixtureYearGetsItsMarks()
    {
        YearStage stage(fixtureYear());
        const QList targets = addEvents(*stage.world, stage.state.inputs().projection->events(), stage.context, kMeasure);

        // The counts add up: 13 new moons, 12 full moons, 12 hints and 3 other marks make the 40
        // nodes, with no ring since nothing is selected.
        QCOMPARE(childrenStartingWith(*stage.world, "event:new-").size(), 13);
        QCOMPARE(childrenStartingWith(*stage.world, "event:full-").size(), 12);
        QCOMPARE(namedChildren(*stage.world, "feast-hint").size(), 12);
        for (const char *name : {"event:perseids", "event:comet", "event:conjunction"})
            QCOMPARE(namedChildren(*stage.world, name).size(), 1);
        // The feast is on this list because it gets no node of its own name; it shows only as a
        // hint beside its moon.
        for (const char *name : {"event:spring", "event:before", "event:unparsed", "event:feast-0"})
            QVERIFY2(namedChildren(*stage.world, name).isEmpty(), name);
        QCOMPARE(stage.world->children().size(), 40u);

        // One target per node, in the world's order.
        QCOMPARE(targets.size(), 40);
        for (int i = 0; i < targets.size(); ++i) {
            const SceneNode &node = *stage.world->children().at(std::size_t(i));
            const YearHitTarget &target = targets.at(i);
            // Hints all share one node name, so a hint carries its event's id as user text. The
            // other marks have the id in the name itself.
            if (node.name == "feast-hint") {
                QCOMPARE(target.kind, YearHitTarget::Kind::feastHint);
                QCOMPARE(target.eventID.toStdString(), *node.userText("eventID"));
            } else {
                QCOMPARE(target.kind, YearHitTarget::Kind::eventMark);
                QCOMPARE("event:" + target.eventID.toStdString(), node.name);
            }
            QCOMPARE(target.position, QPointF(node.position.x, node.position.y));
        }
    }

    // The type is decided before the tags. Solar events and holy days get no mark whatever their
    // tags, and an unknown type gets a glyph even with a comet tag. For celestial events the
    // shower tag wins over the comet tag.
    void markKinds_data()
    {
        QTest::addColumn<QString>("type");
        QTest::addColumn<QStringList>("tags");
        QTest::addColumn<YearMarkKind>("kind");
        QTest::newRow("lunar") << "lunar" << QStringList{} << YearMarkKind::moon;
        QTest::newRow("solar") << "solar" << QStringList{"meteor_shower"} << YearMarkKind::none;
        QTest::newRow("holy day") << "holy_day" << QStringList{} << YearMarkKind::none;
        QTest::newRow("shower") << "celestial" << QStringList{"meteor_shower"} << YearMarkKind::meteorShower;
        QTest::newRow("comet and shower") << "celestial" << QStringList{"comet", "meteor_shower"} << YearMarkKind::meteorShower;
        QTest::newRow("comet") << "celestial" << QStringList{"x", "comet"} << YearMarkKind::comet;
        QTest::newRow("tag is a whole element") << "celestial" << QStringList{"comets"} << YearMarkKind::glyph;
        QTest::newRow("other celestial") << "celestial" << QStringList{} << YearMarkKind::glyph;
        QTest::newRow("unknown type") << "eclipse" << QStringList{"comet"} << YearMarkKind::glyph;
    }

    void markKinds()
    {
        QFETCH(QString, type);
        QFETCH(QStringList, tags);
        QFETCH(YearMarkKind, kind);
        QCOMPARE(markKind(makeEvent("e", type, "2025-01-05", "Title", tags)), kind);
    }

    // A full moon is 25 across times its moonSize: 25 × 1.2 = 30 and 25 × 0.93 = 23.25. A lunar
    // event that is not a full moon is drawn as a new moon, 23 across whatever its size says.
    void moonsAreSizedAndPainted_data()
    {
        QTest::addColumn<QString>("title");
        QTest::addColumn<std::optional<double>>("moonSize");
        QTest::addColumn<double>("side");
        // Every full moon of a tint shares one texture, drawn down to its own size.
        QTest::addColumn<QString>("textureKey");
        // The key ends in 32 for all three sizes, larger than the 30 of the biggest one here, so
        // the shared picture is only ever drawn smaller in these rows.
        QTest::newRow("full moon") << "🌕 Full Moon" << std::optional<double>() << 25.0 << "celestial/full-moon/golden/32";
        QTest::newRow("large full moon") << "🌕 Full Moon" << std::optional(1.2) << 30.0 << "celestial/full-moon/golden/32";
        QTest::newRow("small full moon") << "🌕 Full Moon" << std::optional(0.93) << 23.25 << "celestial/full-moon/golden/32";
        QTest::newRow("new moon, size ignored") << "🌑 New Moon" << std::optional(1.2) << 23.0 << "celestial/new-moon/23";
        QTest::newRow("neither is a new moon") << "First Quarter" << std::optional<double>() << 23.0 << "celestial/new-moon/23";
    }

    void moonsAreSizedAndPainted()
    {
        QFETCH(QString, title);
        QFETCH(std::optional<double>, moonSize);
        QFETCH(double, side);
        QFETCH(QString, textureKey);
        const BrisvaneEvent moon = lunar("m", "2025-01-20", title, moonSize);
        // The tint is part of the full moon's key, so the hue is fixed here and not left to the
        // default.
        YearStage stage(projectionOf({moon}), false, BrisvaneFullMoonHue::golden);
        const QList targets = addEvents(*stage.world, {moon}, stage.context);
        QCOMPARE(stage.world->children().size(), 1u);
        auto *sprite = nodeAs<SceneSpriteNode>(stage.world->children().front().get());
        QVERIFY(sprite);
        QCOMPARE(sprite->name, "event:m");
        QCOMPARE(sprite->zPosition, 8.0);
        QCOMPARE(sprite->size, (SceneSize{side, side}));
        QCOMPARE(QString::fromStdString(sprite->textureKey), textureKey);
        const ScenePoint p = onOrbit(stage, "2025-01-20");
        // Compared exactly: the moon stands on the orbit point itself.
        QCOMPARE(sprite->position, p);
        QCOMPARE(busyNodes(*stage.world), 0);

        QCOMPARE(targets.size(), 1);
        // The target's frame is the drawn square, centred on the orbit point, so it grows and
        // shrinks with the moon.
        QCOMPARE(targets.first().frame, QRectF(p.x - side / 2, p.y - side / 2, side, side));
    }

    // The colour shifts only when three things come together: the ethereal hue, a full moon, and
    // no reduced motion. Each of the other rows takes one of them away.
    void etherealFullMoonShiftsColour_data()
    {
        QTest::addColumn<QString>("title");
        QTest::addColumn<BrisvaneFullMoonHue>("hue");
        QTest::addColumn<bool>("reduceMotion");
        QTest::addColumn<bool>("shifts");
        QTest::newRow("ethereal full moon") << "🌕 Full Moon" << BrisvaneFullMoonHue::ethereal << false << true;
        QTest::newRow("reduced motion") << "🌕 Full Moon" << BrisvaneFullMoonHue::ethereal << true << false;
        QTest::newRow("silver") << "🌕 Full Moon" << BrisvaneFullMoonHue::silver << false << false;
        QTest::newRow("new moon") << "🌑 New Moon" << BrisvaneFullMoonHue::ethereal << false << false;
    }

    void etherealFullMoonShiftsColour()
    {
        QFETCH(QString, title);
        QFETCH(BrisvaneFullMoonHue, hue);
        QFETCH(bool, reduceMotion);
        QFETCH(bool, shifts);
        const BrisvaneEvent moon = lunar("m", "2025-01-20", title);
        YearStage stage(projectionOf({moon}), reduceMotion, hue);
        addEvents(*stage.world, {moon}, stage.context);
        auto *sprite = nodeAs<SceneSpriteNode>(stage.world->children().front().get());
        QCOMPARE(sprite->hasActions(), shifts);
        if (!shifts) {
            // A blend factor of 0 shows the texture in its own colours.
            QCOMPARE(sprite->colourBlendFactor, 0.0);
            return;
        }
        // The first tint is set when the node is made, so the moon is tinted before any tick.
        QCOMPARE(sprite->colour, (SceneColour{0.94, 0.82, 1, 1}));
        QCOMPARE(sprite->colourBlendFactor, 0.24);
        // The first 4.5 seconds lead to the second tint: red falls from 0.94 to 0.66, green rises
        // from 0.82 to 1 and the blend from 0.24 to 0.38.
        stage.scene.tick(4.5);
        QVERIFY(near(sprite->colour.green, 1, 1e-9) && near(sprite->colour.red, 0.66, 1e-9));
        QVERIFY(near(sprite->colourBlendFactor, 0.38, 1e-9));
        // Nine seconds in, the moon has a third tint and is not back at the first.
        stage.scene.tick(4.5);
        QVERIFY(near(sprite->colour.red, 1, 1e-9) && near(sprite->colour.blue, 0.94, 1e-9));
        QVERIFY(near(sprite->colourBlendFactor, 0.32, 1e-9));
    }

    void meteorShowerFallsTowardTheSun()
    {
        const BrisvaneEvent shower = makeEvent("perseids", "celestial", "2025-08-12", "🌠 Perseids", {"meteor_shower"});
        YearStage stage(projectionOf({shower}));
        const QList targets = addEvents(*stage.world, {shower}, stage.context);
        const ScenePoint p = onOrbit(stage, "2025-08-12");
        // The shower stands outside the orbit, on the ray from the Sun through its day: the
        // distance from the centre is multiplied by 1.22, which is also what outsideOrbitPoint()
        // uses when given no factor.
        const ScenePoint q = outsideOrbitPoint(p, kCentre);
        QVERIFY(near(q, {400 + (p.x - 400) * 1.22, 300 + (p.y - 300) * 1.22}, 1e-9));

        SceneNode *node = stage.world->children().front().get();
        QCOMPARE(node->kind(), SceneNode::Kind::Group);
        QCOMPARE(node->name, "event:perseids");
        QCOMPARE(node->zPosition, 13.0);
        QVERIFY(near(node->position, q, 1e-9));
        QCOMPARE(node->children().size(), 1u);
        auto *streaks = nodeAs<ParticleEmitter>(node->children().front().get());
        QVERIFY(streaks);
        // Measured from the shower's own place q, while the radius below is that of the orbit
        // point p.
        const double toSun = std::atan2(300 - q.y, 400 - q.x);
        const double orbitRadius = std::hypot(p.x - 400, p.y - 300);
        QCOMPARE(streaks->particleTexture, "meteor-streak");
        QCOMPARE(streaks->particleBirthRate, 0.7);
        QCOMPARE(streaks->particleLifetime, 2.3);
        QCOMPARE(streaks->particleLifetimeRange, 0.25);
        // A meteor covers 0.44 of the orbit's radius in its mean lifetime of 2.3 seconds, so the
        // fall grows with the wheel.
        QVERIFY(near(streaks->particleSpeed, orbitRadius * 0.44 / 2.3, 1e-9));
        QCOMPARE(streaks->particleSpeedRange, 12.0);
        QVERIFY(near(streaks->emissionAngle, toSun, 1e-12));
        QCOMPARE(streaks->emissionAngleRange, 0.08);
        // The streak is turned to its direction of flight; with another angle here it would fly
        // sideways.
        QVERIFY(near(streaks->particleRotation, toSun, 1e-12));
        QCOMPARE(streaks->particleRotationRange, 0.08);
        QCOMPARE(streaks->particleAlpha, 0.62);
        // Alpha falls by 0.18 a second, from 0.62 to about 0.21 after 2.3 seconds, so a meteor is
        // still faintly visible when it ends.
        QCOMPARE(streaks->particleAlphaSpeed, -0.18);
        QCOMPARE(streaks->particleScale, 0.85);
        QCOMPARE(streaks->particleScaleRange, 0.22);
        QCOMPARE(streaks->particleColour, SceneColour::white());
        QCOMPARE(streaks->particleColourBlendFactor, 0.55);
        QCOMPARE(streaks->particlePositionRange, (SceneSize{16, 16}));
        // Particles live in the world's space and not in the emitter's, so their paths do not
        // depend on the node once they are born.
        QCOMPARE(&streaks->particleSpace(), stage.world);

        // A container: found by nearness only.
        QCOMPARE(targets.size(), 1);
        QVERIFY(targets.first().frame.isEmpty());
        QVERIFY(near(ScenePoint{targets.first().position.x(), targets.first().position.y()}, q, 1e-9));

        // The seeded scene sends the first meteor off toward the Sun.
        for (int frame = 0; frame < 120; ++frame)
            stage.scene.tick(1.0 / 60);
        QVERIFY(!streaks->particles().empty());
        const SceneParticle &meteor = streaks->particles().front();
        const double heading = std::atan2(meteor.velocity.y, meteor.velocity.x);
        // The range of 0.08 is the full width, so a meteor strays by at most 0.04 either way. The
        // remainder brings the difference into −π … π, as two equal headings may differ by a whole
        // turn.
        QVERIFY(std::abs(std::remainder(heading - toSun, 2 * std::numbers::pi)) <= 0.04 + 1e-9);
    }

    void meteorShowerStandsStillUnderReducedMotion()
    {
        const ScenePoint q{700, 300};
        Scene scene;
        SceneNode *world = scene.root().addChild(std::make_shared<SceneNode>());
        // With reduced motion three still streaks take the place of the emitter. The world is
        // passed in all the same, as the space in which the particles of the moving kind live.
        const auto node = meteorShowerNode("s", q, kCentre, true, *world);
        QCOMPARE(node->children().size(), 3u);
        QCOMPARE(busyNodes(*node), 0);
        // The streaks lie along a slanted line, with the middle one on the node's own position.
        const ScenePoint offsets[] = {{-6, 4}, {0, 0}, {6, -4}};
        for (int k = 0; k < 3; ++k) {
            auto *streak = nodeAs<SceneSpriteNode>(node->children().at(std::size_t(k)).get());
            QVERIFY(streak);
            QCOMPARE(streak->textureKey, "meteor-streak");
            QCOMPARE(streak->size, (SceneSize{18, 2}));
            QCOMPARE(streak->position, offsets[k]);
            // Heads toward the Sun, straight left of the node.
            QVERIFY(near(streak->rotation, std::numbers::pi, 1e-12));
            QCOMPARE(streak->alpha, 0.48);
            QCOMPARE(streak->blendMode, SceneBlendMode::Add);
        }
    }

    // Both rows share the checks of tail, glow and nucleus: reduced motion takes away the sparks
    // and the swaying, not the look.
    void cometPointsAwayFromTheSun_data()
    {
        QTest::addColumn<bool>("reduceMotion");
        QTest::newRow("moving") << false;
        QTest::newRow("reduced motion") << true;
    }

    void cometPointsAwayFromTheSun()
    {
        QFETCH(bool, reduceMotion);
        // Straight above the Sun: the tail points up, +y.
        const ScenePoint q{400, 500};
        Scene scene(3);
        SceneNode *world = scene.root().addChild(std::make_shared<SceneNode>());
        SceneNode *comet = world->addChild(cometNode("c", q, kCentre, reduceMotion));
        QCOMPARE(comet->name, "event:c");
        QCOMPARE(comet->zPosition, 14.0);
        QCOMPARE(comet->position, q);
        // The fourth child is the spark emitter, made only when motion is allowed. The children
        // are fetched by index below, so their order is part of what is tested.
        QCOMPARE(comet->children().size(), reduceMotion ? 3u : 4u);

        auto *tail = nodeAs<SceneShapeNode>(comet->children().at(0).get());
        QVERIFY(tail);
        // The triangle's tip is at the comet itself. Its far edge is 58 out along the direction
        // away from the Sun, here (0, 1), and reaches 12 to each side.
        QCOMPARE(tail->path, ScenePath::polygon({{0, 0}, {-12, 58}, {12, 58}}));
        QCOMPARE(tail->fillColour, (SceneColour{0.72, 0.9, 1, 0.08}));
        QCOMPARE(tail->strokeColour, SceneColour::clear());
        QCOMPARE(tail->glowWidth, 8.0);

        auto *glow = nodeAs<SceneSpriteNode>(comet->children().at(1).get());
        QVERIFY(glow);
        QCOMPARE(glow->textureKey, "soft-flare");
        QCOMPARE(glow->size, (SceneSize{34, 34}));
        QCOMPARE(glow->alpha, 0.62);
        QCOMPARE(glow->colour, yearColours::teal);
        QCOMPARE(glow->colourBlendFactor, 0.7);
        QCOMPARE(glow->blendMode, SceneBlendMode::Add);
        QCOMPARE(glow->position, (ScenePoint{0, 0}));

        auto *nucleus = nodeAs<SceneShapeNode>(comet->children().at(2).get());
        QVERIFY(nucleus);
        QCOMPARE(nucleus->path, ScenePath::circle(3.8));
        QCOMPARE(nucleus->fillColour, SceneColour::white());
        QCOMPARE(nucleus->strokeColour, yearColours::withAlpha(yearColours::teal, 0.8));
        QCOMPARE(nucleus->lineWidth, 1.0);
        QCOMPARE(nucleus->glowWidth, 7.0);

        // The sparks and the motion are checked only in the moving row; here it is enough that
        // nothing in the comet is busy.
        if (reduceMotion) {
            QCOMPARE(busyNodes(*comet), 0);
            return;
        }
        auto *sparks = nodeAs<ParticleEmitter>(comet->children().at(3).get());
        QVERIFY(sparks);
        QCOMPARE(sparks->particleTexture, "spark");
        QCOMPARE(sparks->particleBirthRate, 8.0);
        QCOMPARE(sparks->particleLifetime, 1.4);
        QCOMPARE(sparks->particleLifetimeRange, 0.4);
        QCOMPARE(sparks->particleSpeed, 26.0);
        QCOMPARE(sparks->particleSpeedRange, 12.0);
        // Sparks fly along the tail, away from the Sun, which is straight up here: π/2.
        QVERIFY(near(sparks->emissionAngle, std::numbers::pi / 2, 1e-12));
        QCOMPARE(sparks->emissionAngleRange, 0.22);
        QCOMPARE(sparks->particleAlpha, 0.48);
        // Alpha goes from 0.48 to 0.48 − 0.28 × 1.4 ≈ 0.09 in a mean lifetime, so the sparks have
        // nearly faded out when they end.
        QCOMPARE(sparks->particleAlphaSpeed, -0.28);
        QCOMPARE(sparks->particleScale, 0.035);
        QCOMPARE(sparks->particleScaleRange, 0.02);
        QCOMPARE(sparks->particleColour, yearColours::teal);
        QCOMPARE(sparks->particleColourBlendFactor, 1.0);
        // Unlike the meteors, sparks live in their emitter's own space, so they sway along with
        // the comet.
        QCOMPARE(&sparks->particleSpace(), sparks);

        // Sways across its tail (u = (0, 1): first toward −x) and back; the glow pulses.
        scene.tick(1.3);
        QVERIFY(near(glow->xScale, 1.15, 1e-9));
        // Brings the total to 2.8 seconds, the far end of the sway: 7 to the left, across the
        // tail. Another 2.8 seconds bring the comet back.
        scene.tick(1.5);
        QVERIFY(near(comet->position, {393, 500}, 1e-9));
        scene.tick(2.8);
        QVERIFY(near(comet->position, q, 1e-9));
    }

    // Hints stand 14 to the right of the moon in rows 9 apart. Three are drawn at most, and the
    // column is centred on those drawn; two cannot be centred on a row, so the first stays level
    // with the moon.
    void feastHintPositions_data()
    {
        QTest::addColumn<int>("count");
        QTest::addColumn<QList<double>>("rises");
        QTest::newRow("one, level") << 1 << QList<double>{0};
        QTest::newRow("two") << 2 << QList<double>{0, 9};
        QTest::newRow("three, centred") << 3 << QList<double>{-9, 0, 9};
        QTest::newRow("five, centred on the three drawn") << 5 << QList<double>{-9, 0, 9};
    }

    void feastHintPositions()
    {
        QFETCH(int, count);
        QFETCH(QList<double>, rises);
        QList<BrisvaneEvent> feasts;
        for (int i = 0; i < count; ++i)
            feasts.append(makeEvent(QStringLiteral("f%1").arg(i), "holy_day", "2025-01-20", "🌳 Jól"));
        Scene scene;
        SceneNode *world = scene.root().addChild(std::make_shared<SceneNode>());
        const ScenePoint moon{100, 200};
        const QList targets = addFeastHints(*world, feasts, moon);
        QCOMPARE(world->children().size(), std::size_t(rises.size()));
        // Feasts that are not drawn get no target either, so nothing invisible can be hit.
        QCOMPARE(targets.size(), rises.size());
        for (int i = 0; i < rises.size(); ++i) {
            auto *label = nodeAs<SceneLabelNode>(world->children().at(std::size_t(i)).get());
            QVERIFY(label);
            const ScenePoint at{114, 200 + rises.at(i)};
            QCOMPARE(label->position, at);
            // Takes the number drawn, not the number given: with five feasts it is asked about
            // three.
            QCOMPARE(feastHintPosition(moon, i, int(rises.size())), at);
            QCOMPARE(label->name, "feast-hint");
            // The feasts kept are the first ones in the order given: of five, f0, f1 and f2.
            QCOMPARE(*label->userText("eventID"), QStringLiteral("f%1").arg(i).toStdString());
            QCOMPARE(label->text, "🌳");
            QCOMPARE(label->fontSize, 6.5);
            QCOMPARE(label->horizontalAlignment, SceneLabelNode::HorizontalAlignment::Centre);
            QCOMPARE(label->verticalAlignment, SceneLabelNode::VerticalAlignment::Centre);
            QCOMPARE(label->zPosition, 10.0);
            QCOMPARE(targets.at(i).kind, YearHitTarget::Kind::feastHint);
            QCOMPARE(targets.at(i).position, QPointF(at.x, at.y));
            QCOMPARE(targets.at(i).fontSize, 6.5);
        }
    }

    // The hint is the title's first character as a reader sees it, which may be several code
    // points. Cutting after the first would leave half a flag, or a sun without its variation
    // selector. An empty title gives a star.
    void feastHintTexts_data()
    {
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("text");
        QTest::newRow("emoji") << "🌳 Jól"
                               << "🌳";
        QTest::newRow("flag, two code points") << "🇮🇸 Þjóðhátíð"
                                               << "🇮🇸";
        QTest::newRow("emoji with a variation selector") << "☀️ Midsummer"
                                                         << "☀️";
        QTest::newRow("letter") << "Þorrablót"
                                << "Þ";
        QTest::newRow("empty") << ""
                               << "✦";
    }

    void feastHintTexts()
    {
        QFETCH(QString, title);
        QFETCH(QString, text);
        QCOMPARE(feastHintText(title), text);
    }

    // One feast comes before the moons in the list and one after, yet both are found, so the day
    // decides and not the place in the list. The feast on a day without a moon leaves nothing.
    void feastsShowOnlyBesideMoons()
    {
        const QList events{
            makeEvent("lonely", "holy_day", "2025-01-10", "🕯️ Lonely feast"),
            makeEvent("jol", "holy_day", "2025-01-20", "🌳 Jól"),
            lunar("full", "2025-01-20", "🌕 Full Moon"),
            makeEvent("thorri", "holy_day", "2025-01-20", ""),
            lunar("second", "2025-01-20", "Other lunar"),
        };
        YearStage stage(projectionOf(events));
        addEvents(*stage.world, events, stage.context);
        const ScenePoint p = onOrbit(stage, "2025-01-20");
        // Each moon of the day gets both hints, in the feasts' order, the later one below.
        QStringList order;
        // The id is joined to the name because every hint has the same name; without it the order
        // of the two feasts could not be told.
        for (const auto &child : stage.world->children())
            order.append(
                QString::fromStdString(child->name + (child->userText("eventID") ? "/" + *child->userText("eventID") : "")));
        QCOMPARE(order,
                 (QStringList{"event:full", "feast-hint/jol", "feast-hint/thorri", "event:second", "feast-hint/jol",
                              "feast-hint/thorri"}));
        // Child 2 is the second hint of the first moon: with two hints the first is level and the
        // second 9 higher in y. Its feast has an empty title, hence the star.
        auto *second = nodeAs<SceneLabelNode>(stage.world->children().at(2).get());
        QVERIFY(near(second->position, {p.x + 14, p.y + 9}, 1e-9));
        QCOMPARE(second->text, "✦");
    }

    // An event of an unknown type still gets a mark. The title's first letter is not used here,
    // while a feast hint would take it.
    void otherEventsGetAStar()
    {
        const BrisvaneEvent other = makeEvent("odd", "eclipse", "2025-02-02", "Eclipse");
        YearStage stage(projectionOf({other}));
        // The measurer gives the star a width of 1 × 12 × 0.5 = 6, from which the frame below
        // follows.
        const QList targets = addEvents(*stage.world, {other}, stage.context, kMeasure);
        auto *label = nodeAs<SceneLabelNode>(stage.world->children().front().get());
        QVERIFY(label);
        QCOMPARE(label->name, "event:odd");
        QCOMPARE(label->text, "✦");
        QCOMPARE(label->fontSize, 12.0);
        QCOMPARE(label->verticalAlignment, SceneLabelNode::VerticalAlignment::Baseline);
        QCOMPARE(label->zPosition, 9.0);
        const ScenePoint p = onOrbit(stage, "2025-02-02");
        QCOMPARE(label->position, p);
        // Standing on its baseline: 6 wide, 14.4 high, 3 of it below the baseline.
        QCOMPARE(targets.first().frame, QRectF(p.x - 3, p.y - 3, 6, 14.4));
    }

    // The ring stands on the mark and not on the orbit, so its factor is that of the mark: 1.38
    // for a comet, 1.22 for a shower, 1 for moons and glyphs. Selecting an event without a mark of
    // its own, or an id that does not exist, draws no ring.
    void selectionRingStandsOnTheMark_data()
    {
        QTest::addColumn<QString>("selected");
        QTest::addColumn<double>("factor"); // of the orbit point's distance from the centre; 0 for no ring
        QTest::newRow("moon") << "full" << 1.0;
        QTest::newRow("comet, outside the orbit") << "comet" << 1.38;
        QTest::newRow("shower") << "shower" << 1.22;
        QTest::newRow("glyph") << "odd" << 1.0;
        QTest::newRow("solar") << "spring" << 0.0;
        QTest::newRow("feast") << "jol" << 0.0;
        QTest::newRow("unknown id") << "nobody" << 0.0;
    }

    void selectionRingStandsOnTheMark()
    {
        QFETCH(QString, selected);
        QFETCH(double, factor);
        // All six events share one day, so they share one orbit point, and the ring's place tells
        // which mark it was drawn for.
        const QString day = QStringLiteral("2025-03-20");
        const QList events{
            lunar("full", day, "🌕 Full Moon"),
            makeEvent("comet", "celestial", day, "☄️ Comet", {"comet"}),
            makeEvent("shower", "celestial", day, "🌠 Shower", {"meteor_shower"}),
            makeEvent("odd", "celestial", day, "Odd"),
            makeEvent("spring", "solar", day, "☀️ Spring Equinox", {"Spring Equinox"}),
            makeEvent("jol", "holy_day", day, "🌳 Jól"),
        };
        YearStage stage(projectionOf(events), false, BrisvaneFullMoonHue::defaultHue, selected);
        addEvents(*stage.world, events, stage.context);
        QList<SceneShapeNode *> rings;
        for (const auto &child : stage.world->children()) {
            // The ring has no name, so it is found by its depth of 7, just under the moons at 8.
            if (child->zPosition == 7)
                rings.append(nodeAs<SceneShapeNode>(child.get()));
        }
        if (factor == 0) {
            QVERIFY(rings.isEmpty());
            return;
        }
        QCOMPARE(rings.size(), 1);
        SceneShapeNode *ring = rings.first();
        // Fails if whatever stands at that depth is not a shape.
        QVERIFY(ring);
        QVERIFY(ring->name.empty());
        QCOMPARE(ring->path, ScenePath::circle(18));
        QCOMPARE(ring->strokeColour, SceneColour::white());
        QCOMPARE(ring->lineWidth, 1.4);
        QCOMPARE(ring->fillColour, SceneColour::clear());
        QCOMPARE(ring->glowWidth, 3.0);
        QVERIFY(near(ring->position, outsideOrbitPoint(onOrbit(stage, day), kCentre, factor), 1e-9));
    }

    void hitTargetsLeadToTheEvents()
    {
        const QString day = QStringLiteral("2025-02-14");
        const QList events{
            lunar("full", day, "🌕 Full Moon"),
            makeEvent("jol", "holy_day", day, "🌳 Jól"),
            makeEvent("comet", "celestial", "2025-06-01", "☄️ Comet", {"comet"}),
        };
        const BrisvaneProjection projection = projectionOf(events);
        YearStage stage(projection);
        QList targets = addEvents(*stage.world, events, stage.context, kMeasure);
        // The Sun's target does not come from addEvents() and has to be added to the list
        // separately.
        targets.append(addSun(*stage.world, stage.context));
        // Runs a point through the same steps as a pointer, at scale 1: the targets find the mark
        // and the projection supplies its event.
        const auto hitAt = [&](ScenePoint p) { return hitName(hitTest(QPointF(p.x, p.y), targets, projection, 1, kMeasure)); };
        const ScenePoint moon = onOrbit(stage, day);
        const ScenePoint comet = outsideOrbitPoint(onOrbit(stage, "2025-06-01"), kCentre, 1.38);
        QCOMPARE(hitAt(moon), "full");
        // The moon is 25 across, so its edge is 12.5 from its centre; at 14 the point is past it
        // and on the middle of the hint.
        QCOMPARE(hitAt({moon.x + 14, moon.y}), "jol");
        // A point 25 beside the comet's centre still finds it.
        QCOMPARE(hitAt({comet.x + 25, comet.y}), "comet");
        QCOMPARE(hitAt(kCentre), "sun");
    }

    // A key is read strictly: the prefix, the body, a tint for full moons only, then a positive
    // diameter and nothing after it. Anything else gives no request, as with the shared textures
    // that have plain names.
    void textureKeysReadBack_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<std::optional<YearCelestialRequest>>("request");
        using R = YearCelestialRequest;
        // The Sun and the new moon have no tint in their keys, so reading them back fills in the
        // default hue.
        const auto hue = BrisvaneFullMoonHue::defaultHue;
        QTest::newRow("sun") << "celestial/sun/44" << std::optional(R{true, 44, true, hue});
        QTest::newRow("full moon") << "celestial/full-moon/ethereal/26.75"
                                   << std::optional(R{true, 26.75, false, BrisvaneFullMoonHue::ethereal});
        QTest::newRow("new moon") << "celestial/new-moon/23" << std::optional(R{false, 23, false, hue});
        QTest::newRow("shared spark") << "spark" << std::optional<R>();
        QTest::newRow("unknown tint") << "celestial/full-moon/pink/25" << std::optional<R>();
        QTest::newRow("no diameter") << "celestial/new-moon/" << std::optional<R>();
        QTest::newRow("negative diameter") << "celestial/sun/-4" << std::optional<R>();
        QTest::newRow("extra part") << "celestial/sun/44/1" << std::optional<R>();
    }

    void textureKeysReadBack()
    {
        QFETCH(QString, key);
        QFETCH(std::optional<YearCelestialRequest>, request);
        QCOMPARE(celestialRequest(key.toStdString()), request);
        // Writing the request must give back the very same text, fractions such as 26.75 included.
        // Otherwise one picture would be known under two keys.
        if (request) {
            QCOMPARE(QString::fromStdString(
                         yearTextureKey::celestial(request->fullMoon, request->diameter, request->isSun, request->hue)),
                     key);
        }
    }
};

// Nodes are built and compared but not drawn, so a core application without a window system is
// enough.
QTEST_GUILESS_MAIN(YearEventMarksTest)
#include "tst_year_event_marks.moc"
