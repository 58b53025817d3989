// The pointer handling of an event block: clicks, the 300 ms hold, edge resizes, the 2-point
// threshold, Escape, losing editability, cursors; on a clock the test drives.
#include "ManualScheduleClock.h"

#include "schedule/EventPressMachine.h"

#include <QTest>

using namespace brisvane;
using namespace brisvane::testing;
using EventDrag = ScheduleLayout::EventDrag;

namespace {

const QRectF kBlock(0, 0, 100, 60); // bands of 16 points at the top and bottom

// Couples one machine to a hand-moved clock and logs its callbacks as text, so a test can compare
// the whole sequence, including what must not happen. The callbacks hold this object's address, so
// a Block has to stay where it was built.
struct Block
{
    // Declared before the machine, whose initialiser uses it. Sharing it lets the clock and its
    // pending callbacks outlive the machine when a test destroys that first.
    std::shared_ptr<ManualScheduleClock> clock = std::make_shared<ManualScheduleClock>();
    std::unique_ptr<EventPressMachine> machine = std::make_unique<EventPressMachine>(clock);
    QStringList reports;
    QList<ScheduleCursor> cursors;

    explicit Block(bool canEdit = true, bool start = true, bool end = true)
    {
        machine->setCursor = [this](ScheduleCursor c) { cursors.append(c); };
        configure(canEdit, start, end);
    }

    // Hands the machine a complete new set of callbacks, also in the middle of a drag. The tag is
    // captured by value and ends up in the log, which shows which set a later report came from;
    // change reports carry no tag.
    void configure(bool canEdit, bool start = true, bool end = true, const QString &tag = QString())
    {
        ScheduleEventInteraction i;
        i.canEdit = canEdit;
        i.canResizeStart = start;
        i.canResizeEnd = end;
        i.onClick = [this, tag] { reports << "click" + tag; };
        i.onBegin = [this, tag](EventDrag k) { reports << QStringLiteral("begin %1%2").arg(kindName(k), tag); };
        i.onChange = [this](EventDrag k, QSizeF t) {
            reports << QStringLiteral("change %1 %2,%3").arg(kindName(k)).arg(t.width()).arg(t.height());
        };
        i.onEnd = [this, tag] { reports << "end" + tag; };
        i.onCancel = [this, tag] { reports << "cancel" + tag; };
        machine->update(std::move(i));
    }

    static QString kindName(EventDrag k)
    {
        return k == EventDrag::start ? QStringLiteral("start")
            : k == EventDrag::end    ? QStringLiteral("end")
                                     : QStringLiteral("move");
    }

    // Window x equals local x plus 500: the block sits 500 points into the window.
    void press(double x, double y) { machine->press(QPointF(x, y), x + 500, kBlock); }
    // Local and window x differ by a constant, so a horizontal distance is the same in either.
    void drag(double x, double y) { machine->drag(QPointF(x, y), x + 500); }
};

} // namespace

