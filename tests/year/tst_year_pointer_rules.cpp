// The pointer's decisions over the year scene: click or drag, wheel and pinch factors, pan or
// zoom for a scroll, and when the scene's clock runs.
#include "year/YearPointerRules.h"

#include <QTest>

#include <cmath>
#include <limits>

using namespace brisvane;

// Every rule is a plain function of its arguments, so the tables need no window, scene or event
// objects.
class YearPointerRulesTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // The press is at (10, 10) and the straight-line distance decides. Exactly three points is
    // still a click. The diagonal row moves only 2.2 on either axis, but √(2.2² + 2.2²) ≈ 3.11
    // makes it a drag.
    void clickOrDrag_data()
    {
        QTest::addColumn<QPointF>("now");
        QTest::addColumn<bool>("drag");
        QTest::newRow("still") << QPointF(10, 10) << false;
        QTest::newRow("two points") << QPointF(12, 10) << false;
        QTest::newRow("exactly three") << QPointF(10, 13) << false;
        QTest::newRow("diagonal past three") << QPointF(12.2, 12.2) << true;
        QTest::newRow("four points back") << QPointF(6, 10) << true;
    }
    void clickOrDrag()
    {
        QFETCH(QPointF, now);
        QFETCH(bool, drag);
        QCOMPARE(movedBeyondClick(QPointF(10, 10), now), drag);
    }

    // The factor is exp(0.035 × angleDelta / 120), so one notch in enlarges by about 3.6 percent
    // and half a notch has half the exponent.
    void wheelFactor_data()
    {
        QTest::addColumn<double>("angleDelta");
        QTest::addColumn<double>("factor");
        QTest::newRow("one notch in") << 120.0 << std::exp(0.035);
        QTest::newRow("one notch out") << -120.0 << std::exp(-0.035);
        QTest::newRow("half notch") << 60.0 << std::exp(0.0175);
        QTest::newRow("none") << 0.0 << 1.0;
        // A factor of 1 leaves the zoom as it is, so a NaN from the input does not spread into the
        // scale.
        QTest::newRow("not a number") << std::numeric_limits<double>::quiet_NaN() << 1.0;
    }
    void wheelFactor()
    {
        QFETCH(double, angleDelta);
        QFETCH(double, factor);
        QCOMPARE(wheelZoomFactor(angleDelta), factor);
        // In and out by one notch cancel.
        QCOMPARE(wheelZoomFactor(120) * wheelZoomFactor(-120), 1.0);
    }

    // Pixel deltas pan unless Control is held. Without them the scroll zooms, and Control makes no
    // difference.
    void scrollPansOrZooms_data()
    {
        QTest::addColumn<bool>("pixels");
        QTest::addColumn<bool>("control");
        QTest::addColumn<ScrollAction>("action");
        QTest::newRow("trackpad") << true << false << ScrollAction::pan;
        QTest::newRow("trackpad with control") << true << true << ScrollAction::zoom;
        QTest::newRow("wheel") << false << false << ScrollAction::zoom;
        QTest::newRow("wheel with control") << false << true << ScrollAction::zoom;
    }
    void scrollPansOrZooms()
    {
        QFETCH(bool, pixels);
        QFETCH(bool, control);
        QFETCH(ScrollAction, action);
        QCOMPARE(scrollAction(pixels, control), action);
    }

    // The factor is 1 + delta, as long as the result is finite and above zero. A delta of −1 would
    // shrink the scene to nothing and −1.5 would give −0.5 and mirror it, so both fall back to 1.
    void pinchFactor_data()
    {
        QTest::addColumn<double>("delta");
        QTest::addColumn<double>("factor");
        QTest::newRow("spread") << 0.25 << 1.25;
        QTest::newRow("pinch") << -0.2 << 0.8;
        QTest::newRow("collapse") << -1.0 << 1.0;
        QTest::newRow("flip") << -1.5 << 1.0;
        QTest::newRow("infinite") << std::numeric_limits<double>::infinity() << 1.0;
    }
    void pinchFactor()
    {
        QFETCH(double, delta);
        QFETCH(double, factor);
        QCOMPARE(pinchZoomFactor(delta), factor);
    }

    // The first row has all four conditions right, and each later row spoils a single one. Any one
    // of them is enough to stop the clock.
    void frameLoop_data()
    {
        QTest::addColumn<bool>("visible");
        QTest::addColumn<bool>("active");
        QTest::addColumn<bool>("reduceMotion");
        QTest::addColumn<bool>("paused");
        QTest::addColumn<bool>("runs");
        QTest::newRow("shown in the active window") << true << true << false << false << true;
        QTest::newRow("hidden") << false << true << false << false << false;
        QTest::newRow("window inactive") << true << false << false << false << false;
        QTest::newRow("reduce motion") << true << true << true << false << false;
        QTest::newRow("paused") << true << true << false << true << false;
    }
    void frameLoop()
    {
        QFETCH(bool, visible);
        QFETCH(bool, active);
        QFETCH(bool, reduceMotion);
        QFETCH(bool, paused);
        QFETCH(bool, runs);
        QCOMPARE(frameLoopRuns(visible, active, reduceMotion, paused), runs);
    }
};

QTEST_GUILESS_MAIN(YearPointerRulesTest)
#include "tst_year_pointer_rules.moc"
