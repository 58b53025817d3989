/*
 * Pins the rules that decide whether sky settings are acceptable, how they are written to and read
 * from JSON, and when the timeline guides should be dark over the background. Small builders above
 * the test class start from valid values, so a row states just the detail it varies. The guide
 * tests go through three sources of the answer in turn: the custom points, the local clock when
 * there is no weather snapshot, and the daylight in a snapshot. Local times are read in a fixed
 * New York calendar, not in the machine's own zone.
 */
#include "preferences/BrisvaneBackgroundConfiguration.h"
#include "preferences/BrisvaneBackgroundRecord.h"
#include "preferences/BrisvaneSkyPreferences.h"

#include <QJsonObject>
#include <QTest>
#include <QTimeZone>
#include <numbers>

using namespace brisvane;

namespace {

// The defaults form a valid point: eight hex digits and a position in the middle of the 0 to 1
// range.
BrisvaneBackgroundColorPoint point(const QString &id, const QString &hex = QStringLiteral("171342FF"), double x = 0.5,
                                   double y = 0.5)
{
    return {id, hex, x, y};
}

BrisvaneBackgroundPreset preset(const QString &id, const QString &name = QStringLiteral("Mine"))
{
    return {id, name, {point(QStringLiteral("p"))}, 0.5, 0.5, false};
}

// Copies the fresh settings, lets the callable edit the copy in place, and returns it. The
// callable must take its argument by reference, or its edits are lost.
template <typename Change>
BrisvaneSkyPreferences sky(Change change)
{
    BrisvaneSkyPreferences value = freshBackgroundState();
    change(value);
    return value;
}

// Ids count up from "0", so they are unique and a list can be refused for its length alone.
QList<BrisvaneBackgroundColorPoint> points(int count)
{
    QList<BrisvaneBackgroundColorPoint> out;
    for (int i = 0; i < count; ++i)
        out << point(QString::number(i));
    return out;
}

QList<BrisvaneBackgroundPreset> presets(int count)
{
    QList<BrisvaneBackgroundPreset> out;
    for (int i = 0; i < count; ++i)
        out << preset(QString::number(i));
    return out;
}

const CivilCalendar newYork(QTimeZone("America/New_York"));

} // namespace

