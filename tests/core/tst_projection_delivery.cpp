#include "core/BrisvaneProjectionDelivery.h"
#include "core/DayKeys.h"
#include "core/ServiceSettings.h"

#include "support/LocalHttpServer.h"
#include "support/ProjectionFixtures.h"
#include "support/TaskRunner.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QUrlQuery>

#include <sys/stat.h>

using namespace brisvane;
using namespace brisvane::testing;
using Kind = DeliveryFailure::Kind;
using Response = LocalHttpServer::Response;

namespace {

const Instant kDay = utc::instant(2025, 2, 10, 9);

// A document covering January to April 2025.
QByteArray documentWith(const QString &schema, const QString &source, bool withEvents);

QByteArray goodDocument(const QString &source = QStringLiteral("brisvane.fenwarden.com"))
{
    return documentWith(BrisvaneProjection::schemaName(), source, true);
}

QByteArray documentWith(const QString &schema, const QString &source, bool withEvents)
{
    const BrisvaneProjection sky = syntheticSky(QStringLiteral("2025-01-01"), 4);
    return encodeProjection(BrisvaneProjection(schema, sky.generatedAt(), sky.centerDate(), source, sky.window(),
                                               withEvents ? sky.events() : QList<BrisvaneEvent>{}, sky.moonDays(), std::nullopt));
}

void writeCache(const QString &folder, const QString &name, const QByteArray &bytes, double ageSeconds)
{
    QDir().mkpath(folder);
    QFile file(folder + QLatin1Char('/') + name);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(bytes);
    file.flush();
    file.setFileTime(QDateTime::currentDateTimeUtc().addMSecs(static_cast<qint64>(-ageSeconds * 1000)),
                     QFileDevice::FileModificationTime);
}

// Every file under a folder with its contents, to show nothing there was touched.
QMap<QString, QByteArray> snapshot(const QString &folder)
{
    QMap<QString, QByteArray> files;
    QDirIterator it(folder, QDir::Files | QDir::Hidden | QDir::System, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        QFile file(it.next());
        files.insert(file.fileName(), file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<unreadable>"));
    }
    return files;
}

} // namespace

class ProjectionDeliveryTest : public QObject
{
    Q_OBJECT

    LocalHttpServer *m_server = nullptr;
    std::unique_ptr<QTemporaryDir> m_cache;
    std::unique_ptr<BrisvaneProjectionDelivery> m_delivery;

    Result<BrisvaneProjection, DeliveryFailure> deliver(Instant on = kDay, std::stop_token stop = {})
    {
        return runTask(m_delivery->projection(on, stop));
    }
    QString cacheFile(int year) const { return m_cache->path() + QStringLiteral("/%1.json").arg(year); }

private Q_SLOTS:
    void init()
    {
        m_server = new LocalHttpServer(this);
        QVERIFY(m_server->listen());
        qputenv("BRISVANE_CALENDAR_SERVICE_URL", m_server->baseUrl().toString().toUtf8());
        m_cache = std::make_unique<QTemporaryDir>();
        m_delivery = std::make_unique<BrisvaneProjectionDelivery>(nullptr, m_cache->path());
        m_delivery->setRequestTimeout(std::chrono::milliseconds(1500));
    }

    void cleanup()
    {
        m_delivery.reset();
        delete m_server;
    }

    void requestNamesTheYear_data()
    {
        QTest::addColumn<Instant>("when");
        QTest::addColumn<QString>("centerDate");
        QTest::newRow("february") << kDay << "2025-01-01";
        QTest::newRow("last minute of the year") << utc::instant(2025, 12, 31, 23, 59) << "2025-01-01";
        QTest::newRow("a minute later") << utc::instant(2026, 1, 1, 0, 0) << "2026-01-01";
    }

    void requestNamesTheYear()
    {
        QFETCH(Instant, when);
        QFETCH(QString, centerDate);
        const QNetworkRequest request = BrisvaneProjectionDelivery::request(when);
        QCOMPARE(request.url().path(), QStringLiteral("/api/brisvane/calendar.json"));
        QCOMPARE(request.url().query(), QStringLiteral("center_date=%1&days_back=35&days_ahead=400").arg(centerDate));
        QCOMPARE(request.rawHeader("Accept"), QByteArray("application/json"));
        QCOMPARE(request.transferTimeout(), 20000);
    }

