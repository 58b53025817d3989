/*
 * Runs the calendar weather gateway against a local HTTP server that plays both the forecast
 * address and the login in front of it. Before each test init starts a fresh server whose handler
 * first hands out scripted answers and then asks for a session cookie; gateway() builds a gateway
 * with its normal endpoint and routes it to that server's port. Tests drive load() to its result
 * and then read the server's request log, so the order and number of requests are checked along
 * with the outcome. The static address and encoding helpers are checked without sending anything.
 */
#include "support/LocalHttpServer.h"
#include "support/TaskRunner.h"
#include "weather/model/CalendarWeatherGateway.h"

#include <QTest>

using namespace brisvane;
using brisvane::testing::LocalHttpServer;
using brisvane::testing::runTask;
using Response = LocalHttpServer::Response;

namespace {

// The notice "ok" gives logsInOnceWhenAsked something to compare, showing that the body was
// decoded and not only received.
const QByteArray kEnvelope = R"({"forecasts":[],"notices":["ok"]})";

// The default password holds characters that form encoding has to escape, plus a letter of two
// UTF-8 bytes; logsInOnceWhenAsked expects it on the wire as pa%20ss%2B%26%3D%3B%3F%23%C3%A9.
CalendarWeatherAccess access(const char *endpoint = "https://forecast.example.net", const char *password = "pa ss+&=;?#é")
{
    return CalendarWeatherAccess{.endpoint = QString::fromUtf8(endpoint), .password = QString::fromUtf8(password)};
}

Response withCookie(Response response)
{
    // Path=/ is an attribute for the client, covering the forecast path too, and is not sent back,
    // so the handler compares with session=open alone.
    response.headers.append(std::pair<QByteArray, QByteArray>("Set-Cookie", "session=open; Path=/"));
    return response;
}

} // namespace

class WeatherGatewayTest : public QObject
{
    Q_OBJECT

private:
    LocalHttpServer *m_server = nullptr;
    // Per path, the answers still to give; afterwards the forecast is served when logged in.
    QList<Response> m_forecastScript;
    QList<Response> m_loginScript;

    // Needs the server from init, as its port is read here. The endpoint itself stays an https
    // address and only the connection goes to loopback, which is why the login request can still
    // be expected to carry the endpoint's own origin.
    std::unique_ptr<CalendarWeatherGateway> gateway(CalendarWeatherAccess a = access())
    {
        auto made = std::make_unique<CalendarWeatherGateway>(std::move(a));
        made->routeToLoopbackForTesting(static_cast<quint16>(m_server->baseUrl().port()));
        return made;
    }

    // Each entry is method, space and target with its query, so one list comparison covers order,
    // count and addresses.
    QList<QByteArray> paths() const
    {
        QList<QByteArray> out;
        for (const auto &request : m_server->requests())
            out.append(request.method + ' ' + request.target);
        return out;
    }

private slots:
    void init()
    {
        m_server = new LocalHttpServer(this);
        QVERIFY(m_server->listen());
        m_forecastScript.clear();
        m_loginScript.clear();
        // Scripts are taken from the front, one answer per request, and the cookie rule applies
        // once the forecast script is empty. With both scripts empty a first load therefore meets
        // 401, logs in, and gets 200 on its second forecast request.
        m_server->setHandler([this](const LocalHttpServer::Request &request) {
            if (request.target.startsWith("/.netlify/functions/forecast")) {
                if (!m_forecastScript.isEmpty())
                    return m_forecastScript.takeFirst();
                return request.headers.value("cookie") == "session=open" ? Response::reply(200, kEnvelope) : Response::reply(401);
            }
            // The password is not looked at here; a test that cares about it reads the logged
            // request body.
            if (request.target == "/__login") {
                if (!m_loginScript.isEmpty())
                    return m_loginScript.takeFirst();
                return withCookie(Response::reply(200, "welcome"));
            }
            return Response::reply(404);
        });
    }

    void cleanup()
    {
        // The server has the test object as its parent and would otherwise live until that is
        // destroyed, leaving one more server listening after each test.
        delete m_server;
        m_server = nullptr;
    }

    void addresses_data()
    {
        QTest::addColumn<QString>("endpoint");
        QTest::newRow("no slash") << QStringLiteral("https://forecast.example.net");
        QTest::newRow("slash") << QStringLiteral("https://forecast.example.net/");
    }