class TestSkyPreferences : public QObject
{
    Q_OBJECT

private slots:
    void validation_data()
    {
        QTest::addColumn<BrisvaneSkyPreferences>("value");
        QTest::addColumn<bool>("valid");
        const double nan = std::numeric_limits<double>::quiet_NaN();
        QTest::newRow("fresh settings") << freshBackgroundState() << true;
        QTest::newRow("no points") << sky([](auto &s) { s.points.clear(); }) << false;
        // Lists of one to eight points are accepted, and ids must be unique and not empty.
        QTest::newRow("eight points") << sky([](auto &s) { s.points = points(8); }) << true;
        QTest::newRow("nine points") << sky([](auto &s) { s.points = points(9); }) << false;
        QTest::newRow("two points, one id") << sky([](auto &s) { s.points = {point("a"), point("a")}; }) << false;
        QTest::newRow("empty point id") << sky([](auto &s) { s.points = {point("")}; }) << false;
        // Point ids are not trimmed before the emptiness check, unlike preset names, where blanks
        // alone are refused below.
        QTest::newRow("blank point id counts") << sky([](auto &s) { s.points = {point(" ")}; }) << true;
        QTest::newRow("lower-case hex") << sky([](auto &s) { s.points = {point("a", "ff0000ff")}; }) << true;
        // Eight characters in all, but the hash is not a hex digit; a length check by itself would
        // let this through.
        QTest::newRow("hash and seven digits") << sky([](auto &s) { s.points = {point("a", "#FF0000F")}; }) << false;
        QTest::newRow("six digits") << sky([](auto &s) { s.points = {point("a", "FF0000")}; }) << false;
        QTest::newRow("nine digits") << sky([](auto &s) { s.points = {point("a", "FF0000FFF")}; }) << false;
        // U+0661 is a decimal digit to Unicode-aware checks, so the test for hex digits has to be
        // limited to ASCII.
        QTest::newRow("non-ASCII digit") << sky([](auto &s) { s.points = {point("a", QString::fromUtf8("FF0000F\u0661"))}; })
                                         << false;
        QTest::newRow("point at x 1, y 0") << sky([](auto &s) { s.points = {point("a", "FF0000FF", 1, 0)}; }) << true;
        QTest::newRow("point past the edge") << sky([](auto &s) { s.points = {point("a", "FF0000FF", 1.0001, 0)}; }) << false;
        // NaN fails ordinary comparisons, so a check written as x < 0 or x > 1 would accept it.
        QTest::newRow("point at NaN") << sky([&](auto &s) { s.points = {point("a", "FF0000FF", nan, 0)}; }) << false;
        QTest::newRow("contrast 0") << sky([](auto &s) { s.contrast = 0; }) << true;
        QTest::newRow("contrast 1") << sky([](auto &s) { s.contrast = 1; }) << true;
        QTest::newRow("contrast -0.01") << sky([](auto &s) { s.contrast = -0.01; }) << false;
        QTest::newRow("texture infinite") << sky([](auto &s) { s.texture = std::numeric_limits<double>::infinity(); }) << false;
        QTest::newRow("lower-case accent") << sky([](auto &s) { s.sumarAccentHexRGBA = "45dec2ff"; }) << true;
        QTest::newRow("six-digit accent") << sky([](auto &s) { s.winterAccentHexRGBA = "45DEC2"; }) << false;
        QTest::newRow("100 presets") << sky([](auto &s) { s.customPresets = presets(100); }) << true;
        QTest::newRow("101 presets") << sky([](auto &s) { s.customPresets = presets(101); }) << false;
        QTest::newRow("two presets, one id") << sky([](auto &s) { s.customPresets = {preset("x"), preset("x")}; }) << false;
        QTest::newRow("preset flagged built-in") << sky([](auto &s) {
            auto p = preset("x");
            p.isBuiltIn = true;
            s.customPresets = {p};
        }) << false;
        QTest::newRow("preset without id") << sky([](auto &s) { s.customPresets = {preset("")}; }) << false;
        QTest::newRow("preset named with blanks") << sky([](auto &s) { s.customPresets = {preset("x", " \n ")}; }) << false;
        QTest::newRow("preset name of 100") << sky([](auto &s) { s.customPresets = {preset("x", QString(100, u'n'))}; }) << true;
        QTest::newRow("preset name of 101") << sky([](auto &s) { s.customPresets = {preset("x", QString(101, u'n'))}; }) << false;
        // The length is taken before trimming: 1 + 100 + 1 = 102 is refused although the trimmed
        // name would fit.
        QTest::newRow("name of 100 padded to 102")
            << sky([](auto &s) { s.customPresets = {preset("x", " " + QString(100, u'n') + " ")}; }) << false;
        QTest::newRow("preset without points") << sky([](auto &s) {
            auto p = preset("x");
            p.points.clear();
            s.customPresets = {p};
        }) << false;
        QTest::newRow("preset texture 2") << sky([](auto &s) {
            auto p = preset("x");
            p.texture = 2;
            s.customPresets = {p};
        }) << false;
    }

    void validation()
    {
        QFETCH(BrisvaneSkyPreferences, value);
        QFETCH(bool, valid);
        // validate returns an optional error, so an empty result means valid.
        QCOMPARE(!value.validate().has_value(), valid);
    }

    void accountFormRoundTripsAndNeedsEveryKey()
    {
        const auto value = sky([](auto &s) {
            s.source = BrisvaneBackgroundSource::custom;
            s.starfieldMode = BrisvaneStarfieldMode::always;
            s.showsRavens = false;
            s.customPresets = {preset("x")};
        });
        const auto json = writeSkyPreferences(value);
        QVERIFY(json);
        QCOMPARE(json->value(QStringLiteral("starfieldMode")).toString(), QStringLiteral("always"));
        const auto back = readSkyPreferences(*json);
        QVERIFY(back.ok());
        QCOMPARE(back.value(), value);

        // Drops one key at a time from the full object. The key name is the failure message, which
        // tells which one was wrongly treated as optional.
        for (const QString &key : json->keys()) {
            QJsonObject missing = *json;
            missing.remove(key);
            QVERIFY2(!readSkyPreferences(missing).ok(), qPrintable(key));
        }
        QJsonObject badSource = *json;
        badSource.insert(QStringLiteral("source"), QStringLiteral("sunset"));
        QVERIFY(!readSkyPreferences(badSource).ok());
    }

