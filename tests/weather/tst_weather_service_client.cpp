/*
 * Tests the client of the weather service against a fake service on the local machine. Before each
 * test init starts the fake and writes its address to an environment variable, from which the
 * service address is derived, so a client is built without one. client() swaps the wait before a
 * retry for a counter, and tests then compare the result, the request log and the number of
 * pauses. A scripted answer serves one request; once the script is used up the fake gives its
 * normal answer. The two cancellation tests start the coroutine themselves and stop it midway
 * while the event loop runs.
 */
#include "core/ServiceSettings.h"
#include "support/FakeWeatherService.h"
#include "support/TaskRunner.h"
#include "weather/MetDates.h"
#include "weather/model/WeatherServiceClient.h"

#include <QLocale>
#include <QTest>

using namespace brisvane;
using brisvane::testing::FakeWeatherService;
using brisvane::testing::runTask;
using Response = FakeWeatherService::Response;

namespace {

// The text must be a date that parseMetDate accepts, because the result is dereferenced without a
// check.
Instant at(const char *text) { return *parseMetDate(QString::fromLatin1(text)); }

} // namespace

class WeatherServiceClientTest : public QObject
{
    Q_OBJECT

private:
    FakeWeatherService *m_service = nullptr;
    // Counts only pauses of exactly 1000 ms, so a test expecting 1 also checks the length of the
    // wait.
    int m_pauses = 0;

    // A client whose pause only counts: the retry rule without the wait.
    std::unique_ptr<WeatherServiceClient> client()
    {
        auto made = std::make_unique<WeatherServiceClient>();
        // The result tells the client whether to carry on: true after an undisturbed pause, false
        // once a stop has been requested.
        made->setPause([this](std::chrono::milliseconds duration, std::stop_token stop) -> QCoro::Task<bool> {
            if (duration == std::chrono::milliseconds(1000))
                ++m_pauses;
            co_return !stop.stop_requested();
        });
        return made;
    }

private slots:
    void init()
    {
        m_service = new FakeWeatherService(this);
        QVERIFY(m_service->listen());
        // The port is known only after listen(), so the variable is written after it. It belongs
        // to the whole process and is written anew before each test, which also undoes what
        // builtInAddressIsHttps leaves there.
        qputenv("BRISVANE_WEATHER_SERVICE_URL", m_service->baseUrl().toEncoded());
        m_pauses = 0;
    }

    void cleanup()
    {
        delete m_service;
        m_service = nullptr;
    }

    void builtInAddressIsHttps_data()
    {
        QTest::addColumn<QByteArray>("setting");
        QTest::addColumn<QString>("address");
        QTest::newRow("built in") << QByteArray() << QStringLiteral("https://brisvane.fenwarden.com/api/weather/");
        // Plain http counts only for the loopback address; for this other host the setting is
        // dropped and the built-in address used. An accepted setting supplies scheme, host and
        // port, while its path, such as /ignored below, gives way to /api/weather/.
        QTest::newRow("plain http elsewhere")
            << QByteArray("http://weather.example.org") << QStringLiteral("https://brisvane.fenwarden.com/api/weather/");
        QTest::newRow("loopback") << QByteArray("http://127.0.0.1:8123/ignored")
                                  << QStringLiteral("http://127.0.0.1:8123/api/weather/");
        QTest::newRow("another https host") << QByteArray("https://weather.example.org:8443")
                                            << QStringLiteral("https://weather.example.org:8443/api/weather/");
    }

    void builtInAddressIsHttps()
    {
        QFETCH(QByteArray, setting);
        QFETCH(QString, address);
        // The empty row stands for a variable that is not set, so the value written by init has to
        // be removed.
        if (setting.isEmpty())
            qunsetenv("BRISVANE_WEATHER_SERVICE_URL");
        else
            qputenv("BRISVANE_WEATHER_SERVICE_URL", setting);
        QCOMPARE(serviceSettings::weatherServiceEndpoint().toString(), address);
    }

    void forecastAddressWritesFourDecimals_data()
    {
        QTest::addColumn<double>("latitude");
        QTest::addColumn<double>("longitude");
        QTest::addColumn<QString>("query");
        // Decimals are kept even when they are zeros, 12 becoming 12.0000, and a small negative
        // value keeps its sign: -0.00004 becomes -0.0000.
        QTest::newRow("rounded") << 59.91394 << 10.75215 << QStringLiteral("lat=59.9139&lon=10.7522");
        QTest::newRow("tiny negative") << 12.0 << -0.00004 << QStringLiteral("lat=12.0000&lon=-0.0000");
        QTest::newRow("south west") << -33.86882 << -151.20929 << QStringLiteral("lat=-33.8688&lon=-151.2093");
    }

