/*
 * Checks the rule that decides whether a reply ended before the length it announced. Each row
 * names a method, a response for the local server to give and a count of bytes said to have
 * arrived. The test fetches the response for real, so status and headers come from an actual
 * QNetworkReply, and passes the count from the row to endedShortOfItsLength.
 */
#include "core/ReplyLength.h"

#include "support/LocalHttpServer.h"

#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QPointer>
#include <QSignalSpy>
#include <QTest>

using namespace brisvane;
using brisvane::testing::LocalHttpServer;
using Response = LocalHttpServer::Response;

// Makes Response known to Qt's meta-type system, through which QTest stores table columns. The
// macro has to stand outside any namespace or class, hence the full name.
Q_DECLARE_METATYPE(brisvane::testing::LocalHttpServer::Response)

// Qt sometimes finishes a reply cut off mid-body without an error, and that cannot be
// provoked on demand; so each case takes a real answer and says how much of it arrived.
class ReplyLengthTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void shortOnlyWhenTheNamedLengthIsMissed_data()
    {
        QTest::addColumn<QByteArray>("method");
        QTest::addColumn<Response>("response");
        QTest::addColumn<qint64>("received");
        QTest::addColumn<bool>("endedShort");
        // Announces a length that need not match the body. omitLength keeps the server from adding
        // its own, which would contradict the one set here.
        const auto named = [](int status, QByteArray length, QByteArray body = {}) {
            Response r = Response::reply(status, std::move(body));
            r.omitLength = true;
            r.headers.append(std::pair<QByteArray, QByteArray>("Content-Length", std::move(length)));
            return r;
        };
        const Response whole = Response::reply(200, "0123456789");
        QTest::newRow("whole") << QByteArray("GET") << whole << qint64(10) << false;
        // 4 of 10 bytes is short. So is 0 of 10 in the next row: an empty body is no excuse when a
        // length was named.
        QTest::newRow("cut off") << QByteArray("GET") << whole << qint64(4) << true;
        QTest::newRow("cut off before the body") << QByteArray("GET") << whole << qint64(0) << true;
        Response unnamed = whole;
        unnamed.omitLength = true;
        QTest::newRow("no length named") << QByteArray("GET") << unnamed << qint64(4) << false;
        // The named length counts encoded bytes, while the bytes received may already be decoded.
        // The two cannot be compared, so 4 against 10 is not reported as short.
        Response coded = whole;
        coded.headers.append(std::pair<QByteArray, QByteArray>("Content-Encoding", "x-test"));
        QTest::newRow("coded body") << QByteArray("GET") << coded << qint64(4) << false;
        // Answers with status 304 or 204, and answers to HEAD, have no body whatever length they
        // name. 0 of 100 bytes is therefore complete in these three rows.
        QTest::newRow("not modified") << QByteArray("GET") << named(304, "100") << qint64(0) << false;
        QTest::newRow("no content") << QByteArray("GET") << named(204, "100") << qint64(0) << false;
        QTest::newRow("head") << QByteArray("HEAD") << named(200, "100") << qint64(0) << false;
    }

    void shortOnlyWhenTheNamedLengthIsMissed()
    {
        QFETCH(QByteArray, method);
        QFETCH(Response, response);
        QFETCH(qint64, received);
        QFETCH(bool, endedShort);
        LocalHttpServer server;
        QVERIFY(server.listen());
        server.setHandler([response](const LocalHttpServer::Request &) { return response; });
        QNetworkAccessManager session;
        QNetworkRequest request(server.baseUrl().resolved(QUrl(QStringLiteral("/answer"))));
        // Asked for ourselves, so Qt hands the coded body over as it came.
        request.setRawHeader("Accept-Encoding", "x-test");
        QPointer<QNetworkReply> reply = method == "HEAD" ? session.head(request) : session.get(request);
        QTRY_VERIFY(reply->isFinished());
        QCOMPARE(endedShortOfItsLength(*reply, received), endedShort);
        delete reply;
    }
};

QTEST_GUILESS_MAIN(ReplyLengthTest)
#include "tst_reply_length.moc"