    void addresses()
    {
        QFETCH(QString, endpoint);
        const QUrl url(endpoint);
        // The longitude 10 must come out as 10.0, and an endpoint with or without a closing slash
        // must give the same single slash before the path.
        QCOMPARE(CalendarWeatherGateway::forecastAddress(url, 59.9139, 10).toString(),
                 QStringLiteral("https://forecast.example.net/.netlify/functions/forecast?lat=59.9139&lon=10.0"));
        QCOMPARE(CalendarWeatherGateway::loginAddress(url).toString(), QStringLiteral("https://forecast.example.net/__login"));
    }

    void decimalTextIsShortest()
    {
        QCOMPARE(CalendarWeatherGateway::decimalText(10), QStringLiteral("10.0"));
        QCOMPARE(CalendarWeatherGateway::decimalText(-33.8688), QStringLiteral("-33.8688"));
        // 0.1 + 0.2 is not the double nearest to 0.3, so 17 significant digits are needed before
        // the text reads back as the same value.
        QCOMPARE(CalendarWeatherGateway::decimalText(0.1 + 0.2), QStringLiteral("0.30000000000000004"));
    }

    void loginBodyEncodesTheSeparators()
    {
        // A space becomes %20 rather than a plus sign, é becomes its two UTF-8 bytes C3 A9, and
        // the unreserved ~ stays as it is.
        QCOMPARE(CalendarWeatherGateway::loginBody(QString::fromUtf8("pa ss+&=;?#é~")),
                 QByteArray("password=pa%20ss%2B%26%3D%3B%3F%23%C3%A9~"));
        QCOMPARE(CalendarWeatherGateway::loginBody(QString()), QByteArray("password="));
    }

    // The password rows end in the same invalidURL error as the address rows, and in each case
    // before a request goes out.
    void unusableAccessSendsNothing_data()
    {
        QTest::addColumn<QString>("endpoint");
        QTest::addColumn<QString>("password");
        QTest::newRow("http") << QStringLiteral("http://forecast.example.net") << QStringLiteral("p");
        QTest::newRow("query") << QStringLiteral("https://forecast.example.net/?a=1") << QStringLiteral("p");
        QTest::newRow("empty password") << QStringLiteral("https://forecast.example.net") << QString();
        QTest::newRow("long password") << QStringLiteral("https://forecast.example.net") << QString(8193, QLatin1Char('p'));
    }

    void unusableAccessSendsNothing()
    {
        QFETCH(QString, endpoint);
        QFETCH(QString, password);
        // The temporary gateway lives until the end of the full expression, so it outlasts the
        // task that runTask brings to its result.
        const auto result = runTask(gateway({.endpoint = endpoint, .password = password})->load(1, 2));
        QVERIFY(!result.ok());
        QCOMPARE(result.error(), WeatherServiceFailure::of(AmbientWeatherError::invalidURL()));
        QVERIFY(m_server->requests().isEmpty());
    }

    void logsInOnceWhenAsked()
    {
        const auto result = runTask(gateway()->load(59.9139, 10));
        // QVERIFY2 can evaluate its message even when the check passes, so error() is asked only
        // if there is one.
        QVERIFY2(result.ok(), qPrintable(result.ok() ? QString() : result.error().message()));
        QCOMPARE(result->notices, std::optional(QStringList{QStringLiteral("ok")}));
        QCOMPARE(paths(),
                 (QList<QByteArray>{"GET /.netlify/functions/forecast?lat=59.9139&lon=10.0", "POST /__login",
                                    "GET /.netlify/functions/forecast?lat=59.9139&lon=10.0"}));
        const auto &forecast = m_server->requests().first();
        QCOMPARE(forecast.headers.value("accept"), QByteArray("application/json"));
        const auto &login = m_server->requests().at(1);
        QCOMPARE(login.headers.value("origin"), QByteArray("https://forecast.example.net"));
        QCOMPARE(login.headers.value("content-type"), QByteArray("application/x-www-form-urlencoded"));
        QCOMPARE(login.body, QByteArray("password=pa%20ss%2B%26%3D%3B%3F%23%C3%A9"));
        // The cookie set by the login must be on the repeated request; without it the handler
        // would answer 401 again.
        QCOMPARE(m_server->requests().at(2).headers.value("cookie"), QByteArray("session=open"));
    }