    void forecastAddressWritesFourDecimals()
    {
        QFETCH(double, latitude);
        QFETCH(double, longitude);
        QFETCH(QString, query);
        // A decimal comma in the user's locale changes nothing.
        QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
        const auto url = WeatherServiceClient::forecastURL(latitude, longitude);
        // Set back before the first check, since a failing QVERIFY or QCOMPARE returns at once and
        // would leave the German locale to later tests.
        QLocale::setDefault(QLocale::c());
        QVERIFY(url);
        QCOMPARE(url->path(), QStringLiteral("/api/weather/"));
        QCOMPARE(url->query(QUrl::FullyEncoded), query);
    }

    void celestialAddressNamesDayAndOffset_data()
    {
        QTest::addColumn<QString>("zone");
        QTest::addColumn<QString>("on");
        QTest::addColumn<QString>("date");
        QTest::addColumn<QString>("offset");
        // 10:00 UTC is 12:00 in Oslo in June and 11:00 in January: the day is the same, but the
        // offset follows summer time. The plus sign is written %2B because a bare one in a query
        // can be read as a space.
        QTest::newRow("Oslo summer") << "Europe/Oslo"
                                     << "2026-06-01T10:00:00Z"
                                     << "2026-06-01"
                                     << "%2B02:00";
        QTest::newRow("Oslo winter") << "Europe/Oslo"
                                     << "2026-01-15T10:00:00Z"
                                     << "2026-01-15"
                                     << "%2B01:00";
        // At 23:30 UTC the day is almost over, yet with no offset the date must not move on to the
        // 2nd.
        QTest::newRow("UTC") << "UTC"
                             << "2026-06-01T23:30:00Z"
                             << "2026-06-01"
                             << "%2B00:00";
        // 02:00 UTC less 3 hours 30 minutes is 22:30 on the day before, so the date is the 14th.
        // The minutes of the offset must survive too.
        QTest::newRow("St John's") << "America/St_Johns"
                                   << "2026-01-15T02:00:00Z"
                                   << "2026-01-14"
                                   << "-03:30";
        // 20:00 UTC plus 5 hours 45 minutes is 01:45 on the next day, so the date moves forward to
        // the 2nd.
        QTest::newRow("Kathmandu") << "Asia/Kathmandu"
                                   << "2026-06-01T20:00:00Z"
                                   << "2026-06-02"
                                   << "%2B05:45";
    }

    void celestialAddressNamesDayAndOffset()
    {
        QFETCH(QString, zone);
        QFETCH(QString, on);
        QFETCH(QString, date);
        QFETCH(QString, offset);
        const CivilCalendar calendar{QTimeZone(zone.toLatin1())};
        const auto url =
            WeatherServiceClient::celestialURL(QStringLiteral("moon"), at(qPrintable(on)), 59.91394, 10.7522, calendar);
        QVERIFY(url);
        // Both values go through one arg() call, which fills the placeholders in a single pass;
        // the %2B inside the offset is therefore not taken for a placeholder itself.
        QCOMPARE(url->query(QUrl::FullyEncoded),
                 QStringLiteral("product=moon&lat=59.9139&lon=10.7522&date=%1&offset=%2").arg(date, offset));
        // Product names are matched exactly: "Sun" with a capital gives no address, and neither
        // does the unknown "stars".
        QVERIFY(!WeatherServiceClient::celestialURL(QStringLiteral("Sun"), at(qPrintable(on)), 0, 0, calendar));
        QVERIFY(!WeatherServiceClient::celestialURL(QStringLiteral("stars"), at(qPrintable(on)), 0, 0, calendar));
    }

