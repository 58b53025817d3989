/*
 * Checks the slow zoom of a story's picture in two parts. The framing function turns a frame size,
 * a picture size and a progress from 0 to 1 into the rectangle in which the picture is drawn. The
 * motion object supplies that progress: it is told when to run and at what time, and answers with
 * the run to animate, or with nothing when there is none. Times are passed in as plain seconds, so
 * no test waits.
 */
#include "stories/CalendarLoreHeroMotion.h"

#include <QTest>

using namespace brisvane;

namespace {
// The expected rectangles are written to two decimals, so the tolerance is absolute and of that
// size.
bool near(double a, double b) { return std::abs(a - b) < 0.01; }
} // namespace

class LoreHeroMotionTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void framing_data()
    {
        QTest::addColumn<QSizeF>("picture");
        QTest::addColumn<QRectF>("start");
        QTest::addColumn<QRectF>("end");
        QTest::newRow("frame's own shape") << QSizeF(1200, 600) << QRectF(0, 0, 612, 306) << QRectF(0, 0, 636, 318);
        // The picture is scaled to fill the frame, then enlarged by 1.02 at the start and 1.06 at
        // the end: 3000 x 600 at half size is 1500 x 300, which becomes 1530 x 306 and then 1590 x
        // 318.
        QTest::newRow("wide") << QSizeF(3000, 600) << QRectF(-278.46, 0, 1530, 306) << QRectF(-313.38, 0, 1590, 318);
        QTest::newRow("tall") << QSizeF(600, 1200) << QRectF(0, -263.16, 612, 1224) << QRectF(0, -285.48, 636, 1272);
    }

    void framing()
    {
        QFETCH(QSizeF, picture);
        QFETCH(QRectF, start);
        QFETCH(QRectF, end);
        const QSizeF frame(600, 300);
        for (auto [progress, expected] : {std::pair{0.0, start}, std::pair{1.0, end}}) {
            const auto got = calendarLoreHeroFraming(frame, picture, progress);
            QVERIFY(got);
            QVERIFY2(near(got->x(), expected.x()) && near(got->y(), expected.y()) && near(got->width(), expected.width()) &&
                         near(got->height(), expected.height()),
                     qPrintable(QStringLiteral("%1,%2 %3x%4").arg(got->x()).arg(got->y()).arg(got->width()).arg(got->height())));
        }
        // Every framing between the ends covers the frame.
        for (double p = 0; p <= 1; p += 0.125) {
            // The step of 0.125 is exact in binary, so p reaches 1 itself and nine framings are
            // checked. The 1e-9 allows for rounding at the far edges.
            const QRectF r = *calendarLoreHeroFraming(frame, picture, p);
            QVERIFY(r.left() <= 0 && r.top() <= 0 && r.right() >= frame.width() - 1e-9 && r.bottom() >= frame.height() - 1e-9);
        }
    }

    void aPictureOfZeroSizeDrawsNothing()
    {
        // One side of zero length is enough: no scale could make such a picture fill the frame.
        QCOMPARE(calendarLoreHeroFraming({600, 300}, {0, 400}, 0.5), std::nullopt);
        QCOMPARE(calendarLoreHeroFraming({600, 300}, {400, 0}, 0.5), std::nullopt);
    }

    void stopsFreezeAndStartsContinueOverTheTimeLeft()
    {
        CalendarLoreHeroMotion motion(30);
        // Created still: the start framing until it moves.
        QCOMPARE(motion.update(false, 0), std::nullopt);
        QCOMPARE(motion.progress(), 0.0);
        // A Run holds the progress to start from and the seconds left to the end.
        QCOMPARE(motion.update(true, 1), (CalendarLoreHeroMotion::Run{0, 30}));
        QCOMPARE(motion.update(false, 13), std::nullopt);
        // It ran from second 1 to second 13, which is 12 of 30 seconds, or 0.4. The pause until
        // second 100 adds nothing, so 18 seconds remain.
        QCOMPARE(motion.progress(), 0.4);
        QVERIFY(!motion.running());
        // Resumed after a pause, it ends 18 s later.
        QCOMPARE(motion.update(true, 100), (CalendarLoreHeroMotion::Run{0.4, 18}));
        // A start while running restarts from the reached framing, without a jump.
        QCOMPARE(motion.update(true, 109), (CalendarLoreHeroMotion::Run{0.7, 9}));
        // Past the end it rests there; later starts change nothing.
        QCOMPARE(motion.update(false, 500), std::nullopt);
        // The time since second 109 far exceeds the 9 seconds left, so elapsed stops at the
        // duration and progress at 1.
        QCOMPARE(motion.progress(), 1.0);
        QCOMPARE(motion.elapsed(), 30.0);
        QCOMPARE(motion.update(true, 600), std::nullopt);
        QCOMPARE(motion.progress(), 1.0);
    }

    void zeroDurationEndsFramedAtOnce()
    {
        CalendarLoreHeroMotion motion(0);
        // With no duration, elapsed divided by duration has no value, so progress counts as
        // complete from the start and no run is handed out.
        QCOMPARE(motion.progress(), 1.0);
        QCOMPARE(motion.update(true, 0), std::nullopt);
        QCOMPARE(motion.progress(), 1.0);
        QVERIFY(!motion.running());
    }
};

QTEST_GUILESS_MAIN(LoreHeroMotionTest)
#include "tst_lore_hero_motion.moc"
