/*
 * Drives DebouncedLookup step by step, with a manual timer in place of the pause and a coroutine
 * the test resumes by hand in place of a real question. setKey arms the timer, Harness::fire runs
 * the armed callback, which asks, and answering the recorded PendingAnswer resumes the coroutine,
 * so a delivery shows as soon as answer returns. Between those steps the tests change the key,
 * cancel or destroy the lookup. The last test runs the real Qt timer instead and needs an event
 * loop.
 */
#include "editor/DebouncedLookup.h"
#include "support/ManualTimer.h"

#include <QTest>
#include <coroutine>
#include <map>

using namespace brisvane;
using brisvane::testing::ManualTimer;
using namespace std::chrono_literals;

namespace {

// An answer the test hands over when it likes.
struct PendingAnswer
{
    QString value;
    bool ready = false;
    std::coroutine_handle<> waiting;

    // The value and flag are set before the resume, since the coroutine reads them inside that
    // call. An answer given before anyone waits leaves the handle null, and await_ready then skips
    // the suspension.
    void answer(const QString &v)
    {
        value = v;
        ready = true;
        if (waiting)
            std::exchange(waiting, nullptr).resume();
    }
};

struct AnswerAwaiter
{
    std::shared_ptr<PendingAnswer> pending;
    bool await_ready() const { return pending->ready; }
    void await_suspend(std::coroutine_handle<> h) { pending->waiting = h; }
    QString await_resume() const { return pending->value; }
};

// A lookup over a manual timer that records what is asked and what is delivered.
struct Harness
{
    std::shared_ptr<ManualTimer::Shared> timer = std::make_shared<ManualTimer::Shared>();
    QStringList asked;
    // Holds one answer per key: asking a key again replaces its entry, so the earlier one must be
    // answered first or the destructor cannot reach it.
    std::map<QString, std::shared_ptr<PendingAnswer>> pending;
    std::map<QString, std::stop_token> stops;
    QStringList delivered;

    // Declared last, so it is built after the timer state it takes and destroyed before the lists
    // and maps its lambdas write to.
    std::unique_ptr<DebouncedLookup<QString>> lookup = std::make_unique<DebouncedLookup<QString>>(
        [this](QString key, std::stop_token stop) -> QCoro::Task<QString> {
            asked << key;
            stops[key] = stop;
            auto answer = std::make_shared<PendingAnswer>();
            pending[key] = answer;
            // Named: GCC 12 destroys a temporary awaiter twice.
            AnswerAwaiter awaiter{answer};
            // Nothing captured is used after this suspension, because the lambda may be gone with
            // the lookup by the time the answer comes.
            co_return co_await awaiter;
        },
        [this](const QString &key, QString answer) { delivered << key + QLatin1Char('=') + answer; },
        std::make_unique<ManualTimer>(timer));

    // A lookup never answered would keep its coroutine frame for good.
    ~Harness()
    {
        for (auto &[key, answer] : pending)
            if (!answer->ready)
                answer->answer(QString());
    }

    void fire()
    {
        QVERIFY(timer->fired);
        // Emptied before the call, so a callback found here later was armed anew.
        std::exchange(timer->fired, nullptr)();
    }
};

} // namespace

class TestDebouncedLookup : public QObject
{
    Q_OBJECT

private slots:
    void asksOnceForTheLastKeyAfterThePause()
    {
        Harness h;
        QVERIFY(h.lookup->setKey(QStringLiteral("o")));
        QVERIFY(h.lookup->setKey(QStringLiteral("os")));
        QVERIFY(h.lookup->setKey(QStringLiteral("osl")));
        QCOMPARE(h.timer->delay, 200ms);
        QVERIFY(h.asked.isEmpty());
        QVERIFY(h.lookup->isBusy());

        h.fire();
        QCOMPARE(h.asked, QStringList{QStringLiteral("osl")});
        h.pending[QStringLiteral("osl")]->answer(QStringLiteral("Oslo"));
        QCOMPARE(h.delivered, QStringList{QStringLiteral("osl=Oslo")});
        QVERIFY(!h.lookup->isBusy());
    }

    void theSameKeyAgainChangesNothing()
    {
        Harness h;
        h.lookup->setKey(QStringLiteral("oslo"));
        h.fire();
        // The key counts as unchanged while its answer is still outstanding, so the timer is not
        // armed again.
        QVERIFY(!h.lookup->setKey(QStringLiteral("oslo")));
        QVERIFY(!h.timer->fired);
        h.pending[QStringLiteral("oslo")]->answer(QStringLiteral("Oslo"));
        QCOMPARE(h.delivered.size(), 1);
    }

    // A slow answer for an earlier key arrives after a later key was answered: dropped.
    void aStaleAnswerIsDropped()
    {
        Harness h;
        h.lookup->setKey(QStringLiteral("be"));
        h.fire();
        h.lookup->setKey(QStringLiteral("ber"));
        // The stop is requested as soon as the key changes, before the new key is even asked.
        QVERIFY(h.stops[QStringLiteral("be")].stop_requested());
        h.fire();
        h.pending[QStringLiteral("ber")]->answer(QStringLiteral("Bergen"));
        h.pending[QStringLiteral("be")]->answer(QStringLiteral("Bern"));
        QCOMPARE(h.delivered, QStringList{QStringLiteral("ber=Bergen")});
        QVERIFY(!h.stops[QStringLiteral("ber")].stop_requested());
    }

    void anEmptyKeyOrCancelAsksNothing()
    {
        Harness h;
        h.lookup->setKey(QStringLiteral("tr"));
        // Clearing the key is itself a change, so it returns true, and it disarms the pending
        // timer.
        QVERIFY(h.lookup->setKey(QString()));
        QVERIFY(!h.timer->fired);
        QVERIFY(!h.lookup->isBusy());

        h.lookup->setKey(QStringLiteral("tr"));
        h.fire();
        h.lookup->cancel();
        h.pending[QStringLiteral("tr")]->answer(QStringLiteral("Tromsø"));
        QVERIFY(h.delivered.isEmpty());
        // Forgotten by cancel: the same key asks again.
        QVERIFY(h.lookup->setKey(QStringLiteral("tr")));
        h.fire();
        QCOMPARE(h.asked, (QStringList{QStringLiteral("tr"), QStringLiteral("tr")}));
    }

    void anAnswerAfterTheLookupIsGoneIsDropped()
    {
        Harness h;
        h.lookup->setKey(QStringLiteral("ha"));
        h.fire();
        const auto pending = h.pending[QStringLiteral("ha")];
        h.lookup.reset();
        pending->answer(QStringLiteral("Hamar"));
        QVERIFY(h.delivered.isEmpty());
    }

    // The real timer, started and stopped without waiting for it.
    void theQtTimerCallsOnceAndStops()
    {
        QtDebounceTimer timer;
        int calls = 0;
        timer.start(0ms, [&] { ++calls; });
        // A second start replaces the first callback: were both to run, calls would reach 11.
        timer.start(0ms, [&] { calls += 10; });
        QTRY_COMPARE(calls, 10);
        timer.start(0ms, [&] { ++calls; });
        timer.stop();
        // Gives a zero timer that was still running its chance to fire, which would make calls 11.
        QCoreApplication::processEvents();
        QCOMPARE(calls, 10);
    }
};

QTEST_GUILESS_MAIN(TestDebouncedLookup)
#include "tst_debounced_lookup.moc"
