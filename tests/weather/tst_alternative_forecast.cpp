/*
 * Checks how a weather envelope is decoded and turned into a prediction for one place. Small
 * builders make an hour, a forecast and a whole envelope as JSON objects, which pass through the
 * real decoder before predict() asks for a result. The current time and the calendar's zone are
 * passed in as fixed values, so the expected numbers can be written out. Rules with many cases are
 * tables: a slot ending in _data adds the rows, and the slot it is named after runs once for each
 * row.
 */
#include "weather/model/CalendarWeatherEnvelope.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTest>

using namespace brisvane;

namespace {

using Condition = BrisvaneAmbientSnapshot::Condition;

// The place key of the coordinates below: 59.9139 becomes 59.914 and 10.7522 becomes 10.752. A
// forecast with another key is not used.
const QString kPlace = QStringLiteral("current_59.914_10.752");
constexpr double kLat = 59.9139;
constexpr double kLon = 10.7522;

// 2026-06-01 10:00 UTC, 12:00 in Oslo: day by the clock.
Instant noon() { return *CalendarWeatherEnvelope::date(QStringLiteral("2026-06-01T10:00:00Z")); }

// Qt::ISODate writes whole seconds, so a fraction is lost here; rows that need one spell out their
// text.
QString iso(Instant t) { return toDateTime(t).toString(Qt::ISODate); }

// Has the four fields of the smallest hour that decodes: time, temperature, wind and a rain
// object, here empty. The offset is in minutes and may be negative: hour(-30) is 09:30 UTC.
QJsonObject hour(double minutesFromNoon, double temperature = 14, QJsonObject extra = {})
{
    QJsonObject h{{QStringLiteral("time"), iso(noon() + Seconds(minutesFromNoon * 60))},
                  {QStringLiteral("temperature"), temperature},
                  {QStringLiteral("wind"), 3.0},
                  {QStringLiteral("rain"), QJsonObject()}};
    // insert() replaces a key that is already there, so a test can override a default, such as the
    // wind.
    for (auto it = extra.begin(); it != extra.end(); ++it)
        h.insert(it.key(), it.value());
    return h;
}

QJsonObject forecast(QJsonArray hourly, const QString &source = QStringLiteral("zazivizazir"), const QString &place = kPlace)
{
    return QJsonObject{
        {QStringLiteral("placeId"), place}, {QStringLiteral("source"), source}, {QStringLiteral("hourly"), hourly}};
}

// Goes through JSON text and decode(), so a fixture must obey the decoder's rules too. QVERIFY
// cannot be used in a function that returns a value, so a broken fixture stops the run with its
// message.
CalendarWeatherEnvelope envelope(QJsonObject root)
{
    const auto decoded = CalendarWeatherEnvelope::decode(QJsonDocument(root).toJson());
    if (!decoded.ok())
        qFatal("fixture does not decode: %s", qPrintable(decoded.error().message));
    return *decoded;
}

// `more` holds the other top-level members, such as notices or reports; a forecasts member in it
// would be replaced.
CalendarWeatherEnvelope withForecast(QJsonObject f, QJsonObject more = {})
{
    more.insert(QStringLiteral("forecasts"), QJsonArray{f});
    return envelope(more);
}

// A fixed zone, because day and night are judged by the local clock: UTC plus two hours on the
// June dates used here.
const CivilCalendar oslo{QTimeZone("Europe/Oslo")};

// Without a context, day or night comes from the clock in Oslo.
Result<CalendarWeatherPrediction, AmbientWeatherError> predict(const CalendarWeatherEnvelope &e, Instant now = noon(),
                                                               std::optional<BrisvaneDayCelestialContext> context = {})
{
    return e.prediction(kLat, kLon, context, now, oslo);
}

} // namespace

