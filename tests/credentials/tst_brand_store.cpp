/*
 * Checks how the brand store downloads, caches and refuses a login brand, using a local HTTP
 * server. Tests put answers by path into one map, and the server's handler looks the path up when
 * a request comes in, with 404 for a path that is not there. initTestCase() first points the brand
 * origin at that server, and init() then gives every test and data row an empty cache folder. A
 * test either downloads through refresh() or writes a snapshot for the store to read at its start.
 * The refusal tests expect all or nothing: one bad part leaves style, pictures and cache file as
 * they were.
 */
#include "PngFixture.h"
#include "credentials/QuorlenBrandHost.h"
#include "credentials/QuorlenBrandStore.h"
#include "support/LocalHttpServer.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QJsonDocument>
#include <QJsonObject>
#include <QScopeGuard>
#include <QSemaphore>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QThreadPool>
#include <QTimer>

#include <sys/stat.h>

using brisvane::QuorlenBrandStore;
using brisvane::QuorlenBrandStyle;
using brisvane::testing::LocalHttpServer;

namespace {

// Path of the style document under the origin. It serves both as a key in m_answers and as an
// argument of requestsFor(), so the answer given and the requests counted belong to the same path.
constexpr auto kDocumentPath = "/static/brand/quorlen-login.json";

// Encodes a picture of one flat colour in memory. Tests tell pictures apart by size alone: 43 by
// 43 for the flag and 148 by 54 for the wordmark.
QByteArray picture(int width, int height, const char *format = "PNG")
{
    QImage image(width, height, QImage::Format_ARGB32);
    image.fill(QColor(40, 120, 90));
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, format);
    return bytes;
}

// A last good copy as the store writes it.
QByteArray snapshot(const QuorlenBrandStyle &style, const QByteArray &flag, const QByteArray &wordmark)
{
    // The pictures go in as Base64 because JSON text cannot hold raw bytes. Nothing is validated
    // here, so a test can also build a snapshot with an unsound style or with bytes that are no
    // picture.
    const QJsonObject snapshot{{QStringLiteral("style"), style.toJson()},
                               {QStringLiteral("flag"), QString::fromLatin1(flag.toBase64())},
                               {QStringLiteral("wordmark"), QString::fromLatin1(wordmark.toBase64())}};
    return QJsonDocument(snapshot).toJson(QJsonDocument::Compact);
}

// Returns false as soon as one step fails. The file is closed when the function returns, so a
// store made afterwards finds the bytes in place.
bool writeFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    // QFile does not create missing folders, so mkpath() has to come before open(). Comparing the
    // count also catches a short write.
    return QDir().mkpath(QFileInfo(path).absolutePath()) && file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

} // namespace

// Qt Test runs the private slots in the order they are declared and takes a slot ending in _data
// as the table for the test of that name. A failed QVERIFY or QCOMPARE returns from the function
// it stands in, so a step that must happen in spite of a failure needs a guard, as in
// cacheIsReadOnAWorker().
class BrandStoreTest : public QObject
{
    Q_OBJECT

    LocalHttpServer m_server;
    // Answers by URL path, without the query. The handler reads the map anew at each request, so a
    // test may swap an answer between two refreshes of the same store.
    QHash<QByteArray, LocalHttpServer::Response> m_answers;
    // Holds the cache file of the current test. Replacing the pointer deletes the previous folder
    // with all that is in it.
    std::unique_ptr<QTemporaryDir> m_folder;

    QString origin() const { return m_server.baseUrl().toString(QUrl::FullyEncoded); }
    // The subfolder does not exist at first. A test that writes here itself has to create it, and
    // a download has to succeed without it.
    QString cacheFile() const { return m_folder->filePath(QStringLiteral("QuorlenLoginBrand/last-good.json")); }
    int requestsFor(const QByteArray &path) const
    {
        // Counts every request for the path whatever its method or outcome, so a retry or a second
        // download would show up as a higher number.
        return int(std::count_if(m_server.requests().begin(), m_server.requests().end(),
                                 [&](const LocalHttpServer::Request &r) { return r.url().path().toUtf8() == path; }));
    }