    void darkGuidesOverTheCustomSky_data()
    {
        QTest::addColumn<QStringList>("colours");
        QTest::addColumn<bool>("dark");
        QTest::newRow("one light point") << QStringList{"171342FF", "8FC98EFF"} << true;
        QTest::newRow("only dark points") << QStringList{"171342FF", "1E817BFF"} << false;
        QTest::newRow("no points") << QStringList{} << false;
        QTest::newRow("unreadable is black") << QStringList{"zz"} << false;
    }

    void darkGuidesOverTheCustomSky()
    {
        QFETCH(QStringList, colours);
        QFETCH(bool, dark);
        BrisvaneBackgroundConfiguration configuration;
        configuration.source = BrisvaneBackgroundSource::custom;
        for (const QString &hex : colours)
            configuration.points << point(hex, hex);
        // The instant is the same for all rows, so the differing results come from the colours and
        // not from the clock.
        QCOMPARE(configuration.prefersDarkTimelineGuides(std::nullopt, utc::instant(2026, 1, 1), newYork), dark);
    }

    void darkGuidesByTheClock_data()
    {
        QTest::addColumn<int>("hour");
        QTest::addColumn<int>("minute");
        QTest::addColumn<bool>("dark");
        // Each pair straddles a limit: dark guides start at 07:00 exactly and stop at 19:00
        // exactly.
        QTest::newRow("06:59") << 6 << 59 << false;
        QTest::newRow("07:00") << 7 << 0 << true;
        QTest::newRow("18:59") << 18 << 59 << true;
        QTest::newRow("19:00") << 19 << 0 << false;
    }

    void darkGuidesByTheClock()
    {
        QFETCH(int, hour);
        QFETCH(int, minute);
        QFETCH(bool, dark);
        const BrisvaneBackgroundConfiguration configuration;
        // With the default source and no snapshot, the local hour decides. New York is four hours
        // behind UTC in July, so 07:00 there is 11:00 UTC, and reading the hour in another zone
        // would move the limits.
        QCOMPARE(configuration.prefersDarkTimelineGuides(std::nullopt, *newYork.instant({2026, 7, 1}, hour, minute), newYork),
                 dark);
    }

    void darkGuidesByTheWeather()
    {
        const BrisvaneBackgroundConfiguration configuration;
        const Instant noon = utc::instant(2026, 7, 1, 12);
        BrisvaneAmbientSnapshot snapshot;
        snapshot.isDay = true; // no sun times: daylight 1, sunlight 0 gives 0.62
        QVERIFY(configuration.prefersDarkTimelineGuides(snapshot, noon, newYork));

        // Daylight 0.5 between sunrise and sunset gives 0.31.
        const double f = std::asin(std::pow((0.5 - 0.34) / 0.66, 1 / 0.72)) / std::numbers::pi;
        // f is the elapsed share of the day at which 0.34 + 0.66 × sin(πf)^0.72 equals 0.5, about
        // 0.0446. With a day of 36000 seconds, sunrise falls about 1606 seconds, or 27 minutes,
        // before noon.
        snapshot.sunrise = noon - Seconds(f * 36000);
        snapshot.sunset = snapshot.sunrise.value() + Seconds(36000);
        // Confirms the inverted formula first, so a change to the daylight curve shows up here and
        // not as a puzzling result in the next line.
        QVERIFY(qAbs(snapshot.daylightStrength(noon) - 0.5) < 1e-9);
        QVERIFY(!configuration.prefersDarkTimelineGuides(snapshot, noon, newYork));
    }
};

QTEST_GUILESS_MAIN(TestSkyPreferences)
#include "tst_skypreferences.moc"
