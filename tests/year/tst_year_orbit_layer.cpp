/*
 * Checks how the orbit is drawn: the dashed line, the day ticks and the bands that swell from new
 * moon to full moon. The helpers turn short lists of moon kinds and day offsets into a projection,
 * pass it through a YearSceneState and get a YearScenePlacement that maps days to scene points.
 * The tests then call the path and width functions directly, or let addOrbit fill a world and read
 * the nodes back. Days count from 2025-01-01 as day 0, and the shown year runs to day 365
 * inclusive. No state is shared between slots; what a slot needs, it builds itself.
 */
#include "YearSceneProbe.h"
#include "platform/scene/SceneNodeKinds.h"
#include "support/ProjectionFixtures.h"
#include "year/YearLunarIllumination.h"
#include "year/YearOrbitLayer.h"
#include "year/YearScenePlacement.h"
#include "year/YearSceneState.h"

#include <QDate>
#include <QTest>
#include <numbers>

using namespace brisvane;
using namespace brisvane::testing;

namespace {

// The sides differ, so a mix-up of width and height would move the expected points. The centre
// lies at (195, 340).
const SceneSize kSize{390, 680};
// Day 0 of the offsets. 2025 has 365 days, so day 365 is 2026-01-01.
const QDate kCentre(2025, 1, 1);

// Negative offsets are allowed and reach into the year before: day(-20) is 2024-12-12.
QString day(int offset) { return kCentre.addDays(offset).toString(Qt::ISODate); }

// A lunar event per entry: 'n' a new moon, 'f' a full moon, anything else a plain moon event.
BrisvaneProjection moons(const QList<std::pair<char, int>> &entries)
{
    ProjectionBuilder builder;
    builder.centerDate(day(0));
    int i = 0;
    for (const auto &[kind, offset] : entries) {
        // The title is all that tells a new moon from a full one here, since every entry gets the
        // same "lunar" category. Changing these words can change which lunations are found.
        const QString title = kind == 'n' ? "🌑 New Moon" : kind == 'f' ? "🌕 Full Moon" : "🌓 First Quarter";
        // The running number keeps ids apart even when two entries fall on one day, as in {'n',
        // 10}, {'f', 10}.
        builder.event(makeEvent(QStringLiteral("moon-%1").arg(i++), "lunar", day(offset), title));
    }
    // The two season events are added whatever the entries are, so moons({}) still gives a
    // projection with events in it. Offsets 78 and 171 are 20 March and 21 June.
    builder.event(makeEvent("spring", "solar", day(78), "Equinox", {"Spring Equinox"}));
    builder.event(makeEvent("summer", "solar", day(171), "Solstice", {"Summer Solstice"}));
    return builder.build();
}

YearScenePlacement placementFor(const BrisvaneProjection &projection)
{
    // The state ends with this function while the placement is used afterwards, so callers count
    // on a placement that does not refer back to it. Tests that also need inputs() keep a state of
    // their own.
    YearSceneState state;
    state.update(projection, std::nullopt, false, BrisvaneFullMoonHue::defaultHue);
    return YearScenePlacement(state, kSize);
}

double distance(ScenePoint a, ScenePoint b) { return std::hypot(a.x - b.x, a.y - b.y); }

} // namespace

using Lunations = QList<YearLunation>;
using MoonEntries = QList<std::pair<char, int>>;
// Test columns of these types need a metatype. The aliases matter because the macro would split
// its argument at the comma in pair<char, int>.
Q_DECLARE_METATYPE(Lunations)
Q_DECLARE_METATYPE(brisvane::YearLunation)
Q_DECLARE_METATYPE(MoonEntries)

class YearOrbitLayerTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // The rows sit on both sides of each change. Days 0 to 5 of a cycle are drawn and 6 to 8 left
    // out: 14 = 9 + 5 is drawn, 15 = 9 + 6 is not. Day 359 = 39 × 9 + 8 is a gap, and 360 = 40 × 9
    // opens the last dash, which reaches 365.
    void dashesRunSixDaysOfNine_data()
    {
        QTest::addColumn<int>("day");
        QTest::addColumn<bool>("down");
        for (int d : {0, 5, 9, 14, 18, 360, 365})
            QTest::newRow(qPrintable(QString::number(d))) << d << true;
        for (int d : {6, 7, 8, 15, 17, 359})
            QTest::newRow(qPrintable(QString::number(d))) << d << false;
    }

    void dashesRunSixDaysOfNine()
    {
        // QFETCH names the local after its column, so in this slot it hides the helper day().
        QFETCH(int, day);
        QFETCH(bool, down);
        QCOMPARE(orbitPenDown(day), down);
    }

    // Days 0 to 365 hold 40 full cycles of nine days and six days more, which make the 41st dash.
    // A dash over six days has five segments, so there are 41 × 5 = 205 lines.
    void orbitLineIsFortyOneDashes()
    {
        const YearScenePlacement placement = placementFor(moons({}));
        const ScenePath path = orbitLinePath(placement);
        std::vector<ScenePoint> starts;
        std::size_t lines = 0;
        // A MoveTo opens a dash and a LineTo carries it on by a day. Any other step, such as
        // Close, ends the test, because closing would join day 365 back to the start of its dash.
        for (const auto &e : path.elements()) {
            if (e.step == ScenePath::Step::MoveTo)
                starts.push_back(e.point);
            else if (e.step == ScenePath::Step::LineTo)
                ++lines;
            else
                QFAIL("the orbit is an open line");
        }
        QCOMPARE(starts.size(), std::size_t(41));
        QCOMPARE(lines, std::size_t(41 * 5));
        // Dash k has to begin on day 9k, so the last one, k = 40, begins on day 360.
        for (std::size_t k = 0; k < starts.size(); ++k)
            QVERIFY(near(starts[k], placement.scenePoint(static_cast<qint64>(9 * k))));
        QVERIFY(near(path.elements().back().point, placement.scenePoint(365)));
    }

    // Multiples of seven get the long tick. Day 364 = 52 × 7 is the last of them, while 363 and
    // 200 = 28 × 7 + 4 stay short.
    void ticks_data()
    {
        QTest::addColumn<int>("day");
        QTest::addColumn<bool>("week");
        QTest::addColumn<double>("length");
        QTest::newRow("day 0") << 0 << true << 7.0;
        QTest::newRow("day 1") << 1 << false << 3.0;
        QTest::newRow("day 7") << 7 << true << 7.0;
        QTest::newRow("day 200") << 200 << false << 3.0;
        QTest::newRow("day 363") << 363 << false << 3.0;
        QTest::newRow("day 364") << 364 << true << 7.0;
    }

    void ticks()
    {
        QFETCH(int, day);
        QFETCH(bool, week);
        QFETCH(double, length);
        const YearScenePlacement placement = placementFor(moons({}));
        const YearOrbitTick tick = orbitTick(placement, day);
        QCOMPARE(tick.week, week);
        QCOMPARE(distance(tick.from, tick.to), length);
        const ScenePoint p = placement.scenePoint(day);
        // The orbit passes through the middle of the tick, so a week tick reaches 3.5 to either
        // side.
        QVERIFY(near(ScenePoint{(tick.from.x + tick.to.x) / 2, (tick.from.y + tick.to.y) / 2}, p));
        // Radial: the outer end lies farther from the Sun, on the line through it.
        const ScenePoint c = placement.centre();
        // The two distances differ by the full length only if both ends lie on one ray from the
        // centre. A slanted tick would give a smaller difference, and a tick with its ends swapped
        // a negative one.
        QCOMPARE(distance(tick.to, c) - distance(tick.from, c), length);
    }

    void orbitNodesForTheFixtureYear()
    {
        // Two lunations come out of this: 10 to 39 with the full moon on 24, and 39 to 68 with the
        // full moon on 54. The new moon on 68 has no full moon after it and adds nothing.
        const BrisvaneProjection projection = moons({{'n', 10}, {'f', 24}, {'n', 39}, {'f', 54}, {'n', 68}});
        YearSceneState state;
        state.update(projection, std::nullopt, false, BrisvaneFullMoonHue::defaultHue);
        const YearScenePlacement placement(state, kSize);
        SceneNode world;
        addOrbit(world, state.inputs(), placement);

        const auto &children = world.children();
        // Two bands, one line and a tick for each of days 0 to 364. Day 365 gets no tick, although
        // the line reaches it. The ticks split into 53 multiples of seven and 312 others.
        QCOMPARE(children.size(), std::size_t(2 + 1 + 365));
        QCOMPARE(children.at(0)->name, "lunar-illumination");
        QCOMPARE(children.at(1)->name, "lunar-illumination");
        QCOMPARE(children.at(2)->name, "orbit-line");
        QCOMPARE(named(world, "orbit-tick-week").size(), std::size_t(53));
        QCOMPARE(named(world, "orbit-tick-day").size(), std::size_t(312));
        // The tick of day d is child 3 + d, after the two bands and the line. A further node added
        // in front would shift this index.
        for (std::size_t d = 0; d < 365; ++d)
            QCOMPARE(children.at(3 + d)->name, d % 7 == 0 ? "orbit-tick-week" : "orbit-tick-day");

        // The bands are the first children, yet their zPosition of 2 lies above the 0 of the line
        // and the week tick, so child order alone does not give the depth.
        for (const SceneShapeNode *band : named(world, "lunar-illumination")) {
            QCOMPARE(band->zPosition, 2.0);
            QCOMPARE(band->fillColour, (SceneColour{0.85, 0.97, 1, 0.075}));
            QCOMPARE(band->strokeColour, (SceneColour{0.85, 0.97, 1, 0.1}));
            QCOMPARE(band->lineWidth, 0.35);
            QVERIFY(band->antialiased);
        }
        const SceneShapeNode &orbit = *named(world, "orbit-line").front();
        QCOMPARE(orbit.zPosition, 0.0);
        QCOMPARE(orbit.strokeColour, (SceneColour{0.78, 0.93, 1, 0.58}));
        QCOMPARE(orbit.fillColour, SceneColour::clear());
        QCOMPARE(orbit.lineWidth, 0.9);
        QCOMPARE(orbit.glowWidth, 0.0);
        QCOMPARE(orbit.path, orbitLinePath(placement));
        const SceneShapeNode &week = *named(world, "orbit-tick-week").front();
        QCOMPARE(week.strokeColour, SceneColour::white(0.36));
        QCOMPARE(week.lineWidth, 0.8);
        QCOMPARE(week.zPosition, 0.0);
        const SceneShapeNode &dayTick = *named(world, "orbit-tick-day").front();
        QCOMPARE(dayTick.strokeColour, SceneColour::white(0.16));
        QCOMPARE(dayTick.lineWidth, 0.45);
        // The first short tick belongs to day 1, as day 0 has a week tick.
        const YearOrbitTick first = orbitTick(placement, 1);
        QCOMPARE(pathPoints(dayTick.path), (std::vector<ScenePoint>{first.from, first.to}));
        // The orbit stands still: none of its nodes may carry an action.
        for (const auto &child : children)
            QVERIFY(!child->hasActions());
    }

    void withoutMoonsThereIsNoBand()
    {
        // Kind 'q' becomes a first quarter: a lunar event that is neither new nor full, so no
        // lunation can start or peak on it.
        const BrisvaneProjection projection = moons({{'q', 12}});
        YearSceneState state;
        state.update(projection, std::nullopt, false, BrisvaneFullMoonHue::defaultHue);
        SceneNode world;
        addOrbit(world, state.inputs(), YearScenePlacement(state, kSize));
        QCOMPARE(world.children().size(), std::size_t(1 + 365));
        QVERIFY(named(world, "lunar-illumination").empty());
        // A missing projection gives an empty list, just as a projection without new and full
        // moons does.
        QVERIFY(lunarIlluminationPaths(std::nullopt, YearScenePlacement(state, kSize)).empty());
    }

    // A lunation is written as the day of its new moon, of the first full moon after it, and of
    // its end. The end is the next new moon or, when none follows, the full moon itself.
    void lunationsFromNewAndFullMoons_data()
    {
        QTest::addColumn<MoonEntries>("entries");
        QTest::addColumn<Lunations>("expected");
        QTest::newRow("one lunation") << MoonEntries{{'n', 10}, {'f', 24}, {'n', 39}} << Lunations{{10, 24, 39}};
        // The result runs by day, whatever order the events were added in.
        QTest::newRow("out of document order") << MoonEntries{{'n', 39}, {'f', 24}, {'n', 10}} << Lunations{{10, 24, 39}};
        // The new moon on 10 is dropped because the next one comes before any full moon. The one
        // on 39 has its full moon on 50 and no successor, so it ends there.
        QTest::newRow("no full moon between") << MoonEntries{{'n', 10}, {'n', 39}, {'f', 50}} << Lunations{{39, 50, 50}};
        QTest::newRow("first full moon wins")
            << MoonEntries{{'n', 10}, {'f', 20}, {'f', 24}, {'n', 39}} << Lunations{{10, 20, 39}};
        // The full moon must come strictly after the new moon. Here day 10 does not count for the
        // first lunation, and the new moon on 39 has no full moon left.
        QTest::newRow("full moon on a new moon's day is not between")
            << MoonEntries{{'n', 10}, {'f', 10}, {'n', 39}} << Lunations{};
        // Days before 0 stay as they are; cutting to the shown year is left to lunarBandOutline.
        QTest::newRow("before the year") << MoonEntries{{'n', -20}, {'f', -5}, {'n', 9}} << Lunations{{-20, -5, 9}};
        QTest::newRow("last, unfinished") << MoonEntries{{'n', 350}, {'f', 365}} << Lunations{{350, 365, 365}};
        // A last new moon has to lie before day 365 to open a lunation, even if a full moon
        // follows.
        QTest::newRow("last new moon at the year's end") << MoonEntries{{'n', 365}, {'f', 380}} << Lunations{};
        QTest::newRow("nothing before the first new moon")
            << MoonEntries{{'f', 3}, {'n', 10}, {'f', 24}, {'n', 39}} << Lunations{{10, 24, 39}};
        QTest::newRow("other moon events take no part")
            << MoonEntries{{'n', 10}, {'q', 17}, {'f', 24}, {'q', 31}, {'n', 39}} << Lunations{{10, 24, 39}};
        QTest::newRow("no moons") << MoonEntries{} << Lunations{};
    }

    void lunationsFromNewAndFullMoons()
    {
        QFETCH(MoonEntries, entries);
        QFETCH(Lunations, expected);
        QCOMPARE(lunations(moons(entries)), expected);
    }

    void bandWidth_data()
    {
        QTest::addColumn<YearLunation>("lunation");
        QTest::addColumn<int>("day");
        QTest::addColumn<double>("width");
        // The sides are uneven, 14 days waxing and 15 waning, so each has to be measured by its
        // own length. Day 17 is 7 of 14 days, half way, and gives 2 + 20 / 2 = 12.
        const YearLunation l{10, 24, 39};
        QTest::newRow("new moon") << l << 10 << 2.0;
        QTest::newRow("half way to full") << l << 17 << 12.0;
        QTest::newRow("full moon") << l << 24 << 22.0;
        // The width is 2 + 20 × (1 − cos(πt)) / 2, with t the share of the way from new to full.
        // At t = 0.25 that is about 4.93, less than the 7 of a straight ramp.
        QTest::newRow("quarter of the waxing side")
            << YearLunation{0, 20, 40} << 5 << 2 + 20 * (1 - std::cos(0.25 * std::numbers::pi)) / 2;
        QTest::newRow("waning, half way") << YearLunation{0, 20, 40} << 30 << 12.0;
        QTest::newRow("next new moon") << l << 39 << 2.0;
        // Without the clamp, t would be −10/14, and as the cosine is even the band would swell
        // again to about 18.2.
        QTest::newRow("before the start is clamped") << l << 0 << 2.0;
        // Full moon and end share a day, so the waning side has no length to divide by; the day
        // counts as full. The next row has the same case on the waxing side.
        QTest::newRow("last lunation ends full") << YearLunation{350, 365, 365} << 365 << 22.0;
        QTest::newRow("new and full on one day") << YearLunation{10, 10, 39} << 10 << 22.0;
    }

    void bandWidth()
    {
        QFETCH(YearLunation, lunation);
        QFETCH(int, day);
        QFETCH(double, width);
        QCOMPARE(lunarBandWidth(lunation, day), width);
    }

    void bandSwellsFromNewMoonToFullMoon()
    {
        const BrisvaneProjection projection = moons({{'n', 10}, {'f', 24}, {'n', 39}});
        const YearScenePlacement placement = placementFor(projection);
        const auto outline = lunarBandOutline({10, 24, 39}, placement);
        QVERIFY(outline);
        QCOMPARE(outline->elements().back().step, ScenePath::Step::Close);
        const std::vector<ScenePoint> p = pathPoints(*outline);
        // Days 10 to 39 are 30 days, each with a point on either edge.
        QCOMPARE(p.size(), std::size_t(2 * 30));
        // Left edge day by day, then the right edge back: the pair of a day lies across the orbit.
        const auto left = [&](int day) { return p[static_cast<std::size_t>(day - 10)]; };
        // Day 10 pairs p[0] with p[59], and day 39 pairs p[29] with p[30]. Both lambdas index
        // correctly for days 10 to 39 only.
        const auto right = [&](int day) { return p[p.size() - 1 - static_cast<std::size_t>(day - 10)]; };
        const auto across = [&](int day) { return distance(left(day), right(day)); };
        for (int day = 10; day <= 39; ++day) {
            const ScenePoint mid{(left(day).x + right(day).x) / 2, (left(day).y + right(day).y) / 2};
            QVERIFY2(near(mid, placement.scenePoint(day)), QByteArray::number(day));
        }
        QCOMPARE(across(10), 2.0);
        QCOMPARE(across(24), 22.0);
        QCOMPARE(across(39), 2.0);
        QVERIFY(across(17) > 2 && across(17) < 22);
        // Across means at right angles to the orbit's direction toward later days.
        const ScenePoint a = placement.scenePoint(24);
        const ScenePoint b = placement.scenePoint(25);
        // Index 14 is the left edge on day 24, the full moon, where the band is widest and the
        // offset from the orbit is 11 long.
        const ScenePoint l = p[14];
        // The dot product of the edge's offset with the step to the next day is zero when they
        // stand at right angles.
        QVERIFY(std::abs((l.x - a.x) * (b.x - a.x) + (l.y - a.y) * (b.y - a.y)) < 1e-9);
        // The left edge lies to the left of the way the year runs.
        QVERIFY((b.x - a.x) * (l.y - a.y) - (b.y - a.y) * (l.x - a.x) > 0);
    }

    void bandKeepsToTheShownYear_data()
    {
        QTest::addColumn<YearLunation>("lunation");
        QTest::addColumn<int>("days"); // -1: no outline
        // The count covers the days from 0 to 365 that the lunation touches, both ends included: 0
        // to 9 are ten, 350 to 365 are sixteen.
        QTest::newRow("waning into the year") << YearLunation{-20, -5, 9} << 10;
        QTest::newRow("ending before day 0") << YearLunation{-40, -25, -10} << -1;
        // One shared day is not enough for an outline. The last row meets the same limit at day
        // 365.
        QTest::newRow("ending on day 0") << YearLunation{-29, -14, 0} << -1;
        QTest::newRow("starting after the year") << YearLunation{370, 385, 399} << -1;
        QTest::newRow("running past the year") << YearLunation{350, 365, 379} << 16;
        QTest::newRow("last, unfinished") << YearLunation{350, 365, 365} << 16;
        QTest::newRow("last at the year's end") << YearLunation{365, 380, 380} << -1;
    }

    void bandKeepsToTheShownYear()
    {
        QFETCH(YearLunation, lunation);
        QFETCH(int, days);
        const YearScenePlacement placement = placementFor(moons({}));
        const auto outline = lunarBandOutline(lunation, placement);
        QCOMPARE(outline.has_value(), days >= 0);
        if (!outline)
            return;
        const std::vector<ScenePoint> p = pathPoints(*outline);
        QCOMPARE(p.size(), std::size_t(2 * days));
        const qint64 first = std::max<qint64>(0, lunation.start);
        const qint64 last = std::min<qint64>(365, lunation.end);
        // Cutting must not restart the swell. For {-20, -5, 9} day 0 is 9 of 14 days away from the
        // new moon, so the band enters the year about 16.3 wide, not 2.
        QCOMPARE(distance(p.front(), p.back()), lunarBandWidth(lunation, first));
        const std::size_t end = static_cast<std::size_t>(days) - 1;
        // The last day's pair sits where the left edge turns into the right one: p[15] and p[16]
        // for 16 days.
        QCOMPARE(distance(p[end], p[end + 1]), lunarBandWidth(lunation, last));
    }

    void illuminationPathsFollowTheLunations()
    {
        // The new moons on 39 and 68 have no full moon before the next new moon, so they give no
        // band and three remain: one cut at day 0, one whole, one that ends full on day 365.
        const BrisvaneProjection projection =
            moons({{'n', -20}, {'f', -5}, {'n', 9}, {'f', 24}, {'n', 39}, {'n', 68}, {'n', 350}, {'f', 365}});
        const YearScenePlacement placement = placementFor(projection);
        const std::vector<ScenePath> paths = lunarIlluminationPaths(projection, placement);
        QCOMPARE(paths.size(), std::size_t(3));
        QCOMPARE(paths[0], *lunarBandOutline({-20, -5, 9}, placement));
        QCOMPARE(paths[1], *lunarBandOutline({9, 24, 39}, placement));
        QCOMPARE(paths[2], *lunarBandOutline({350, 365, 365}, placement));
    }
};

// Runs on a QCoreApplication, without a GUI. The moc include below is needed because the Q_OBJECT
// class is defined in a .cpp file.
QTEST_GUILESS_MAIN(YearOrbitLayerTest)
#include "tst_year_orbit_layer.moc"