    // A brand of its own look, served whole: the document and two sound pictures.
    QuorlenBrandStyle serve(const QString &flagPath = QStringLiteral("/static/icons/flag.png"))
    {
        // The variant, the duration and the asset addresses set here make this style differ from a
        // default one, so a comparison shows which of the two the store holds.
        QuorlenBrandStyle style;
        style.variant = QStringLiteral("ink");
        style.motion.duration = 8;
        // The addresses carry the origin of the running server, port included. An asset address
        // with another port gets the document refused, as kind 9 in refusals() shows.
        style.assets.flag = origin() + flagPath;
        style.assets.wordmark = origin() + QStringLiteral("/static/icons/wordmark.png");
        m_answers.insert(kDocumentPath, LocalHttpServer::Response::reply(200, style.encode()));
        m_answers.insert("/static/icons/flag.png", LocalHttpServer::Response::reply(200, picture(43, 43)));
        m_answers.insert("/static/icons/wordmark.png", LocalHttpServer::Response::reply(200, picture(148, 54)));
        return style;
    }

    // Runs the event loop while it polls, which the download needs in order to go on. The limit of
    // 20 seconds is far above the 2 seconds that deadlineEndsATrickle() sets for a download.
    static void waitIdle(QuorlenBrandStore &store) { QTRY_VERIFY_WITH_TIMEOUT(!store.isFetching(), 20000); }

private Q_SLOTS:
    void initTestCase()
    {
        // The order matters: the server listens before its address goes into the environment, and
        // the brand host is reloaded last so that it takes up the new value.
        QVERIFY(m_server.listen());
        m_server.setHandler([this](const LocalHttpServer::Request &request) {
            return m_answers.value(request.url().path().toUtf8(), LocalHttpServer::Response::reply(404));
        });
        qputenv("BRISVANE_BRAND_URL", m_server.baseUrl().toString().toUtf8());
        brisvane::brandHost::reloadForTesting();
    }

    // Runs before every test function and before every row of a data table, so no answer, request
    // or cache file carries over from one row to the next.
    void init()
    {
        m_answers.clear();
        m_server.clearRequests();
        m_folder = std::make_unique<QTemporaryDir>();
    }

    void startsFromTheDefaultWithTheResourcePictures()
    {
        // No cache file exists yet, so style and pictures come from what the program carries with
        // it. Making a store does not start a download by itself; that takes a call of refresh().
        QuorlenBrandStore store(nullptr, cacheFile());
        QCOMPARE(store.style(), QuorlenBrandStyle());
        QVERIFY(!store.flag().isNull());
        QVERIFY(!store.wordmark().isNull());
        QVERIFY(!store.isFetching());
        // The ending checked next would also match a path built on an empty folder name, so the
        // cache location is checked on its own.
        QVERIFY(QStandardPaths::writableLocation(QStandardPaths::CacheLocation).length() > 0);
        QVERIFY(QuorlenBrandStore::defaultCacheFile().endsWith(QLatin1String("/QuorlenLoginBrand/last-good.json")));
    }

    void downloadsCachesAndShowsAtTheNextStart()
    {
        // The inner block destroys the first store before the file is read, so the second store
        // can know the brand from the file alone.
        const QuorlenBrandStyle served = serve();
        {
            QuorlenBrandStore store(nullptr, cacheFile());
            // The spy has to be connected before refresh(), or it could miss a signal.
            QSignalSpy changed(&store, &QuorlenBrandStore::brandChanged);
            store.refresh();
            // The store must report the download at once, before the event loop runs. Otherwise
            // waitIdle() would return immediately and the checks below would see the old brand.
            QVERIFY(store.isFetching());
            waitIdle(store);
            QCOMPARE(store.style(), served);
            QCOMPARE(store.flag().size(), QSize(43, 43));
            QCOMPARE(store.wordmark().size(), QSize(148, 54));
            // Style and both pictures arrive in three answers but are announced by a single
            // signal, so a listener does not see a new style with old pictures.
            QCOMPARE(changed.count(), 1);
            // Each request was a plain GET without cookies.
            for (const LocalHttpServer::Request &request : m_server.requests()) {
                QCOMPARE(request.method, QByteArray("GET"));
                QVERIFY(!request.headers.contains("cookie"));
            }
        }
        // If the file cannot be opened, the empty bytes parse to an empty object and the
        // comparison below fails.
        const QJsonObject cached = QJsonDocument::fromJson([&] {
                                       QFile file(cacheFile());
                                       return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
                                   }())
                                       .object();
        // The cache holds the picture bytes exactly as the server sent them, not an encoding made
        // afresh.
        QCOMPARE(QByteArray::fromBase64(cached.value(QLatin1String("flag")).toString().toLatin1()),
                 m_answers.value("/static/icons/flag.png").body);

        // The next start shows it without asking the network.
        m_server.clearRequests();
        // The cache is read on a worker, so the style may be compared only after isReadingCache()
        // has turned false.
        QuorlenBrandStore next(nullptr, cacheFile());
        QTRY_VERIFY(!next.isReadingCache());
        QCOMPARE(next.style(), served);
        QCOMPARE(next.flag().size(), QSize(43, 43));
        QVERIFY(m_server.requests().isEmpty());
    }