    void builtInAddressIsHttps()
    {
        qunsetenv("BRISVANE_CALENDAR_SERVICE_URL");
        QCOMPARE(serviceSettings::projectionEndpoint().scheme(), QStringLiteral("https"));
        qputenv("BRISVANE_CALENDAR_SERVICE_URL", "http://calendar.example.org");
        QCOMPARE(serviceSettings::projectionEndpoint().scheme(), QStringLiteral("https"));
    }

    void acceptedDownloadIsCachedAndRecentred()
    {
        const QByteArray body = goodDocument();
        m_server->setHandler([&](const LocalHttpServer::Request &) { return Response::reply(200, body); });
        const auto result = deliver();
        QVERIFY(result.ok());
        QCOMPARE(result->centerDate(), QStringLiteral("2025-02-10"));
        QCOMPARE(m_server->requests().size(), 1);
        QCOMPARE(m_server->requests().first().headers.value("accept"), QByteArray("application/json"));
        QFile cached(cacheFile(2025));
        QVERIFY(cached.open(QIODevice::ReadOnly));
        QCOMPARE(cached.readAll(), body);
    }

    void freshCacheIsUsedWithoutARequest()
    {
        writeCache(m_cache->path(), QStringLiteral("2025.json"), goodDocument(), 23 * 3600);
        QVERIFY(deliver().ok());
        QCOMPARE(m_server->requests().size(), 0);
    }

    void staleCacheCoversAFailingService_data()
    {
        QTest::addColumn<int>("failure"); // 0: 503, 1: closed connection, 2: timeout, 3: 304, 4: 204, 5: malformed, 6: bad source
        QTest::newRow("503") << 0;
        QTest::newRow("closed connection") << 1;
        QTest::newRow("timeout") << 2;
        QTest::newRow("304") << 3;
        QTest::newRow("204") << 4;
        QTest::newRow("malformed body") << 5;
        QTest::newRow("wrong source") << 6;
    }

    void staleCacheCoversAFailingService()
    {
        QFETCH(int, failure);
        m_server->setHandler([failure](const LocalHttpServer::Request &) {
            switch (failure) {
            case 0: return Response::reply(503, "busy");
            case 1: return Response::dropped();
            case 2: return Response::hanging();
            case 3: return Response::reply(304);
            case 4: return Response::reply(204);
            case 5: return Response::reply(200, "{\"schema\":");
            default: return Response::reply(200, goodDocument(QStringLiteral("elsewhere.example")));
            }
        });
        // Without a cache each failure surfaces as its own error.
        const auto bare = deliver();
        QVERIFY(!bare.ok());
        const Kind expected[] = {Kind::unavailable, Kind::transport, Kind::transport,        Kind::unavailable,
                                 Kind::unavailable, Kind::decoding,  Kind::invalidProjection};
        QCOMPARE(bare.error().kind, expected[failure]);
        QVERIFY(!QFile::exists(cacheFile(2025)));

        // A cached copy of any age stands in, untouched.
        writeCache(m_cache->path(), QStringLiteral("2025.json"), goodDocument(), 25 * 3600);
        const auto covered = deliver();
        QVERIFY(covered.ok());
        QCOMPARE(covered->centerDate(), QStringLiteral("2025-02-10"));
        QVERIFY(m_server->requests().size() >= 2); // a dropped connection may be retried once
    }

    void cacheFromTheFutureIsStale()
    {
        writeCache(m_cache->path(), QStringLiteral("2025.json"), goodDocument(), -3600);
        m_server->setHandler([](const LocalHttpServer::Request &) { return Response::reply(503); });
        QVERIFY(deliver().ok());
        QCOMPARE(m_server->requests().size(), 1);
    }

    void cacheThatMissesTheDayIsIgnored()
    {
        // A 2025 file covering only January and February cannot serve December.
        writeCache(m_cache->path(), QStringLiteral("2025.json"), goodDocument(), 60);
        m_server->setHandler([](const LocalHttpServer::Request &) { return Response::reply(503); });
        const auto result = deliver(utc::instant(2025, 12, 10));
        QVERIFY(!result.ok());
        QCOMPARE(result.error().kind, Kind::unavailable);
        QCOMPARE(m_server->requests().size(), 1);
    }

    void sizeCap_data()
    {
        QTest::addColumn<qint64>("size");
        QTest::addColumn<bool>("streamed");
        QTest::addColumn<bool>("accepted");
        QTest::newRow("exactly the cap") << qint64(1'500'000) << false << true;
        QTest::newRow("one byte over") << qint64(1'500'001) << false << false;
        QTest::newRow("over, without a length") << qint64(1'500'001) << true << false;
        QTest::newRow("far over, without a length") << qint64(6'000'000) << true << false;
    }

