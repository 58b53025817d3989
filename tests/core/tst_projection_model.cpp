/*
 * Drives the model that shows a baseline projection and downloads another period when the
 * requested day is not covered. Before each test, init sets up a local server, an empty cache
 * folder and a delivery that joins them to the model. The server picks its answer by the year in
 * the request, and tests steer it through m_delayForYear or by replacing the handler. ensure is a
 * coroutine: runTask waits for it to end, while tests that need to look in between start it
 * themselves.
 */
#include "core/BrisvaneProjectionModel.h"
#include "core/DayKeys.h"

#include "support/LocalHttpServer.h"
#include "support/ProjectionFixtures.h"
#include "support/TaskRunner.h"

#include <QDateTime>
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QUrlQuery>

using namespace brisvane;
using namespace brisvane::testing;
using Response = LocalHttpServer::Response;

namespace {

// January to April of 2025 (the baseline) and of two later years (downloads).
BrisvaneProjection sky(int year) { return syntheticSky(QStringLiteral("%1-01-01").arg(year), 4); }

} // namespace

class ProjectionModelTest : public QObject
{
    Q_OBJECT

    LocalHttpServer *m_server = nullptr;
    // Replaced in init, so no test finds files cached by an earlier one.
    std::unique_ptr<QTemporaryDir> m_cache;
    BrisvaneProjectionDelivery *m_delivery = nullptr;
    // Milliseconds to hold back the answer, by requested year. A year without an entry gets 0. The
    // handler looks it up when a request arrives, so a test can set it after init.
    QHash<int, int> m_delayForYear;

    // Uses the delivery made by init, so models in one test share its cache folder and deadline.
    std::unique_ptr<BrisvaneProjectionModel> model(std::optional<BrisvaneProjection> baseline)
    {
        return std::make_unique<BrisvaneProjectionModel>(std::move(baseline), m_delivery);
    }

private Q_SLOTS:
    void init()
    {
        m_server = new LocalHttpServer(this);
        QVERIFY(m_server->listen());
        // The address is handed over through the environment, so it is set before the delivery is
        // created below.
        qputenv("BRISVANE_CALENDAR_SERVICE_URL", m_server->baseUrl().toString().toUtf8());
        m_delayForYear.clear();
        m_server->setHandler([this](const LocalHttpServer::Request &request) {
            // A center_date of 2026-02-10 gives 2026, and the answer is that year's sky. 2030 is
            // set aside for failures, so a test that expects a download must use another year.
            const int year = QUrlQuery(request.url()).queryItemValue(QStringLiteral("center_date")).left(4).toInt();
            if (year == 2030)
                return Response::reply(503);
            Response r = Response::reply(200, encodeProjection(sky(year)));
            r.delayMs = m_delayForYear.value(year);
            return r;
        });
        m_cache = std::make_unique<QTemporaryDir>();
        m_delivery = new BrisvaneProjectionDelivery(nullptr, m_cache->path(), m_server);
    }

    // The models are locals of their tests and are already destroyed when this runs, so none
    // outlives the server.
    void cleanup() { delete m_server; }

    // 10 February lies well inside the baseline's January to April, so ensure ends without a
    // request and without switching the loading state on and off.
    void coveredDayNeedsNoDownload()
    {
        auto m = model(sky(2025));
        QSignalSpy loading(m.get(), &BrisvaneProjectionModel::isLoadingChanged);
        runTask(m->ensure(utc::instant(2025, 2, 10)));
        QCOMPARE(m_server->requests().size(), 0);
        QCOMPARE(loading.count(), 0);
        QVERIFY(!m->isLoading() && !m->error());
    }

    void anotherYearIsDownloadedAndLaidOverTheBaseline()
    {
        auto m = model(sky(2025));
        QSignalSpy loading(m.get(), &BrisvaneProjectionModel::isLoadingChanged);
        QSignalSpy projection(m.get(), &BrisvaneProjectionModel::projectionChanged);
        runTask(m->ensure(utc::instant(2026, 2, 10)));
        QCOMPARE(loading.count(), 2); // on, then off
        QCOMPARE(projection.count(), 1);
        QVERIFY(!m->isLoading());
        // The order of the merge matters: the download is laid on as the newer side, so it wins
        // where both have the same event, while the baseline keeps its centre date, as the next
        // line checks.
        QVERIFY(m->projection() == sky(2025).including(sky(2026).recentered(utc::instant(2026, 2, 10))));
        QCOMPARE(m->projection()->centerDate(), sky(2025).centerDate());

        // The next year replaces the previous download instead of adding to it.
        runTask(m->ensure(utc::instant(2027, 2, 10)));
        QVERIFY(m->projection()->containsCompleteCycle(utc::instant(2027, 2, 10)));
        QVERIFY(!m->projection()->containsCompleteCycle(utc::instant(2026, 2, 10)));
        QVERIFY(m->projection()->containsCompleteCycle(utc::instant(2025, 2, 10)));
    }