    void answersWithoutLogin_data()
    {
        QTest::addColumn<QList<Response>>("forecast");
        QTest::addColumn<QList<Response>>("login");
        QTest::addColumn<int>("requests");
        QTest::addColumn<int>("status"); // 0: succeeds; -1: decoding failure; -2: transport
        QTest::newRow("200 at once") << QList<Response>{Response::reply(200, kEnvelope)} << QList<Response>{} << 1 << 0;
        QTest::newRow("503 not retried") << QList<Response>{Response::reply(503)} << QList<Response>{} << 1 << 503;
        // Forecast 401, login accepted by the handler's default, forecast 401: three requests and
        // no second login.
        QTest::newRow("401 twice") << QList<Response>{Response::reply(401), Response::reply(401)} << QList<Response>{} << 3
                                   << 401;
        // With no forecast script the missing cookie brings the 401 that starts the login. The
        // login's own status, 403, is then reported, not that 401.
        QTest::newRow("login refused") << QList<Response>{} << QList<Response>{Response::reply(403)} << 2 << 403;
        QTest::newRow("login 204") << QList<Response>{} << QList<Response>{Response::reply(204)} << 2 << 204;
        QTest::newRow("not an envelope") << QList<Response>{Response::reply(200, "{}")} << QList<Response>{} << 1 << -1;
        // Three dropped answers are scripted so that a repeated request does not fall through to
        // the handler's 401 and turn the transport failure into a login.
        QTest::newRow("closed") << QList<Response>{Response::dropped(), Response::dropped(), Response::dropped()}
                                << QList<Response>{} << 3 << -2;
    }

    void answersWithoutLogin()
    {
        QFETCH(QList<Response>, forecast);
        QFETCH(QList<Response>, login);
        QFETCH(int, requests);
        QFETCH(int, status);
        m_forecastScript = forecast;
        m_loginScript = login;
        const auto result = runTask(gateway()->load(1, 2));
        // For a dropped connection the number of requests is left open; the other rows fix it.
        if (status != -2)
            QCOMPARE(m_server->requests().size(), requests);
        if (status == 0) {
            QVERIFY(result.ok());
            return;
        }
        QVERIFY(!result.ok());
        if (status == -1)
            QCOMPARE(result.error().kind, WeatherServiceFailure::Kind::decoding);
        else if (status == -2)
            QCOMPARE(result.error().kind, WeatherServiceFailure::Kind::transport);
        else
            QCOMPARE(result.error(), WeatherServiceFailure::of(AmbientWeatherError::httpStatus(status)));
    }

    // Each byte comes well inside the transfer timeout, so only the deadline ends it.
    void aTrickleEndsAtTheDeadline()
    {
        m_forecastScript = {Response::trickle(kEnvelope, 100)};
        auto made = gateway();
        made->setDeadline(std::chrono::milliseconds(500));
        const auto result = runTask(made->load(59.9, 10.7));
        QVERIFY(!result.ok());
        QCOMPARE(result.error(), WeatherServiceFailure::transportFailure(QStringLiteral("The request timed out.")));
        // Running out of time leads neither to a login nor to another try.
        QCOMPARE(paths().size(), 1);
    }

    void nothingStaysWithTheGatewayButTheSession()
    {
        auto made = gateway();
        // This load costs three requests: forecast, login, forecast. Clearing the log afterwards
        // lets the next count stand for the second load alone.
        QVERIFY(runTask(made->load(1, 2)).ok());
        m_server->clearRequests();
        // The login's cookie is the session's: the next load needs no login.
        QVERIFY(runTask(made->load(1, 2)).ok());
        QCOMPARE(m_server->requests().size(), 1);
        // Another gateway starts without it.
        m_server->clearRequests();
        QVERIFY(runTask(gateway()->load(1, 2)).ok());
        QCOMPARE(m_server->requests().size(), 3);
    }
};

// No GUI application is needed, but the core application still supplies the event loop for the
// sockets. The moc file is included because the Q_OBJECT class is declared in a source file.
QTEST_GUILESS_MAIN(WeatherGatewayTest)
#include "tst_weather_gateway.moc"
