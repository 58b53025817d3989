/*
 * Checks the arithmetic that turns calendar days into places on a spiral year wheel. Helpers build
 * projections from a few solar events, and the tests follow the layout's own path: day offset,
 * season anchors, angle, then unit, orbit and view points. Each slot ending in _data supplies rows
 * that Qt Test feeds one by one to the slot named without the suffix. Angles grow clockwise on
 * screen because y points down: spring sits at 0, summer at a quarter turn, autumn at a half and
 * winter at three quarters.
 */
#include "core/DayKeys.h"
#include "support/ProjectionFixtures.h"
#include "year/YearSeasons.h"
#include "year/YearWheelLayout.h"

#include <QTest>
#include <cmath>
#include <numbers>

using namespace brisvane;
using namespace brisvane::testing;
using Anchor = YearWheelLayout::Geometry::Anchor;

namespace {

constexpr double kPi = std::numbers::pi;
const QString kCenter = QStringLiteral("2025-01-01");

// Puts the season name in both the title and the tags. The anchors rows rely on the tag, since an
// event with the name in its title alone gives no anchor. Passing another type makes an event that
// must be ignored despite its tag.
BrisvaneEvent season(const QString &id, const QString &day, const QString &tag, const QString &type = "solar")
{
    return makeEvent(id, type, day, QStringLiteral("☀️ ") + tag, {QStringLiteral("solar"), tag});
}

// Day offsets are counted from the centre date, so the expected day numbers in the rows hold only
// for the default centre of 1 January 2025.
BrisvaneProjection withEvents(const QList<BrisvaneEvent> &events, const QString &center = kCenter)
{
    ProjectionBuilder builder;
    builder.centerDate(center);
    for (const auto &e : events)
        builder.event(e);
    return builder.build();
}

// The seasons of 2025 and the winter solstice before it.
BrisvaneProjection seasons2025()
{
    // The earliest event stands last in the list, yet the anchors are expected in day order with
    // day -11 first.
    return withEvents({
        season("spring", "2025-03-20", "Spring Equinox"),
        season("summer", "2025-06-21", "Summer Solstice"),
        season("autumn", "2025-09-22", "Autumn Equinox"),
        season("winter", "2025-12-21", "Winter Solstice"),
        season("winter-before", "2024-12-21", "Winter Solstice"),
    });
}

// The tolerance is absolute because several expected values are exactly zero, where the relative
// comparison QCOMPARE applies to doubles is of no use.
bool near(double a, double b) { return std::abs(a - b) < 1e-9; }

} // namespace

class YearWheelLayoutTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void dayOffset_data()
    {
        QTest::addColumn<QString>("eventDay");
        QTest::addColumn<QString>("centerDay");
        // An optional keeps "no such day" apart from offset 0, which is a real answer for the
        // centre day itself.
        QTest::addColumn<std::optional<qint64>>("expected");
        QTest::newRow("same day") << "2025-01-01"
                                  << "2025-01-01" << std::optional<qint64>(0);
        // 2024 has a 29 February, so the two January days lie 366 apart, not 365.
        QTest::newRow("a leap year later") << "2025-01-01"
                                           << "2024-01-01" << std::optional<qint64>(366);
        QTest::newRow("before the centre") << "2024-12-21"
                                           << "2025-01-01" << std::optional<qint64>(-11);
        QTest::newRow("time part ignored") << "2025-01-02T23:00"
                                           << "2025-01-01" << std::optional<qint64>(1);
        QTest::newRow("bad event day") << "soon"
                                       << "2025-01-01" << std::optional<qint64>();
        QTest::newRow("bad centre day") << "2025-01-01"
                                        << "" << std::optional<qint64>();
    }

    void dayOffset()
    {
        QFETCH(QString, eventDay);
        QFETCH(QString, centerDay);
        QFETCH(std::optional<qint64>, expected);
        QCOMPARE(YearWheelLayout::dayOffset(eventDay, centerDay), expected);
    }

    // Expected anchors are pairs of day offset and angle. A season's base angle is raised by full
    // turns until it passes the anchor before it, so angles rise with the days and interpolation
    // never runs backwards.
    void anchors_data()
    {
        QTest::addColumn<BrisvaneProjection>("projection");
        QTest::addColumn<QList<Anchor>>("expected");
        // Winter on day -11 comes first and keeps 3π/2. Spring's base of 0 would fall behind it
        // and becomes 2π, then summer π/2 becomes 5π/2, autumn π becomes 3π and the next winter
        // 7π/2.
        QTest::newRow("a year, lifted by whole turns after the winter solstice")
            << seasons2025()
            << QList<Anchor>{{-11, 3 * kPi / 2}, {78, 2 * kPi}, {171, 5 * kPi / 2}, {264, 3 * kPi}, {354, 7 * kPi / 2}};
        // Both events fall on day 78. The first makes it autumn at π, so the second adds nothing,
        // and summer's π/2 has to rise one turn to 5π/2 to stay ahead.
        QTest::newRow("first season event of a day wins")
            << withEvents({season("a", "2025-03-20", "Autumn Equinox"), season("b", "2025-03-20", "Spring Equinox"),
                           season("c", "2025-06-21", "Summer Solstice")})
            << QList<Anchor>{{78, kPi}, {171, 5 * kPi / 2}};
        BrisvaneEvent titleOnly = makeEvent("t", "solar", "2025-03-20", "Spring Equinox", {"solar"});
        BrisvaneEvent lowerCase = season("l", "2025-06-21", "summer solstice");
        // Only the last event survives: the others fail on a missing tag, on letter case, on type
        // and on an unreadable date. With no anchor before it, winter keeps its base angle of
        // 3π/2.
        QTest::newRow("titles, other types, other cases and bad days make no anchor")
            << withEvents({titleOnly, lowerCase, season("h", "2025-06-21", "Summer Solstice", "holy_day"),
                           season("x", "bad", "Autumn Equinox"), season("w", "2025-12-21", "Winter Solstice")})
            << QList<Anchor>{{354, 3 * kPi / 2}};
        // The tags name winter first, but the expected angle is 0, which is spring.
        BrisvaneEvent both = makeEvent("both", "solar", "2025-03-20", "", {"Winter Solstice", "Spring Equinox"});
        // 20 March 2026 is day 78 + 365 = 443. The same base angle of 0 has to end up above the
        // earlier 0, hence 2π.
        QTest::newRow("the same season a year later is a whole turn on")
            << withEvents({season("s1", "2025-03-20", "Spring Equinox"), season("s2", "2026-03-20", "Spring Equinox")})
            << QList<Anchor>{{78, 0}, {443, 2 * kPi}};
        QTest::newRow("tags tried in season order, not list order") << withEvents({both}) << QList<Anchor>{{78, 0}};
    }

    void anchors()
    {
        QFETCH(BrisvaneProjection, projection);
        QFETCH(QList<Anchor>, expected);
        const YearWheelLayout::Geometry geometry(projection);
        // Sizes are compared first because the loop indexes the actual list by the expected one's
        // length.
        QCOMPARE(geometry.anchors().size(), expected.size());
        for (qsizetype i = 0; i < expected.size(); ++i) {
            QCOMPARE(geometry.anchors().at(i).day, expected.at(i).day);
            QVERIFY2(near(geometry.anchors().at(i).angle, expected.at(i).angle), qPrintable(QString::number(i)));
        }
        QVERIFY(YearWheelLayout::Geometry(std::nullopt).anchors().isEmpty());
    }

    // With two or more anchors the angle is linear between neighbours, and the nearest segment's
    // slope carries on beyond either end. With fewer there is no slope to use, and the angle is
    // 2.28 plus one turn per 365 days.
    void angles_data()
    {
        QTest::addColumn<BrisvaneProjection>("projection");
        QTest::addColumn<qint64>("day");
        QTest::addColumn<double>("angle");
        const auto year = seasons2025();
        QTest::newRow("on an anchor") << year << qint64(171) << 5 * kPi / 2;
        // Day 0 lies 11 days into the 89 between day -11 and day 78, so it has covered 11/89 of
        // that quarter turn.
        QTest::newRow("between anchors") << year << qint64(0) << 3 * kPi / 2 + (kPi / 2) * 11.0 / 89.0;
        // The last segment runs 90 days, from 264 to 354. Day 400 is 46 days past its end, which
        // adds 46/90 of a quarter turn.
        QTest::newRow("after the last anchor") << year << qint64(400) << 7 * kPi / 2 + (kPi / 2) * 46.0 / 90.0;
        // Day -100 is 89 days before the first anchor, the full length of the first segment, so
        // the angle drops by one whole quarter to π.
        QTest::newRow("before the first anchor") << year << qint64(-100) << 3 * kPi / 2 - (kPi / 2) * 89.0 / 89.0;
        const auto one = withEvents({season("s", "2025-03-20", "Spring Equinox")});
        QTest::newRow("one anchor: the plain spiral") << one << qint64(0) << 2.28;
        QTest::newRow("one anchor, a full turn") << one << qint64(365) << 2.28 + 2 * kPi;
        QTest::newRow("no anchors, not clamped") << withEvents({}) << qint64(-365) << 2.28 - 2 * kPi;
    }

    void angles()
    {
        QFETCH(BrisvaneProjection, projection);
        QFETCH(qint64, day);
        QFETCH(double, angle);
        const YearWheelLayout::Geometry geometry(projection);
        // The angle shows through the unit point of an unclamped day.
        if (day >= 0 && day <= 365) {
            const QPointF u = geometry.unitPoint(day);
            // The radius grows evenly from 0.35 on day 0 to 0.405 on day 365, whatever the anchors
            // are. Only the angle bends to the seasons.
            const double r = 0.35 + day / 365.0 * 0.055;
            QVERIFY(near(u.x(), 0.5 + r * std::cos(angle)));
            QVERIFY(near(u.y(), 0.5 + r * std::sin(angle)));
        }
        QVERIFY2(near(geometry.angle(day), angle), qPrintable(QString::number(geometry.angle(day))));
    }

    void seasonsSitOnTheirQuarters()
    {
        // Spring right of the Sun, summer below, autumn left, winter above (y downward).
        const YearWheelLayout::Geometry geometry(seasons2025());
        const QPointF spring = geometry.unitPoint(78);
        const QPointF summer = geometry.unitPoint(171);
        const QPointF autumn = geometry.unitPoint(264);
        const QPointF winter = geometry.unitPoint(354);
        QVERIFY(spring.x() > 0.84 && near(spring.y(), 0.5));
        QVERIFY(summer.y() > 0.86 && std::abs(summer.x() - 0.5) < 1e-9);
        QVERIFY(autumn.x() < 0.14 && std::abs(autumn.y() - 0.5) < 1e-9);
        QVERIFY(winter.y() < 0.11 && std::abs(winter.x() - 0.5) < 1e-9);
    }

    // Clamping belongs to the point and not to the angle: angles() expects days -100 and 400 to
    // keep turning, while here days outside 0 to 365 share the point of the nearer end.
    void unitPointClampsToTheYear()
    {
        const YearWheelLayout::Geometry geometry(seasons2025());
        QCOMPARE(geometry.unitPoint(-10), geometry.unitPoint(0));
        QCOMPARE(geometry.unitPoint(400), geometry.unitPoint(365));
        const QPointF start = geometry.unitPoint(0) - QPointF(0.5, 0.5);
        const QPointF end = geometry.unitPoint(365) - QPointF(0.5, 0.5);
        QVERIFY(near(std::hypot(start.x(), start.y()), 0.35));
        QVERIFY(near(std::hypot(end.x(), end.y()), 0.405));

        // The anchorless spiral clamps the fraction the same way.
        QCOMPARE(YearWheelLayout::unitPoint(-10), YearWheelLayout::unitPoint(0));
        QCOMPARE(YearWheelLayout::unitPoint(400), YearWheelLayout::unitPoint(365));
        QVERIFY(near(YearWheelLayout::unitPoint(0).x(), 0.5 + 0.35 * std::cos(2.28)));
        // Without a projection there are no anchors, so the geometry has to agree with the static
        // spiral.
        QCOMPARE(YearWheelLayout::Geometry(std::nullopt).unitPoint(200), YearWheelLayout::unitPoint(200));
    }

    void orbitPointUsesTheShorterSide()
    {
        const YearWheelLayout::Geometry geometry(seasons2025());
        // The unit square is scaled by 390, the shorter side, on both axes and centred at (195,
        // 340). This keeps the wheel from being stretched on a tall window.
        const QPointF spring = geometry.orbitPoint(78, QSizeF(390, 680));
        QVERIFY(near(spring.x(), 195 + (geometry.unitPoint(78).x() - 0.5) * 390));
        QVERIFY(near(spring.y(), 340));
        QCOMPARE(YearWheelLayout::orbitPoint(78, QSizeF(390, 680), seasons2025()), spring);
    }

    void eventPointsOfAYearWithThirteenNewMoons()
    {
        // 30- and 29-day lunations from the centre day: 13 new moons, 12 full moons and 12 feasts
        // fall on days 0 to 365; the 14th new moon (day 384) and the 13th full moon (369) do not.
        const auto projection = syntheticSky(kCenter, 13, kCenter);
        const auto points = YearWheelLayout::eventPoints(projection);
        int newMoons = 0;
        for (const auto &p : points) {
            QVERIFY(p.dayOffset >= 0 && p.dayOffset <= 365);
            QCOMPARE(p.unitPoint, YearWheelLayout::Geometry(projection).unitPoint(p.dayOffset));
            newMoons += p.event.isNewMoon() ? 1 : 0;
        }
        QCOMPARE(newMoons, 13);
        // 13 new moons, 12 full moons and 12 feasts make 37 points.
        QCOMPARE(points.size(), 37);
        QCOMPARE(points.first().event.id, QStringLiteral("new-2025-01-01"));
        QCOMPARE(points.first().dayOffset, 0);

        // One event has no readable day, and the other falls on day -1, just outside the wheel.
        const auto bad = withEvents({makeEvent("bad", "lunar", "someday", "🌕"), makeEvent("old", "lunar", "2024-12-31", "🌕")});
        QVERIFY(YearWheelLayout::eventPoints(bad).isEmpty());
    }

    // The view is 400 by 300, so its centre is (200, 150). With r = to / from, the result is
    // (anchor - centre) * (1 - r) + offset * r, which keeps the content under the anchor in place
    // while the scale changes.
    void anchoredOffset_data()
    {
        QTest::addColumn<QPointF>("anchor");
        QTest::addColumn<double>("from");
        QTest::addColumn<double>("to");
        QTest::addColumn<QSizeF>("offset");
        QTest::addColumn<QSizeF>("expected");
        const QPointF corner(100, 50);
        // A from-scale of zero or NaN gives no usable ratio, so the offset comes back as it was.
        QTest::newRow("zero from-scale") << corner << 0.0 << 2.0 << QSizeF(7, 9) << QSizeF(7, 9);
        QTest::newRow("NaN from-scale") << corner << qQNaN() << 2.0 << QSizeF(7, 9) << QSizeF(7, 9);
        QTest::newRow("equal scales") << corner << 1.5 << 1.5 << QSizeF(7, 9) << QSizeF(7, 9);
        QTest::newRow("centre anchor") << QPointF(200, 150) << 1.0 << 3.0 << QSizeF(0, 0) << QSizeF(0, 0);
        // k = 1 - 2 = -1: the offset moves away from the anchor by its distance from the centre.
        QTest::newRow("doubling at a corner") << corner << 1.0 << 2.0 << QSizeF(0, 0) << QSizeF(100, 100);
        // Here r = 0.5 and the anchor lies (-100, -100) from the centre. That gives -50 + 5 = -45
        // across and -50 - 5 = -55 down.
        QTest::newRow("halving with an offset") << corner << 2.0 << 1.0 << QSizeF(10, -10) << QSizeF(-45, -55);
    }

    void anchoredOffset()
    {
        QFETCH(QPointF, anchor);
        QFETCH(double, from);
        QFETCH(double, to);
        QFETCH(QSizeF, offset);
        QFETCH(QSizeF, expected);
        QCOMPARE(YearWheelLayout::anchoredOffset(anchor, QSizeF(400, 300), from, to, offset), expected);
    }

    void viewPoint()
    {
        // Spread over the size, scaled about its centre, then shifted.
        QCOMPARE(YearWheelLayout::point(QPointF(0.5, 0.5), QSizeF(400, 300), 2, QSizeF(5, -5)), QPointF(205, 145));
        // The point starts at (0, 300), which is (-200, 150) from the centre. Doubled and added
        // back to (200, 150), it lands at (-200, 450), so points may fall outside the view.
        QCOMPARE(YearWheelLayout::point(QPointF(0, 1), QSizeF(400, 300), 2, QSizeF(0, 0)), QPointF(-200, 450));
        QCOMPARE(YearWheelLayout::point(QPointF(0.25, 0.75), QSizeF(400, 300), 1, QSizeF(1, 2)), QPointF(101, 227));
    }

    void seasonEventsOfTheShownYear()
    {
        auto projection = seasons2025();
        const auto events = seasonEvents(projection);
        QStringList equinoxes;
        for (const auto &e : events.equinoxes)
            equinoxes << e.id;
        QStringList solstices;
        for (const auto &e : events.solstices)
            solstices << e.id;
        QCOMPARE(equinoxes, (QStringList{"spring", "autumn"}));
        QCOMPARE(solstices, QStringList{"summer"} << "winter"); // the one before the centre day is left out
        // The title alone does not make a season here either: this event carries no tags.
        QVERIFY(!seasonOf(makeEvent("t", "solar", "2025-03-20", "Spring Equinox")));
    }
};

// No window is opened, so a core application is enough. The moc include below is needed because
// the Q_OBJECT class is declared in a .cpp file.
QTEST_GUILESS_MAIN(YearWheelLayoutTest)
#include "tst_year_wheel_layout.moc"