    void sizeCap()
    {
        QFETCH(qint64, size);
        QFETCH(bool, streamed);
        QFETCH(bool, accepted);
        QByteArray body = goodDocument();
        body.append(QByteArray(size - body.size(), ' ')); // trailing blanks keep it valid JSON
        m_server->setHandler([&](const LocalHttpServer::Request &) {
            Response r = Response::reply(200, body);
            r.omitLength = streamed;
            r.chunkSize = streamed ? 256 * 1024 : 0;
            return r;
        });
        const auto result = deliver();
        QCOMPARE(result.ok(), accepted);
        if (!accepted) {
            QCOMPARE(result.error().kind, Kind::invalidProjection);
            QVERIFY(!QFile::exists(cacheFile(2025)));
        }
    }

    void refusals_data()
    {
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<Instant>("day");
        QTest::newRow("schema") << documentWith(QStringLiteral("brisvane.native-calendar.v2"),
                                                QStringLiteral("brisvane.fenwarden.com"), true)
                                << kDay;
        QTest::newRow("source") << documentWith(BrisvaneProjection::schemaName(), QStringLiteral("other.example"), true) << kDay;
        QTest::newRow("no events") << documentWith(BrisvaneProjection::schemaName(), QStringLiteral("brisvane.fenwarden.com"),
                                                   false)
                                   << kDay;
        QTest::newRow("no lunation for the day") << goodDocument() << utc::instant(2025, 9, 1);
    }

    void refusals()
    {
        QFETCH(QByteArray, body);
        QFETCH(Instant, day);
        m_server->setHandler([&](const LocalHttpServer::Request &) { return Response::reply(200, body); });
        const auto result = deliver(day);
        QVERIFY(!result.ok());
        QCOMPARE(result.error().kind, Kind::invalidProjection);
        QVERIFY(!QFile::exists(cacheFile(utc::date(day).year)));
    }

    void pruningKeepsTwelveNewest()
    {
        for (int year = 2030; year < 2042; ++year)
            writeCache(m_cache->path(), QStringLiteral("%1.json").arg(year), "{}", (2050 - year) * 3600.0);
        // Only a year's file is ours to prune, however old the others are.
        const QStringList others = {QStringLiteral("notes.txt"), QStringLiteral("oldest-named-oddly.json"),
                                    QStringLiteral("12345.json"), QStringLiteral("2020.json.bak"), QStringLiteral(".2021.json")};
        for (const QString &name : others)
            writeCache(m_cache->path(), name, "{}", 999999);
        m_server->setHandler([](const LocalHttpServer::Request &) { return Response::reply(200, goodDocument()); });
        QVERIFY(deliver().ok());
        QDir folder(m_cache->path());
        const QStringList years = folder.entryList({QStringLiteral("[0-9][0-9][0-9][0-9].json")}, QDir::Files);
        QCOMPARE(years.size(), 12);
        QVERIFY(years.contains(QStringLiteral("2025.json")));
        QVERIFY(!years.contains(QStringLiteral("2030.json")));
        for (const QString &name : others)
            QVERIFY2(folder.exists(name), qPrintable(name));
    }

    void cacheRefusesWhatIsNotItsOwn_data()
    {
        QTest::addColumn<QString>("setup");
        QTest::newRow("year file links outside") << "file link";
        QTest::newRow("folder links outside") << "folder link";
        QTest::newRow("parent folder links outside") << "parent link";
        QTest::newRow("FIFO as the year file") << "fifo";
        QTest::newRow("folder as the year file") << "directory";
    }