class AlternativeForecastTest : public QObject
{
    Q_OBJECT

private slots:
    void datesNeedSecondsAndAZone_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<double>("unix"); // NaN: no date
        const double nan = std::nan("");
        QTest::newRow("whole seconds") << "2026-06-01T10:00:00Z" << 1780308000.0;
        QTest::newRow("fraction") << "2026-06-01T10:00:00.250Z" << 1780308000.25;
        // 12:00 at two hours ahead is 10:00 UTC, hence the same number as the first row.
        QTest::newRow("offset") << "2026-06-01T12:00:00+02:00" << 1780308000.0;
        QTest::newRow("minutes only") << "2026-06-01T12:00+02:00" << nan;
        QTest::newRow("no zone") << "2026-06-01T10:00:00" << nan;
        QTest::newRow("date only") << "2026-06-01" << nan;
        // A day that does not exist is refused, not rolled over into March.
        QTest::newRow("not a day") << "2026-02-30T10:00:00Z" << nan;
    }

    void datesNeedSecondsAndAZone()
    {
        QFETCH(QString, text);
        QFETCH(double, unix);
        const auto parsed = CalendarWeatherEnvelope::date(text);
        // NaN equals nothing, itself included, so the marker is tested with isnan and the number
        // compared just for text that parsed.
        QCOMPARE(parsed.has_value(), !std::isnan(unix));
        if (parsed)
            QCOMPARE(unixSeconds(*parsed), unix);
        QVERIFY(!CalendarWeatherEnvelope::date(std::nullopt));
    }

    void decodingIsStrict_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<bool>("decodes");
        // Lacks the braces around it: the row below opens the root and the forecast and closes
        // both. The time "t" is no date yet decodes, so decoding does not judge the text of a
        // time.
        const QByteArray good = R"("hourly":[{"time":"t","temperature":1,"wind":2,"rain":{}}])";
        QTest::newRow("minimal") << QByteArray(R"({"forecasts":[{"placeId":"p","source":"yr",)" + good + "}]}") << true;
        // Null is accepted where a member is optional, and the list of forecasts may be empty.
        QTest::newRow("nulls for optionals")
            << QByteArray(R"({"forecasts":[],"providerReports":null,"yr":null,"stale":null,"notices":null})") << true;
        // The list itself is required, even though it may be empty.
        QTest::newRow("no forecasts") << QByteArray(R"({"stale":false})") << false;
        QTest::newRow("hour without rain")
            << QByteArray(R"({"forecasts":[{"placeId":"p","source":"yr","hourly":[{"time":"t","temperature":1,"wind":2}]}]})")
            << false;
        // Text that looks like a number is not converted.
        QTest::newRow("temperature as text")
            << QByteArray(
                   R"({"forecasts":[{"placeId":"p","source":"yr","hourly":[{"time":"t","temperature":"1","wind":2,"rain":{}}]}]})")
            << false;
        QTest::newRow("stale as text") << QByteArray(R"({"forecasts":[],"stale":"no"})") << false;
        QTest::newRow("report without provider")
            << QByteArray(R"({"forecasts":[],"providerReports":[{"placeId":"p"}]})") << false;
        QTest::newRow("notice not text") << QByteArray(R"({"forecasts":[],"notices":[1]})") << false;
    }

    void decodingIsStrict()
    {
        QFETCH(QByteArray, json);
        QFETCH(bool, decodes);
        QCOMPARE(CalendarWeatherEnvelope::decode(json).ok(), decodes);
    }

    void placeKeyHasThreeDecimals()
    {
        // Rounded to three decimals, not cut off: -33.8688 gives -33.869.
        QCOMPARE(CalendarWeatherEnvelope::placeKey(59.9139, 10.7522), QStringLiteral("current_59.914_10.752"));
        QCOMPARE(CalendarWeatherEnvelope::placeKey(-33.8688, 151.2093), QStringLiteral("current_-33.869_151.209"));
    }

    // These envelopes all decode; in each row one detail leaves no usable forecast.
    void failsWithoutAUsableForecast_data()
    {
        QTest::addColumn<QJsonObject>("root");
        const QJsonArray hours{hour(0), hour(60)};
        QTest::newRow("stale") << QJsonObject{{"forecasts", QJsonArray{forecast(hours)}}, {"stale", true}};
        // Keys are compared as text, so the same city with two decimals is another place.
        QTest::newRow("other place") << QJsonObject{{"forecasts", QJsonArray{forecast(hours, "yr", "current_59.91_10.75")}}};
        // This spelling is the provider name a prediction reports, not the source text that
        // selects a forecast.
        QTest::newRow("source in capitals") << QJsonObject{{"forecasts", QJsonArray{forecast(hours, "ZazivizAzir")}}};
        // A point at exactly now does not count as later. The one 20 minutes back is recent enough
        // to be kept, but without a later point there is no forecast.
        QTest::newRow("nothing after now") << QJsonObject{{"forecasts", QJsonArray{forecast({hour(-20), hour(0)})}}};
        QJsonObject empty = forecast(hours);
        // An empty list fails, while the other tests leave the member out and succeed.
        empty.insert("comparisonPoints", QJsonArray());
        QTest::newRow("empty comparison points") << QJsonObject{{"forecasts", QJsonArray{empty}}};
    }

    void failsWithoutAUsableForecast()
    {
        QFETCH(QJsonObject, root);
        // envelope() stops the run on undecodable input, so a failure seen here comes from the
        // prediction.
        const auto result = predict(envelope(root));
        QVERIFY(!result.ok());
        QCOMPARE(result.error(), AmbientWeatherError::missingForecast());
    }

    void predictionFromTheForecast()
    {
        // Out of order on purpose. The 99 degrees belong to the hour that must be dropped, so
        // keeping it would show at once.
        QJsonObject f = forecast({hour(90, 16), hour(-30, 12), hour(-31, 99), hour(30, 13), hour(300, 20)});
        f.insert("initializedAt", "2026-06-01T06:00:00Z");
        const auto result = predict(withForecast(f, {{"notices", QJsonArray{"A", "B"}}}));
        QVERIFY(result.ok());
        const CalendarWeatherPrediction &p = *result;
        // Sorted, the hour 31 minutes back dropped, the one 30 minutes back kept.
        QCOMPARE(p.forecast.size(), 4);
        QCOMPARE(p.forecast.first().temperature, 12.0);
        QCOMPARE(p.forecast.last().temperature, 20.0);
        // 30 minutes before and after: the earlier one is current.
        QCOMPARE(p.snapshot.temperature, 12.0);
        QCOMPARE(p.provenance.provider, QStringLiteral("ZazivizAzir"));
        // Without a provider report there is no query time. fetchedAt then falls back to now, and
        // updatedAt to the forecast's initializedAt.
        QVERIFY(!p.provenance.queriedAt);
        QCOMPARE(p.fetchedAt, noon());
        QCOMPARE(p.snapshot.updatedAt, *CalendarWeatherEnvelope::date(QStringLiteral("2026-06-01T06:00:00Z")));
        // Last point 5 hours on: three hours from now.
        QCOMPARE(p.expiresAt, noon() + Seconds(10800));
        // With no separate time for revalidation, it falls due at expiry.
        QCOMPARE(p.revalidateAfter, p.expiresAt);
        QCOMPARE(p.notice, std::optional(QStringLiteral("A · B")));
        QCOMPARE(p.stale, false);
        QVERIFY(!p.credentialSubject);
        // The hours carry no wind direction, which reads as zero.
        QCOMPARE(p.snapshot.windDirection, 0.0);
    }

    void reportsAndNotices()
    {
        // Times are milliseconds since 1970, so 5000 is second 5. Both reports are for the same
        // place, so the provider must decide which one belongs to a forecast.
        const QJsonArray reports{
            QJsonObject{{"provider", "Yr"}, {"placeId", kPlace}, {"queriedAt", 5000.0}},
            QJsonObject{
                {"provider", "Google"}, {"placeId", kPlace}, {"queriedAt", 1000.0}, {"attemptedAt", 2000.0}, {"reused", true}}};
        const auto z = predict(withForecast(forecast({hour(90)}), {{"providerReports", reports}, {"notices", QJsonArray()}}));
        QVERIFY(z.ok());
        // The default source takes the second report. Its query time, second 1, also sets
        // fetchedAt and updatedAt; the later attempt at second 2 moves neither.
        QCOMPARE(z->provenance.queriedAt, std::optional(instantFromUnixSeconds(1)));
        QCOMPARE(z->provenance.attemptedAt, std::optional(instantFromUnixSeconds(2)));
        QCOMPARE(z->provenance.reused, std::optional(true));
        QCOMPARE(z->fetchedAt, instantFromUnixSeconds(1));
        QCOMPARE(z->snapshot.updatedAt, instantFromUnixSeconds(1));
        // An empty list of notices gives an empty text; a missing list, as in the next case, gives
        // no notice.
        QCOMPARE(z->notice, std::optional(QString()));
        // Last point 90 minutes on: it is the expiry.
        QCOMPARE(z->expiresAt, noon() + Seconds(5400));

        const auto y = predict(withForecast(forecast({hour(90)}, "yr"), {{"providerReports", reports}}));
        QVERIFY(y.ok());
        QCOMPARE(y->provenance.provider, QStringLiteral("Yr"));
        // The same reports with source "yr" give the first one, queried at second 5.
        QCOMPARE(y->provenance.queriedAt, std::optional(instantFromUnixSeconds(5)));
        QVERIFY(!y->notice);
        // No report, no initialisation: the current point's time.
        const auto bare = predict(withForecast(forecast({hour(90)})));
        QCOMPARE(bare->snapshot.updatedAt, noon() + Seconds(5400));
    }

    void hourRules_data()
    {
        QTest::addColumn<QJsonObject>("extra");
        QTest::addColumn<int>("condition");
        QTest::addColumn<double>("precipitation");
        QTest::addColumn<double>("amount"); // -1: none
        QTest::addColumn<double>("cloud");
        // Windows from 11:00 UTC; the end's text carries the fraction exactly.
        const auto rain = [](QString end, QJsonObject more = {}) {
            more.insert("start", "2026-06-01T11:00:00Z");
            more.insert("end", end);
            return more;
        };
        const QString hourLater = QStringLiteral("2026-06-01T12:00:00Z");
        // The window is exactly an hour, so the mean of 0.4 counts as precipitation and makes it
        // rain under a nearly clear sky.
        QTest::newRow("one-hour window") << QJsonObject{{"rainMean", 0.4}, {"cloudCover", 0.1}, {"rain", rain(hourLater)}}
                                         << int(Condition::rain) << 0.4 << 0.4 << 0.1;
        // The same 0.4 over two hours stays as the amount, but hourly precipitation is 0 and the
        // cloud cover decides the condition.
        QTest::newRow("two-hour window") << QJsonObject{{"rainMean", 0.4},
                                                        {"cloudCover", 0.1},
                                                        {"rain", rain("2026-06-01T13:00:00Z")}}
                                         << int(Condition::clear) << 0.0 << 0.4 << 0.1;
        // A window 0.9 ms too long still counts as an hour; the next row, 2 ms too long, does not.
        // Cloud cover is not given here and reads as 0.5.
        QTest::newRow("within a millisecond") << QJsonObject{{"rainMean", 0.4}, {"rain", rain("2026-06-01T12:00:00.0009Z")}}
                                              << int(Condition::rain) << 0.4 << 0.4 << 0.5;
        QTest::newRow("two milliseconds off")
            << QJsonObject{{"rainMean", 0.4}, {"cloudCover", 0.0}, {"rain", rain("2026-06-01T12:00:00.002Z")}}
            << int(Condition::clear) << 0.0 << 0.4 << 0.0;
        // The mean is looked at first, and a negative one means no amount: the 2.0 beside it is
        // not used instead.
        QTest::newRow("negative mean hides amount")
            << QJsonObject{{"rainMean", -1.0}, {"rain", rain(hourLater, {{"amount", 2.0}})}} << int(Condition::cloudy) << 0.0
            << -1.0 << 0.5;
        // Without a mean, the amount of 2.0 goes before the likely 5.0; the next row falls back to
        // the likely value.
        QTest::newRow("amount then likely") << QJsonObject{{"rain", rain(hourLater, {{"amount", 2.0}, {"likely", 5.0}})}}
                                            << int(Condition::rain) << 2.0 << 2.0 << 0.5;
        QTest::newRow("likely last") << QJsonObject{{"rain", rain(hourLater, {{"likely", 5.0}})}} << int(Condition::rain) << 5.0
                                     << 5.0 << 0.5;
        // The limit belongs to cloudy: 0.25 is cloudy and 0.2499 is clear.
        QTest::newRow("quarter cloud") << QJsonObject{{"cloudCover", 0.25}} << int(Condition::cloudy) << 0.0 << -1.0 << 0.25;
        QTest::newRow("just under") << QJsonObject{{"cloudCover", 0.2499}} << int(Condition::clear) << 0.0 << -1.0 << 0.2499;
        // Cover is held within 0 to 1, so 1.7 becomes 1 and, in the next row, -0.3 becomes 0.
        QTest::newRow("over full") << QJsonObject{{"cloudCover", 1.7}} << int(Condition::cloudy) << 0.0 << -1.0 << 1.0;
        QTest::newRow("below none") << QJsonObject{{"cloudCover", -0.3}} << int(Condition::clear) << 0.0 << -1.0 << 0.0;
    }

    void hourRules()
    {
        QFETCH(QJsonObject, extra);
        QFETCH(int, condition);
        QFETCH(double, precipitation);
        QFETCH(double, amount);
        QFETCH(double, cloud);
        // 60 minutes after noon() is 11:00 UTC, the start of the rain windows. It is the single
        // hour, so it is the first point below.
        const auto result = predict(withForecast(forecast({hour(60, 14, extra)})));
        QVERIFY(result.ok());
        const BrisvaneWeatherForecastPoint &p = result->forecast.first();
        QCOMPARE(int(p.condition), condition);
        QCOMPARE(p.precipitation, precipitation);
        QCOMPARE(p.precipitationAmount, amount < 0 ? std::nullopt : std::optional(amount));
        QCOMPARE(p.cloudCover, cloud);
        // Symbols come from the yr member, which these envelopes lack.
        QVERIFY(!p.symbolCode);
    }

    void yrPointsGiveSymbolAndThunder()
    {
        // The negative wind is expected to come out as 0.
        QJsonObject h = hour(60, 14, {{"wind", -2.0}});
        const QJsonObject yr{{"placeId", kPlace},
                             {"points",
                              QJsonArray{QJsonObject{
                                  {"time", "2026-06-01T11:00:00.000Z"},
                                  {"condition", QJsonObject{{"symbol", "heavyrainandthunder"}, {"thunderProbability", 40.0}}}}}}};
        const auto result = predict(withForecast(forecast({h}), {{"yr", QJsonArray{yr}}}));
        QVERIFY(result.ok());
        const BrisvaneWeatherForecastPoint &p = result->forecast.first();
        QCOMPARE(p.symbolCode, std::optional(QStringLiteral("heavyrainandthunder")));
        // The symbol decides the condition here; the hour itself has no rain.
        QCOMPARE(p.condition, Condition::thunder);
        QCOMPARE(p.thunderProbability, std::optional(40.0));
        QCOMPARE(p.windSpeed, 0.0);
    }

    void dayAndRadiation_data()
    {
        QTest::addColumn<QString>("now");
        QTest::addColumn<double>("cloud");
        QTest::addColumn<bool>("isDay");
        QTest::addColumn<double>("shortwave");
        QTest::addColumn<double>("direct");
        // Oslo is two hours ahead of UTC in June.
        QTest::newRow("18:59 full cover") << "2026-06-01T16:59:00Z" << 1.0 << true << 201.6 << 0.0;
        QTest::newRow("noon half cover") << "2026-06-01T10:00:00Z" << 0.5 << true << 460.8 << 280.0;
        // 18:59 is still day and 19:00 is not; the next row, 03:59 UTC, is 05:59 in Oslo and not
        // yet day. Outside the day both radiations are 0.
        QTest::newRow("19:00") << "2026-06-01T17:00:00Z" << 0.5 << false << 0.0 << 0.0;
        QTest::newRow("05:59") << "2026-06-01T03:59:00Z" << 0.0 << false << 0.0 << 0.0;
    }

    void dayAndRadiation()
    {
        QFETCH(QString, now);
        QFETCH(double, cloud);
        QFETCH(bool, isDay);
        QFETCH(double, shortwave);
        QFETCH(double, direct);
        const Instant at = *CalendarWeatherEnvelope::date(now);
        QJsonObject h = hour(0, 14, {{"cloudCover", cloud}});
        // Replaces the time counted from noon() with one ten minutes after this row's now, since a
        // forecast needs a later point.
        h.insert("time", iso(at + Seconds(600)));
        const auto result = predict(withForecast(forecast({h})), at);
        QVERIFY(result.ok());
        QCOMPARE(result->snapshot.isDay, isDay);
        // QCOMPARE compares doubles relative to their size, which does not work near the expected
        // zeros, so a fixed tolerance is used.
        QVERIFY(qAbs(result->snapshot.shortwaveRadiation - shortwave) < 1e-9);
        QVERIFY(qAbs(result->snapshot.directRadiation - direct) < 1e-9);
    }

    void contextDecidesDayAndGivesSunTimes()
    {
        BrisvaneDayCelestialContext context;
        // The sun rises an hour after now, although the clock alone would call noon day, so the
        // two ways of deciding can be told apart.
        context.sunrise = noon() + Seconds(3600);
        context.sunset = noon() + Seconds(7200);
        const auto result = predict(withForecast(forecast({hour(60)})), noon(), context);
        QVERIFY(result.ok());
        // Compared with the context's own answer, so its rule is not repeated here.
        QCOMPARE(result->snapshot.isDay, context.isDay(noon()));
        QCOMPARE(result->snapshot.sunrise, context.sunrise);
        QCOMPARE(result->snapshot.sunset, context.sunset);
    }
};

// Runs without a GUI application, as nothing here draws. The moc file is included below because
// the Q_OBJECT class is declared in a source file.
QTEST_GUILESS_MAIN(AlternativeForecastTest)
#include "tst_alternative_forecast.moc"
