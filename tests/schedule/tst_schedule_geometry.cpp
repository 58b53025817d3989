// Frames of the day surface and what a timeline column derives besides its events: weather
// hours, the moon next to the day and the current-time line.
#include "ScheduleTestTimes.h"

#include "core/CivilDays.h"
#include "schedule/ScheduleDrag.h"
#include "schedule/ScheduleGeometry.h"
#include "schedule/ScheduleTimelineRules.h"

#include <QTest>

using namespace brisvane;
using namespace brisvane::testing;
namespace geometry = brisvane::ScheduleGeometry;
namespace rules = brisvane::ScheduleTimelineRules;
namespace layout = brisvane::ScheduleLayout;

namespace {

// Fixes the arithmetic that places things on the day surface, at 64 points to the hour, and the
// rules that choose the weather hours, moon event and current-time line of a column. The small
// builders here fill in just the fields that the tests rely on, so expected frames can be worked
// out by hand from minutes, lanes and widths. Slots with a _data partner run once per row; the
// others build their input in place. No state passes from one slot to another.
layout::Placement placed(double start, double end, int lane = 0, int lanes = 1)
{
    return {QStringLiteral("p"), start, end, lane, lanes};
}

// Rounded to hundredths, as the figures are given.
QRectF hundredths(const QRectF &r)
{
    // Lane widths such as 260 / 3 have no exact decimal form, and QCOMPARE on rectangles tolerates
    // far less than a hundredth, so the tables could not state them without rounding.
    const auto h = [](double v) { return std::round(v * 100) / 100; };
    return QRectF(h(r.x()), h(r.y()), h(r.width()), h(r.height()));
}

// Tests that must tell two points apart give them different temperatures; the default serves where
// only the time matters.
BrisvaneWeatherForecastPoint pointAt(Instant t, double temperature = 10)
{
    BrisvaneWeatherForecastPoint p;
    p.time = t;
    p.temperature = temperature;
    return p;
}

// The start stays a string, so a test can also pass text that is not a date.
BrisvaneEvent moonEvent(const QString &id, const QString &title, const QString &start)
{
    BrisvaneEvent e;
    e.id = id;
    e.title = title;
    e.start = start;
    e.type = QStringLiteral("lunar");
    return e;
}

} // namespace

class ScheduleGeometryTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // The width is a third of what is left beside a gutter of 46 points: (946 - 46) / 3 = 300. It
    // never drops below 1, so later divisions by a column width stay valid.
    void dayWidth_data()
    {
        QTest::addColumn<double>("surface");
        QTest::addColumn<double>("day");
        QTest::newRow("a third beside the gutter") << 946.0 << 300.0;
        QTest::newRow("no wider than gutter plus 3") << 49.0 << 1.0;
        QTest::newRow("narrower than the gutter") << 20.0 << 1.0;
        // NaN compares false with everything, so a plain minimum can let it slip through; the
        // expected width is still 1.
        QTest::newRow("not a number") << std::nan("") << 1.0;
    }

    void dayWidth()
    {
        QFETCH(double, surface);
        QFETCH(double, day);
        QCOMPARE(geometry::dayWidth(surface), day);
    }

    // The strip rests one column to the left, and the offset is added to that: -300 + 60 = -240.
    // Dragging a full column further left gives -600.
    void stripShiftsByOneColumnAndTheOffset()
    {
        QCOMPARE(geometry::stripX(300, 0), -300.0);
        QCOMPARE(geometry::stripX(300, 60), -240.0);
        QCOMPARE(geometry::stripX(300, -300), -600.0);
    }

    // A block starts at its minute × 64 / 60 and loses 2 points at each side and 2 in height. Lane
    // 1 of 3 begins at 40 + 86.67 + 2 = 128.67 and is 86.67 - 4 = 82.67 wide.
    void blockFrames_data()
    {
        QTest::addColumn<double>("start");
        QTest::addColumn<double>("end");
        QTest::addColumn<int>("lane");
        QTest::addColumn<int>("lanes");
        QTest::addColumn<double>("inset");
        QTest::addColumn<QRectF>("frame");
        // W = 300 with a weather inset of 40: U = 260, lanes of 86.67.
        QTest::newRow("lane 0 of 3") << 600.0 << 660.0 << 0 << 3 << 40.0 << QRectF(42, 640, 82.67, 62);
        QTest::newRow("lane 1 of 3") << 600.0 << 660.0 << 1 << 3 << 40.0 << QRectF(128.67, 640, 82.67, 62);
        QTest::newRow("lane 2 of 3") << 600.0 << 660.0 << 2 << 3 << 40.0 << QRectF(215.33, 640, 82.67, 62);
        // Fifteen minutes are 16 points, or 14 after the gap, so the minimum height of 24 applies.
        QTest::newRow("fifteen minutes is 24 high") << 600.0 << 615.0 << 0 << 1 << 0.0 << QRectF(2, 640, 296, 24);
        QTest::newRow("an hour is 62 high") << 600.0 << 660.0 << 0 << 1 << 0.0 << QRectF(2, 640, 296, 62);
        QTest::newRow("to the column's end") << 1320.0 << 1440.0 << 0 << 1 << 0.0 << QRectF(2, 1408, 296, 126);
        QTest::newRow("from the column's top") << 0.0 << 120.0 << 0 << 1 << 0.0 << QRectF(2, 0, 296, 126);
        // The minimum height is not cut at the column's end: 1525.33 + 24 = 1549.33, beyond the
        // 1536 points of 24 hours.
        QTest::newRow("23:50 reaches past the last hour") << 1430.0 << 1440.0 << 0 << 1 << 0.0 << QRectF(2, 1525.33, 296, 24);
        // 300 / 100 = 3 points less the 4 of margin would be -1, so the width is held at 0.
        QTest::newRow("lanes narrower than 4 points") << 600.0 << 660.0 << 0 << 100 << 0.0 << QRectF(2, 640, 0, 62);
    }

    void blockFrames()
    {
        QFETCH(double, start);
        QFETCH(double, end);
        QFETCH(int, lane);
        QFETCH(int, lanes);
        QFETCH(double, inset);
        QFETCH(QRectF, frame);
        QCOMPARE(hundredths(geometry::blockFrame(placed(start, end, lane, lanes), 300, inset)), frame);
    }

    void previewTakesTheWholeUsableWidth()
    {
        // Lane 2 of 3 is ignored: the width is 300 - 40 - 4 = 256, starting just right of the
        // weather inset.
        QCOMPARE(geometry::previewFrame(placed(600, 660, 2, 3), 300, 40), QRectF(42, 640, 256, 62));
        QCOMPARE(geometry::previewFrame(placed(600, 605), 300, 0), QRectF(2, 640, 296, 24));
        // A reminder has a position but no height: 870 × 64 / 60 = 928.
        QCOMPARE(geometry::reminderFrame(870, 300, 0), QRectF(2, 928, 296, 0));
    }

    // The distance is divided by the column width and rounded to whole days, with halves going
    // away from zero.
    void dragTranslations_data()
    {
        QTest::addColumn<double>("width");
        QTest::addColumn<double>("column");
        QTest::addColumn<qint64>("days");
        QTest::newRow("more than half a column") << 151.0 << 300.0 << qint64(1);
        QTest::newRow("exactly half a column") << 150.0 << 300.0 << qint64(1);
        // -0.5 becomes -1, so a half column counts equally in both directions. Rounding halves up,
        // as the quarter-hour grid does, would give 0 here.
        QTest::newRow("exactly half to the left") << -150.0 << 300.0 << qint64(-1);
        QTest::newRow("less than half") << 149.0 << 300.0 << qint64(0);
        QTest::newRow("one and a half") << 450.0 << 300.0 << qint64(2);
        // A width of zero is replaced by 1 to avoid the division: 2.5 / 1 rounds to 3.
        QTest::newRow("no column width counts as 1") << 2.5 << 0.0 << qint64(3);
    }

    void dragTranslations()
    {
        QFETCH(double, width);
        QFETCH(double, column);
        QFETCH(qint64, days);
        QCOMPARE(geometry::dayOffset(width, column), days);
    }

    // 32 points are half of a 64-point hour. Hour 9 with 20 points inside it lies at 9 × 64 + 20 =
    // 596, and as a time that is 9.31 hours, which rounds to 09:30.
    void clickPositions()
    {
        QCOMPARE(geometry::deltaMinutes(32), 30.0);
        QCOMPARE(geometry::timelinePosition(9, 20), 596.0);
        QCOMPARE(nyText(layout::instant(projectionDay("2024-06-10"), 596, 64, newYorkCalendar())),
                 nyText(ny("2024-06-10 09:30")));
    }

    // forecastOfDay must run first: hourlyWeather keys points by hour of the day alone, so points
    // of other days would fall into the same keys.
    void weatherHours()
    {
        const auto calendar = newYorkCalendar();
        // Both neighbours of the day drop out: 23:00 the evening before, and the midnight that
        // already belongs to the next day. Three points remain, two of them in hour 9.
        const QList<BrisvaneWeatherForecastPoint> forecast{pointAt(ny("2024-06-09 23:00")), pointAt(ny("2024-06-10 09:00"), 11),
                                                           pointAt(ny("2024-06-10 09:30"), 12), pointAt(ny("2024-06-10 14:00")),
                                                           pointAt(ny("2024-06-11 00:00"))};
        const auto day = rules::forecastOfDay(forecast, ny("2024-06-10 00:00"), calendar);
        QCOMPARE(day.size(), 3);
        const auto hourly = rules::hourlyWeather(day, calendar);
        QCOMPARE(hourly.keys(), (QList<int>{9, 14}));
        QCOMPARE(hourly.value(9).temperature, 11.0); // the earlier point of the hour
        // Room for the weather is reserved as soon as one hour has a point, and none is taken
        // otherwise.
        QCOMPARE(rules::weatherInset(hourly), 40.0);
        QCOMPARE(rules::weatherInset({}), 0.0);

        // The repeated hour of the autumn change keeps its earlier point.
        const QList<BrisvaneWeatherForecastPoint> autumn{pointAt(withOffset("2024-11-03 01:00", -4), 1),
                                                         pointAt(withOffset("2024-11-03 01:00", -5), 2)};
        // Both points read 01:00, so they compete for key 1, and the one at offset -4 is an hour
        // earlier.
        const auto repeated = rules::hourlyWeather(rules::forecastOfDay(autumn, ny("2024-11-03 00:00"), calendar), calendar);
        QCOMPARE(repeated.keys(), QList<int>{1});
        QCOMPARE(repeated.value(1).temperature, 1.0);
    }

    // Moon events up to one day before or after the day qualify, and the first of them in list
    // order wins. The feast has the same type and the exact date but is passed over, so the type
    // alone does not decide.
    void milestones()
    {
        const BrisvaneEvent feast = moonEvent("f", "Feast", "2024-06-10");
        const BrisvaneEvent newMoon = moonEvent("n", "\U0001F311 New Moon", "2024-06-09");
        const BrisvaneEvent fullMoon = moonEvent("u", "\U0001F315 Full Moon", "2024-06-11");
        // This one has a matching title but no readable date; it is skipped without ending the
        // search, since the new moon after it is still found.
        const BrisvaneEvent broken = moonEvent("b", "\U0001F315 Full Moon", "not a day");
        const Instant day = projectionDay("2024-06-10");
        QCOMPARE(rules::milestone({feast, broken, newMoon, fullMoon}, day)->id, QStringLiteral("n"));
        QCOMPARE(rules::milestone({fullMoon, newMoon}, day)->id, QStringLiteral("u"));
        // 11 June is two days from 9 June, just out of reach.
        QCOMPARE(rules::milestone({fullMoon}, projectionDay("2024-06-09")), std::nullopt);
        QCOMPARE(rules::milestone({feast, broken}, day), std::nullopt);
    }

    // The line belongs only to the column whose local day contains now, at 14.5 × 64 = 928 for
    // 14:30.
    void currentTimeLine()
    {
        const auto calendar = newYorkCalendar();
        const Instant now = ny("2024-06-10 14:30");
        QCOMPARE(rules::currentTimeY(ny("2024-06-10 00:00"), now, calendar, 64), std::optional<double>(928));
        QCOMPARE(rules::currentTimeY(ny("2024-06-11 00:00"), now, calendar, 64), std::nullopt);
        // At local midnight the line moves to the next column.
        QCOMPARE(rules::currentTimeY(ny("2024-06-11 00:00"), ny("2024-06-11 00:00"), calendar, 64), std::optional<double>(0));
        QCOMPARE(rules::currentTimeY(ny("2024-06-10 00:00"), ny("2024-06-11 00:00"), calendar, 64), std::nullopt);
    }

    // The timeline shows 08:00 at the top unless the current-time line would be out of the
    // 600-point frame; a line in the frame never moves it.
    void scrollShowingTheCurrentTime_data()
    {
        QTest::addColumn<double>("contentY");
        QTest::addColumn<double>("lineY");
        QTest::addColumn<double>("expected");
        QTest::newRow("no day of the frame is today") << 512.0 << -1.0 << 512.0;
        // The content is 24 × 64 = 1536 points high, so a 600-point frame can scroll no further
        // than 936. That limit applies even without a line.
        QTest::newRow("past the foot of the timeline") << 1200.0 << -1.0 << 936.0;
        QTest::newRow("in the frame") << 512.0 << 928.0 << 512.0;
        QTest::newRow("at the top edge") << 512.0 << 512.0 << 512.0;
        // The frame excludes its bottom edge, 512 + 600 = 1112. The line is then placed a third of
        // the frame down: 1112 - 200 = 912.
        QTest::newRow("at the bottom edge: out") << 512.0 << 1112.0 << 912.0;
        QTest::newRow("after the frame, a third down") << 0.0 << 1000.0 << 800.0;
        QTest::newRow("before the frame") << 512.0 << 320.0 << 120.0;
        // 32 - 200 = -168 would scroll above the content and is held at 0. The next row meets the
        // opposite limit, where 1330 becomes 936.
        QTest::newRow("just after midnight stays at the top") << 512.0 << 32.0 << 0.0;
        QTest::newRow("just before midnight, at the foot") << 512.0 << 1530.0 << 936.0;
    }

    void scrollShowingTheCurrentTime()
    {
        QFETCH(double, contentY);
        QFETCH(double, lineY);
        QFETCH(double, expected);
        // Negative values in the table stand for having no line, as the column type is a plain
        // double.
        const auto line = lineY < 0 ? std::nullopt : std::optional<double>(lineY);
        QCOMPARE(geometry::scrollShowingLine(contentY, 600, line), expected);
    }
};

QTEST_GUILESS_MAIN(ScheduleGeometryTest)
#include "tst_schedule_geometry.moc"