    void cacheRefusesWhatIsNotItsOwn()
    {
        QFETCH(QString, setup);
        QTemporaryDir outside;
        const QString base = m_cache->path();
        QString folder = base + QStringLiteral("/Brisvane/Projections");
        const QString yearFile = QStringLiteral("/2025.json");
        if (setup == QLatin1String("folder link") || setup == QLatin1String("parent link")) {
            // Old year files a pruning through the link would delete.
            const QString target =
                setup == QLatin1String("folder link") ? outside.path() : outside.path() + QStringLiteral("/Projections");
            for (int year = 2030; year < 2043; ++year)
                writeCache(target, QStringLiteral("%1.json").arg(year), "{}", (2050 - year) * 3600.0);
            if (setup == QLatin1String("folder link")) {
                QDir().mkpath(base + QStringLiteral("/Brisvane"));
                QVERIFY(QFile::link(outside.path(), folder));
            } else {
                QVERIFY(QFile::link(outside.path(), base + QStringLiteral("/Brisvane")));
            }
        } else {
            QDir().mkpath(folder);
        }
        if (setup == QLatin1String("file link")) {
            writeCache(outside.path(), QStringLiteral("mine.txt"), "not yours", 25 * 3600);
            QVERIFY(QFile::link(outside.path() + QStringLiteral("/mine.txt"), folder + yearFile));
        } else if (setup == QLatin1String("fifo")) {
            QCOMPARE(::mkfifo(QFile::encodeName(folder + yearFile).constData(), 0600), 0);
        } else if (setup == QLatin1String("directory")) {
            QVERIFY(QDir().mkpath(folder + yearFile));
        }
        const auto before = snapshot(outside.path());

        const QByteArray body = goodDocument();
        m_server->setHandler([&](const LocalHttpServer::Request &) { return Response::reply(200, body); });
        m_delivery = std::make_unique<BrisvaneProjectionDelivery>(nullptr, folder);
        const auto result = deliver();
        QVERIFY(result.ok());
        QCOMPARE(m_server->requests().size(), 1);
        QCOMPARE(snapshot(outside.path()), before);

        const QFileInfo written(folder + yearFile);
        if (setup == QLatin1String("directory")) {
            QVERIFY(written.isDir());
        } else if (setup == QLatin1String("file link") || setup == QLatin1String("fifo")) {
            // The download replaces the link or FIFO itself with a plain file.
            QVERIFY(written.isFile() && !written.isSymLink());
            QFile file(written.filePath());
            QVERIFY(file.open(QIODevice::ReadOnly));
            QCOMPARE(file.readAll(), body);
        }
    }

    void deadlineEndsATrickle_data()
    {
        QTest::addColumn<bool>("cached");
        QTest::newRow("nothing cached") << false;
        QTest::newRow("stale copy cached") << true;
    }

    void deadlineEndsATrickle()
    {
        QFETCH(bool, cached);
        if (cached)
            writeCache(m_cache->path(), QStringLiteral("2025.json"), goodDocument(), 25 * 3600);
        // Each byte comes well inside the transfer timeout, so only the deadline ends it.
        m_server->setHandler([](const LocalHttpServer::Request &) { return Response::trickle(goodDocument(), 200); });
        m_delivery->setDeadline(std::chrono::milliseconds(1000));
        const auto result = deliver();
        QCOMPARE(result.ok(), cached);
        if (!cached)
            QCOMPARE(result.error().kind, Kind::transport);
        QCOMPARE(m_server->requests().size(), 1);
    }

    void cancellationWinsOverTheCache()
    {
        writeCache(m_cache->path(), QStringLiteral("2025.json"), goodDocument(), 25 * 3600);
        m_server->setHandler([](const LocalHttpServer::Request &) { return Response::hanging(); });
        std::stop_source stop;
        QTimer::singleShot(100, [&stop] { stop.request_stop(); });
        const auto result = deliver(kDay, stop.get_token());
        QVERIFY(!result.ok());
        QCOMPARE(result.error().kind, Kind::cancelled);
    }

    void missingCacheFolderStillDelivers()
    {
        m_delivery = std::make_unique<BrisvaneProjectionDelivery>(nullptr, QStringLiteral("/proc/no-such-place/Projections"));
        m_server->setHandler([](const LocalHttpServer::Request &) { return Response::reply(200, goodDocument()); });
        QVERIFY(deliver().ok());
        m_delivery = std::make_unique<BrisvaneProjectionDelivery>(nullptr, std::nullopt);
        QVERIFY(deliver().ok());
    }

    void defaultCacheFolder()
    {
        QStandardPaths::setTestModeEnabled(true);
        const auto folder = BrisvaneProjectionDelivery::defaultCacheDirectory();
        QVERIFY(folder);
        QVERIFY(folder->endsWith(QStringLiteral("/Brisvane/Projections")));
        QVERIFY(folder->startsWith(QStandardPaths::writableLocation(QStandardPaths::CacheLocation)));
    }
};

QTEST_GUILESS_MAIN(ProjectionDeliveryTest)
#include "tst_projection_delivery.moc"
