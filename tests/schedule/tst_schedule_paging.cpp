// Paging the day strip: the pure rules, the scroll capture's decisions on trackpad gestures,
// momentum and phase-less wheels, and the settle of the strip, on a clock the test drives.
#include "ManualScheduleClock.h"

#include "schedule/SchedulePager.h"
#include "schedule/SchedulePaging.h"
#include "schedule/ScheduleScrollCapture.h"

#include <QTest>

using namespace brisvane;
using namespace brisvane::testing;
namespace layout = brisvane::ScheduleLayout;
using layout::ScrollAxis;
using P = ScrollWheelEvent;

// addColumn and QFETCH carry the expected axis through Qt's metatype system, so the optional type
// is declared to it. The macro specialises a Qt template, which is why it stands at global scope
// and spells the type out in full.
Q_DECLARE_METATYPE(std::optional<brisvane::ScheduleLayout::ScrollAxis>)

namespace {

// Precise deltas reach the capture's sum unscaled, unlike wheel lines. The fields not set here
// keep their defaults, and the tests count on those meaning an event inside the view and its key
// window.
ScrollWheelEvent trackpad(int phase, double dx, double dy = 0)
{
    ScrollWheelEvent e;
    e.phase = phase;
    e.hasPreciseDeltas = true;
    e.deltaX = dx;
    e.deltaY = dy;
    return e;
}

// A momentum event carries its phase in momentumPhase only, so the gesture phase is none. The
// default dx of 3 would show up in the recorded deltas if a swallowed event were passed on by
// mistake.
ScrollWheelEvent momentum(int phase, double dx = 3)
{
    ScrollWheelEvent e = trackpad(P::none, dx);
    e.momentumPhase = phase;
    return e;
}

// A classic wheel: no phases, deltas in lines.
ScrollWheelEvent notch(double lines, bool horizontal = true)
{
    // Without hasPreciseDeltas the value counts as lines, which the capture turns into points: -1
    // arrives as -40.
    ScrollWheelEvent e;
    (horizontal ? e.deltaX : e.deltaY) = lines;
    return e;
}

// Records what a ScheduleScrollCapture reports. The clock is shared with the capture, so advancing
// it fires the pause after a wheel. It must stay declared before the capture, whose initialiser
// reads it, and since the callbacks hold this pointer a Capture must not be copied or moved.
struct Capture
{
    std::shared_ptr<ManualScheduleClock> clock = std::make_shared<ManualScheduleClock>();
    ScheduleScrollCapture capture{clock};
    QList<double> deltas;
    int ends = 0;
    Capture()
    {
        capture.onDelta = [this](double d) { deltas.append(d); };
        capture.onEnd = [this] { ++ends; };
    }
};

// A pager over a stand-in for the model's selected day.
struct Strip
{
    // Declared ahead of the pager, which is constructed from it; the test advances this same clock
    // to run the slide.
    std::shared_ptr<ManualScheduleClock> clock = std::make_shared<ManualScheduleClock>();
    SchedulePager pager{clock};
    int day = 10;
    QList<int> moves;
    Strip()
    {
        pager.selectedDayKey = [this] { return QString::number(day); };
        // The step is recorded first, then changeDay resets the pager from inside the pager's own
        // moveDays call. The pager therefore has to cope with being reset while it is finishing a
        // settle.
        pager.moveDays = [this](int step) {
            moves.append(step);
            changeDay(day + step);
        };
    }
    // The model announces every new selected day; the surface resets the pager.
    void changeDay(int to)
    {
        // The day changes before the reset, so selectedDayKey already answers with the new day
        // while the pager clears itself.
        day = to;
        pager.reset();
    }
};

} // namespace