    // The answer for 2026 is held back for 400 ms, so the later request for 2027 finishes first.
    // The late one must then leave the projection, the loading state and the error alone.
    void aSupersededRequestChangesNothing()
    {
        auto m = model(sky(2025));
        m_delayForYear[2026] = 400;
        bool firstDone = false;
        // The closure must outlive the coroutine that refers to its captures.
        auto firstRequest = [&]() -> QCoro::Task<> {
            co_await m->ensure(utc::instant(2026, 2, 10));
            firstDone = true;
        };
        // A QCoro task starts running when it is called, so the first request is under way before
        // the second begins.
        auto first = firstRequest();
        runTask(m->ensure(utc::instant(2027, 2, 10)));
        const auto afterSecond = m->projection();
        QVERIFY(afterSecond->containsCompleteCycle(utc::instant(2027, 2, 10)));
        // The comparison below proves something only once the first request has ended; made
        // earlier, it would pass before the late answer had a chance to do harm.
        QTRY_VERIFY_WITH_TIMEOUT(firstDone, 5000);
        QVERIFY(m->projection() == afterSecond);
        QVERIFY(!m->isLoading() && !m->error());
    }

    void failureKeepsTheProjectionAndShowsTheMessage()
    {
        auto m = model(sky(2025));
        const auto before = m->projection();
        QSignalSpy error(m.get(), &BrisvaneProjectionModel::errorChanged);
        runTask(m->ensure(utc::instant(2030, 2, 10)));
        QCOMPARE(m->errorText(), QStringLiteral("This lunar month is unavailable. Connect and try again."));
        QVERIFY(!m->isLoading());
        QVERIFY(m->projection() == before);
        // 1 March 2025 is in the baseline, and asking for it clears the old message. The signal
        // thus fires twice, once when the error appears and once when it goes.
        runTask(m->ensure(utc::instant(2025, 3, 1)));
        QVERIFY(!m->error());
        QCOMPARE(error.count(), 2);
    }

    // The stop comes after 100 ms while the answer is held back for 2000 ms, so it hits a running
    // download. Being cancelled is not a failure: no error is shown and the baseline stays as it
    // was.
    void cancellationEndsQuietly()
    {
        auto m = model(sky(2025));
        m_delayForYear[2026] = 2000;
        std::stop_source stop;
        QTimer::singleShot(100, [&stop] { stop.request_stop(); });
        runTask(m->ensure(utc::instant(2026, 2, 10), stop.get_token()));
        QVERIFY(!m->isLoading());
        QVERIFY(!m->error());
        QVERIFY(m->projection() == sky(2025));
    }

    void cachedYearShowsWhileTheDownloadRuns()
    {
        const Instant day = utc::instant(2026, 2, 10);
        QFile stale(m_cache->path() + QStringLiteral("/2026.json"));
        QVERIFY(stale.open(QIODevice::WriteOnly));
        stale.write(encodeProjection(sky(2026)));
        stale.flush();
        // Two days of age make the cached file old enough for a new download to start although it
        // can be shown. The flush comes first because a write still pending would set the time to
        // now.
        stale.setFileTime(QDateTime::currentDateTimeUtc().addDays(-2), QFileDevice::FileModificationTime);
        stale.close();
        // A service that never finishes: only the deadline ends the download.
        m_server->setHandler(
            [](const LocalHttpServer::Request &) { return Response::trickle(encodeProjection(sky(2026)), 200); });
        // Long enough to observe the cached year while loading is still on, and short enough to
        // end within the five seconds QTRY_VERIFY waits by default.
        m_delivery->setDeadline(std::chrono::milliseconds(1000));

        auto m = model(sky(2025));
        QSignalSpy projection(m.get(), &BrisvaneProjectionModel::projectionChanged);
        bool done = false;
        auto load = [&]() -> QCoro::Task<> {
            co_await m->ensure(day);
            done = true;
        };
        auto task = load();
        QTRY_VERIFY(m->projection()->containsCompleteCycle(day));
        QVERIFY(m->isLoading());
        QVERIFY(!done);
        QTRY_VERIFY(done);
        QVERIFY(!m->isLoading() && !m->error());
        QVERIFY(m->projection() == sky(2025).including(sky(2026).recentered(day)));
        // The cached year caused the single change. The download that ran into the deadline adds
        // no second one and, with the cached year on display, reports no error.
        QCOMPARE(projection.count(), 1);
    }

    // With nothing to cover the day, even 2025 has to be requested. The result keeps the centre of
    // the request, 2025-02-10, since there is no baseline whose centre date would take precedence.
    void withoutABaselineTheDownloadStandsAlone()
    {
        auto m = model(std::nullopt);
        runTask(m->ensure(utc::instant(2025, 2, 10)));
        QCOMPARE(m_server->requests().size(), 1);
        QVERIFY(m->projection() == sky(2025).recentered(utc::instant(2025, 2, 10)));
    }
};

QTEST_GUILESS_MAIN(ProjectionModelTest)
#include "tst_projection_model.moc"