    void predictionFromTheSharedCache()
    {
        FakeWeatherService::Copy copy;
        copy.notice = QStringLiteral("Served from the cache");
        copy.stale = true;
        m_service->setCopy(copy);
        const auto result = runTask(client()->fetchPrediction(59.9139, 10.7522, std::nullopt));
        QVERIFY2(result.ok(), qPrintable(result.ok() ? QString() : result.error().message()));

        // A stale copy is handed on as it came, with its notice and flag; it does not make the
        // client ask a second time.
        QCOMPARE(m_service->requests().size(), 1);
        const auto &request = m_service->requests().first();
        QCOMPARE(request.method, QByteArray("GET"));
        QCOMPARE(request.path, QByteArray("/api/weather/"));
        QCOMPARE(request.query, QByteArray("lat=59.9139&lon=10.7522"));
        QCOMPARE(request.headers.value("user-agent"), QByteArray("Brisvane/1.0 https://brisvane.fenwarden.com/support"));
        QCOMPARE(request.headers.value("accept"), QByteArray("application/json"));
        QVERIFY(!request.headers.contains("cookie"));

        const CalendarWeatherPrediction &prediction = *result;
        // The fake's standard copy supplies these dates: fetched at 09:50, due for revalidation
        // from 10:05 and expired at 10:20.
        QCOMPARE(prediction.fetchedAt, at("2026-06-01T09:50:00Z"));
        QCOMPARE(prediction.expiresAt, at("2026-06-01T10:20:00Z"));
        QCOMPARE(prediction.revalidateAfter, at("2026-06-01T10:05:00Z"));
        QCOMPARE(prediction.stale, true);
        QCOMPARE(prediction.notice, std::optional(QStringLiteral("Served from the cache")));
        // The copy's time, not the chosen forecast entry's.
        QCOMPARE(prediction.snapshot.updatedAt, prediction.fetchedAt);
        QCOMPARE(prediction.provenance.provider, QStringLiteral("Yr"));
        QCOMPARE(prediction.provenance.queriedAt, std::optional(prediction.fetchedAt));
        // reused is an optional, so this checks that it has no value, not that it is false.
        QVERIFY(!prediction.provenance.attemptedAt && !prediction.provenance.reused);
        QVERIFY(!prediction.credentialSubject);
        QCOMPARE(m_pauses, 0);
    }

    // Server errors of the 5xx kind and closed connections get one more try after one pause, while
    // 429, 404 and 204 end the load at once. In each row the requests equal the pauses plus one,
    // and the failure reported is that of the last try.
    void retryRule_data()
    {
        QTest::addColumn<QList<Response>>("script");
        QTest::addColumn<int>("requests");
        QTest::addColumn<int>("pauses");
        QTest::addColumn<int>("failedStatus"); // 0: succeeds; -1: transport failure
        const auto status = &FakeWeatherService::status;
        // Only the 503 is scripted; the second request finds the script empty and gets the normal
        // answer.
        QTest::newRow("503 then 200") << QList<Response>{status(503)} << 2 << 1 << 0;
        QTest::newRow("503 twice") << QList<Response>{status(503), status(503)} << 2 << 1 << 503;
        QTest::newRow("500 then 502") << QList<Response>{status(500), status(502)} << 2 << 1 << 502;
        QTest::newRow("429 at once") << QList<Response>{status(429)} << 1 << 0 << 429;
        // The 429 is final on the second try as well, and its status replaces the earlier 503.
        QTest::newRow("503 then 429") << QList<Response>{status(503), status(429)} << 2 << 1 << 429;
        QTest::newRow("404 not retried") << QList<Response>{status(404)} << 1 << 0 << 404;
        // 204 is a success status in HTTP, but it brings no body and so no forecast; it counts as
        // a failure that a retry would not mend.
        QTest::newRow("204 not accepted") << QList<Response>{Response::reply(204)} << 1 << 0 << 204;
        QTest::newRow("closed then 200") << QList<Response>{FakeWeatherService::closed()} << 2 << 1 << 0;
        QTest::newRow("closed then 503") << QList<Response>{FakeWeatherService::closed(), status(503)} << 2 << 1 << 503;
        // Once the second try is closed the 503 is forgotten, and the error is of the transport
        // kind.
        QTest::newRow("503 then closed") << QList<Response>{status(503), FakeWeatherService::closed()} << 2 << 1 << -1;
        // A late answer is still waited for, and no second request goes out in the meantime.
        QTest::newRow("slow answer") << QList<Response>{FakeWeatherService::slow(
                                            Response::reply(
                                                200,
                                                FakeWeatherService::envelope(
                                                    FakeWeatherService::fixture(QStringLiteral("forecast-compact.json")), {})),
                                            200)}
                                     << 1 << 0 << 0;
    }

    void retryRule()
    {
        QFETCH(QList<Response>, script);
        QFETCH(int, requests);
        QFETCH(int, pauses);
        QFETCH(int, failedStatus);
        m_service->script(script);
        const auto result = runTask(client()->fetchPrediction(1, 2, std::nullopt));
        QCOMPARE(m_service->requests().size(), requests);
        QCOMPARE(m_pauses, pauses);
        if (failedStatus == 0) {
            QVERIFY2(result.ok(), qPrintable(result.ok() ? QString() : result.error().message()));
            return;
        }
        QVERIFY(!result.ok());
        if (failedStatus < 0) {
            QCOMPARE(result.error().kind, WeatherServiceFailure::Kind::transport);
            QVERIFY(!result.error().message().isEmpty());
        } else {
            QCOMPARE(result.error(), WeatherServiceFailure::of(AmbientWeatherError::httpStatus(failedStatus)));
        }
    }

