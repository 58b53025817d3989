// Press kinds, cursor rectangles, dragged intervals on the quarter-hour grid and tap-to-time,
// in New York with both clock changes of 2024.
#include "ScheduleTestTimes.h"

#include "schedule/BrisvaneTimelineCreation.h"
#include "schedule/ScheduleDrag.h"

#include <QTest>
#include <limits>

using namespace brisvane;
using namespace brisvane::testing;
namespace layout = brisvane::ScheduleLayout;
using layout::EventDrag;

// Checks, one table row at a time, how a press on an event block becomes a kind of drag and how a
// drag or a tap becomes a time. A slot ending in _data declares columns and rows, and Qt Test then
// runs the slot of the same name without that ending once per row. QFETCH there must repeat the
// declared column names and types. Instants and drag kinds travel through these tables as
// QVariants, which is why both are declared as metatypes. The slots share no state.
Q_DECLARE_METATYPE(brisvane::Instant)
Q_DECLARE_METATYPE(brisvane::ScheduleLayout::EventDrag)

class ScheduleDragTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Each band takes a third of the block's height, capped at 16 points, which leaves the middle
    // free for moving. For 45 points that is 45 / 3 = 15, and the end band starts at 45 - 15 = 30.
    void resizeBands_data()
    {
        QTest::addColumn<double>("height");
        QTest::addColumn<QRectF>("start");
        QTest::addColumn<QRectF>("end");
        QTest::newRow("a third of a short block") << 45.0 << QRectF(0, 0, 80, 15) << QRectF(0, 30, 80, 15);
        QTest::newRow("tiny block") << 12.0 << QRectF(0, 0, 80, 4) << QRectF(0, 8, 80, 4);
        QTest::newRow("30 points") << 30.0 << QRectF(0, 0, 80, 10) << QRectF(0, 20, 80, 10);
        // 48 / 3 is exactly 16, so the third and the cap agree here. Taller blocks only gain body.
        QTest::newRow("at most 16") << 48.0 << QRectF(0, 0, 80, 16) << QRectF(0, 32, 80, 16);
        QTest::newRow("tall") << 200.0 << QRectF(0, 0, 80, 16) << QRectF(0, 184, 80, 16);
        // With no height both bands collapse to zero height at the top, rather than getting a
        // minimum size.
        QTest::newRow("empty") << 0.0 << QRectF(0, 0, 80, 0) << QRectF(0, 0, 80, 0);
    }

    void resizeBands()
    {
        QFETCH(double, height);
        QFETCH(QRectF, start);
        QFETCH(QRectF, end);
        const QRectF bounds(0, 0, 80, height);
        QCOMPARE(layout::resizeBand(EventDrag::start, bounds), start);
        QCOMPARE(layout::resizeBand(EventDrag::end, bounds), end);
    }

    // A band includes its top edge and excludes its bottom one. Here the start band covers y from
    // 0 to just under 16, and the end band from 44 to just under 60.
    void pressKinds_data()
    {
        QTest::addColumn<QPointF>("point");
        QTest::addColumn<bool>("canResizeStart");
        QTest::addColumn<bool>("canResizeEnd");
        QTest::addColumn<EventDrag>("kind");
        // A 60-point block: bands of 16 points at either edge.
        QTest::newRow("5 below the top") << QPointF(10, 5) << true << true << EventDrag::start;
        // An edge that cannot be resized gives its band back to the body, so the press still
        // starts a drag, as a move.
        QTest::newRow("5 below the top, start fixed") << QPointF(10, 5) << false << true << EventDrag::move;
        QTest::newRow("5 above the bottom") << QPointF(10, 55) << true << true << EventDrag::end;
        QTest::newRow("5 above the bottom, end fixed") << QPointF(10, 55) << true << false << EventDrag::move;
        QTest::newRow("the top edge belongs to the band") << QPointF(0, 0) << true << true << EventDrag::start;
        QTest::newRow("the band's bottom edge does not") << QPointF(10, 16) << true << true << EventDrag::move;
        QTest::newRow("the end band's top edge does") << QPointF(10, 44) << true << true << EventDrag::end;
        // y = 60 lies just past the end band, and the answer is the same as for the body: no
        // separate result marks a point on the outer edge.
        QTest::newRow("the block's bottom edge does not") << QPointF(10, 60) << true << true << EventDrag::move;
        QTest::newRow("the body") << QPointF(40, 30) << true << true << EventDrag::move;
    }

    void pressKinds()
    {
        QFETCH(QPointF, point);
        QFETCH(bool, canResizeStart);
        QFETCH(bool, canResizeEnd);
        QFETCH(EventDrag, kind);
        QCOMPARE(layout::eventDrag(point, QRectF(0, 0, 80, 60), canResizeStart, canResizeEnd), kind);
    }

    // The arguments are the band, the block's bounds and the visible area. The result is the area
    // common to all three, or nothing if that area is empty.
    void cursorRects()
    {
        // The end band spans 44 to 60, so a view that ends at 50 leaves 50 - 44 = 6 points of it.
        const QRectF bounds(0, 0, 80, 60);
        // Partly scrolled out of view: only the visible part.
        QCOMPARE(layout::cursorRect(QRectF(0, 44, 80, 16), bounds, QRectF(0, 0, 80, 50)), QRectF(0, 44, 80, 6));
        QCOMPARE(layout::cursorRect(QRectF(0, 44, 80, 16), bounds, QRectF(0, 0, 80, 30)), std::nullopt);
        // Only an edge in common.
        QCOMPARE(layout::cursorRect(QRectF(0, 44, 80, 16), bounds, QRectF(0, 0, 80, 44)), std::nullopt);
        const double inf = std::numeric_limits<double>::infinity();
        // An infinite edge gives no rectangle; arithmetic on it could otherwise produce NaN sizes.
        QCOMPARE(layout::cursorRect(QRectF(0, inf, 80, 16), bounds, bounds), std::nullopt);
        QCOMPARE(layout::cursorRect(QRectF(0, 0, 80, 16), QRectF(0, 0, 0, 60), bounds), std::nullopt);
        QCOMPARE(layout::cursorRect(QRectF(0, 0, 80, 16), bounds, QRectF()), std::nullopt);
    }

    // A move adds the minutes to the start's wall time, rounds the sum to the nearest quarter hour
    // and keeps the elapsed length for the end. A resize rounds only the dragged edge and leaves
    // the other one untouched, even off the grid.
    void draggedIntervals_data()
    {
        QTest::addColumn<Instant>("start");
        QTest::addColumn<Instant>("end");
        QTest::addColumn<EventDrag>("kind");
        QTest::addColumn<double>("minutes");
        QTest::addColumn<qint64>("days");
        QTest::addColumn<Instant>("newStart");
        QTest::addColumn<Instant>("newEnd");

        const Instant nine = ny("2024-06-10 09:00");
        const Instant ten = ny("2024-06-10 10:00");
        // 540 + 7.5 = 547.5 minutes is 36.5 quarters, which rounds up to 37, or 09:15.
        QTest::newRow("a half goes up") << nine << ten << EventDrag::move << 7.5 << qint64(0) << ny("2024-06-10 09:15")
                                        << ny("2024-06-10 10:15");
        QTest::newRow("less than a half stays") << nine << ten << EventDrag::move << 7.4 << qint64(0) << nine << ten;
        // 540 - 7.5 = 532.5 minutes is 35.5 quarters and rounds up to 36, so the event stays at
        // 09:00. Rounding the delta by itself, away from zero, would give 08:45.
        QTest::newRow("halves on the wall clock, not the delta")
            << nine << ten << EventDrag::move << -7.5 << qint64(0) << nine << ten;
        QTest::newRow("more than a half back")
            << nine << ten << EventDrag::move << -7.6 << qint64(0) << ny("2024-06-10 08:45") << ny("2024-06-10 09:45");
        // Even a drag of zero minutes snaps: 09:07 goes to 09:00, and the end follows at the
        // unchanged length of 45 minutes.
        QTest::newRow("the grid is the clock's") << ny("2024-06-10 09:07") << ny("2024-06-10 09:52") << EventDrag::move << 0.0
                                                 << qint64(0) << nine << ny("2024-06-10 09:45");
        QTest::newRow("over midnight") << ny("2024-06-10 23:30") << ny("2024-06-11 00:30") << EventDrag::move << 45.0 << qint64(0)
                                       << ny("2024-06-11 00:15") << ny("2024-06-11 01:15");
        // 10 - 30 = -20 minutes is -1.33 quarters, which rounds to -1: 15 minutes before midnight,
        // on the previous day.
        QTest::newRow("back over midnight") << ny("2024-06-11 00:10") << ny("2024-06-11 01:00") << EventDrag::move << -30.0
                                            << qint64(0) << ny("2024-06-10 23:45") << ny("2024-06-11 00:35");
        QTest::newRow("two days later") << nine << ten << EventDrag::move << 0.0 << qint64(2) << ny("2024-06-12 09:00")
                                        << ny("2024-06-12 10:00");
        // Days are counted on the calendar, not as 24 hours. This night is an hour short, so
        // adding 24 hours to 09:00 would give 10:00.
        QTest::newRow("a day later over the spring change keeps the wall time and the length")
            << ny("2024-03-09 09:00") << ny("2024-03-09 10:00") << EventDrag::move << 0.0 << qint64(1) << ny("2024-03-10 09:00")
            << ny("2024-03-10 10:00");
        // 09:55 would round to 10:00 and leave no length, so the start is held at 10:00 - 15
        // minutes.
        QTest::newRow("start stops fifteen minutes before the end")
            << nine << ten << EventDrag::start << 55.0 << qint64(0) << ny("2024-06-10 09:45") << ten;
        // The limit itself is kept on the grid: 10:07 less 15 minutes is 09:52, taken down to
        // 09:45 so that at least fifteen minutes remain.
        QTest::newRow("start stops at the quarter before") << nine << ny("2024-06-10 10:07") << EventDrag::start << 55.0
                                                           << qint64(0) << ny("2024-06-10 09:45") << ny("2024-06-10 10:07");
        QTest::newRow("start ignores days") << nine << ten << EventDrag::start << -30.0 << qint64(3) << ny("2024-06-10 08:30")
                                            << ten;
        QTest::newRow("end stops fifteen minutes after the start")
            << nine << ten << EventDrag::end << -90.0 << qint64(0) << nine << ny("2024-06-10 09:15");
        // The mirror case rounds the limit up: 09:07 plus 15 minutes is 09:22, and the next
        // quarter is 09:30.
        QTest::newRow("end stops at the quarter after") << ny("2024-06-10 09:07") << ten << EventDrag::end << -90.0 << qint64(0)
                                                        << ny("2024-06-10 09:07") << ny("2024-06-10 09:30");
        QTest::newRow("end later") << nine << ten << EventDrag::end << 50.0 << qint64(0) << nine << ny("2024-06-10 10:45");
        // 01:00 plus 60 minutes reads 02:00, which does not exist that night, so the start becomes
        // 03:00 daylight time and the end follows 30 minutes later.
        QTest::newRow("skipped hour moves on")
            << ny("2024-03-10 01:00") << ny("2024-03-10 01:30") << EventDrag::move << 60.0 << qint64(0)
            << withOffset("2024-03-10 03:00", -4) << withOffset("2024-03-10 03:30", -4);
        // 01:30 occurs twice and the earlier one is taken. The end is 30 elapsed minutes later,
        // which reads 01:00 at the new offset, earlier on the clock than the start.
        QTest::newRow("into the repeated hour: the first pass")
            << withOffset("2024-11-03 00:30", -4) << withOffset("2024-11-03 01:00", -4) << EventDrag::move << 60.0 << qint64(0)
            << withOffset("2024-11-03 01:30", -4) << withOffset("2024-11-03 01:00", -5);
        // The start already has the later offset, and it is kept. Resolving 01:45 to the first
        // pass would throw the event back by an hour.
        QTest::newRow("within the second pass it stays there")
            << withOffset("2024-11-03 01:30", -5) << withOffset("2024-11-03 02:00", -5) << EventDrag::move << 15.0 << qint64(0)
            << withOffset("2024-11-03 01:45", -5) << withOffset("2024-11-03 02:15", -5);
    }

    void draggedIntervals()
    {
        QFETCH(Instant, start);
        QFETCH(Instant, end);
        QFETCH(EventDrag, kind);
        QFETCH(double, minutes);
        QFETCH(qint64, days);
        QFETCH(Instant, newStart);
        QFETCH(Instant, newEnd);
        const auto interval = layout::draggedInterval(start, end, kind, minutes, days, newYorkCalendar());
        // A failed QVERIFY returns from the slot, so the empty optional is not dereferenced below.
        QVERIFY(interval.has_value());
        // The text is compared first and a mismatch stops there; the instants themselves must then
        // agree as well.
        QCOMPARE(nyText(interval->start), nyText(newStart));
        QCOMPARE(nyText(interval->end), nyText(newEnd));
        QCOMPARE(interval->start, newStart);
        QCOMPARE(interval->end, newEnd);
    }

    // An interval without positive length, or a delta that cannot be turned into minutes, yields
    // nullopt rather than a clamped result.
    void unusableDragsGiveNothing()
    {
        const Instant nine = ny("2024-06-10 09:00");
        const auto calendar = newYorkCalendar();
        QCOMPARE(layout::draggedInterval(nine, nine, EventDrag::move, 15, 0, calendar), std::nullopt);
        // The drag would carry the end later, but an interval that is reversed to begin with is
        // still refused.
        QCOMPARE(layout::draggedInterval(nine + Seconds(60), nine, EventDrag::end, 15, 0, calendar), std::nullopt);
        QCOMPARE(layout::draggedInterval(nine, nine + Seconds(3600), EventDrag::move, std::nan(""), 0, calendar), std::nullopt);
        QCOMPARE(layout::draggedInterval(nine, nine + Seconds(3600), EventDrag::start, std::numeric_limits<double>::infinity(), 0,
                                         calendar),
                 std::nullopt);
        // 1.0e30 is finite, so a test for NaN and infinity alone would let it through, yet it is
        // far beyond what a 64-bit integer can hold.
        QCOMPARE(layout::draggedInterval(nine, nine + Seconds(3600), EventDrag::move, 1.0e30, 0, calendar), std::nullopt);
    }

    // The position becomes hours by dividing by the hour height and is rounded to the nearest half
    // hour, then held between the day's two midnights. 608 / 64 = 9.5, so 09:30.
    void tapToTime_data()
    {
        QTest::addColumn<QString>("day");
        QTest::addColumn<double>("y");
        QTest::addColumn<double>("hourHeight");
        QTest::addColumn<Instant>("start");
        QTest::newRow("09:30") << "2024-06-10" << 608.0 << 64.0 << ny("2024-06-10 09:30");
        // 592 / 64 = 9.25 hours is 18.5 half hours and rounds up to 19. The next row, 590, gives
        // 18.44 and falls to 18.
        QTest::newRow("an exact half step goes up") << "2024-06-10" << 592.0 << 64.0 << ny("2024-06-10 09:30");
        QTest::newRow("just below it") << "2024-06-10" << 590.0 << 64.0 << ny("2024-06-10 09:00");
        QTest::newRow("above the timeline") << "2024-06-10" << -20.0 << 64.0 << ny("2024-06-10 00:00");
        // 1520 / 64 = 23.75 hours is 47.5 half hours and rounds to 48, so a tap inside the day can
        // yield a start on the following one.
        QTest::newRow("the last quarter gives the next midnight") << "2024-06-10" << 1520.0 << 64.0 << ny("2024-06-11 00:00");
        QTest::newRow("below the timeline") << "2024-06-10" << 4000.0 << 64.0 << ny("2024-06-11 00:00");
        // Dividing by this height would not give a usable time, so the day's start is returned; a
        // NaN position gets the same answer.
        QTest::newRow("no hour height") << "2024-06-10" << 608.0 << 0.0 << ny("2024-06-10 00:00");
        QTest::newRow("no position") << "2024-06-10" << std::nan("") << 64.0 << ny("2024-06-10 00:00");
        QTest::newRow("a skipped hour moves on") << "2024-03-10" << 160.0 << 64.0 << withOffset("2024-03-10 03:30", -4);
        QTest::newRow("a repeated hour's first pass") << "2024-11-03" << 96.0 << 64.0 << withOffset("2024-11-03 01:30", -4);
        // 1536 is 24 × 64, read as wall hours. Counting 24 elapsed hours in this 25-hour day would
        // stop at 23:00.
        QTest::newRow("a 25-hour day still ends at midnight") << "2024-11-03" << 1536.0 << 64.0 << ny("2024-11-04 00:00");
    }

    void tapToTime()
    {
        QFETCH(QString, day);
        QFETCH(double, y);
        QFETCH(double, hourHeight);
        QFETCH(Instant, start);
        const auto calendar = newYorkCalendar();
        const Instant civil = ny(day + QStringLiteral(" 00:00"));
        // One function takes New York midnight and the other a projection day, yet both must give
        // the same time for the same tap.
        QCOMPARE(nyText(BrisvaneTimelineCreation::start(civil, y, hourHeight, calendar)), nyText(start));
        // The same through a projection day.
        QCOMPARE(nyText(layout::instant(projectionDay(day), y, hourHeight, calendar)), nyText(start));
    }

    // 9.4 hours is 18.8 half hours, which rounds to 19, or 09:30.
    void instantOfAClickAtNinePointFourHours()
    {
        QCOMPARE(nyText(layout::instant(projectionDay("2024-06-10"), 9.4 * 64, 64, newYorkCalendar())),
                 nyText(ny("2024-06-10 09:30")));
    }
};

// A core application is enough, as the tests open no window. The moc include below is needed
// because the Q_OBJECT class is declared in a .cpp file.
QTEST_GUILESS_MAIN(ScheduleDragTest)
#include "tst_schedule_drag.moc"
