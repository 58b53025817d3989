/*
 * Checks how unit points, days and events become points of a scene whose y axis points upward. A
 * small projection goes through YearSceneState into a YearScenePlacement, and its answers are held
 * against fixed numbers or against YearWheelLayout::Geometry, which works with y pointing down.
 * Days outside the shown year and events without a usable day have their own rules, tested here
 * too. The projection's event order matters, because the tests pick events by index.
 */
#include "support/ProjectionFixtures.h"
#include "year/YearScenePlacement.h"
#include "year/YearSceneState.h"

#include <QTest>
#include <cmath>

using namespace brisvane;
using namespace brisvane::testing;

// Needed so that ScenePoint can be a column type in the data tables.
Q_DECLARE_METATYPE(brisvane::ScenePoint)

namespace {

const SceneSize kSize{390, 680};

// The tests use this order: 0 is spring on day 78, 2 is day 0, and 3 has a date that does not
// parse.
BrisvaneProjection year()
{
    return ProjectionBuilder()
        .centerDate("2025-01-01")
        .event(makeEvent("spring", "solar", "2025-03-20", "Equinox", {"Spring Equinox"}))
        .event(makeEvent("summer", "solar", "2025-06-21", "Solstice", {"Summer Solstice"}))
        .event(makeEvent("today", "holy_day", "2025-01-01", "Today"))
        .event(makeEvent("broken", "holy_day", "someday", "No day"))
        .build();
}

YearScenePlacement placementFor(const BrisvaneProjection &projection)
{
    YearSceneState state;
    state.update(projection, std::nullopt, false, BrisvaneFullMoonHue::defaultHue);
    return YearScenePlacement(state, kSize);
}

// The tolerance is absolute, which suits coordinates of a few hundred and also works where the
// expected value is 0.
bool near(ScenePoint a, ScenePoint b) { return std::abs(a.x - b.x) < 1e-9 && std::abs(a.y - b.y) < 1e-9; }

} // namespace

class YearScenePlacementTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // x is scaled by the width, y is turned over and scaled by the height: (0.25, 0.75) becomes
    // (0.25 × 390, (1 − 0.75) × 680) = (97.5, 170).
    void unitPointsSpreadOverTheWholeScene_data()
    {
        QTest::addColumn<ScenePoint>("unit");
        QTest::addColumn<ScenePoint>("scene");
        QTest::newRow("centre") << ScenePoint{0.5, 0.5} << ScenePoint{195, 340};
        QTest::newRow("top-left") << ScenePoint{0, 0} << ScenePoint{0, 680};
        QTest::newRow("bottom-right") << ScenePoint{1, 1} << ScenePoint{390, 0};
        QTest::newRow("quarter") << ScenePoint{0.25, 0.75} << ScenePoint{97.5, 170};
    }

    void unitPointsSpreadOverTheWholeScene()
    {
        QFETCH(ScenePoint, unit);
        QFETCH(ScenePoint, scene);
        const YearScenePlacement placement = placementFor(year());
        QVERIFY(near(placement.scenePoint(unit), scene));
        QVERIFY(near(placement.centre(), ScenePoint{195, 340}));
        QCOMPARE(placement.shorterSide(), 390.0);
    }

    void daysAreTheOrbitTurnedUpright()
    {
        const BrisvaneProjection projection = year();
        const YearScenePlacement placement = placementFor(projection);
        const YearWheelLayout::Geometry geometry(projection);
        for (qint64 day : {0, 78, 171, 300, 365}) {
            // The layout gives y downward from the top, so 680 − y turns it upright. Both sides
            // must use the same size or the points differ.
            const QPointF down = geometry.orbitPoint(day, QSizeF(390, 680));
            QVERIFY2(near(placement.scenePoint(day), ScenePoint{down.x(), 680 - down.y()}), QByteArray::number(day));
        }
        // The spiral's ends hold days beyond the shown year.
        QVERIFY(near(placement.scenePoint(-12), placement.scenePoint(0)));
        QVERIFY(near(placement.scenePoint(400), placement.scenePoint(365)));
    }

    void eventsStandOnTheirDayOrOnTheSun()
    {
        const BrisvaneProjection projection = year();
        const YearScenePlacement placement = placementFor(projection);
        const auto &events = projection.events();
        QVERIFY(near(placement.scenePointForEvent(events.at(0)), placement.scenePoint(78)));
        QVERIFY(near(placement.scenePointForEvent(events.at(2)), placement.scenePoint(0)));
        // An event without a readable day has no place on the orbit and falls back to the centre.
        QVERIFY(near(placement.scenePointForEvent(events.at(3)), placement.centre()));

        // With a default geometry even an event with a good date goes to the centre.
        const YearScenePlacement empty(kSize, YearWheelLayout::Geometry(), QString());
        QVERIFY(near(empty.scenePointForEvent(events.at(0)), empty.centre()));
    }

    void directionIsAUnitVectorOrNone()
    {
        const BrisvaneProjection projection = year();
        const YearScenePlacement placement = placementFor(projection);
        const BrisvaneEvent &spring = projection.events().at(0);
        const auto d = placement.direction(spring, placement.centre());
        QVERIFY(d);
        QCOMPARE(std::hypot(d->x, d->y), 1.0);
        const ScenePoint p = placement.scenePointForEvent(spring);
        const double length = std::hypot(p.x - 195, p.y - 340);
        // Going the measured length along the direction must lead back to the event, which proves
        // the sense of the vector and not just its length of 1.
        QVERIFY(near(ScenePoint{195 + d->x * length, 340 + d->y * length}, p));
        // An event on the point it is measured from has no direction.
        QVERIFY(!placement.direction(projection.events().at(3), placement.centre()));
        // Measured from its own point the vector has length zero and cannot be scaled to 1, so the
        // result is empty and callers must check for that.
        QVERIFY(!placement.direction(spring, p));
    }
};

QTEST_GUILESS_MAIN(YearScenePlacementTest)
#include "tst_year_scene_placement.moc"