    void forecastNeedsAllThreeDatesSunAndMoonDoNot()
    {
        FakeWeatherService::Copy copy;
        // The other two dates stay in place, so the missing one alone makes the answer invalid.
        copy.revalidateAfter.reset();
        m_service->setCopy(copy);
        const auto forecast = runTask(client()->fetchPrediction(1, 2, std::nullopt));
        QVERIFY(!forecast.ok());
        QCOMPARE(forecast.error().message(), QStringLiteral("The weather service returned an invalid response."));

        // Sun and moon answers carry no dates at all here.
        const auto sun = runTask(client()->fetchCelestial(QStringLiteral("sun"), at("2026-06-01T10:00:00Z"), 1, 2));
        QVERIFY(sun.ok());
        QVERIFY(sun->properties.sunrise && sun->properties.sunrise->time);
        const auto moon = runTask(client()->fetchCelestial(QStringLiteral("moon"), at("2026-06-01T10:00:00Z"), 1, 2));
        QVERIFY(moon.ok());
        QVERIFY(moon->properties.moonrise);
        // Request 0 was the forecast. That the sun comes next shows that the invalid answer was
        // not fetched a second time.
        QCOMPARE(m_service->requests().at(1).item(QStringLiteral("product")), QStringLiteral("sun"));
        QCOMPARE(m_service->requests().at(2).item(QStringLiteral("product")), QStringLiteral("moon"));
    }

    void failuresWithoutRequests()
    {
        // The capital S makes celestialURL give nothing, so the load fails before the network is
        // used.
        const auto result = runTask(client()->fetchCelestial(QStringLiteral("Sun"), currentInstant(), 1, 2));
        QVERIFY(!result.ok());
        QCOMPARE(result.error().message(), QStringLiteral("Could not build weather request."));
        QVERIFY(m_service->requests().isEmpty());
    }

    void undecodableAnswerGivesTheDecoderError()
    {
        // The entry's time carries no zone and its data is empty; what comes back must be of the
        // decoding kind, not a transport or status failure.
        m_service->setForecastDocument(R"({"properties":{"timeseries":[{"time":"2026-06-01T10:00:00","data":{}}]}})");
        const auto result = runTask(client()->fetchPrediction(1, 2, std::nullopt));
        QVERIFY(!result.ok());
        QCOMPARE(result.error().kind, WeatherServiceFailure::Kind::decoding);

        // A list without entries is a case of its own, told apart by its message.
        m_service->setForecastDocument(R"({"properties":{"timeseries":[]}})");
        const auto empty = runTask(client()->fetchPrediction(1, 2, std::nullopt));
        QVERIFY(!empty.ok());
        QCOMPARE(empty.error().message(), QStringLiteral("MET Norway returned no usable forecast."));
    }

    void oversizedBodyIsRefused()
    {
        // One byte over the cap is the smallest body that must be refused. It is scripted twice so
        // that a second try, if one came, would meet the same answer and not succeed.
        const QByteArray huge(kWeatherBodyCap + 1, ' ');
        m_service->script({Response::reply(200, huge), Response::reply(200, huge)});
        const auto result = runTask(client()->fetchPrediction(1, 2, std::nullopt));
        QVERIFY(!result.ok());
        QCOMPARE(result.error(), WeatherServiceFailure::of(AmbientWeatherError::badResponse()));
    }

    // Each byte comes well inside the transfer timeout, so only the deadline ends a try.
    void aTrickleEndsAtTheDeadline()
    {
        const QByteArray answer = FakeWeatherService::envelope(
            R"({"properties":{"timeseries":[{"time":"2026-06-01T10:00:00Z","data":{"instant":{"details":{"air_temperature":12,"wind_speed":3}}}}]}})",
            {});
        m_service->script({Response::trickle(answer, 20), Response::trickle(answer, 20)});
        auto made = client();
        // The deadline holds for each try on its own: the first uses up its 500 ms, and a second
        // request is still sent.
        made->setDeadline(std::chrono::milliseconds(500));
        const auto result = runTask(made->fetchPrediction(1, 2, std::nullopt));
        QVERIFY(!result.ok());
        QCOMPARE(result.error(), WeatherServiceFailure::transportFailure(QStringLiteral("The request timed out.")));
        // Tried again after the pause, as any transport failure is.
        QCOMPARE(m_service->requests().size(), 2);
        QCOMPARE(m_pauses, 1);
    }

