/*
 * Checks how a MET Norway compact forecast becomes a snapshot of current weather and a list of
 * forecast points. Small helpers assemble the JSON text, decode it and parse it for a chosen
 * current time, so each row passes through the same decoding step as the stored fixture at the
 * end. The rows fix the fallbacks for absent or out-of-range values, the choice of the current
 * entry, the cut-off for past hours and the day-or-night decision. That decision uses the sun
 * times of a celestial context where it can and the Oslo clock otherwise, and it also governs the
 * estimated radiation.
 */
#include "weather/MetDocuments.h"

#include "core/DayKeys.h"

#include <QFile>
#include <QIODevice>
#include <QJsonArray>
#include <QJsonDocument>
#include <QTest>

using namespace brisvane;
using Condition = BrisvaneAmbientSnapshot::Condition;
using Context = std::optional<BrisvaneDayCelestialContext>;

Q_DECLARE_METATYPE(Condition)
Q_DECLARE_METATYPE(Instant)
Q_DECLARE_METATYPE(Context)
Q_DECLARE_METATYPE(BrisvaneWeatherForecastPoint)

namespace {

// The test runs in Oslo (UTC+2 in June): 10:00 UTC is noon on the clock.
const CivilCalendar oslo = CivilCalendar::current();
const Instant base = utc::instant(2026, 6, 1, 10);

// Counts from 10:00 UTC, so 0 is noon in Oslo and 9 is 21:00, when the clock rule says night.
Instant hours(double h) { return base + Seconds(h * 3600.0); }

// This format has no fraction of a second. Entry times must be whole seconds, or they would not
// compare equal after the round trip.
QString iso(Instant t) { return toDateTime(t).toString(Qt::ISODate); }

// One time-series entry in MET's compact form; `periods` holds the next_1_hours and
// next_6_hours members as JSON text.
QByteArray entry(Instant time, const QByteArray &details, const QByteArray &periods = {})
{
    // The details and periods are pasted in as bare JSON members without outer braces. With no
    // periods the comma is left out too, which keeps the text valid.
    return R"({"time":")" + iso(time).toLatin1() + R"(","data":{"instant":{"details":{)" + details + "}}" +
        (periods.isEmpty() ? QByteArray() : "," + periods) + "}}";
}

// Joins the entries in the order given, since the parser's result depends on document order. An
// empty list still gives a valid document with an empty series.
MetForecastResponse document(const QList<QByteArray> &entries)
{
    QByteArray body = R"({"properties":{"timeseries":[)";
    for (qsizetype i = 0; i < entries.size(); ++i)
        body += (i ? "," : "") + entries.at(i);
    body += "]}}";
    const auto decoded = decodeMetForecast(body);
    // `QVERIFY` returns without a value and so cannot be used in a helper that returns one.
    // `qFatal` ends the whole run instead, which suits input that the tests themselves build
    // wrongly.
    if (!decoded.ok())
        qFatal("%s", qPrintable(decoded.error().message));
    return decoded.value();
}

// For cases that must succeed; a parse error stops the run. A test that expects an error has to
// call `parsed` itself.
MetForecastResponse::Parsed parse(const MetForecastResponse &doc, Instant now, const Context &context = {})
{
    const auto parsed = doc.parsed(context, now, oslo);
    if (!parsed.ok())
        qFatal("%s", qPrintable(parsed.error().message()));
    return parsed.value();
}

// The common details for rows about something else. The cloud percentage of 25 appears as the
// fraction 0.25 in the results.
const QByteArray plain = R"("air_temperature":11.5,"wind_speed":4,"cloud_area_fraction":25,"wind_from_direction":200)";

BrisvaneDayCelestialContext sunDay(std::optional<Instant> rise, std::optional<Instant> set)
{
    // Positional initialisation, so the order of the context's fields matters here. The two flags
    // after the four times say whether the sun is up at solar noon and at solar midnight: true and
    // false describe an ordinary day.
    return {"2026-06-01", rise, set, {}, {}, true, false, {}, {}};
}

} // namespace

class ForecastParsingTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void snapshot_data()
    {
        QTest::addColumn<QByteArray>("details");
        QTest::addColumn<QByteArray>("periods");
        QTest::addColumn<Instant>("now");
        QTest::addColumn<Condition>("condition");
        QTest::addColumn<QList<double>>("values"); // cloud, shortwave, direct, wind, direction, precipitation, rain, snow
        // A missing cloud fraction counts as 0.5, and a missing direction as 0. The expected
        // radiation fits 720 × (1 - 0.72 × cloud) for shortwave and 560 × (1 - cloud) for direct:
        // 720 × 0.64 = 460.8 and 560 × 0.5 = 280.
        QTest::newRow("no cloud fraction, by day")
            << QByteArray(R"("air_temperature":3,"wind_speed":2)") << QByteArray() << hours(0) << Condition::cloudy
            << QList<double>{0.5, 460.8, 280, 2, 0, 0, 0, 0};
        // 21:00 in Oslo without a context is night, so both radiation values are 0 whatever the
        // cloud.
        QTest::newRow("no cloud fraction, by night") << QByteArray(R"("air_temperature":3,"wind_speed":2)") << QByteArray()
                                                     << hours(9) << Condition::cloudy << QList<double>{0.5, 0, 0, 2, 0, 0, 0, 0};
        // Cloud is limited to 1 and wind to 0. Full cloud still lets 720 × 0.28 = 201.6 of
        // shortwave through, but no direct light.
        QTest::newRow("cloud over 100, negative wind")
            << QByteArray(R"("air_temperature":3,"wind_speed":-1,"cloud_area_fraction":120,"wind_from_direction":90)")
            << QByteArray(
                   R"("next_1_hours":{"summary":{"symbol_code":"rainshowers_day"},"details":{"precipitation_amount":1.5}})")
            << hours(0) << Condition::rain << QList<double>{1, 201.6, 0, 0, 90, 1.5, 1.5, 0};
        // Cloud is limited to 0 from below, which gives the full 720 and 560. The negative amount
        // counts as 0 while the symbol still sets the condition.
        QTest::newRow("cloud below 0, negative amount")
            << QByteArray(R"("air_temperature":-3,"wind_speed":1,"cloud_area_fraction":-5)")
            << QByteArray(R"("next_1_hours":{"summary":{"symbol_code":"heavysnow"},"details":{"precipitation_amount":-0.3}})")
            << hours(0) << Condition::snow << QList<double>{0, 720, 560, 1, 0, 0, 0, 0};
        // The two periods are combined: the condition comes from the hour's symbol and the amount
        // from the six hours. The 2 mm therefore count as snow although the six-hour symbol says
        // rain.
        QTest::newRow("hour without amount falls back to six hours")
            << plain
            << QByteArray(
                   R"("next_1_hours":{"summary":{"symbol_code":"lightsnow"},"details":{}},"next_6_hours":{"summary":{"symbol_code":"rain"},"details":{"precipitation_amount":2}})")
            << hours(0) << Condition::snow << QList<double>{0.25, 590.4, 420, 4, 200, 2, 0, 2};
        // Thunder counts its amount as rain.
        QTest::newRow("six hours only, thunder")
            << plain
            << QByteArray(
                   R"("next_6_hours":{"summary":{"symbol_code":"heavyrainandthunder"},"details":{"precipitation_amount":2}})")
            << hours(0) << Condition::thunder << QList<double>{0.25, 590.4, 420, 4, 200, 2, 2, 0};
        QTest::newRow("fog keeps its amount out of rain and snow")
            << plain << QByteArray(R"("next_1_hours":{"summary":{"symbol_code":"fog"},"details":{"precipitation_amount":0.2}})")
            << hours(0) << Condition::fog << QList<double>{0.25, 590.4, 420, 4, 200, 0.2, 0, 0};
    }

    void snapshot()
    {
        QFETCH(QByteArray, details);
        QFETCH(QByteArray, periods);
        QFETCH(Instant, now);
        QFETCH(Condition, condition);
        QFETCH(QList<double>, values);
        const auto s = parse(document({entry(now, details, periods)}), now).snapshot;
        QCOMPARE(s.condition, condition);
        // The order must match the comment on the `values` column, because the loop below compares
        // by position.
        const QList<double> actual{
            s.cloudCover, s.shortwaveRadiation, s.directRadiation, s.windSpeed, s.windDirection, s.precipitation, s.rain,
            s.snowfall};
        for (qsizetype i = 0; i < values.size(); ++i)
            QVERIFY2(qAbs(actual.at(i) - values.at(i)) < 1e-9,
                     qPrintable(QStringLiteral("value %1 is %2").arg(i).arg(actual.at(i))));
        // The snapshot carries the time of the entry it was read from, which here equals the
        // current time.
        QCOMPARE(s.updatedAt, now);
    }

    void forecastPoint_data()
    {
        QTest::addColumn<QByteArray>("periods");
        QTest::addColumn<BrisvaneWeatherForecastPoint>("point");
        const Instant t = hours(1);
        // Without a symbol the condition is cloudy, even at a cloud fraction of 0.25. An empty
        // symbol text, by contrast, reads as clear in the symbol tests below.
        BrisvaneWeatherForecastPoint p{t, Condition::cloudy, 11.5, 0, 4, 0.25, {}, {}, {}, {}, {}};
        QTest::newRow("neither period") << QByteArray() << p;

        // Unlike the snapshot, a forecast point does not borrow the six-hour amount when the
        // hour's own is missing. Its window and amount stay unset, so no rain is claimed for a
        // period that the symbol does not describe.
        p = {t, Condition::snow, 11.5, 0, 4, 0.25, QString("lightsnow"), {}, {}, {}, {}};
        QTest::newRow("hour without amount")
            << QByteArray(
                   R"("next_1_hours":{"summary":{"symbol_code":"lightsnow"},"details":{}},"next_6_hours":{"summary":{"symbol_code":"rain"},"details":{"precipitation_amount":2}})")
            << p;

        // The 2 mm belong to a window of 21600 seconds and are kept there. The plain precipitation
        // field stays 0, since the amount for this one hour is not known.
        p = {t, Condition::rain, 11.5, 0, 4, 0.25, QString("rain"), {}, t, t + Seconds(21600), 2.0};
        QTest::newRow("six hours only")
            << QByteArray(R"("next_6_hours":{"summary":{"symbol_code":"rain"},"details":{"precipitation_amount":2}})") << p;

        // An hourly amount fills both the plain field and a window of 3600 seconds. The symbol
        // keeps its upper-case letters although the condition is found regardless of case.
        p = {t, Condition::thunder, 11.5, 0.7, 4, 0.25, QString("RainAndThunder"), 12.5, t, t + Seconds(3600), 0.7};
        QTest::newRow("hour with amount and thunder")
            << QByteArray(
                   R"("next_1_hours":{"summary":{"symbol_code":"RainAndThunder"},"details":{"precipitation_amount":0.7,"probability_of_thunder":12.5}})")
            << p;

        // -1 becomes a known amount of 0 with a full window, which is different from having no
        // amount.
        p = {t, Condition::clear, 11.5, 0, 4, 0.25, QString("clearsky_night"), {}, t, t + Seconds(3600), 0.0};
        QTest::newRow("negative amount")
            << QByteArray(R"("next_1_hours":{"summary":{"symbol_code":"clearsky_night"},"details":{"precipitation_amount":-1}})")
            << p;
    }

    void forecastPoint()
    {
        QFETCH(QByteArray, periods);
        QFETCH(BrisvaneWeatherForecastPoint, point);
        // The entry's own time serves as the current time, so the point cannot fall to the cut-off
        // for past hours.
        const auto parsed = parse(document({entry(point.time, plain, periods)}), point.time);
        QCOMPARE(parsed.forecast.size(), 1);
        QCOMPARE(parsed.forecast.front(), point);
    }

    // The snapshot takes the entry nearest now (the first of two equally near); the hours
    // start half an hour back, in document order.
    void currentEntryAndHours_data()
    {
        QTest::addColumn<QList<double>>("entryHours");
        QTest::addColumn<double>("nowHours");
        QTest::addColumn<double>("snapshotHours");
        QTest::addColumn<QList<double>>("forecastHours");
        QTest::newRow("equally near, earlier first") << QList<double>{0, 1, 2} << 0.5 << 0.0 << QList<double>{0, 1, 2};
        QTest::newRow("equally near, later first in the document")
            << QList<double>{1, 0, 2} << 0.5 << 1.0 << QList<double>{1, 0, 2};
        QTest::newRow("exactly half an hour old") << QList<double>{0, 1} << 0.5 << 0.0 << QList<double>{0, 1};
        // 1801 seconds after the first entry. That entry is dropped from the hours, and the second
        // is now nearer by two seconds.
        QTest::newRow("just over half an hour old") << QList<double>{0, 1} << 0.5 + 1.0 / 3600 << 1.0 << QList<double>{1};
        // The entry at 0 is 45 minutes old and is left out.
        QTest::newRow("nearest after now") << QList<double>{0, 1, 2} << 0.75 << 1.0 << QList<double>{1, 2};
        // The snapshot has no age limit: the nearest entry is used even when it is three hours old
        // and no forecast hours remain.
        QTest::newRow("all long past") << QList<double>{-5, -4, -3} << 0.0 << -3.0 << QList<double>{};
        // Both entries at 1 are kept, and the 3 stays in front. Callers must not assume sorted or
        // unique times.
        QTest::newRow("not sorted, not merged") << QList<double>{3, 1, 1, 2} << 0.0 << 1.0 << QList<double>{3, 1, 1, 2};
    }

    void currentEntryAndHours()
    {
        QFETCH(QList<double>, entryHours);
        QFETCH(double, nowHours);
        QFETCH(double, snapshotHours);
        QFETCH(QList<double>, forecastHours);
        QList<QByteArray> entries;
        for (double h : entryHours)
            entries.append(entry(hours(h), plain));
        const auto parsed = parse(document(entries), hours(nowHours));
        QCOMPARE(parsed.snapshot.updatedAt, hours(snapshotHours));
        QList<double> got;
        // Turns each time back into hours from `base`, so that rows can be read as small numbers.
        for (const auto &p : parsed.forecast)
            got.append((referenceSeconds(p.time) - referenceSeconds(base)) / 3600.0);
        QCOMPARE(got, forecastHours);
    }

    void dayOrNight_data()
    {
        QTest::addColumn<Context>("context");
        QTest::addColumn<Instant>("now");
        QTest::addColumn<bool>("isDay");
        const Instant morning = utc::instant(2026, 6, 1, 2); // 04:00 in Oslo
        const Instant evening = utc::instant(2026, 6, 1, 20); // 22:00 in Oslo
        QTest::newRow("no context, 18:59") << Context() << utc::instant(2026, 6, 1, 16, 59) << true;
        QTest::newRow("no context, 19:00") << Context() << utc::instant(2026, 6, 1, 17) << false;
        QTest::newRow("no context, 05:59") << Context() << utc::instant(2026, 6, 1, 3, 59) << false;
        QTest::newRow("no context, 06:00") << Context() << utc::instant(2026, 6, 1, 4) << true;
        // Sunrise belongs to the day and sunset to the night. The rows one second before each of
        // them fix this boundary.
        QTest::newRow("at sunrise") << Context(sunDay(morning, evening)) << morning << true;
        QTest::newRow("before sunrise") << Context(sunDay(morning, evening)) << morning - Seconds(1) << false;
        QTest::newRow("late, before sunset") << Context(sunDay(morning, evening)) << evening - Seconds(1) << true;
        QTest::newRow("at sunset") << Context(sunDay(morning, evening)) << evening << false;
        // With only one of the two times known, the clock settles what that time leaves open. Noon
        // is day here, while 19:30 in the next row is night.
        QTest::newRow("only sunrise, after it, by the clock's day") << Context(sunDay(morning, {})) << hours(0) << true;
        QTest::newRow("only sunrise, after it, clock's night")
            << Context(sunDay(morning, {})) << utc::instant(2026, 6, 1, 17, 30) << false;
        QTest::newRow("only sunset, clock's night before it") << Context(sunDay({}, evening)) << morning << false;
        // 23:00 UTC is 01:00 on 21 June in Oslo. The clock alone would say night; both flags being
        // true makes it day.
        QTest::newRow("midnight sun at 01:00")
            << Context(BrisvaneDayCelestialContext{"2026-06-21", {}, {}, {}, {}, true, true, {}, {}})
            << utc::instant(2026, 6, 20, 23) << true;
        // Oslo is at UTC+1 in December, so this is noon. The clock alone would say day; both flags
        // being false makes it night.
        QTest::newRow("polar night at noon")
            << Context(BrisvaneDayCelestialContext{"2026-12-21", {}, {}, {}, {}, false, false, {}, {}})
            << utc::instant(2026, 12, 21, 11) << false;
        // Here the sun flags are unset rather than false. Nothing is known about the sun, so the
        // clock decides.
        QTest::newRow("no sun answer, noon")
            << Context(BrisvaneDayCelestialContext{"2026-06-01", {}, {}, morning, {}, {}, {}, true, false}) << hours(0) << true;
    }

    void dayOrNight()
    {
        QFETCH(Context, context);
        QFETCH(Instant, now);
        QFETCH(bool, isDay);
        const auto s = parse(document({entry(now, plain)}), now, context).snapshot;
        QCOMPARE(s.isDay, isDay);
        // This works because the plain details have a cloud fraction of 0.25. Under full cloud
        // direct radiation would be 0 by day as well.
        QCOMPARE(s.directRadiation > 0, isDay);
        QCOMPARE(s.sunrise, context ? context->sunrise : std::nullopt);
        QCOMPARE(s.sunset, context ? context->sunset : std::nullopt);
        // Checks the clock rule on its own for each row, whatever the context says: day runs from
        // 06:00 up to but not including 19:00 in the calendar's zone.
        QCOMPARE(MetForecastResponse::clockIsDay(now, oslo),
                 toDateTime(now).toTimeZone(oslo.timeZone()).time().hour() >= 6 &&
                     toDateTime(now).toTimeZone(oslo.timeZone()).time().hour() < 19);
    }

    void symbols_data()
    {
        QTest::addColumn<QString>("symbol");
        QTest::addColumn<Condition>("condition");
        // The order of the checks matters: the name contains both rain and thunder, and thunder
        // has to win.
        QTest::newRow("rain and thunder") << "heavyrainandthunder" << Condition::thunder;
        // Sleet counts as snow here, and the text around the word does not matter.
        QTest::newRow("sleet") << "lightsleetshowers_night" << Condition::snow;
        QTest::newRow("snow") << "snow" << Condition::snow;
        QTest::newRow("drizzle") << "drizzle" << Condition::rain;
        QTest::newRow("upper case") << "LightRain" << Condition::rain;
        QTest::newRow("fog") << "fog" << Condition::fog;
        QTest::newRow("cloud") << "partlycloudy_day" << Condition::cloudy;
        QTest::newRow("none of them") << "fair_day" << Condition::clear;
        QTest::newRow("empty") << "" << Condition::clear;
    }

    void symbols()
    {
        QFETCH(QString, symbol);
        QFETCH(Condition, condition);
        QCOMPARE(MetForecastResponse::condition(symbol), condition);
    }

    void emptySeries()
    {
        // Calls `parsed` directly because the `parse` helper would end the run on this expected
        // error.
        const auto parsed = document({}).parsed(std::nullopt, base, oslo);
        QVERIFY(!parsed.ok());
        QCOMPARE(parsed.error(), AmbientWeatherError::missingForecast());
        QCOMPARE(parsed.error().message(), "MET Norway returned no usable forecast.");
    }

    // The whole fixture, two days in: today's sun facts, hours from 11:30 UTC on.
    void fixture()
    {
        QFile file(QStringLiteral(BRISVANE_TEST_FIXTURES "/weather/forecast-compact.json"));
        QVERIFY(file.open(QIODevice::ReadOnly));
        const auto decoded = decodeMetForecast(file.readAll());
        QVERIFY(decoded.ok());
        const Instant now = utc::instant(2026, 6, 3, 12, 0);
        const auto parsed =
            parse(decoded.value(), now, sunDay(utc::instant(2026, 6, 3, 1, 55), utc::instant(2026, 6, 3, 20, 36)));
        QCOMPARE(parsed.snapshot.updatedAt, now);
        QVERIFY(parsed.snapshot.isDay);
        // Of the fixture's 90 entries, 50 lie before the cut-off. Both numbers belong to the
        // stored file and change with it.
        QCOMPARE(parsed.forecast.size(), 90 - 50);
        QCOMPARE(parsed.forecast.front().time, utc::instant(2026, 6, 3, 12));
        // Ten places after 12:00 UTC comes midnight, so the entries are no longer hourly
        // throughout. This one has only a six-hour period: the window ends at 06:00 and the plain
        // precipitation stays 0.
        const auto &sixHourly = parsed.forecast.at(10);
        QCOMPARE(sixHourly.time, utc::instant(2026, 6, 4, 0));
        QCOMPARE(sixHourly.precipitation, 0.0);
        QCOMPARE(sixHourly.precipitationEnd, utc::instant(2026, 6, 4, 6));
        // The last entry has no symbol, so its condition is the cloudy default.
        QVERIFY(!parsed.forecast.back().symbolCode);
        QCOMPARE(parsed.forecast.back().condition, Condition::cloudy);
    }
};

QTEST_GUILESS_MAIN(ForecastParsingTest)
#include "tst_forecast_parsing.moc"