// Each test builds its own Block, so no press or pending callback leaks from one to the next. Time
// stands still except in advance() and runDue(), which makes the hold exact to the millisecond
// without real waiting.
class EventPressTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void quickPressesAreClicks_data()
    {
        QTest::addColumn<QPointF>("at");
        QTest::newRow("body") << QPointF(50, 30);
        QTest::newRow("top edge") << QPointF(50, 2);
        QTest::newRow("bottom edge") << QPointF(50, 58);
    }

    // The edges must click as the body does, although a drag from them means a resize. The
    // diagonal step is about 2.8 points long but 2 on each axis, so the threshold is applied to
    // the axes separately.
    void quickPressesAreClicks()
    {
        QFETCH(QPointF, at);
        Block b;
        b.press(at.x(), at.y());
        b.clock->advance(200);
        b.drag(at.x() + 2, at.y() - 2); // exactly 2 points is no movement
        b.machine->release();
        QCOMPARE(b.reports, QStringList{"click"});
        // Goes past the 300 ms mark after the release: a hold left running would now add a "begin
        // move".
        b.clock->advance(500);
        QCOMPARE(b.reports, QStringList{"click"});
    }

    // The hold fires at 300 ms and not at 299. From then on each drag reports its total offset
    // from the press, not the step since the last one: y 60 gives 60 - 30 = 30. The last drag lies
    // outside the block's width and is still followed.
    void holdBeginsAMove()
    {
        Block b;
        b.press(50, 30);
        b.clock->advance(299);
        QVERIFY(b.reports.isEmpty());
        b.clock->advance(1);
        QCOMPARE(b.reports, QStringList{"begin move"});
        QCOMPARE(b.cursors.last(), ScheduleCursor::closedHand);
        b.drag(50, 60);
        b.drag(51, 61); // within 2 points of the press? no: 31 down
        b.drag(120, 60);
        b.machine->release();
        QCOMPARE(b.reports, (QStringList{"begin move", "change move 0,30", "change move 1,31", "change move 70,30", "end"}));
        QCOMPARE(b.cursors.last(), ScheduleCursor::arrow);
    }

    // The begin was already reported, so the release must close it. One point on each axis is no
    // movement, hence a cancel without any change, and no click either.
    void heldWithoutMovingIsCancelled()
    {
        Block b;
        b.press(50, 30);
        b.clock->advance(300);
        b.drag(51, 31);
        b.machine->release();
        QCOMPARE(b.reports, (QStringList{"begin move", "cancel"}));
    }

    // Three points down before the hold ends the press for good: waiting on does not start a move,
    // further drags are ignored and the release is not a click.
    void movedBeforeTheHoldIsNothing()
    {
        Block b;
        b.press(50, 30);
        b.clock->advance(100);
        b.drag(50, 33);
        b.clock->advance(500);
        b.drag(50, 80);
        b.machine->release();
        QVERIFY(b.reports.isEmpty());
    }

    // No time passes here, so an edge needs no hold. Going from y 5 to 7 is still within the
    // threshold; at 8 the begin and the first change are reported together, with the full offset
    // of 3.
    void edgesResizeFromTheFirstMovement()
    {
        Block b;
        b.press(50, 5);
        b.drag(50, 7);
        QVERIFY(b.reports.isEmpty());
        b.drag(50, 8);
        b.machine->release();
        QCOMPARE(b.reports, (QStringList{"begin start", "change start 0,3", "end"}));

        b.reports.clear();
        b.press(50, 55);
        // Sideways movement alone also starts the resize, and the offset is passed on in both
        // directions.
        b.drag(47, 55);
        b.machine->release();
        QCOMPARE(b.reports, (QStringList{"begin end", "change end -3,0", "end"}));
        QVERIFY(b.cursors.contains(ScheduleCursor::resizeUpDown));
    }

    // With both resize flags off, y 5 belongs to the body. The same drag on a resizable edge would
    // have begun a resize at once.
    void fixedEdgesAreBody()
    {
        Block b(true, false, false);
        b.press(50, 5);
        b.drag(50, 20);
        b.machine->release();
        QVERIFY(b.reports.isEmpty()); // a body press moved before its hold
    }

    // Without editing the machine follows no drag, so neither 400 ms nor 85 points of movement
    // spoil the click. The resize flags are still on here, yet the edge shows the arrow: canEdit
    // overrules them.
    void readOnlyBlocksOnlyClick()
    {
        Block b(false);
        b.press(50, 5);
        QVERIFY(!b.machine->followsDrag());
        b.clock->advance(400);
        b.drag(50, 90);
        b.machine->release();
        b.press(50, 30);
        b.machine->release();
        QCOMPARE(b.reports, (QStringList{"click", "click"}));
        QCOMPARE(b.machine->pointerCursor(QPointF(50, 5), kBlock, kBlock), std::optional(ScheduleCursor::arrow));
    }

    void escapeCancelsAtOnce()
    {
        Block b;
        b.press(50, 30);
        b.clock->advance(300);
        b.drag(50, 50);
        // The cancel is logged without the clock being moved, unlike the deferred cancels below.
        // The drag and release that follow must add nothing.
        b.machine->escape();
        QCOMPARE(b.reports.last(), QStringLiteral("cancel"));
        const qsizetype count = b.reports.size();
        b.drag(50, 70);
        b.machine->release();
        QCOMPARE(b.reports.size(), count);
    }

    void losingEditabilityCancelsLater()
    {
        Block b;
        b.press(50, 30);
        b.clock->advance(300);
        b.drag(50, 50);
        // The update ends the tracking at once, but the cancel waits for the clock's next turn, so
        // the last report is still the change. The tag then proves that the callback of the new
        // set was used.
        b.configure(false, true, true, QStringLiteral(" (new)"));
        QVERIFY(!b.machine->isTracking());
        QCOMPARE(b.reports.last(), QStringLiteral("change move 0,20"));
        b.clock->runDue();
        // The cancellation in force when it was scheduled.
        QCOMPARE(b.reports.last(), QStringLiteral("cancel (new)"));
        b.machine->release();
        QCOMPARE(b.reports.last(), QStringLiteral("cancel (new)"));
    }

    // Detaching during a move leaves a cancel due at the current time. The second press comes
    // before it runs and must drop it, or the old cancel would be reported against the new press.
    void aNewPressSuppressesAnOldCancellation()
    {
        Block b;
        b.press(50, 30);
        b.clock->advance(300);
        b.machine->detach();
        b.configure(true);
        b.press(50, 30);
        b.clock->runDue();
        QCOMPARE(b.reports, QStringList{"begin move"});
    }

    // The machine is destroyed while its cancel is still pending. The scheduled callback therefore
    // has to work without the machine, or the move that began would not be closed.
    void takenDownMidDragStillCancels()
    {
        Block b;
        b.press(50, 30);
        b.clock->advance(300);
        b.drag(50, 50);
        b.machine->detach();
        b.machine.reset();
        b.clock->runDue();
        QCOMPARE(b.reports.last(), QStringLiteral("cancel"));
    }

    void holdAfterReleaseDoesNothing()
    {
        Block b;
        b.press(50, 30);
        b.machine->release();
        b.clock->advance(1000);
        QCOMPARE(b.reports, QStringList{"click"});
        // The release takes the timer out of the clock, and does not merely let it fire without
        // effect.
        QCOMPARE(b.clock->pendingCount(), std::size_t(0));
    }

    // The rectangles come in a fixed order: body, top band, bottom band. The body is what the
    // resizable bands leave, 60 - 2 * 16 = 28 high with both and 60 - 16 = 44 with the end alone.
    void cursorRects()
    {
        Block b;
        const QList<ScheduleCursorRect> rects = b.machine->cursorRects(kBlock, kBlock);
        QCOMPARE(rects,
                 (QList<ScheduleCursorRect>{{QRectF(0, 16, 100, 28), ScheduleCursor::openHand},
                                            {QRectF(0, 0, 100, 16), ScheduleCursor::resizeUpDown},
                                            {QRectF(0, 44, 100, 16), ScheduleCursor::resizeUpDown}}));
        // Half scrolled out of view: the bottom band is gone.
        QCOMPARE(b.machine->cursorRects(kBlock, QRectF(0, 0, 100, 40)).size(), 2);
        b.configure(true, false, true);
        QCOMPARE(b.machine->cursorRects(kBlock, kBlock).first().rect, QRectF(0, 0, 100, 44));
        // Read-only: the arrow over the body, no edge rectangles.
        b.configure(false);
        QCOMPARE(b.machine->cursorRects(kBlock, kBlock),
                 (QList<ScheduleCursorRect>{{QRectF(0, 16, 100, 28), ScheduleCursor::arrow}}));
        // The resize flags shape the body even when read-only: with them on it keeps to the middle
        // 28 points, with them off it fills the block.
        b.configure(false, false, false);
        QCOMPARE(b.machine->cursorRects(kBlock, kBlock),
                 (QList<ScheduleCursorRect>{{QRectF(0, 0, 100, 60), ScheduleCursor::arrow}}));

        // During a resize one rectangle covers the whole block, so the cursor does not change when
        // the pointer crosses the body.
        Block dragging;
        dragging.press(50, 55);
        dragging.drag(50, 70);
        QCOMPARE(dragging.machine->cursorRects(kBlock, kBlock),
                 (QList<ScheduleCursorRect>{{kBlock, ScheduleCursor::resizeUpDown}}));
        QCOMPARE(dragging.machine->pointerCursor(QPointF(50, 30), kBlock, kBlock), std::optional(ScheduleCursor::resizeUpDown));
    }

    void pointerCursors()
    {
        Block b;
        QCOMPARE(b.machine->pointerCursor(QPointF(50, 30), kBlock, kBlock), std::optional(ScheduleCursor::openHand));
        QCOMPARE(b.machine->pointerCursor(QPointF(50, 3), kBlock, kBlock), std::optional(ScheduleCursor::resizeUpDown));
        // Outside what is visible: left as it is.
        QCOMPARE(b.machine->pointerCursor(QPointF(50, 50), kBlock, QRectF(0, 0, 100, 40)), std::nullopt);
    }
};

QTEST_GUILESS_MAIN(EventPressTest)
#include "tst_event_press.moc"