    void redirectsStayOnTheHost()
    {
        // Needs no handler, as nothing should reach it; it only has to listen so that a followed
        // redirect would show in its log.
        testing::LocalHttpServer elsewhere;
        QVERIFY(elsewhere.listen());
        // "localhost" is another host name for the same machine: still another origin.
        Response away = Response::reply(302);
        away.headers.append(std::pair<QByteArray, QByteArray>(
            "Location", "http://localhost:" + QByteArray::number(elsewhere.baseUrl().port()) + "/api/weather/"));
        // With one scripted answer a retry would have met the normal one and succeeded, so the 302
        // below also shows that a refused redirect is final.
        m_service->script({away});
        const auto refused = runTask(client()->fetchPrediction(1, 2, std::nullopt));
        QVERIFY(!refused.ok());
        QCOMPARE(refused.error(), WeatherServiceFailure::of(AmbientWeatherError::httpStatus(302)));
        QVERIFY(elsewhere.requests().isEmpty());

        // Empties the log, so that the two requests counted below are the redirect and its
        // follow-up.
        m_service->clearRequests();
        Response here = Response::reply(302);
        // A relative target is resolved against the address of the request and so keeps its
        // origin.
        here.headers.append(std::pair<QByteArray, QByteArray>("Location", "/api/weather/?lat=1.0000&lon=2.0000"));
        m_service->script({here});
        const auto followed = runTask(client()->fetchPrediction(1, 2, std::nullopt));
        QVERIFY2(followed.ok(), qPrintable(followed.ok() ? QString() : followed.error().message()));
        QCOMPARE(m_service->requests().size(), 2);
    }

    void cancellingDuringThePauseEndsAtOnce()
    {
        WeatherServiceClient client;
        bool pausing = false;
        client.setPause([&pausing](std::chrono::milliseconds, std::stop_token stop) -> QCoro::Task<bool> {
            // Tells the test that the 503 has been dealt with and the pause has begun; a stop
            // before that would cancel the request instead.
            pausing = true;
            // The real pause, long enough that only the stop can end it.
            co_return co_await cancellablePause(std::chrono::hours(1), stop);
        });
        m_service->script({FakeWeatherService::status(503)});
        std::stop_source stop;
        std::optional<Result<CalendarWeatherPrediction, WeatherServiceFailure>> out;
        // The coroutine reaches client, stop and out through the captures of this lambda, which
        // live in the closure and not in the coroutine frame. The lambda therefore needs a name
        // and must stay in scope until the coroutine ends; called as a temporary, it would leave
        // the captures dangling.
        auto run = [&]() -> QCoro::Task<> { out.emplace(co_await client.fetchPrediction(1, 2, std::nullopt, stop.get_token())); };
        auto running = run();
        // The QTRY macros run the event loop while they wait, so the coroutine and its socket can
        // go on. Their usual limit of five seconds is far below the pause of an hour.
        QTRY_VERIFY(pausing);
        stop.request_stop();
        QTRY_VERIFY(out.has_value());
        QVERIFY(!out->ok());
        QCOMPARE(out->error().kind, WeatherServiceFailure::Kind::cancelled);
        // The one request is the one answered with 503; a cancelled pause is not followed by a
        // retry.
        QCOMPARE(m_service->requests().size(), 1);
    }

    void cancellingDuringTheRequestEndsIt()
    {
        auto made = client();
        m_service->script({Response::hanging()});
        std::stop_source stop;
        std::optional<Result<CalendarWeatherPrediction, WeatherServiceFailure>> out;
        auto run = [&]() -> QCoro::Task<> { out.emplace(co_await made->fetchPrediction(1, 2, std::nullopt, stop.get_token())); };
        auto running = run();
        // Waits until the request has reached the fake, since an earlier stop could end the load
        // before anything was sent.
        QTRY_COMPARE(m_service->requests().size(), 1);
        stop.request_stop();
        QTRY_VERIFY(out.has_value());
        QCOMPARE(out->error().kind, WeatherServiceFailure::Kind::cancelled);
        // Cancelling is not treated as a transport failure, which would have led to a pause and
        // another try.
        QCOMPARE(m_pauses, 0);
    }
};

QTEST_GUILESS_MAIN(WeatherServiceClientTest)
#include "tst_weather_service_client.moc"
