/*
 * Checks the light around the seasons: cones from the Sun to the equinoxes, waving beams to the
 * equinoxes and solstices, and a ring on the selected one. A shared helper builds a world by
 * running addSeasonLight and then addSeasonAxes on one state, and the tests read the nodes back by
 * name. The pure functions for cone, beam and period are tested on their own with fixed numbers,
 * then used to predict what the nodes show once their actions run. The last test turns the beams
 * into hit targets and finds an event through them.
 */
#include "YearSceneProbe.h"
#include "platform/scene/SceneNodeKinds.h"
#include "support/ProjectionFixtures.h"
#include "year/YearScenePlacement.h"
#include "year/YearSceneState.h"
#include "year/YearSeasonLayer.h"

#include <QTest>
#include <numbers>

using namespace brisvane;
using namespace brisvane::testing;

// Needed so that ScenePoint can be a column type in the data tables.
Q_DECLARE_METATYPE(brisvane::ScenePoint)

namespace {

constexpr double kPi = std::numbers::pi;
// The shorter side, 390, sets the cone's width and the beam's length.
const SceneSize kSize{390, 680};

// The solstices come first in the document; equinoxes still lead the beams. Only the season
// tags count, never the title words.
BrisvaneProjection year()
{
    // Three entries must be left out: "titled" has no season tag, "feast" has one but is not
    // solar, and "late" falls on day 400, past the shown year. Indices are used below: spring is 1
    // and autumn is 5.
    return ProjectionBuilder()
        .centerDate("2025-01-01")
        .event(makeEvent("summer", "solar", "2025-06-21", "☀️ Summer", {"Summer Solstice"}))
        .event(makeEvent("spring", "solar", "2025-01-01", "☀️ Spring", {"Spring Equinox"}))
        .event(makeEvent("titled", "solar", "2025-04-01", "Equinox Solstice"))
        .event(makeEvent("feast", "holy_day", "2025-06-21", "Midsummer", {"Summer Solstice"}))
        .event(makeEvent("late", "solar", "2026-02-05", "Equinox", {"Spring Equinox"}))
        .event(makeEvent("autumn", "solar", "2025-09-22", "☀️ Autumn", {"Autumn Equinox"}))
        .event(makeEvent("winter", "solar", "2025-12-21", "☀️ Winter", {"Winter Solstice"}))
        .build();
}

// Keeps the state beside the world, because tests go on reading its inputs and make further
// placements from it.
struct Built
{
    std::shared_ptr<SceneNode> world = std::make_shared<SceneNode>();
    YearSceneState state;
};

std::unique_ptr<Built> build(const std::optional<QString> &selected = std::nullopt, bool reduceMotion = false)
{
    auto built = std::make_unique<Built>();
    built->state.update(year(), selected, reduceMotion, BrisvaneFullMoonHue::defaultHue);
    const YearScenePlacement placement(built->state, kSize);
    // Cones go in before beams. The child indices used below depend on this order: 0 and 1 are
    // cones, 2 to 5 beams.
    addSeasonLight(*built->world, built->state.inputs(), placement);
    addSeasonAxes(*built->world, built->state.inputs(), placement);
    return built;
}

QStringList names(const SceneNode &world)
{
    QStringList out;
    for (const auto &child : world.children())
        out.append(QString::fromStdString(child->name));
    return out;
}

// Compares two point lists in order; lists of different length are unequal, which also keeps the
// loop within both.
bool near(const std::vector<ScenePoint> &a, const std::vector<ScenePoint> &b)
{
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        // The full name is needed: inside this namespace the function being defined hides the one
        // for single points.
        if (!brisvane::testing::near(a[i], b[i]))
            return false;
    }
    return true;
}

} // namespace

class YearSeasonLayerTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Five tagged solar events go in and four beams come out, as the one on day 400 is dropped.
    // Only the two equinoxes get a cone.
    void fixtureYearGivesTwoConesAndFourBeams()
    {
        const auto built = build();
        const SceneNode &world = *built->world;
        QCOMPARE(names(world),
                 QStringList({"equilux-cone", "equilux-cone", "season-beam", "season-beam", "season-beam", "season-beam"}));
        QStringList beamIDs;
        for (const SceneShapeNode *beam : named(world, "season-beam")) {
            QVERIFY(beam);
            // This text ties a beam to its event, so a beam without it could not be traced back
            // from a hit.
            beamIDs.append(QString::fromStdString(*beam->userText("eventID")));
            QCOMPARE(beam->zPosition, 0.0);
            QCOMPARE(beam->lineWidth, 0.7);
            QCOMPARE(beam->glowWidth, 0.0);
            QVERIFY(beam->antialiased);
            QCOMPARE(beam->strokeColour, (SceneColour{1, 0.94, 0.66, 0.52}));
            QCOMPARE(beam->fillColour, SceneColour::clear());
            QCOMPARE(pathPoints(beam->path).size(), std::size_t(71));
        }
        // Equinoxes first, then solstices, each pair in document order: summer, spring, autumn,
        // winter becomes spring, autumn, summer, winter.
        QCOMPARE(beamIDs, QStringList({"spring", "autumn", "summer", "winter"}));
        for (const SceneShapeNode *cone : named(world, "equilux-cone")) {
            QVERIFY(cone);
            QCOMPARE(cone->zPosition, 0.0);
            QCOMPARE(cone->fillColour, (SceneColour{1, 0.82, 0.4, 0.045}));
            QCOMPARE(cone->strokeColour, SceneColour::clear());
            // A cone names no event; only the beam to the same equinox does.
            QVERIFY(cone->userData.empty());
        }
    }

    void conesReachTheirEquinoxes()
    {
        const auto built = build();
        const YearScenePlacement placement(built->state, kSize);
        const auto cones = named(*built->world, "equilux-cone");
        const BrisvaneProjection projection = year();
        const auto &events = projection.events();
        // Spring and autumn, in the order in which their cones were added.
        const BrisvaneEvent *equinoxes[] = {&events.at(1), &events.at(5)};
        for (std::size_t i = 0; i < cones.size(); ++i) {
            const std::vector<ScenePoint> p = pathPoints(cones[i]->path);
            QCOMPARE(p.size(), std::size_t(3));
            QCOMPARE(cones[i]->path.elements().back().step, ScenePath::Step::Close);
            QVERIFY(near(p[0], placement.centre()));
            // The base is centred on the event's point, 2 × 0.055 of the shorter side across.
            const ScenePoint mid{(p[1].x + p[2].x) / 2, (p[1].y + p[2].y) / 2};
            QVERIFY(near(mid, placement.scenePointForEvent(*equinoxes[i])));
            // 390 × 0.055 = 21.45 to either side, 42.9 in all.
            QCOMPARE(std::hypot(p[1].x - p[2].x, p[1].y - p[2].y), 390 * 0.055 * 2);
        }
    }

    void conePath_data()
    {
        QTest::addColumn<ScenePoint>("eventPoint");
        QTest::addColumn<ScenePoint>("direction");
        QTest::addColumn<ScenePoint>("left");
        QTest::addColumn<ScenePoint>("right");
        // Shorter side 200: the base runs 11 points to either side.
        QTest::newRow("east") << ScenePoint{100, 0} << ScenePoint{1, 0} << ScenePoint{100, 11} << ScenePoint{100, -11};
        QTest::newRow("north") << ScenePoint{0, 100} << ScenePoint{0, 1} << ScenePoint{-11, 100} << ScenePoint{11, 100};
        // The left corner lies along the direction turned by a quarter to the left, (0.8, −0.6).
        // Times 11 that is (8.8, −6.6), and added to (−30, −40) it gives (−21.2, −46.6). The right
        // corner is its mirror image.
        QTest::newRow("south-west") << ScenePoint{-30, -40} << ScenePoint{-0.6, -0.8} << ScenePoint{-21.2, -46.6}
                                    << ScenePoint{-38.8, -33.4};
    }

    void conePath()
    {
        QFETCH(ScenePoint, eventPoint);
        QFETCH(ScenePoint, direction);
        QFETCH(ScenePoint, left);
        QFETCH(ScenePoint, right);
        const std::vector<ScenePoint> p = pathPoints(equiluxConePath({0, 0}, eventPoint, direction, 200));
        QCOMPARE(p.size(), std::size_t(3));
        QVERIFY(near(p[0], ScenePoint{0, 0}));
        QVERIFY(near(p[1], left, 1e-9));
        QVERIFY(near(p[2], right, 1e-9));
    }

    void beamPoints_data()
    {
        QTest::addColumn<ScenePoint>("direction");
        QTest::addColumn<double>("phase");
        QTest::addColumn<int>("k");
        QTest::addColumn<ScenePoint>("expected");
        // Centre (100, 200), shorter side 100: the beam is 47 long. At k = 35 (t = 0.5) the wave
        // is sin(6.8π + φ) × 3.3; at the ends it vanishes.
        const double w0 = std::sin(6.8 * kPi) * 3.3;
        const double wHalf = std::sin(6.8 * kPi + kPi / 2) * 3.3;
        QTest::newRow("start") << ScenePoint{1, 0} << 0.0 << 0 << ScenePoint{100, 200};
        QTest::newRow("outer end") << ScenePoint{1, 0} << 0.0 << 70 << ScenePoint{147, 200};
        QTest::newRow("middle east") << ScenePoint{1, 0} << 0.0 << 35 << ScenePoint{123.5, 200 + w0};
        // A positive offset goes to the left of the direction. For a beam to the north that is
        // toward smaller x, hence the minus sign.
        QTest::newRow("middle north") << ScenePoint{0, 1} << 0.0 << 35 << ScenePoint{100 - w0, 223.5};
        QTest::newRow("middle east, quarter phase") << ScenePoint{1, 0} << kPi / 2 << 35 << ScenePoint{123.5, 200 + wHalf};
        // A phase other than 0 changes nothing here, because sin(πt) is zero at both ends. The
        // beam stays fixed to the Sun and to its outer end.
        QTest::newRow("outer end west") << ScenePoint{-1, 0} << 1.0 << 70 << ScenePoint{53, 200};
        // Here t = 6/7 and w is about −1.78. A slanted direction shows that along and across are
        // combined properly on both axes.
        const double t = 60.0 / 70;
        const double w = std::sin(t * 6.8 * 2 * kPi) * (1.4 + t * 3.8) * std::sin(t * kPi);
        QTest::newRow("near the end, diagonal")
            << ScenePoint{0.6, 0.8} << 0.0 << 60 << ScenePoint{100 + 0.6 * 47 * t - 0.8 * w, 200 + 0.8 * 47 * t + 0.6 * w};
    }

    void beamPoints()
    {
        QFETCH(ScenePoint, direction);
        QFETCH(double, phase);
        QFETCH(int, k);
        QFETCH(ScenePoint, expected);
        const std::vector<ScenePoint> p = seasonBeamPoints({100, 200}, 100, direction, phase);
        QCOMPARE(p.size(), std::size_t(71));
        // The message gives the point that came out, since QVERIFY2 alone would only report false.
        QVERIFY2(
            near(p[static_cast<std::size_t>(k)], expected, 1e-9),
            qPrintable(QStringLiteral("%1, %2").arg(p[static_cast<std::size_t>(k)].x).arg(p[static_cast<std::size_t>(k)].y)));
    }

    void beamWavesRunTowardTheSun()
    {
        // The first crest past the middle moves inward as the phase grows.
        const auto crest = [](double phase) {
            // The phase step of 0.6 used below moves the wave by 0.6 / 13.6π of the length, about
            // one of the 70 steps. A much smaller step could leave the crest on the same point.
            const std::vector<ScenePoint> p = seasonBeamPoints({0, 0}, 1000, {1, 0}, phase);
            // Starts at 36 and stops one short of the end, because both neighbours of k are read.
            for (std::size_t k = 36; k + 1 < p.size(); ++k) {
                if (p[k].y > p[k - 1].y && p[k].y >= p[k + 1].y)
                    return p[k].x;
            }
            return -1.0;
        };
        QVERIFY(crest(0.6) < crest(0));
    }

    // The period is 3.6 + 0.28 × index, so the four beams do not swing in step.
    void beamPeriods_data()
    {
        QTest::addColumn<int>("index");
        QTest::addColumn<double>("period");
        QTest::newRow("first equinox") << 0 << 3.6;
        QTest::newRow("second equinox") << 1 << 3.88;
        QTest::newRow("first solstice") << 2 << 4.16;
        QTest::newRow("second solstice") << 3 << 4.44;
    }

    void beamPeriods()
    {
        QFETCH(int, index);
        QFETCH(double, period);
        QCOMPARE(seasonBeamPeriod(index), period);

        // A quarter of its period in, the beam is redrawn at a quarter turn of phase, and it
        // keeps going after a whole period.
        const auto built = build();
        const YearScenePlacement placement(built->state, kSize);
        // The two cones come first, so beam index 0 is child 2.
        auto *beam = nodeAs<SceneShapeNode>(built->world->children().at(2 + static_cast<std::size_t>(index)).get());
        QVERIFY(beam && beam->hasActions());
        const std::vector<ScenePoint> still = pathPoints(beam->path);
        // The wave vanishes at the outer end, so this point lies on the axis and gives the true
        // direction. Any point in the middle would be off by the wave.
        const ScenePoint outer = still.back();
        const ScenePoint c = placement.centre();
        const double length = std::hypot(outer.x - c.x, outer.y - c.y);
        const ScenePoint d{(outer.x - c.x) / length, (outer.y - c.y) / length};
        // Before any action has run, the path is the one for phase 0.
        QVERIFY(near(still, seasonBeamPoints(c, 390, d, 0)));

        beam->runActions(period / 4);
        QVERIFY(near(pathPoints(beam->path), seasonBeamPoints(c, 390, d, kPi / 2)));
        // The argument is time passed since the last call. A whole period more brings back the
        // same phase, and the action must still be there, so it repeats.
        beam->runActions(period);
        QVERIFY(beam->hasActions());
        QVERIFY(near(pathPoints(beam->path), seasonBeamPoints(c, 390, d, kPi / 2)));
    }

    void reducedMotionKeepsTheBeamsStill()
    {
        const auto moving = build();
        // The selection has to be written out to reach the second parameter.
        const auto still = build(std::nullopt, true);
        const auto beams = named(*still->world, "season-beam");
        const auto movingBeams = named(*moving->world, "season-beam");
        QCOMPARE(beams.size(), std::size_t(4));
        for (std::size_t i = 0; i < beams.size(); ++i) {
            QVERIFY(!beams[i]->hasActions());
            QVERIFY(movingBeams[i]->hasActions());
            QCOMPARE(*beams[i]->userText("eventID"), *movingBeams[i]->userText("eventID"));
            // The still beam has the same shape as a moving one before its first step, so turning
            // motion off hides nothing.
            QCOMPARE(beams[i]->path, movingBeams[i]->path);
        }
    }

    // Only an event that has a beam can carry the ring. "titled" and "feast" are real events of
    // the projection, but selecting them adds nothing.
    void selectionRingStandsOnTheSelectedSeason_data()
    {
        QTest::addColumn<QString>("selected"); // empty: nothing selected
        QTest::addColumn<bool>("ring");
        QTest::newRow("winter") << "winter" << true;
        QTest::newRow("spring") << "spring" << true;
        QTest::newRow("untagged") << "titled" << false;
        QTest::newRow("feast") << "feast" << false;
        QTest::newRow("none") << QString() << false;
    }

    void selectionRingStandsOnTheSelectedSeason()
    {
        QFETCH(QString, selected);
        QFETCH(bool, ring);
        const auto built = build(selected.isEmpty() ? std::nullopt : std::optional(selected));
        const auto rings = named(*built->world, "season-crossing-selection");
        QCOMPARE(rings.size(), std::size_t(ring ? 1 : 0));
        if (!ring)
            return;
        const SceneShapeNode &r = *rings.front();
        const YearScenePlacement placement(built->state, kSize);
        const auto &events = built->state.inputs().projection->events();
        const auto event = std::find_if(events.cbegin(), events.cend(), [&](const auto &e) { return e.id == selected; });
        // The circle is drawn around the node's own origin, so the position alone puts it on the
        // event.
        QVERIFY(near(r.position, placement.scenePointForEvent(*event)));
        QCOMPARE(r.path, ScenePath::circle(7));
        QCOMPARE(r.zPosition, 6.0);
        QCOMPARE(r.strokeColour, SceneColour::white());
        QCOMPARE(r.lineWidth, 1.2);
        QCOMPARE(r.fillColour, (SceneColour{1, 0.82, 0.34, 0.16}));
        QCOMPARE(r.glowWidth, 3.0);
        // Two cones, four beams and the ring: a selection adds one node and takes none away.
        QCOMPARE(names(*built->world).size(), 7);
    }

    void eventOnTheSunGivesNoBeam()
    {
        // An event whose day does not parse stands on the Sun, so it points nowhere.
        const BrisvaneProjection projection =
            ProjectionBuilder()
                .centerDate("2025-01-01")
                .event(makeEvent("odd", "solar", "2025-13-40", "Equinox", {"Autumn Equinox"}))
                .event(makeEvent("winter", "solar", "2025-12-21", "Solstice", {"Winter Solstice"}))
                .build();
        YearSceneState state;
        state.update(projection, std::nullopt, false, BrisvaneFullMoonHue::defaultHue);
        const YearScenePlacement placement(state, kSize);
        SceneNode world;
        addSeasonLight(world, state.inputs(), placement);
        addSeasonAxes(world, state.inputs(), placement);
        // Only winter's beam is left. The odd event is tagged as an equinox, yet without a
        // direction from the Sun it gets neither a cone nor a beam.
        QCOMPARE(names(world), QStringList({"season-beam"}));
    }

    void withoutAProjectionNothingIsAdded()
    {
        // Default inputs hold no projection, so the placement is made by hand and both functions
        // must return without touching the world.
        const YearSceneInputs inputs;
        const YearScenePlacement placement(kSize, YearWheelLayout::Geometry(), QString());
        SceneNode world;
        addSeasonLight(world, inputs, placement);
        addSeasonAxes(world, inputs, placement);
        QVERIFY(world.children().empty());
    }

    void beamsAreHitTargets()
    {
        const auto built = build();
        // The targets are read from the nodes in the world, so they keep the order, path and line
        // width of the beams as built.
        const QList<YearHitTarget> targets = seasonBeamHitTargets(*built->world);
        QCOMPARE(targets.size(), 4);
        QCOMPARE(targets.at(1).eventID, "autumn");
        QCOMPARE(targets.at(1).path.size(), 71);
        QCOMPARE(targets.at(1).lineWidth, 0.7);
        // Two thirds along the autumn beam, the pointer finds the autumn equinox.
        const QPointF onBeam = targets.at(1).path.at(47);
        const auto hit = hitTest(onBeam, targets, built->state.inputs().projection, 1, {});
        QVERIFY(hit);
        QCOMPARE(hit->event.id, "autumn");
    }
};

QTEST_GUILESS_MAIN(YearSeasonLayerTest)
#include "tst_year_season_layer.moc"