    void sameOriginRedirectIsFollowed()
    {
        const QuorlenBrandStyle served = serve();
        // The document names old-wordmark.png, which answers 302 with the address that serve() has
        // filled with a sound picture.
        LocalHttpServer::Response moved = LocalHttpServer::Response::reply(302);
        moved.headers.append({"Location", (origin() + QStringLiteral("/static/icons/wordmark.png")).toUtf8()});
        m_answers.insert("/static/icons/old-wordmark.png", moved);
        QuorlenBrandStyle style = served;
        style.assets.wordmark = origin() + QStringLiteral("/static/icons/old-wordmark.png");
        // serve() has already stored a document with the direct address, so the changed one has to
        // replace it.
        m_answers.insert(kDocumentPath, LocalHttpServer::Response::reply(200, style.encode()));
        QuorlenBrandStore store(nullptr, cacheFile());
        store.refresh();
        waitIdle(store);
        // The style keeps the address written in the document, not the one the redirect led to.
        QCOMPARE(store.style(), style);
    }

    void refusals_data()
    {
        // The path says which one of the three answers is replaced, and the kind picks the case in
        // the switch of refusals(). The numbers in both places have to agree.
        QTest::addColumn<QByteArray>("path");
        QTest::addColumn<int>("kind");
        // What replaces the answer at `path`: see refusals().
        QTest::newRow("document of 64,001 bytes") << QByteArray(kDocumentPath) << 0;
        QTest::newRow("document without a length, too long") << QByteArray(kDocumentPath) << 1;
        QTest::newRow("picture over 2,000,000 bytes while streaming") << QByteArray("/static/icons/flag.png") << 2;
        QTest::newRow("picture 2049 px wide") << QByteArray("/static/icons/wordmark.png") << 3;
        QTest::newRow("jpeg picture") << QByteArray("/static/icons/flag.png") << 4;
        QTest::newRow("status 206") << QByteArray("/static/icons/wordmark.png") << 5;
        QTest::newRow("redirect to another host") << QByteArray("/static/icons/flag.png") << 6;
        QTest::newRow("document that does not validate") << QByteArray(kDocumentPath) << 7;
        QTest::newRow("asset path with a dot-dot segment") << QByteArray(kDocumentPath) << 8;
        QTest::newRow("asset address with another port") << QByteArray(kDocumentPath) << 9;
        QTest::newRow("server gone") << QByteArray("/static/icons/wordmark.png") << 10;
        QTest::newRow("picture that inflates far past its header") << QByteArray("/static/icons/flag.png") << 11;
    }

