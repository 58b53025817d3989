/*
 * Checks the frames, texts and data choices for what lies over a month grid: bars for events of
 * several days, week captions and weather stamps. Most tests build DayFrames, a map from day key
 * to cell rectangle, hand it to a monthOverlay function and compare the pieces returned, so
 * nothing is painted. FakeWeather replaces the weather source and logs the days it is asked about,
 * which lets the tests check the questions as well as the answers. Day keys are local dates, and
 * the weather tests use New York so that a mix-up with UTC would show.
 */
#include "MonthFixtures.h"

#include "core/BrisvaneMoonMilestones.h"
#include "month/MonthGridLayout.h"
#include "month/MonthOverlays.h"
#include "support/ProjectionFixtures.h"

#include <QTest>

using namespace brisvane;
using namespace brisvane::testing;

namespace {

const QTimeZone kNewYork("America/New_York");

// A forecast that has an hour for some civil days, and remembers what it was asked.
class FakeWeather final : public AmbientWeatherSource
{
public:
    QHash<QString, BrisvaneWeatherForecastPoint> hours; // by local date "yyyy-MM-dd"
    // Mutable because the const lookup below writes to it. It grows over a whole test, so checks
    // that nothing was asked must come before the first real request.
    mutable QList<Instant> asked;

    QList<BrisvaneWeatherForecastPoint> forecast() const override { return hours.values(); }
    std::optional<BrisvaneWeatherForecastPoint> representativeWeather(Instant day, const CivilCalendar &calendar) const override
    {
        // Logged before the lookup, so days without weather are counted too.
        asked.append(day);
        const CivilDate d = calendar.date(day);
        // The key comes from the civil date in the given calendar, not from the UTC date. New
        // York's 13 March 2025 at 21:00 is already the 14th in UTC, but the key is "2025-03-13".
        const auto found = hours.constFind(dayKey(utc::daysFromCivil(d.year, d.month, d.day)));
        return found == hours.cend() ? std::nullopt : std::optional(*found);
    }
    std::optional<BrisvaneDayCelestialContext> celestialContext(Instant day) const override
    {
        BrisvaneDayCelestialContext context;
        // Writes the instant into the key, so a test can tell from the context which instant was
        // asked about.
        context.dateKey = QStringLiteral("context-%1").arg(unixSeconds(day));
        return context;
    }
    void ensureCelestialContexts(const QList<Instant> &) override {}
};

// Fills in only the time and temperature. The default temperature serves tests where it matters
// only that an hour exists.
BrisvaneWeatherForecastPoint hourAt(Instant time, double temperature = 10)
{
    BrisvaneWeatherForecastPoint hour;
    hour.time = time;
    hour.temperature = temperature;
    return hour;
}

MonthMultidayLaneSegment segment(int lane, bool before, bool after)
{
    MonthMultidayLaneSegment s;
    // The event ends at the midnight that opens the 17th, so the last day it covers is the 16th,
    // as lastDayKey says.
    s.event = timedEvent("trip", utc::instant(2025, 3, 10), utc::instant(2025, 3, 17), "Trip north");
    s.event.color = QColor(200, 100, 0);
    s.lane = lane;
    s.firstDayKey = QStringLiteral("2025-03-10");
    s.lastDayKey = QStringLiteral("2025-03-16");
    // Set apart from the event's dates, so all four edge shapes can be tried on the same week.
    s.continuesBefore = before;
    s.continuesAfter = after;
    return s;
}

// The second row of a 700-wide grid with 100-high rows: 10 to 16 March.
monthOverlay::DayFrames secondRow()
{
    monthOverlay::DayFrames frames;
    // Stepping by day number gives each key its column: 14 March is i = 4, so its cell starts at x
    // = 400.
    for (int i = 0; i < 7; ++i)
        frames.insert(dayKey(*parseDayNumber(QStringLiteral("2025-03-10")) + i), QRectF(100.0 * i, 100, 100, 100));
    return frames;
}

} // namespace

class MonthOverlaysTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void barGeometry_data()
    {
        QTest::addColumn<bool>("before");
        QTest::addColumn<bool>("after");
        QTest::addColumn<QRectF>("frame");
        // Lane 1: 8 + 16 below the row's top.
        QTest::newRow("inside the row") << false << false << QRectF(2, 124, 696, 16);
        // A closed edge sits 2 inside the row and an open one runs 2 beyond it. The right edge
        // stays at 698 here, so the width is 698 + 2 = 700. With both edges open the bar runs from
        // -2 to 702, which is 704.
        QTest::newRow("from the row above") << true << false << QRectF(-2, 124, 700, 16);
        QTest::newRow("into the next row") << false << true << QRectF(2, 124, 700, 16);
        QTest::newRow("through the row") << true << true << QRectF(-2, 124, 704, 16);
    }

    void barGeometry()
    {
        QFETCH(bool, before);
        QFETCH(bool, after);
        QFETCH(QRectF, frame);
        const auto pieces = monthOverlay::barPieces({segment(1, before, after)}, secondRow(), false);
        QCOMPARE(pieces.size(), 1);
        QCOMPARE(pieces[0].frame, frame);
        QCOMPARE(pieces[0].id, QStringLiteral("trip-2025-03-10"));
        // QColor stores 16-bit channels, so the expected colour is built from the same fractions;
        // an 8-bit alpha would round 0.86 to a slightly different value.
        QCOMPARE(pieces[0].capsuleColor, QColor::fromRgbF(200 / 255.f, 100 / 255.f, 0, 0.86f));
    }

    void barTitles()
    {
        auto frames = secondRow();
        // Narrow pieces show only the capsule: one cell 47.9 wide gives 43.9.
        frames.insert("2025-03-16", QRectF(600, 100, 47.9, 100));
        auto s = segment(1, false, false);
        // Shrinks the segment to the last column, so the frame replaced above is the only one that
        // sets its width.
        s.firstDayKey = s.lastDayKey = QStringLiteral("2025-03-16");
        QVERIFY(!monthOverlay::barPieces({s}, frames, false)[0].showsTitle);
        // A 48-wide cell leaves 44 after the 2 taken at each end, and there the title appears. The
        // limit therefore lies above 43.9 and no higher than 44.
        frames.insert("2025-03-16", QRectF(600, 100, 48, 100));
        QVERIFY(monthOverlay::barPieces({s}, frames, false)[0].showsTitle);

        // Under the preview a lane-0 title stops short of the Gregorian tab.
        const auto lane0 = monthOverlay::barPieces({segment(0, false, false)}, secondRow(), true)[0];
        // The title gives up 64 of the bar's 696, leaving 632; lane 1 below keeps the full width.
        QCOMPARE(lane0.titleWidth, 696.0 - 64);
        const auto lane1 = monthOverlay::barPieces({segment(1, false, false)}, secondRow(), true)[0];
        QCOMPARE(lane1.titleWidth, 696.0);

        // No frame yet: nothing drawn.
        frames.remove("2025-03-16");
        QVERIFY(monthOverlay::barPieces({s}, frames, false).isEmpty());
    }

    void isoWeekCaptions_data()
    {
        QTest::addColumn<QString>("rowStart");
        QTest::addColumn<int>("weekStart");
        QTest::addColumn<QString>("title");
        // ISO numbering goes by the week's Thursday. This row runs from 29 December to 4 January
        // and its Thursday is 2 January 2025, so it is week 1, although the Sunday that opens it
        // still belongs to ISO week 52.
        QTest::newRow("sunday row into the new year") << "2024-12-29" << int(LunarWeekStart::sunday) << "Week 1";
        // The Thursday of this row is 26 December, still in the old year, hence 52.
        QTest::newRow("monday row before christmas") << "2024-12-23" << int(LunarWeekStart::monday) << "Week 52";
        QTest::newRow("monday row at the turn") << "2024-12-30" << int(LunarWeekStart::monday) << "Week 1";
    }

    void isoWeekCaptions()
    {
        QFETCH(QString, rowStart);
        QFETCH(int, weekStart);
        QFETCH(QString, title);
        QCOMPARE(monthOverlay::weekTitle(*parseDay(rowStart), static_cast<LunarWeekStart>(weekStart), true, std::nullopt),
                 std::optional(title));
        // With ISO numbering off and no projection given, there is nothing to take a title from.
        QVERIFY(!monthOverlay::weekTitle(*parseDay(rowStart), static_cast<LunarWeekStart>(weekStart), false, std::nullopt));
    }

    void captionRows()
    {
        // A lunation opening on Wednesday 5 March in Monday weeks: no caption on its first row.
        const auto days = monthGrid::visibleDays(lunation(QStringLiteral("2025-03-05"), 29), LunarWeekStart::monday);
        // The lunation covers 5 March to 2 April. Filled out to whole Monday weeks it runs from 3
        // March to 6 April: 35 cells in five rows, each cell 100 by 100.
        const auto cells = monthGrid::cellFrames(days.size(), QSizeF(700, 500));
        monthOverlay::DayFrames frames;
        for (int i = 0; i < days.size(); ++i)
            frames.insert(days[i].date, cells[i]);

        auto captions = monthOverlay::weekCaptions(days, frames, LunarWeekStart::monday, true, std::nullopt);
        // Five rows less the first, which has no caption.
        QCOMPARE(captions.size(), 4);
        QCOMPARE(captions[0].row, 1);
        QCOMPARE(captions[0].text, QStringLiteral("Week 11"));
        // Row 1 starts at y = 100, and an ISO caption takes only 32 of the 100-wide cell.
        QCOMPARE(captions[0].frame, QRectF(0, 100, 100 - 68, 24));
        captions = monthOverlay::weekCaptions(days, frames, LunarWeekStart::monday, false, std::nullopt);
        QVERIFY(captions.isEmpty()); // no projection, no moon titles

        const BrisvaneProjection projection = syntheticSky(QStringLiteral("2025-02-01"), 3);
        const auto moonCaptions = monthOverlay::weekCaptions(days, frames, LunarWeekStart::monday, false, projection);
        // Without this check the loop below would pass on an empty list.
        QVERIFY(!moonCaptions.isEmpty());
        for (const auto &caption : moonCaptions) {
            QCOMPARE(caption.frame.width(), 92.0);
            // The days form one flat list of weeks, so row 1 starts at days[7], which is 10 March.
            QCOMPARE(caption.text, *moonWeekTitle(projection, *parseDay(days[7 * caption.row].date), LunarWeekStart::monday));
        }
    }

    void weatherStamps()
    {
        const CivilCalendar calendar(kNewYork);
        // This lunation opens on a Monday and ends on 31 March, so the last row holds one real day
        // and six placeholders, 1 to 6 April.
        const auto days = monthGrid::visibleDays(lunation(QStringLiteral("2025-03-03"), 29), LunarWeekStart::monday);
        const auto cells = monthGrid::cellFrames(days.size(), QSizeF(700, 500));
        monthOverlay::DayFrames frames;
        for (int i = 0; i < days.size(); ++i)
            frames.insert(days[i].date, cells[i]);
        FakeWeather weather;
        weather.hours.insert("2025-03-14", hourAt(at(kNewYork, 2025, 3, 14, 12), 11.5));
        weather.hours.insert("2025-04-02", hourAt(at(kNewYork, 2025, 4, 2, 12), 3)); // a placeholder day
        const auto canon = canonicalFrom({makeEvent("meteors", "celestial", "2025-03-14", "Meteors"),
                                          makeEvent("full", "lunar", "2025-03-14", "🌕 Full Moon")});
        const BrisvaneProjection projection = ProjectionBuilder().moonDay("2025-03-14", 0.5, 1).build();

        // With stamps switched off, the result is empty and the source is not even asked.
        QVERIFY(monthOverlay::weatherStamps(days, frames, false, weather, projection, canon, calendar).isEmpty());
        QVERIFY(weather.asked.isEmpty());

        const auto stamps = monthOverlay::weatherStamps(days, frames, true, weather, projection, canon, calendar);
        // Two days have weather, but 2 April is a placeholder and gets no stamp.
        QCOMPARE(stamps.size(), 1);
        QCOMPARE(stamps[0].accessibilityIdentifier, QStringLiteral("calendar-month-weather-2025-03-14"));
        // 14 March is the fifth cell of the second row: 400...500 × 100...200.
        QCOMPARE(stamps[0].frame, QRectF(500 - 41, 200 - 55, 40, 54));
        // 11.5 is rounded up for display.
        QCOMPARE(stamps[0].stamp.temperatureText(), QStringLiteral("12°"));
        // The meteors fall on the same day and come first in the list, yet the moon is the
        // milestone.
        QCOMPARE(stamps[0].stamp.milestone->id, QStringLiteral("full"));
        QCOMPARE(stamps[0].stamp.moon->illumination, 1.0);
        QVERIFY(!stamps[0].stamp.observesScrollVisibility);
        // West of UTC the day asked about is the local 14 March, not the 13th.
        const Instant localMidnight = at(kNewYork, 2025, 3, 14);
        QVERIFY(weather.asked.contains(localMidnight));
        // The key holds the instant passed in, so this shows that the celestial context is also
        // asked for at local midnight, which is 04:00 UTC on that date.
        QCOMPARE(stamps[0].stamp.celestialContext->dateKey, QStringLiteral("context-%1").arg(unixSeconds(localMidnight)));
    }

    void weatherPreparation()
    {
        const CivilCalendar calendar(kNewYork);
        const auto days = monthGrid::visibleDays(lunation(QStringLiteral("2025-03-03"), 29), LunarWeekStart::monday);
        FakeWeather weather;
        QVERIFY(monthOverlay::weatherPreparationDays(days, false, weather, calendar).isEmpty());
        QVERIFY(weather.asked.isEmpty());
        // Every day is asked about, but none has an hour yet, so no day needs preparing.
        QVERIFY(monthOverlay::weatherPreparationDays(days, true, weather, calendar).isEmpty());
        // The grid has 35 cells and only the lunation's 29 days are asked about; the six
        // placeholders are passed over.
        QCOMPARE(weather.asked.size(), 29);
        weather.hours.insert("2025-03-20", hourAt(at(kNewYork, 2025, 3, 20, 12)));
        // Only the day that has weather comes back, given as its local midnight.
        QCOMPARE(monthOverlay::weatherPreparationDays(days, true, weather, calendar),
                 QList<Instant>({at(kNewYork, 2025, 3, 20)}));
    }
};

// QColor and QRectF need no running GUI application, so the guiless main is enough here.
QTEST_GUILESS_MAIN(MonthOverlaysTest)
#include "tst_month_overlays.moc"
