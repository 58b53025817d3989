/*
 * Checks ClickLayer, which holds a single click back for the double-click interval and drops it
 * when a second click makes a double. The tests drive it through Harness, whose lambdas give it a
 * hand-moved clock and interval and log what it runs. A release may leave a deadline pending;
 * Harness::wait moves the clock to that deadline and calls advance, so the log shows order and
 * moment.
 */
#include "month/ClickLayer.h"

#include <QTest>

using namespace brisvane;

namespace {

// A clock the test moves by hand, and a log of what ran when.
struct Harness
{
    double now = 100;
    double interval = 0.5;
    QStringList log;
    // Declared after the members its lambdas read, so they exist before it is built. The lambdas
    // hold this, so a copied Harness would still read the first one's clock.
    ClickLayer layer{{[this] { return now; }, [this] { return interval; }}};

    Harness()
    {
        layer.setActions([this] { log.append(QStringLiteral("single@%1").arg(now)); },
                         [this] { log.append(QStringLiteral("double@%1").arg(now)); });
    }

    // Moves the clock, firing the waiting single click the way the view's timer would.
    void wait(double seconds)
    {
        const double until = now + seconds;
        if (const auto deadline = layer.pendingDeadline(); deadline && *deadline <= until) {
            now = *deadline;
            layer.advance();
        }
        now = until;
    }

    void release(int count) { layer.release(count); }
};

} // namespace

class ClickLayerTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void sequences_data()
    {
        QTest::addColumn<QList<double>>("gaps"); // seconds before each release
        QTest::addColumn<QList<int>>("counts"); // the platform's click count of each release
        QTest::addColumn<QStringList>("log");
        QTest::newRow("single click") << QList<double>{0} << QList<int>{1} << QStringList{"single@100.5"};
        QTest::newRow("double click") << QList<double>{0, 0.25} << QList<int>{1, 2} << QStringList{"double@100.25"};
        QTest::newRow("second click too late")
            << QList<double>{0, 0.75} << QList<int>{1, 2} << QStringList{"single@100.5", "double@100.75"};
        QTest::newRow("triple click runs the double once")
            << QList<double>{0, 0.25, 0.25} << QList<int>{1, 2, 3} << QStringList{"double@100.25"};
        QTest::newRow("a new single click replaces the waiting one")
            << QList<double>{0, 0.25} << QList<int>{1, 1} << QStringList{"single@100.75"};
        QTest::newRow("two double clicks") << QList<double>{0, 0.25, 1, 0.25} << QList<int>{1, 2, 1, 2}
                                           << QStringList{"double@100.25", "double@101.5"};
        QTest::newRow("double without a first click") << QList<double>{0} << QList<int>{2} << QStringList{"double@100"};
    }

    void sequences()
    {
        QFETCH(QList<double>, gaps);
        QFETCH(QList<int>, counts);
        QFETCH(QStringList, log);
        Harness h;
        for (int i = 0; i < gaps.size(); ++i) {
            h.wait(gaps[i]);
            h.release(counts[i]);
        }
        // Five seconds outlast the 0.5 second interval, so a click still waiting after the last
        // release must reach the log.
        h.wait(5);
        QCOMPARE(h.log, log);
        QVERIFY(!h.layer.pendingDeadline());
    }

    void intervalIsReadAtEachRelease()
    {
        Harness h;
        h.interval = 0.25;
        h.release(1);
        QCOMPARE(*h.layer.pendingDeadline(), 100.25);
        h.interval = 1;
        h.wait(0.125);
        h.release(1);
        QCOMPARE(*h.layer.pendingDeadline(), 101.125);
    }

    void waitingClickRunsTheNewestAction()
    {
        Harness h;
        h.release(1);
        h.layer.setActions([&] { h.log.append(QStringLiteral("newer single")); }, [] {});
        h.wait(1);
        QCOMPARE(h.log, QStringList({"newer single"}));
    }

    void lateTimerStillRunsTheSingleClickFirst()
    {
        // The timer has not fired yet when the second click arrives after the interval.
        Harness h;
        h.release(1);
        // Moving now directly skips advance, so the deadline of 100.5 is still pending at 100.75
        // and release itself has to run it; hence both entries carry the same time.
        h.now += 0.75;
        h.release(2);
        QCOMPARE(h.log, QStringList({"single@100.75", "double@100.75"}));
    }
};

QTEST_GUILESS_MAIN(ClickLayerTest)
#include "tst_click_layer.moc"
