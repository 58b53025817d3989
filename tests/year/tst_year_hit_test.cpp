/*
 * Checks which target hitTest picks for a point, and how far outside a target the point may lie
 * and still count. The slots build lists of targets, run them against the events from sky(), and
 * compare an event id, "sun" or nothing. The expected order is feast label, mark frame, Sun,
 * season beam, then nearest mark by distance. Each _data function fills the table for the slot of
 * the same name, which runs once per row.
 */
#include "support/ProjectionFixtures.h"
#include "year/YearHitTest.h"

#include <QTest>

using namespace brisvane;
using namespace brisvane::testing;

namespace {

// Half the font size per character: enough to give labels of different texts different widths.
const YearTextMeasurer kMeasure = [](const QString &text, double fontSize) { return text.size() * fontSize * 0.5; };

// Targets refer to these events by id. A target whose id is not built here is expected to be
// passed over, which the "ghost" row relies on.
BrisvaneProjection sky()
{
    return ProjectionBuilder()
        .centerDate("2025-01-01")
        .event(makeEvent("feast", "holy_day", "2025-01-14", "🌳 Jól", {"Jól"}))
        .event(makeEvent("feast-2", "holy_day", "2025-01-14", "🌳 Þorri", {"Þorri"}))
        .event(makeEvent("moon", "lunar", "2025-01-14", "🌕 Full Moon"))
        .event(makeEvent("moon-2", "lunar", "2025-01-28", "🌑 New Moon"))
        .event(makeEvent("comet", "celestial", "2025-02-01", "☄️ Comet", {"comet"}))
        .event(makeEvent("spring", "solar", "2025-03-20", "☀️ Equinox", {"Spring Equinox"}))
        .build();
}

// Reduces a hit to one comparable string. No event in sky() may take the id "sun", or the two
// kinds of hit would look the same.
std::optional<QString> hitName(const std::optional<YearHit> &hit)
{
    if (!hit)
        return std::nullopt;
    return hit->kind == YearHit::Kind::sun ? QStringLiteral("sun") : hit->event.id;
}

std::optional<QString> hitAt(QPointF p, const QList<YearHitTarget> &targets, double scale = 1)
{
    return hitName(hitTest(p, targets, sky(), scale, kMeasure));
}

// "Jól" at font 6.5 measures 9.75 by 7.8, centred on (100, 100).
const QPointF kHintCentre(100, 100);
const double kHintRight = 100 + 9.75 / 2;

} // namespace

class YearHitTestTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // The rows bracket the margin from both sides at each zoom. It is fixed on screen, so in scene
    // units it shrinks as the scale grows: 3 screen points are about 3.53 units at 0.85 but 0.67
    // at 4.5.
    void feastHintMarginIsFourScreenPoints_data()
    {
        QTest::addColumn<double>("scale");
        QTest::addColumn<double>("screenPointsOutside");
        QTest::addColumn<bool>("hit");
        for (double scale : {0.85, 1.0, 2.0, 4.5}) {
            const QByteArray at = QByteArray::number(scale);
            QTest::newRow("3 outside at " + at) << scale << 3.0 << true;
            QTest::newRow("5 outside at " + at) << scale << 5.0 << false;
        }
    }

    void feastHintMarginIsFourScreenPoints()
    {
        QFETCH(double, scale);
        QFETCH(double, screenPointsOutside);
        QFETCH(bool, hit);
        const QList targets{YearHitTarget::feastHint("feast", kHintCentre, "Jól", 6.5)};
        const QPointF p(kHintRight + screenPointsOutside / scale, 100);
        QCOMPARE(hitAt(p, targets, scale), hit ? std::optional<QString>("feast") : std::nullopt);
    }

    void measuredWidthDecidesTheLabel()
    {
        // 12 points right of the centre: inside a long label, outside a short one.
        const QPointF p(112, 100);
        // Twelve characters at 6.5 measure 39, so this frame reaches x = 119.5. "Jól" reaches
        // 104.875, or 108.875 with the margin, which is short of 112.
        QCOMPARE(hitAt(p, {YearHitTarget::feastHint("feast", kHintCentre, "Jól and more", 6.5)}), "feast");
        QCOMPARE(hitAt(p, {YearHitTarget::feastHint("feast", kHintCentre, "Jól", 6.5)}), std::nullopt);
        const YearTextMeasurer wide = [](const QString &, double) { return 40.0; };
        const QList targets{YearHitTarget::feastHint("feast", kHintCentre, "Jól", 6.5)};
        QCOMPARE(hitName(hitTest(p, targets, sky(), 1, wide)), "feast");
        // Three characters at font 10 are 15 wide, and the height is 1.2 times the font size, so
        // the top left corner is (100 - 7.5, 100 - 6).
        QCOMPARE(labelFrame(kHintCentre, "Jól", 10, kMeasure), QRectF(92.5, 94, 15, 12));
    }

    // Where two kinds of target compete for the point, the expected loser comes first in the list,
    // so a choice by list order alone would fail.
    void stepOrder_data()
    {
        QTest::addColumn<QList<YearHitTarget>>("targets");
        QTest::addColumn<QPointF>("point");
        QTest::addColumn<std::optional<QString>>("expected");
        const auto hint = YearHitTarget::feastHint("feast", kHintCentre, "Jól", 6.5);
        const auto moonOnHint = YearHitTarget::eventMark("moon", QPointF(100, 90), QRectF(90, 80, 20, 22));
        const auto sun = YearHitTarget::sun(QPointF(195, 340), 22);
        const auto moonOnSun = YearHitTarget::eventMark("moon-2", QPointF(200, 340), QRectF(195, 335, 10, 10));
        const auto beam = YearHitTarget::seasonBeam("spring", {QPointF(195, 340), QPointF(400, 340)}, 0.7);
        const auto comet = YearHitTarget::eventMark("comet", QPointF(300, 300), QRectF());
        QTest::newRow("feast over the moon beside it")
            << QList{moonOnHint, hint} << QPointF(101, 101) << std::optional<QString>("feast");
        QTest::newRow("moon in front of the Sun")
            << QList{sun, moonOnSun} << QPointF(199, 339) << std::optional<QString>("moon-2");
        QTest::newRow("Sun over a season beam") << QList{beam, sun} << QPointF(210, 340) << std::optional<QString>("sun");
        QTest::newRow("beam beyond the Sun") << QList{beam, sun} << QPointF(230, 342) << std::optional<QString>("spring");
        QTest::newRow("beam before the nearest mark")
            << QList{YearHitTarget::eventMark("comet", QPointF(300, 336), QRectF()), beam} << QPointF(300, 338)
            << std::optional<QString>("spring");
        QTest::newRow("Sun edge at 22 scene units") << QList{sun} << QPointF(195, 362) << std::optional<QString>("sun");
        QTest::newRow("just off the Sun") << QList{sun} << QPointF(195, 362.5) << std::optional<QString>();
        QTest::newRow("an unknown event is skipped")
            << QList{YearHitTarget::feastHint("ghost", kHintCentre, "Jól", 6.5), moonOnHint} << QPointF(101, 101)
            << std::optional<QString>("moon");
        QTest::newRow("a Sun without a radius")
            << QList{YearHitTarget::sun(QPointF(195, 340), 0)} << QPointF(196, 340) << std::optional<QString>();
        // The empty frame contains no point, so the comet can win only by distance: it is 2 units
        // away against 18 for the moon, whose frame ends at x = 290.
        QTest::newRow("a container is found only by distance")
            << QList{comet, YearHitTarget::eventMark("moon", QPointF(280, 300), QRectF(270, 290, 20, 20))} << QPointF(298, 300)
            << std::optional<QString>("comet");
    }

    void stepOrder()
    {
        QFETCH(QList<YearHitTarget>, targets);
        QFETCH(QPointF, point);
        QFETCH(std::optional<QString>, expected);
        QCOMPARE(hitAt(point, targets), expected);
    }

    // Distance decides between feast labels and between marks without a frame, and list order
    // settles ties. At x = 103 the two label centres are 3 and 1 units away; at x = 102 both are 2
    // away.
    void nearestWins_data()
    {
        QTest::addColumn<QList<YearHitTarget>>("targets");
        QTest::addColumn<QPointF>("point");
        QTest::addColumn<QString>("expected");
        const auto jol = YearHitTarget::feastHint("feast", QPointF(100, 100), "Jól", 6.5);
        const auto thorri = YearHitTarget::feastHint("feast-2", QPointF(104, 100), "Jól", 6.5);
        QTest::newRow("the nearer hint centre") << QList{jol, thorri} << QPointF(103, 100) << "feast-2";
        QTest::newRow("equal hint distances: the earlier") << QList{thorri, jol} << QPointF(102, 100) << "feast-2";
        const auto moon = YearHitTarget::eventMark("moon", QPointF(0, 0), QRectF());
        const auto newMoon = YearHitTarget::eventMark("moon-2", QPointF(20, 0), QRectF());
        QTest::newRow("the nearer mark") << QList{moon, newMoon} << QPointF(11, 0) << "moon-2";
        QTest::newRow("equal mark distances: the earlier") << QList{newMoon, moon} << QPointF(10, 0) << "moon-2";
        // Distance plays no part between frames: (8, 8) is the exact centre of the second mark and
        // about 4.2 from the first, yet the first listed is expected.
        QTest::newRow("overlapping frames: the earlier")
            << QList{YearHitTarget::eventMark("moon-2", QPointF(5, 5), QRectF(0, 0, 10, 10)),
                     YearHitTarget::eventMark("moon", QPointF(8, 8), QRectF(6, 6, 10, 10))}
            << QPointF(8, 8) << "moon-2";
    }

    void nearestWins()
    {
        QFETCH(QList<YearHitTarget>, targets);
        QFETCH(QPointF, point);
        QFETCH(QString, expected);
        QCOMPARE(hitAt(point, targets), expected);
    }

    // The comet's reach ends between 25 and 31 screen points, the beam's between 5.9 and 6.1. Half
    // the beam's width is 0.35 units, about 1.6 screen points at 4.5, and the 6.1 rows would fail
    // if it were added to the 6 points.
    void zoomDependentReach_data()
    {
        QTest::addColumn<double>("scale");
        QTest::addColumn<double>("screenPoints");
        QTest::addColumn<bool>("cometHit");
        QTest::addColumn<bool>("beamHit");
        for (double scale : {0.85, 1.0, 2.0, 4.5}) {
            const QByteArray at = QByteArray::number(scale);
            QTest::newRow("5.9 away at " + at) << scale << 5.9 << true << true;
            QTest::newRow("6.1 away at " + at) << scale << 6.1 << true << false;
            QTest::newRow("25 away at " + at) << scale << 25.0 << true << false;
            QTest::newRow("31 away at " + at) << scale << 31.0 << false << false;
        }
    }

    void zoomDependentReach()
    {
        QFETCH(double, scale);
        QFETCH(double, screenPoints);
        QFETCH(bool, cometHit);
        QFETCH(bool, beamHit);
        const QPointF comet(300, 300);
        const QPointF p = comet + QPointF(0, screenPoints / scale);
        const QList cometOnly{YearHitTarget::eventMark("comet", comet, QRectF())};
        QCOMPARE(hitAt(p, cometOnly, scale), cometHit ? std::optional<QString>("comet") : std::nullopt);
        // A 0.7-point beam through the comet's position is hit within 6 screen points of its line.
        const QList beamOnly{YearHitTarget::seasonBeam("spring", {QPointF(200, 300), QPointF(400, 300)}, 0.7)};
        QCOMPARE(hitAt(p, beamOnly, scale), beamHit ? std::optional<QString>("spring") : std::nullopt);
    }

    // Half of the width 30 is 15, more than the 6 point minimum, so it sets the limit. The corner
    // point (112, -8) is about 14.4 from (100, 0) and (113, -9) about 15.8: a bevel would lose the
    // first and a mitre would take in the second.
    void beamsKeepTheirOwnWidthAndRoundEnds()
    {
        const auto wide = YearHitTarget::seasonBeam("spring", {QPointF(0, 0), QPointF(100, 0), QPointF(100, 100)}, 30);
        QCOMPARE(hitAt(QPointF(50, 14.5), {wide}), "spring");
        QCOMPARE(hitAt(QPointF(-10, 10), {wide}), "spring"); // round cap
        QCOMPARE(hitAt(QPointF(112, -8), {wide}), "spring"); // round join
        QCOMPARE(hitAt(QPointF(113, -9), {wide}), std::nullopt); // beyond the rounding
        QCOMPARE(hitAt(QPointF(50, 0), {YearHitTarget::seasonBeam("spring", {}, 30)}), std::nullopt);
    }

    void nothingWithoutAProjection()
    {
        const QList targets{YearHitTarget::sun(QPointF(0, 0), 22)};
        // The Sun has no event to look up, yet without a projection it is not reported either. The
        // same target with sky() shows that the projection alone makes the difference.
        QCOMPARE(hitTest(QPointF(0, 0), targets, std::nullopt, 1, kMeasure), std::nullopt);
        const auto hit = hitTest(QPointF(0, 0), targets, sky(), 1, kMeasure);
        QVERIFY(hit && hit->kind == YearHit::Kind::sun);
    }
};

// A core application without a GUI is enough, because widths come from the measurers above and not
// from real fonts.
QTEST_GUILESS_MAIN(YearHitTestTest)
#include "tst_year_hit_test.moc"