    void refusals()
    {
        QFETCH(QByteArray, path);
        QFETCH(int, kind);
        // Starts from a brand that would be accepted whole, so the one answer replaced below is
        // the reason for the refusal.
        QuorlenBrandStyle served = serve();
        const auto document = [&](QuorlenBrandStyle style) { return LocalHttpServer::Response::reply(200, style.encode()); };
        LocalHttpServer::Response answer;
        switch (kind) {
        case 0:
        case 1: {
            QByteArray body = served.encode();
            // Spaces after the closing brace are still valid JSON, so only the length can be at
            // fault. A document of 1,200 bytes, for example, gets 62,801 spaces and ends at
            // 64,001.
            body.append(QByteArray(64'001 - body.size(), ' '));
            answer = LocalHttpServer::Response::reply(200, body);
            // Kind 1 sends the same body without announcing its length, so the store can find out
            // only while the bytes come in.
            answer.omitLength = kind == 1;
            break;
        }
        case 2: {
            // The body begins with a complete small PNG, so its start gives no ground for refusal.
            // The zeros alone are 2,000,001 bytes, and without a stated length the limit has to be
            // noticed during the transfer.
            answer = LocalHttpServer::Response::reply(200, picture(43, 43) + QByteArray(2'000'001, '\0'));
            answer.omitLength = true;
            break;
        }
        case 3: answer = LocalHttpServer::Response::reply(200, picture(2049, 10)); break;
        // The size and the .png address are right; only the content is of another format.
        case 4: answer = LocalHttpServer::Response::reply(200, picture(43, 43, "JPG")); break;
        // The body is a whole sound wordmark, so the status alone has to cause the refusal.
        case 5: answer = LocalHttpServer::Response::reply(206, picture(148, 54)); break;
        case 6: {
            // Same server, another host name: not the static host.
            QUrl elsewhere = m_server.baseUrl();
            elsewhere.setHost(QStringLiteral("localhost"));
            elsewhere.setPath(QStringLiteral("/static/icons/flag.png"));
            answer = LocalHttpServer::Response::reply(302);
            answer.headers.append({"Location", elsewhere.toString().toUtf8()});
            break;
        }
        case 7:
            // The style has two shadows, and a third makes it invalid although it still encodes
            // and decodes.
            served.shadows.append(served.shadows.first());
            answer = document(served);
            break;
        case 8:
            served.assets.flag = origin() + QStringLiteral("/static/icons/../brand/flag.png");
            answer = document(served);
            break;
        case 9: {
            QUrl other = m_server.baseUrl();
            // Only the port differs, for example 40001 in place of 40000, which is enough to make
            // it another origin.
            other.setPort(other.port() + 1);
            served.assets.flag = other.toString() + QStringLiteral("/static/icons/flag.png");
            answer = document(served);
            break;
        }
        case 10: answer = LocalHttpServer::Response::dropped(); break;
        case 11: answer = LocalHttpServer::Response::reply(200, brisvane::testing::png::inflatingFarPastItsHeader()); break;
        }
        m_answers.insert(path, answer);

        QuorlenBrandStore store(nullptr, cacheFile());
        // Taken before the refresh, so the comparison below proves that the picture in use was not
        // replaced.
        const QImage flag = store.flag();
        QSignalSpy changed(&store, &QuorlenBrandStore::brandChanged);
        store.refresh();
        waitIdle(store);
        QCOMPARE(store.style(), QuorlenBrandStyle());
        QCOMPARE(store.flag(), flag);
        QCOMPARE(changed.count(), 0);
        QVERIFY(!QFile::exists(cacheFile()));
        // In these three cases the document's own content is at fault, so it has to be refused
        // before any flag is requested.
        if (kind >= 7 && kind <= 9)
            QCOMPARE(requestsFor("/static/icons/flag.png"), 0);
    }

    void failedRefreshKeepsTheLastGoodBrand()
    {
        const QuorlenBrandStyle served = serve();
        QuorlenBrandStore store(nullptr, cacheFile());
        store.refresh();
        waitIdle(store);
        QCOMPARE(store.style(), served);
        // Keeps the exact bytes of the first good copy, to show later that the file was not even
        // rewritten with equal meaning.
        const QByteArray cached = [&] {
            QFile file(cacheFile());
            return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
        }();
        // The newer document is sound and only its wordmark is too wide, so the refusal comes
        // after the document has been accepted.
        m_answers.insert("/static/icons/wordmark.png", LocalHttpServer::Response::reply(200, picture(3000, 10)));
        QuorlenBrandStyle newer = served;
        newer.variant = QStringLiteral("newer");
        m_answers.insert(kDocumentPath, LocalHttpServer::Response::reply(200, newer.encode()));
        store.refresh();
        waitIdle(store);
        QCOMPARE(store.style(), served);
        QFile file(cacheFile());
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(file.readAll(), cached);
    }

    void refreshWhileOneRunsIsIgnored()
    {
        const QuorlenBrandStyle served = serve();
        // The delay keeps the first download open while the second call arrives. One request for
        // the document shows that the second call was neither run nor queued.
        LocalHttpServer::Response slow = m_answers.value(kDocumentPath);
        slow.delayMs = 200;
        m_answers.insert(kDocumentPath, slow);
        QuorlenBrandStore store(nullptr, cacheFile());
        store.refresh();
        store.refresh();
        QVERIFY(store.isFetching());
        waitIdle(store);
        QCOMPARE(store.style(), served);
        QCOMPARE(requestsFor(kDocumentPath), 1);
    }

    void unsoundCacheIsIgnored_data()
    {
        // Row 3 is the only one the store has to accept. Together with row 2 it fixes the limit:
        // 6,000,000 bytes are read and one more is refused.
        QTest::addColumn<int>("kind");
        QTest::newRow("wordmark not a PNG") << 0;
        QTest::newRow("style that does not validate") << 1;
        QTest::newRow("6,000,001 bytes") << 2;
        QTest::newRow("6,000,000 bytes") << 3;
        QTest::newRow("flag that inflates far past its header") << 4;
    }

    void unsoundCacheIsIgnored()
    {
        QFETCH(int, kind);
        QuorlenBrandStyle style;
        style.variant = QStringLiteral("cached");
        QByteArray wordmark = picture(148, 54);
        if (kind == 0)
            wordmark = "not a picture";
        // A duration of 1 is too short to validate, though it encodes like any other number.
        if (kind == 1)
            style.motion.duration = 1;
        const QByteArray flag = kind == 4 ? brisvane::testing::png::inflatingFarPastItsHeader() : picture(43, 43);
        QByteArray bytes = snapshot(style, flag, wordmark);
        // Trailing spaces leave the JSON valid, so these two rows differ in length alone.
        if (kind == 2 || kind == 3)
            bytes.append(QByteArray((kind == 2 ? 6'000'001 : 6'000'000) - bytes.size(), ' '));
        QVERIFY(writeFile(cacheFile(), bytes));

        QuorlenBrandStore store(nullptr, cacheFile());
        QTRY_VERIFY(!store.isReadingCache());
        // The comparisons below work both ways: in the other rows the style and the wordmark size
        // must not be those of the cache.
        const bool taken = kind == 3;
        QCOMPARE(store.style() == style, taken);
        QCOMPARE(store.wordmark().size() == QSize(148, 54), taken);
        // A refused cache still leaves a picture to show.
        QVERIFY(!store.wordmark().isNull());
    }

    void cacheIsReadOnAWorker()
    {
        QuorlenBrandStyle cached;
        cached.variant = QStringLiteral("cached");
        QVERIFY(writeFile(cacheFile(), snapshot(cached, picture(43, 43), picture(148, 54))));
        // The one worker is held, so the store can answer only once it is let go.
        QThreadPool &pool = *QThreadPool::globalInstance();
        // The pool is shared by the whole process, so its thread count is kept here and put back
        // by the guard.
        const int threads = pool.maxThreadCount();
        QSemaphore gate;
        pool.setMaxThreadCount(1);
        pool.start([&gate] { gate.acquire(); });
        // Also runs when a check fails early; without the release, waitForDone() would wait for
        // ever on the held worker. On success the gate is released twice, which merely leaves one
        // permit over. The gate is declared before the guard and so outlives the task that uses
        // it.
        const auto letGo = qScopeGuard([&] {
            gate.release();
            pool.waitForDone();
            pool.setMaxThreadCount(threads);
        });

        QuorlenBrandStore store(nullptr, cacheFile());
        QVERIFY(store.isReadingCache());
        QCOMPARE(store.style(), QuorlenBrandStyle());
        QVERIFY(!store.flag().isNull());
        // The event loop runs meanwhile.
        bool turned = false;
        // A timer of zero fires on the next turn of the event loop. It could not fire if the store
        // made this thread wait for the file.
        QTimer::singleShot(0, this, [&turned] { turned = true; });
        QTRY_VERIFY(turned);
        QVERIFY(store.isReadingCache());

        // Connected while the read is still held back, so the one signal for the cached brand
        // cannot be missed.
        QSignalSpy changed(&store, &QuorlenBrandStore::brandChanged);
        gate.release();
        QTRY_VERIFY(!store.isReadingCache());
        QCOMPARE(store.style(), cached);
        QCOMPARE(store.flag().size(), QSize(43, 43));
        QCOMPARE(changed.count(), 1);
    }

    void linkOrFifoInPlaceOfTheCache_data()
    {
        QTest::addColumn<bool>("fifo");
        QTest::newRow("link to a sound brand elsewhere") << false;
        QTest::newRow("FIFO") << true;
    }

    void linkOrFifoInPlaceOfTheCache()
    {
        QFETCH(bool, fifo);
        const QuorlenBrandStyle served = serve();
        QuorlenBrandStyle elsewhere;
        elsewhere.variant = QStringLiteral("elsewhere");
        const QString target = m_folder->filePath(QStringLiteral("elsewhere.json"));
        // This brand is sound in itself, so being reached through a link is the only reason to
        // ignore it.
        const QByteArray targetBytes = snapshot(elsewhere, picture(43, 43), picture(148, 54));
        // Neither mkfifo() nor QFile::link() creates missing parent folders.
        QVERIFY(QDir().mkpath(QFileInfo(cacheFile()).absolutePath()));
        if (fifo) {
            QCOMPARE(::mkfifo(QFile::encodeName(cacheFile()).constData(), 0600), 0);
        } else {
            QVERIFY(writeFile(target, targetBytes));
            QVERIFY(QFile::link(target, cacheFile()));
        }

        // The link is not followed; the FIFO, with no writer, would hold the read for ever.
        QuorlenBrandStore store(nullptr, cacheFile());
        QTRY_VERIFY(!store.isReadingCache());
        QCOMPARE(store.style(), QuorlenBrandStyle());

        // The download replaces the link or the FIFO itself, never what a link points to.
        store.refresh();
        waitIdle(store);
        QCOMPARE(store.style(), served);
        const QFileInfo written(cacheFile());
        // isFile() follows a link and would be true for one that points to a file, so isSymLink()
        // has to be asked as well. For a FIFO isFile() is false.
        QVERIFY(written.isFile() && !written.isSymLink());
        QuorlenBrandStore next(nullptr, cacheFile());
        QTRY_VERIFY(!next.isReadingCache());
        QCOMPARE(next.style(), served);
        if (!fifo) {
            // Writing through the link would have put the downloaded brand into this file.
            QFile file(target);
            QVERIFY(file.open(QIODevice::ReadOnly));
            QCOMPARE(file.readAll(), targetBytes);
        }
    }

    void deadlineEndsATrickle_data()
    {
        // One row slows the document and the other a picture, because the deadline has to cover
        // both stages of a download.
        QTest::addColumn<QByteArray>("path");
        QTest::newRow("document") << QByteArray(kDocumentPath);
        QTest::newRow("picture") << QByteArray("/static/icons/wordmark.png");
    }

    void deadlineEndsATrickle()
    {
        QFETCH(QByteArray, path);
        serve();
        // Each byte restarts the transfer timeout; only the deadline ends the download, long
        // before the last byte would come.
        m_answers.insert(path, LocalHttpServer::Response::trickle(m_answers.value(path).body, 500));
        QuorlenBrandStore store(nullptr, cacheFile());
        // Set before refresh() so that it applies to this download, and well below the limit in
        // waitIdle(), which would otherwise run out first.
        store.setDownloadDeadline(std::chrono::milliseconds(2000));
        QSignalSpy changed(&store, &QuorlenBrandStore::brandChanged);
        store.refresh();
        waitIdle(store);
        QCOMPARE(store.style(), QuorlenBrandStyle());
        QCOMPARE(changed.count(), 0);
        QVERIFY(!QFile::exists(cacheFile()));
        // A download ended by the deadline is not tried again by itself.
        QCOMPARE(requestsFor(path), 1);
    }
};

// Starts the tests with a QCoreApplication, so no display is needed. QImage works without a GUI
// application, while QPixmap would not.
QTEST_GUILESS_MAIN(BrandStoreTest)
#include "tst_brand_store.moc"