// The tests share no state: those that need a clock build their own Capture or Strip, and a slot
// ending in _data feeds its rows to the slot of the same name.
class SchedulePagingTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void axis_data()
    {
        QTest::addColumn<double>("dx");
        QTest::addColumn<double>("dy");
        QTest::addColumn<std::optional<ScrollAxis>>("axis");
        // Neither distance is enough to decide, while 2 points along one axis are, as the row for
        // "down" shows.
        QTest::newRow("too little") << 1.5 << 1.0 << std::optional<ScrollAxis>();
        QTest::newRow("sideways") << 3.0 << -2.0 << std::optional(ScrollAxis::horizontal);
        QTest::newRow("a tie is vertical") << 2.0 << 2.0 << std::optional(ScrollAxis::vertical);
        QTest::newRow("down") << 0.0 << -2.0 << std::optional(ScrollAxis::vertical);
        // The 5 points down would decide for vertical on their own; one unusable component leaves
        // the whole gesture undecided.
        QTest::newRow("not a number") << std::nan("") << 5.0 << std::optional<ScrollAxis>();
    }

    void axis()
    {
        QFETCH(double, dx);
        QFETCH(double, dy);
        QFETCH(std::optional<ScrollAxis>, axis);
        QCOMPARE(layout::scrollAxis(dx, dy), axis);
    }

    void offsetAndStep()
    {
        // 90 + 30 would be 120, but the strip never slides further than one page, here 100 wide.
        QCOMPARE(layout::pageOffset(90, 30, 100), 100.0);
        QCOMPARE(layout::pageOffset(-90, -30, 100), -100.0);
        QCOMPARE(layout::pageOffset(10, 5, 0), 0.0);
        // A delta that is not a number gives 0 and does not keep the old offset of 10, so a NaN
        // cannot stay in the strip's position.
        QCOMPARE(layout::pageOffset(10, std::nan(""), 100), 0.0);
        QCOMPARE(layout::pageOffset(10, 5, 100), 15.0);

        // The arguments are the offset, the last delta and the day width. The threshold is 0.22 ×
        // 300 = 66 points, and even -60 - 2 = -62 falls short of it, so the last delta counts more
        // than once, as a measure of speed. Moving left gives +1, the next day.
        QCOMPARE(layout::settledDayStep(-60, -2, 300), 1);
        QCOMPARE(layout::settledDayStep(-30, -2, 300), 0);
        QCOMPARE(layout::settledDayStep(-20, -15, 300), 1); // a fling
        QCOMPARE(layout::settledDayStep(10, 12, 300), -1);
        QCOMPARE(layout::settledDayStep(-66, 0, 300), 1); // exactly 0.22 day widths
        // A strip without a width cannot page, however far the offset has gone.
        QCOMPARE(layout::settledDayStep(-66, 0, 0), 0);
        QCOMPARE(layout::settledDayStep(std::nan(""), 0, 300), 0);
    }

    void trackpadGestureIsDecidedThenSwallowed()
    {
        Capture c;
        // handle returns true when it swallows the event. Half a point decides nothing, so the
        // event passes through, yet it stays in the sum.
        QVERIFY(!c.capture.handle(trackpad(P::began, 0.5)));
        QVERIFY(!c.capture.handle(trackpad(P::changed, 1.0, 0.2)));
        // The event that decides passes the whole sum on.
        QVERIFY(c.capture.handle(trackpad(P::changed, 1.0)));
        // 0.5 + 1.0 + 1.0 = 2.5: the strip catches up with the finger, and the points spent on
        // deciding are not lost.
        QCOMPARE(c.deltas, QList<double>{2.5});
        QVERIFY(c.capture.handle(trackpad(P::changed, 4)));
        QVERIFY(c.capture.handle(trackpad(P::changed, 0, 3))); // a vertical drift moves nothing
        QCOMPARE(c.deltas, (QList<double>{2.5, 4}));
        QVERIFY(c.capture.handle(trackpad(P::ended, 0)));
        // The end is reported when the fingers lift, not when the momentum runs out, so the settle
        // can start at once.
        QCOMPARE(c.ends, 1);
        // Its momentum is swallowed until it ends.
        QVERIFY(c.capture.handle(momentum(P::began)));
        QVERIFY(c.capture.handle(momentum(P::changed)));
        QVERIFY(c.capture.handle(momentum(P::ended)));
        // The end of the momentum must not count as a second end, which would ask the strip to
        // settle twice.
        QCOMPARE(c.ends, 1);
        QCOMPARE(c.deltas.size(), 2);
        // The next momentum-free event is judged afresh.
        QVERIFY(!c.capture.handle(trackpad(P::began, 0, 4)));
    }

    void verticalGestureScrollsTheTimeline()
    {
        Capture c;
        QVERIFY(!c.capture.handle(trackpad(P::began, 0, 5)));
        // The first event settled on vertical and the decision holds for the whole gesture, so
        // even 30 points sideways go to the timeline.
        QVERIFY(!c.capture.handle(trackpad(P::changed, 30, 0))); // drifting sideways later
        QVERIFY(!c.capture.handle(trackpad(P::ended, 0)));
        // The momentum follows its gesture: swallowing it here would stop the timeline's coasting.
        QVERIFY(!c.capture.handle(momentum(P::began)));
        QVERIFY(c.deltas.isEmpty());
        QCOMPARE(c.ends, 0);
    }

    void wheelWithoutPhasesEndsAfterAPause()
    {
        Capture c;
        QVERIFY(c.capture.handle(notch(-1)));
        // One line is 40 points, which decides the axis in a single notch.
        QCOMPARE(c.deltas, QList<double>{-40});
        c.clock->advance(100);
        QVERIFY(c.capture.handle(notch(-1))); // postpones the end
        // At 200 on the clock the first notch is long past, but only 100 have gone by since the
        // second, so the gesture is still open. At 260 the gap is 160 and the end is reported once
        // for both notches.
        c.clock->advance(100);
        QCOMPARE(c.ends, 0);
        c.clock->advance(60);
        QCOMPARE(c.ends, 1);
        QCOMPARE(c.deltas, (QList<double>{-40, -40}));
        QVERIFY(!c.capture.axis().has_value());
    }

    void wheelForgetsAVerticalDecision()
    {
        // Wheels never begin or end a gesture: without the pause a first vertical notch would
        // keep sideways scrolling from ever paging.
        Capture c;
        QVERIFY(!c.capture.handle(notch(-1, false)));
        QCOMPARE(c.capture.axis(), std::optional(ScrollAxis::vertical));
        // Sideways, but the vertical decision of the notch before still stands, so it passes
        // through.
        QVERIFY(!c.capture.handle(notch(1)));
        c.clock->advance(160);
        QVERIFY(!c.capture.axis().has_value());
        QVERIFY(c.capture.handle(notch(1)));
        QCOMPARE(c.deltas, QList<double>{40});
        // Forgetting a vertical decision reports no end, since the strip never moved. The new
        // sideways notch has not ended yet because the clock has not advanced since.
        QCOMPARE(c.ends, 0);
    }

    void eventsItDoesNotOwnPassUntouched()
    {
        Capture c;
        // 10 points sideways are plenty to decide, so only the flag changed below keeps the event
        // from being captured.
        auto elsewhere = trackpad(P::began, 10);
        elsewhere.inKeyWindowOfView = false;
        QVERIFY(!c.capture.handle(elsewhere));
        auto outside = trackpad(P::began, 10);
        outside.insideView = false;
        QVERIFY(!c.capture.handle(outside));
        c.capture.setEnabled(false);
        QVERIFY(!c.capture.handle(notch(1)));
        QVERIFY(c.deltas.isEmpty());
        c.capture.setEnabled(true);
        // Once captured, a gesture is followed outside the view.
        QVERIFY(c.capture.handle(trackpad(P::began, 10)));
        QVERIFY(c.capture.handle(outside));
        // The first delta is 10 and not more: the events refused earlier left nothing behind in
        // the sum.
        QCOMPARE(c.deltas, (QList<double>{10, 10}));
    }

    // A sideways scroll that is cut off (the window loses focus, the capture is switched off
    // or goes away) never sees its end; the strip must settle all the same.
    void interruptedGestureStillEnds_data()
    {
        // The number picks the case in the switch of the test below, so rows and cases have to be
        // kept in step.
        QTest::addColumn<int>("how");
        QTest::newRow("focus lost") << 0;
        QTest::newRow("events go elsewhere") << 1;
        QTest::newRow("capture switched off") << 2;
        QTest::newRow("capture leaves the window") << 3;
        QTest::newRow("a new gesture begins without the end") << 4;
    }

    void interruptedGestureStillEnds()
    {
        QFETCH(int, how);
        Capture c;
        QVERIFY(c.capture.handle(trackpad(P::began, 10)));
        QVERIFY(c.capture.handle(trackpad(P::changed, 10)));
        switch (how) {
        case 0: c.capture.interrupt(); break;
        case 1: {
            // The gesture's own end, delivered to another window. It is not swallowed, but the
            // open gesture has to be closed all the same.
            auto away = trackpad(P::ended, 0);
            away.inKeyWindowOfView = false;
            QVERIFY(!c.capture.handle(away));
            break;
        }
        case 2: c.capture.setEnabled(false); break;
        case 3: c.capture.removeMonitor(); break;
        case 4:
            // The old gesture is ended before the new one is judged. The new one then decides for
            // vertical and passes through.
            QVERIFY(!c.capture.handle(trackpad(P::began, 0, 5))); // a vertical one, for the timeline
            break;
        }
        QCOMPARE(c.ends, 1);
        // An empty optional also differs from horizontal, so this covers both a forgotten axis and
        // the vertical one of the last case.
        QVERIFY(c.capture.axis() != ScrollAxis::horizontal);
        c.capture.interrupt(); // nothing left to end
        QCOMPARE(c.ends, 1);
    }

    void qtPhasesAreRead()
    {
        // The reader remembers the phase before, so these reads form one sequence and their order
        // matters.
        WheelPhaseReader reader;
        auto e = reader.read(Qt::ScrollBegin, QPointF(3, 0), QPointF(24, 0));
        QCOMPARE(e.phase, int(P::began));
        QVERIFY(e.hasPreciseDeltas);
        // With both kinds of delta given, the pixels win: 3, not 24 / 120 = 0.2.
        QCOMPARE(e.deltaX, 3.0);
        QCOMPARE(reader.read(Qt::ScrollEnd, {}, {}).phase, int(P::ended));
        // Qt has one momentum phase and no separate start for it, so the reader calls the first
        // such event began and the later ones changed.
        QCOMPARE(reader.read(Qt::ScrollMomentum, QPointF(2, 0), {}).momentumPhase, int(P::began));
        QCOMPARE(reader.read(Qt::ScrollMomentum, QPointF(1, 0), {}).momentumPhase, int(P::changed));
        const auto end = reader.read(Qt::ScrollEnd, {}, {});
        QCOMPARE(end.momentumPhase, int(P::ended));
        // The same ScrollEnd that ended the gesture before now closes the momentum. Reading it as
        // a gesture end too would report two ends for one swipe.
        QCOMPARE(end.phase, int(P::none));
        // A wheel: angles, 120 to a line.
        const auto wheel = reader.read(Qt::NoScrollPhase, {}, QPointF(-120, 0));
        QVERIFY(!wheel.hasPreciseDeltas);
        QCOMPARE(wheel.deltaX, -1.0);
        QCOMPARE(wheel.phase, int(P::none));
    }

    void settleMovesTheDayAfterTheSlide()
    {
        Strip s;
        s.pager.scrollDelta(-40, 300);
        s.pager.scrollDelta(-20, 300);
        QCOMPARE(s.pager.horizontalOffset(), -60.0);
        s.pager.settle(300, false);
        QVERIFY(s.pager.isSettling());
        // horizontalOffset jumps to the target as soon as the settle starts, while displayedOffset
        // slides there from -60.
        QCOMPARE(s.pager.horizontalOffset(), -300.0);
        QCOMPARE(s.pager.displayedOffset(), -60.0);
        s.clock->advance(110);
        QVERIFY(s.pager.displayedOffset() < -60 && s.pager.displayedOffset() > -300);
        // Deltas and a second end during the slide change nothing.
        s.pager.scrollDelta(50, 300);
        s.pager.settle(300, false);
        // The slide is not restarted either: the next 110 complete the 220 counted from the first
        // settle.
        QCOMPARE(s.pager.horizontalOffset(), -300.0);
        s.clock->advance(110);
        // The day moves only once the slide is over, and the reset that comes with it puts both
        // offsets back to 0, where the new day now stands.
        QCOMPARE(s.moves, QList<int>{1});
        QCOMPARE(s.day, 11);
        QCOMPARE(s.pager.horizontalOffset(), 0.0);
        QCOMPARE(s.pager.displayedOffset(), 0.0);
        QVERIFY(!s.pager.isSettling());
    }

    void settleBackWhenShort()
    {
        Strip s;
        s.pager.scrollDelta(-30, 300);
        // Splitting the movement keeps the last delta small: -32 in all with a slow -2 at the end
        // stays on the day, where a fast finish could have paged.
        s.pager.scrollDelta(-2, 300);
        s.pager.settle(300, false);
        QCOMPARE(s.pager.horizontalOffset(), 0.0);
        s.clock->advance(220);
        QVERIFY(s.moves.isEmpty());
        QVERIFY(!s.pager.isSettling());
        // A fling to the right pages back.
        s.pager.scrollDelta(10, 300);
        s.pager.scrollDelta(12, 300);
        s.pager.settle(300, false);
        s.clock->advance(220);
        QCOMPARE(s.moves, QList<int>{-1});
    }

    void reduceMotionJumps()
    {
        Strip s;
        s.pager.scrollDelta(-100, 300);
        s.pager.settle(300, true);
        // With reduced motion there is no slide, so the shown offset is at the target at once. The
        // day still changes in a scheduled step, which runDue runs without the clock advancing.
        QCOMPARE(s.pager.displayedOffset(), -300.0);
        QVERIFY(s.moves.isEmpty());
        s.clock->runDue();
        QCOMPARE(s.moves, QList<int>{1});
    }

    void dayChangedElsewhereDuringASettle()
    {
        Strip s;
        s.pager.scrollDelta(-100, 300);
        s.pager.settle(300, false);
        s.clock->advance(100);
        s.changeDay(20); // the toolbar
        QCOMPARE(s.pager.horizontalOffset(), 0.0);
        QVERIFY(!s.pager.isSettling());
        s.clock->advance(200);
        // 300 have passed, well beyond the 220 of a slide. Had the reset left the pending move
        // alive, the day would now be 21.
        QVERIFY(s.moves.isEmpty());
        QCOMPARE(s.day, 20);
    }
};

// The clock is driven by hand and nothing is drawn, so no GUI application is needed.
QTEST_GUILESS_MAIN(SchedulePagingTest)
#include "tst_schedule_paging.moc"
