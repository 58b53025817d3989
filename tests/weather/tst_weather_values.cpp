/*
 * Checks the plain weather values: the texts and symbols of a condition, the strengths derived
 * from radiation and sun times, whether sun and moon are up, the JSON form, and the line that
 * tells where a forecast came from. No server or coroutine is involved; a test fills a value,
 * calls it and compares. Table-driven tests keep their rules in the rows of the matching _data
 * function, so a change of rule starts there. Times are written as hours from one fixed noon,
 * which keeps the results independent of the clock.
 */
#include "weather/BrisvaneAmbientSnapshot.h"
#include "weather/BrisvaneDayCelestialContext.h"
#include "weather/BrisvaneWeatherForecastPoint.h"
#include "weather/CalendarWeatherProvenance.h"

#include "core/DayKeys.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonParseError>
#include <QLocale>
#include <QTest>
#include <limits>

using namespace brisvane;
using Condition = BrisvaneAmbientSnapshot::Condition;

// Test columns carry their values as metatypes, so the types used in addColumn and QFETCH are
// declared here, outside the namespaces. Hours needs no line of its own, being another name for
// std::optional<Instant>.
Q_DECLARE_METATYPE(Condition)
Q_DECLARE_METATYPE(std::optional<Instant>)
Q_DECLARE_METATYPE(std::optional<bool>)
Q_DECLARE_METATYPE(Instant)
Q_DECLARE_METATYPE(CalendarWeatherProvenance)

namespace {

using Hours = std::optional<Instant>;
// Rows can be read as clock times in UTC counted from here: at(-6) is 06:00, at(8) is 20:00 and
// at(-11) is 01:00 on the same day.
const Instant noon = utc::instant(2026, 6, 1, 12);

// Hours may be negative and fractional: at(-6.75) is 24300 seconds before noon, that is 05:15.
Instant at(double hours) { return noon + Seconds(hours * 3600.0); }

// A sorted list can be compared as a whole, which catches a key too many as well as a missing one.
QStringList keys(const QJsonObject &o)
{
    QStringList k = o.keys();
    k.sort();
    return k;
}

// Sets all 14 fields that go to JSON, the two optional sun times included; tests start from it and
// then take a value away or spoil one.
BrisvaneAmbientSnapshot fullSnapshot()
{
    BrisvaneAmbientSnapshot s;
    s.condition = Condition::snow;
    s.temperature = -3.25;
    s.cloudCover = 0.875;
    s.shortwaveRadiation = 266.4;
    s.directRadiation = 70;
    s.windSpeed = 4.5;
    s.windDirection = 270;
    s.precipitation = 1.2;
    s.rain = 0;
    s.snowfall = 1.2;
    s.isDay = true;
    s.sunrise = at(-6.5);
    s.sunset = at(5.75);
    // The fraction of 123 microseconds would be lost by a writer that rounds to milliseconds, and
    // the round trip would then fail.
    s.updatedAt = instantFromReferenceSeconds(802'008'000.000123);
    return s;
}

} // namespace

class WeatherValuesTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void conditionTexts_data()
    {
        QTest::addColumn<Condition>("condition");
        QTest::addColumn<QString>("raw");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("emoji");
        QTest::addColumn<QString>("systemImage");
        // U+FE0F after the symbol asks for emoji presentation instead of a plain text glyph. It is
        // part of the expected string, so leaving it out fails the comparison even where both look
        // alike.
        QTest::newRow("clear") << Condition::clear << "clear"
                               << "Clear"
                               << "\u2600\uFE0F"
                               << "sun.max.fill";
        QTest::newRow("cloudy") << Condition::cloudy << "cloudy"
                                << "Cloudy"
                                << "\u2601\uFE0F"
                                << "cloud.fill";
        QTest::newRow("fog") << Condition::fog << "fog"
                             << "Fog"
                             << "\U0001F32B\uFE0F"
                             << "cloud.fog.fill";
        QTest::newRow("rain") << Condition::rain << "rain"
                              << "Rain"
                              << "\U0001F327\uFE0F"
                              << "cloud.rain.fill";
        QTest::newRow("snow") << Condition::snow << "snow"
                              << "Snow"
                              << "\U0001F328\uFE0F"
                              << "cloud.snow.fill";
        QTest::newRow("thunder") << Condition::thunder << "thunder"
                                 << "Thunder"
                                 << "\u26C8\uFE0F"
                                 << "cloud.bolt.rain.fill";
    }

    void conditionTexts()
    {
        QFETCH(Condition, condition);
        QFETCH(QString, raw);
        QFETCH(QString, title);
        QFETCH(QString, emoji);
        QFETCH(QString, systemImage);
        QCOMPARE(conditionToString(condition), raw);
        // Reads back the text checked just above, so that writing and reading cannot drift apart
        // unnoticed.
        QCOMPARE(conditionFromString(raw), condition);
        QCOMPARE(conditionTitle(condition), title);
        QCOMPARE(conditionEmoji(condition), emoji);
        QCOMPARE(conditionSystemImage(condition), systemImage);
        QCOMPARE(conditionFromString(title), std::nullopt); // only the raw form reads
    }

    void summary_data()
    {
        QTest::addColumn<Condition>("condition");
        QTest::addColumn<double>("temperature");
        QTest::addColumn<double>("wind");
        QTest::addColumn<QString>("text");
        // Temperature is rounded to a whole degree and wind to one decimal: 12.5 gives 13 and 3.44
        // gives 3.4.
        QTest::newRow("example") << Condition::clear << 12.5 << 3.44 << "Clear · 13° · 3.4 m/s";
        // -0.4 rounds to zero, which must appear without the minus sign that a negative zero would
        // bring.
        QTest::newRow("just below zero") << Condition::snow << -0.4 << 0.0 << "Snow · 0° · 0.0 m/s";
        QTest::newRow("half up") << Condition::rain << 2.5 << 10.0 << "Rain · 3° · 10.0 m/s";
        // Half degrees go away from zero, here -2.5 to -3. The wind follows another rule: 1.25 is
        // exact in binary and so a true tie, and it is written as 1.2.
        QTest::newRow("half down") << Condition::fog << -2.5 << 1.25 << "Fog · -3° · 1.2 m/s";
        // Infinity has no whole number to show, so two dashes take its place while the rest of the
        // line is written as usual.
        QTest::newRow("no whole number") << Condition::cloudy << std::numeric_limits<double>::infinity() << 1.0
                                         << "Cloudy · --° · 1.0 m/s";
    }

    void summary()
    {
        QFETCH(Condition, condition);
        QFETCH(double, temperature);
        QFETCH(double, wind);
        QFETCH(QString, text);
        QLocale::setDefault(QLocale(QLocale::German)); // the summary ignores the locale
        BrisvaneAmbientSnapshot s;
        s.condition = condition;
        s.temperature = temperature;
        s.windSpeed = wind;
        QCOMPARE(s.summary(), text);
        QLocale::setDefault(QLocale::c());
    }

    void sunlightStrength_data()
    {
        QTest::addColumn<double>("direct");
        QTest::addColumn<double>("shortwave");
        QTest::addColumn<double>("strength");
        // Direct light and shortwave each give a measure, and the larger one is taken. In
        // proportion to the last row 250 of direct light would give 0.5, so the 0.75 comes from
        // the shortwave value.
        QTest::newRow("shortwave wins") << 250.0 << 800.0 << 0.75;
        // The result stops at 1: in proportion to the last row, where 400 gives 0.8, 600 would
        // give 1.2.
        QTest::newRow("full direct") << 600.0 << 0.0 << 1.0;
        QTest::newRow("dark") << 0.0 << 0.0 << 0.0;
        QTest::newRow("direct wins") << 400.0 << 400.0 << 0.8;
    }

    void sunlightStrength()
    {
        QFETCH(double, direct);
        QFETCH(double, shortwave);
        QFETCH(double, strength);
        BrisvaneAmbientSnapshot s;
        s.directRadiation = direct;
        s.shortwaveRadiation = shortwave;
        // QCOMPARE allows doubles a small relative error, so a computed 0.8 need not match to the
        // last bit.
        QCOMPARE(s.sunlightStrength(), strength);
    }

    void daylightStrength_data()
    {
        QTest::addColumn<Hours>("sunrise");
        QTest::addColumn<Hours>("sunset");
        QTest::addColumn<bool>("isDay");
        QTest::addColumn<Instant>("when");
        QTest::addColumn<double>("strength");
        // Typed as Hours because the type streamed into a row has to match that of its column; a
        // bare at() would be an Instant, as the "when" column wants it.
        const Hours rise = at(-6), set = at(6);
        // At the very moment of sunrise the strength is already 0.34, neither 0 nor the full 1
        // that isDay alone would give. Sunset mirrors this.
        QTest::newRow("at sunrise") << rise << set << true << at(-6) << 0.34;
        // The twilight rows fit a straight line over 90 minutes: halfway through, the value is
        // 0.34 × (1 − 45/90) = 0.17, and at 90 minutes it reaches 0.
        QTest::newRow("45 minutes before sunrise") << rise << set << false << at(-6.75) << 0.17;
        QTest::newRow("90 minutes before sunrise") << rise << set << false << at(-7.5) << 0.0;
        // Beyond the twilight the value stays at 0. Five hours before sunrise the same line would
        // give 0.34 × (1 − 300/90), about −0.79.
        QTest::newRow("long before sunrise") << rise << set << false << at(-11) << 0.0;
        QTest::newRow("at sunset") << rise << set << true << at(6) << 0.34;
        QTest::newRow("45 minutes after sunset") << rise << set << false << at(6.75) << 0.17;
        QTest::newRow("midday") << rise << set << true << at(0) << 1.0;
        // With one sun time missing there is no curve to follow and isDay decides alone, whatever
        // the hour: 1 at 02:00 in this row, 0 at noon in the next.
        QTest::newRow("no sunset, day") << rise << Hours() << true << at(-10) << 1.0;
        QTest::newRow("no sunset, night") << rise << Hours() << false << at(0) << 0.0;
        // The times count only if sunset comes after sunrise. Here they are swapped, so isDay
        // decides; 14 hours past the later of them a curve would have given 0.
        QTest::newRow("sunset before sunrise") << set << rise << true << at(20) << 1.0;
        // Equal times do not count either: the result is the 0 of isDay and not the 0.34 of a
        // sunrise.
        QTest::newRow("sunset at sunrise") << rise << rise << false << at(-6) << 0.0;
    }

    void daylightStrength()
    {
        QFETCH(Hours, sunrise);
        QFETCH(Hours, sunset);
        QFETCH(bool, isDay);
        QFETCH(Instant, when);
        QFETCH(double, strength);
        BrisvaneAmbientSnapshot s;
        s.sunrise = sunrise;
        s.sunset = sunset;
        s.isDay = isDay;
        // The tolerance is absolute because some expected values are 0, where a relative
        // comparison leaves almost no room for error. On failure the computed value is printed.
        QVERIFY2(qAbs(s.daylightStrength(when) - strength) < 1e-9, qPrintable(QString::number(s.daylightStrength(when))));
    }

    void clearEnoughForMoon_data()
    {
        QTest::addColumn<Condition>("condition");
        QTest::addColumn<double>("cloudCover");
        QTest::addColumn<bool>("clear");
        // The limit itself still passes: 0.68 is clear enough and 0.69 is not.
        QTest::newRow("cloudy at the limit") << Condition::cloudy << 0.68 << true;
        QTest::newRow("cloudy above it") << Condition::cloudy << 0.69 << false;
        QTest::newRow("clear sky") << Condition::clear << 0.0 << true;
        // The condition can rule the moon out by itself; fog fails even with a cloud cover of 0,
        // and the rows after it fail at 0.1.
        QTest::newRow("fog") << Condition::fog << 0.0 << false;
        QTest::newRow("rain") << Condition::rain << 0.1 << false;
        QTest::newRow("snow") << Condition::snow << 0.1 << false;
        QTest::newRow("thunder") << Condition::thunder << 0.1 << false;
    }

    void clearEnoughForMoon()
    {
        QFETCH(Condition, condition);
        QFETCH(double, cloudCover);
        QFETCH(bool, clear);
        BrisvaneWeatherForecastPoint hour;
        hour.condition = condition;
        hour.cloudCover = cloudCover;
        QCOMPARE(hour.isClearEnoughForMoon(), clear);
    }

    void sunUp_data()
    {
        QTest::addColumn<Hours>("sunrise");
        QTest::addColumn<Hours>("sunset");
        QTest::addColumn<std::optional<bool>>("noon");
        QTest::addColumn<std::optional<bool>>("midnight");
        QTest::addColumn<Instant>("when");
        QTest::addColumn<bool>("up");
        const Hours rise = at(-6), set = at(6), none;
        const std::optional<bool> yes = true, no = false, unknown;
        // Day includes the instant of sunrise and excludes that of sunset, which is why this row
        // and the next differ.
        QTest::newRow("sunrise instant") << rise << set << unknown << unknown << at(-6) << true;
        QTest::newRow("sunset instant") << rise << set << unknown << unknown << at(6) << false;
        // Both flags say that the sun stays up, yet a usable pair of times outranks them, and
        // 05:00 is before sunrise.
        QTest::newRow("before sunrise") << rise << set << yes << yes << at(-7) << false;
        // A pair in the wrong order gives false even with both flags true. daylightStrength
        // differs here, as it turns to isDay in that case.
        QTest::newRow("sunset not after sunrise") << set << rise << yes << yes << at(0) << false;
        // With one time missing the other is ignored and the flags decide. The moment asked about,
        // 16:00 on the day before, lies ahead of the sunrise, but both flags are true and the sun
        // counts as up.
        QTest::newRow("midnight sun") << rise << none << yes << yes << at(-20) << true;
        // Both flags have to be known and true; an unknown one is not given the benefit of the
        // doubt.
        QTest::newRow("one flag unknown") << none << none << yes << unknown << at(0) << false;
        QTest::newRow("polar night") << none << none << no << no << at(0) << false;
        QTest::newRow("nothing known") << none << none << unknown << unknown << at(0) << false;
    }

    void sunUp()
    {
        QFETCH(Hours, sunrise);
        QFETCH(Hours, sunset);
        QFETCH(std::optional<bool>, noon);
        QFETCH(std::optional<bool>, midnight);
        QFETCH(Instant, when);
        QFETCH(bool, up);
        BrisvaneDayCelestialContext day;
        day.sunrise = sunrise;
        day.sunset = sunset;
        day.solarNoonVisible = noon;
        day.solarMidnightVisible = midnight;
        QCOMPARE(day.isDay(when), up);
    }

    void moonUp_data()
    {
        QTest::addColumn<Hours>("moonrise");
        QTest::addColumn<Hours>("moonset");
        QTest::addColumn<std::optional<bool>>("high");
        QTest::addColumn<std::optional<bool>>("low");
        QTest::addColumn<Instant>("when");
        QTest::addColumn<bool>("up");
        const Hours rise20 = at(8), set06 = at(-6), none;
        const std::optional<bool> yes = true, unknown;
        // Within one day the moon can set before it rises, here at 06:00 and 20:00. It is then up
        // before the first and from the second on, so 23:00 and 05:00 are up and noon is not. The
        // same order for the sun gives false.
        QTest::newRow("sets before it rises, late evening") << rise20 << set06 << unknown << unknown << at(11) << true;
        QTest::newRow("sets before it rises, early morning") << rise20 << set06 << unknown << unknown << at(-7) << true;
        QTest::newRow("sets before it rises, noon") << rise20 << set06 << unknown << unknown << at(0) << false;
        // The boundaries work as for the sun: at moonset the moon is already down, at moonrise
        // already up.
        QTest::newRow("sets before it rises, moonset") << rise20 << set06 << unknown << unknown << at(-6) << false;
        QTest::newRow("sets before it rises, moonrise") << rise20 << set06 << unknown << unknown << at(8) << true;
        QTest::newRow("rises then sets, between") << set06 << rise20 << unknown << unknown << at(0) << true;
        QTest::newRow("rises then sets, at moonset") << set06 << rise20 << unknown << unknown << at(8) << false;
        // A single known time is enough for the moon, unlike the sun, and it outranks the flags:
        // at 19:00, before the only moonrise, the moon is down although both are true.
        QTest::newRow("only moonrise, before") << rise20 << none << yes << yes << at(7) << false;
        QTest::newRow("only moonrise, from it") << rise20 << none << unknown << unknown << at(8) << true;
        QTest::newRow("only moonset, before") << none << set06 << unknown << unknown << at(-7) << true;
        // From a lone moonset on the moon is down, again in spite of both flags.
        QTest::newRow("only moonset, from it") << none << set06 << yes << yes << at(-6) << false;
        // The flags decide when neither time is known, and then both must be true, as the next row
        // shows.
        QTest::newRow("up all day") << none << none << yes << yes << at(0) << true;
        QTest::newRow("low unknown") << none << none << yes << unknown << at(0) << false;
    }

    void moonUp()
    {
        QFETCH(Hours, moonrise);
        QFETCH(Hours, moonset);
        QFETCH(std::optional<bool>, high);
        QFETCH(std::optional<bool>, low);
        QFETCH(Instant, when);
        QFETCH(bool, up);
        BrisvaneDayCelestialContext day;
        day.moonrise = moonrise;
        day.moonset = moonset;
        day.highMoonVisible = high;
        day.lowMoonVisible = low;
        QCOMPARE(day.isMoonAboveHorizon(when), up);
    }

    // Every value written and read back is equal, dates to the last bit, and only keys
    // holding a value are written.
    void jsonRoundTrip()
    {
        const BrisvaneAmbientSnapshot snapshot = fullSnapshot();
        const QJsonObject s = snapshot.toJson();
        QCOMPARE(
            keys(s),
            QStringList({"cloudCover", "condition", "directRadiation", "isDay", "precipitation", "rain", "shortwaveRadiation",
                         "snowfall", "sunrise", "sunset", "temperature", "updatedAt", "windDirection", "windSpeed"}));
        QCOMPARE(s.value("condition").toString(), "snow");
        QCOMPARE(s.value("updatedAt").toDouble(), 802'008'000.000123);
        // The object is turned into text and parsed again, since a loss of digits in printing
        // would not show in the object alone.
        const QByteArray bytes = QJsonDocument(s).toJson();
        QCOMPARE(BrisvaneAmbientSnapshot::fromJson(QJsonDocument::fromJson(bytes).object()), snapshot);
        BrisvaneAmbientSnapshot withoutSun = snapshot;
        withoutSun.sunrise.reset();
        withoutSun.sunset.reset();
        // An empty optional leaves its key out altogether instead of writing null.
        QVERIFY(!withoutSun.toJson().contains("sunrise"));
        QCOMPARE(BrisvaneAmbientSnapshot::fromJson(withoutSun.toJson()), withoutSun);

        BrisvaneWeatherForecastPoint hour;
        hour.time = at(1);
        hour.condition = Condition::rain;
        hour.temperature = 7.5;
        hour.precipitation = 0.4;
        hour.windSpeed = 3;
        hour.cloudCover = 1;
        QCOMPARE(keys(hour.toJson()),
                 QStringList({"cloudCover", "condition", "precipitation", "temperature", "time", "windSpeed"}));
        QCOMPARE(BrisvaneWeatherForecastPoint::fromJson(hour.toJson()), hour);
        hour.symbolCode = "lightrain";
        hour.thunderProbability = 2.5;
        hour.precipitationStart = at(1);
        hour.precipitationEnd = at(2);
        hour.precipitationAmount = 0.4;
        // These are the six keys from before plus the five optional ones just set.
        QCOMPARE(hour.toJson().size(), 11);
        QCOMPARE(BrisvaneWeatherForecastPoint::fromJson(hour.toJson()), hour);

        BrisvaneDayCelestialContext day;
        day.dateKey = "2026-06-01";
        // dateKey is written even when nothing else about the day is known.
        QCOMPARE(keys(day.toJson()), QStringList({"dateKey"}));
        QCOMPARE(BrisvaneDayCelestialContext::fromJson(day.toJson()), day);
        day.sunrise = at(-8);
        day.moonset = at(3);
        day.solarNoonVisible = true;
        day.lowMoonVisible = false;
        // lowMoonVisible is false and still written, because false is a known answer; the unknown
        // highMoonVisible has no key.
        QCOMPARE(keys(day.toJson()), QStringList({"dateKey", "lowMoonVisible", "moonset", "solarNoonVisible", "sunrise"}));
        QCOMPARE(BrisvaneDayCelestialContext::fromJson(day.toJson()), day);

        // The values go by position, and four of them are optional instants: the query, the
        // attempt, the model run and the hourly run. Swapping two of these, or reordering the
        // fields, would still compile.
        CalendarWeatherProvenance provenance{"Yr", at(0), std::nullopt, false, std::nullopt, at(-3)};
        QCOMPARE(keys(provenance.toJson()), QStringList({"hourlyInitializedAt", "provider", "queriedAt", "reused"}));
        QCOMPARE(CalendarWeatherProvenance::fromJson(provenance.toJson()), provenance);
    }

    void jsonReading_data()
    {
        QTest::addColumn<QByteArray>("type");
        QTest::addColumn<QByteArray>("document");
        QTest::addColumn<bool>("readable");
        // clang-format off
        const QByteArray snapshot = R"("condition":"rain","temperature":4,"cloudCover":1,"directRadiation":0,)"
                                    R"("windSpeed":2,"windDirection":90,"precipitation":1,"rain":1,"snowfall":0,)"
                                    R"("isDay":false,"updatedAt":800000000)";
        // The shared text lacks its braces and shortwaveRadiation, so that each row can add that
        // key, set it to null or leave it out. Missing sun times do no harm, as they are optional.
        QTest::newRow("snapshot without sun times") << QByteArray("snapshot") << "{" + snapshot + R"(,"shortwaveRadiation":0})" << true;
        // For an optional key null reads like absence, and a key the reader does not know is
        // passed over.
        QTest::newRow("snapshot with null sunrise, unknown key") << QByteArray("snapshot") << "{" + snapshot + R"(,"shortwaveRadiation":0,"sunrise":null,"extra":[1]})" << true;
        QTest::newRow("snapshot without shortwaveRadiation") << QByteArray("snapshot") << "{" + snapshot + "}" << false;
        // A required key must hold a value; null is no better than leaving it out.
        QTest::newRow("snapshot with null shortwaveRadiation") << QByteArray("snapshot") << "{" + snapshot + R"(,"shortwaveRadiation":null})" << false;
        // With its comma the replaced text matches only the value of condition. The key "rain" is
        // followed by a colon and stays as it is.
        QTest::newRow("snapshot with unknown condition") << QByteArray("snapshot") << "{" + QByteArray(snapshot).replace("\"rain\",", "\"hail\",") + R"(,"shortwaveRadiation":0})" << false;
        // Optional does not mean lenient: a value of the wrong type makes the whole snapshot
        // unreadable instead of leaving the sunset empty.
        QTest::newRow("snapshot with sunset as text") << QByteArray("snapshot") << "{" + snapshot + R"(,"shortwaveRadiation":0,"sunset":"2026-06-01T20:00:00Z"})" << false;
        // Kinds are not converted into each other: 0 does not pass for false, just as text does
        // not pass for a number or a flag in the rows below.
        QTest::newRow("snapshot with isDay as number") << QByteArray("snapshot") << "{" + QByteArray(snapshot).replace("false", "0") + R"(,"shortwaveRadiation":0})" << false;
        QTest::newRow("hour, six keys") << QByteArray("hour") << QByteArray(R"({"time":8e8,"condition":"fog","temperature":1,"precipitation":0,"windSpeed":0,"cloudCover":0.5})") << true;
        QTest::newRow("hour, nulls for optionals") << QByteArray("hour") << QByteArray(R"({"time":8e8,"condition":"fog","temperature":1,"precipitation":0,"windSpeed":0,"cloudCover":0.5,"symbolCode":null,"precipitationAmount":null})") << true;
        QTest::newRow("hour without cloudCover") << QByteArray("hour") << QByteArray(R"({"time":8e8,"condition":"fog","temperature":1,"precipitation":0,"windSpeed":0})") << false;
        QTest::newRow("hour with text time") << QByteArray("hour") << QByteArray(R"({"time":"8e8","condition":"fog","temperature":1,"precipitation":0,"windSpeed":0,"cloudCover":0.5})") << false;
        QTest::newRow("day, key only") << QByteArray("day") << QByteArray(R"({"dateKey":"2026-06-01"})") << true;
        QTest::newRow("day without key") << QByteArray("day") << QByteArray(R"({"sunrise":8e8})") << false;
        QTest::newRow("day with flag as text") << QByteArray("day") << QByteArray(R"({"dateKey":"2026-06-01","highMoonVisible":"true"})") << false;
        QTest::newRow("provenance, provider only") << QByteArray("provenance") << QByteArray(R"({"provider":"Yr"})") << true;
        QTest::newRow("provenance with null provider") << QByteArray("provenance") << QByteArray(R"({"provider":null})") << false;
        // clang-format on
    }

    void jsonReading()
    {
        QFETCH(QByteArray, type);
        QFETCH(QByteArray, document);
        QFETCH(bool, readable);
        QJsonParseError error;
        const QJsonObject o = QJsonDocument::fromJson(document, &error).object();
        // The document itself has to parse, or a slip in a row would look like a refused value and
        // let a "false" row pass for the wrong reason.
        QCOMPARE(error.error, QJsonParseError::NoError);
        bool read = false;
        if (type == "snapshot") {
            read = BrisvaneAmbientSnapshot::fromJson(o).has_value();
        } else if (type == "hour") {
            const auto hour = BrisvaneWeatherForecastPoint::fromJson(o);
            read = hour.has_value();
            if (hour) {
                // In both readable hour rows the optionals end up empty, whether their keys are
                // missing or null, and writing the hour again gives just the six required keys.
                QVERIFY(!hour->symbolCode && !hour->thunderProbability && !hour->precipitationStart && !hour->precipitationEnd &&
                        !hour->precipitationAmount);
                QCOMPARE(hour->toJson().size(), 6);
            }
        } else if (type == "day") {
            read = BrisvaneDayCelestialContext::fromJson(o).has_value();
        } else {
            read = CalendarWeatherProvenance::fromJson(o).has_value();
        }
        QCOMPARE(read, readable);
    }

    void nonFiniteValuesAreNotWritable()
    {
        BrisvaneAmbientSnapshot snapshot = fullSnapshot();
        QVERIFY(snapshot.isJsonWritable());
        // JSON has no notation for NaN or infinity, so such a value could not be read back;
        // isJsonWritable() lets a caller find out before writing.
        snapshot.windDirection = std::numeric_limits<double>::quiet_NaN();
        QVERIFY(!snapshot.isJsonWritable());
        BrisvaneWeatherForecastPoint hour;
        QVERIFY(hour.isJsonWritable());
        // An optional field takes part in the check once it holds a value.
        hour.precipitationAmount = std::numeric_limits<double>::infinity();
        QVERIFY(!hour.isJsonWritable());
        BrisvaneDayCelestialContext day;
        // Dates are written as a number of seconds, so an infinite one is as unwritable as any
        // other infinite number.
        day.moonrise = instantFromReferenceSeconds(std::numeric_limits<double>::infinity());
        QVERIFY(!day.isJsonWritable());
        // Empty optionals do not stand in the way, since their keys are left out.
        CalendarWeatherProvenance provenance{"Yr", std::nullopt, std::nullopt, std::nullopt, std::nullopt, std::nullopt};
        QVERIFY(provenance.isJsonWritable());
    }

    void provenanceSummary_data()
    {
        QTest::addColumn<CalendarWeatherProvenance>("provenance");
        QTest::addColumn<QString>("text");
        const Hours none;
        const std::optional<bool> unknown;
        // A missing query time is stated in words, whereas the other unknown parts are simply left
        // out.
        QTest::newRow("nothing known") << CalendarWeatherProvenance{"Yr", none, none, unknown, none, none}
                                       << "Yr · query time unknown";
        // A reused flag of false adds nothing to the line, the same as an unknown one; only true
        // is mentioned.
        QTest::newRow("not reused") << CalendarWeatherProvenance{"Yr", at(-2), none, false, none, none}
                                    << "Yr · queried 2 hours ago";
        // Ages are counted back from noon: 0.25 hours reads as 15 minutes and 24 hours as
        // yesterday. The parts keep this order, with the last attempt at the end.
        QTest::newRow("everything") << CalendarWeatherProvenance{"Zaz", at(-0.25), at(-24), true, at(-3), at(-1)}
                                    << "Zaz · queried 15 minutes ago · reused · model 3 hours ago"
                                       " · hourly model 1 hour ago · last attempt yesterday";
        // Equal times are not told twice: the hourly run matches the model run and the attempt
        // matches the query, so both parts are dropped.
        QTest::newRow("same runs and attempt") << CalendarWeatherProvenance{"Zaz", at(-0.25), at(-0.25), unknown, at(-3), at(-3)}
                                               << "Zaz · queried 15 minutes ago · model 3 hours ago";
        // Without a model run and a query time there is nothing to match, so the hourly run and
        // the attempt are both shown. An attempt at noon itself reads as now.
        QTest::newRow("hourly run only") << CalendarWeatherProvenance{"Zaz", none, at(0), unknown, none, at(-1)}
                                         << "Zaz · query time unknown · hourly model 1 hour ago · last attempt now";
    }

    void provenanceSummary()
    {
        QFETCH(CalendarWeatherProvenance, provenance);
        QFETCH(QString, text);
        // The moment and the locale are passed in, so the phrases depend neither on the clock nor
        // on the settings of the machine.
        QCOMPARE(provenance.summary(noon, QLocale(QLocale::English, QLocale::UnitedStates)), text);
    }
};

QTEST_GUILESS_MAIN(WeatherValuesTest)
#include "tst_weather_values.moc"
