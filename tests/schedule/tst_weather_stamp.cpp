/*
 * Checks what a weather stamp derives from one hour's forecast: the rounded temperature text, the
 * spoken label and the art handed to the sky icon. A data table drives both texts with night
 * passed in explicitly. The last test calls the label without that argument, so the stamp has to
 * work out night by itself, first from the symbol code and then from the sun times of a celestial
 * context.
 */
#include "weather/WeatherStampValues.h"

#include <QTest>
#include <limits>

using namespace brisvane;
using Condition = BrisvaneAmbientSnapshot::Condition;

// QTest columns and QFETCH store their values through Qt's metatype system. The macro has to stand
// at global scope, outside any namespace.
Q_DECLARE_METATYPE(BrisvaneAmbientSnapshot::Condition)

class WeatherStampTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void temperatureAndLabel_data()
    {
        QTest::addColumn<double>("temperature");
        QTest::addColumn<Condition>("condition");
        QTest::addColumn<bool>("night");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("label");
        QTest::newRow("half up, at night") << 11.5 << Condition::clear << true << "12°"
                                           << "Night, Clear, 12 degrees";
        // Halves round away from zero: -2.5 gives -3 and 2.5 gives 3. Taking floor(t + 0.5) would
        // fail here with -2, and rounding halves to even would fail the next row with 2.
        QTest::newRow("half below zero") << -2.5 << Condition::snow << false << "-3°"
                                         << "Snow, -3 degrees";
        QTest::newRow("half above zero") << 2.5 << Condition::cloudy << false << "3°"
                                         << "Cloudy, 3 degrees";
        // The rounded value must lose its sign: a negative zero printed as "-0°" would fail both
        // columns.
        QTest::newRow("just below zero") << -0.4 << Condition::rain << false << "0°"
                                         << "Rain, 0 degrees";
        QTest::newRow("fog") << 7.49 << Condition::fog << false << "7°"
                             << "Fog, 7 degrees";
        QTest::newRow("thunder at night") << 19.0 << Condition::thunder << true << "19°"
                                          << "Night, Thunder, 19 degrees";
        // Without a whole number to show, dashes take its place while the condition is still
        // named. 1e300 in the next row is finite but far beyond any integer type, so a check for
        // NaN alone is not enough.
        QTest::newRow("not a number") << std::numeric_limits<double>::quiet_NaN() << Condition::clear << false << "--°"
                                      << "Clear, -- degrees";
        QTest::newRow("too large for a whole number") << 1e300 << Condition::clear << false << "--°"
                                                      << "Clear, -- degrees";
    }

    void temperatureAndLabel()
    {
        QFETCH(double, temperature);
        QFETCH(Condition, condition);
        QFETCH(bool, night);
        QFETCH(QString, text);
        QFETCH(QString, label);
        WeatherStampValues stamp;
        stamp.hour.temperature = temperature;
        stamp.hour.condition = condition;
        QCOMPARE(stamp.temperatureText(), text);
        QCOMPARE(stamp.accessibilityLabel(night), label);
    }

    // The stamp words night as its sky icon draws it, and hands the icon its own inputs.
    void nightIsTheIconsReading()
    {
        WeatherStampValues stamp;
        stamp.hour.time = instantFromReferenceSeconds(12 * 3600); // noon UTC
        stamp.hour.temperature = 4;
        // With no celestial context set yet, the "_night" ending decides, although the hour is
        // noon UTC.
        stamp.hour.symbolCode = QStringLiteral("clearsky_night");
        stamp.observesScrollVisibility = false;
        QCOMPARE(stamp.accessibilityLabel(), QStringLiteral("Night, Clear, 4 degrees"));
        BrisvaneDayCelestialContext day;
        day.sunrise = instantFromReferenceSeconds(6 * 3600);
        day.sunset = instantFromReferenceSeconds(20 * 3600);
        // Noon, 43200 s, lies between sunrise at 21600 s and sunset at 72000 s, so the context now
        // overrules the unchanged night symbol.
        stamp.celestialContext = day;
        QCOMPARE(stamp.accessibilityLabel(), QStringLiteral("Clear, 4 degrees"));
        const HourlyWeatherArt art = stamp.art();
        QCOMPARE(art.hour, stamp.hour);
        QCOMPARE(art.celestialContext, stamp.celestialContext);
        QVERIFY(!art.observesScrollVisibility);
        // The test sets neither of these on the stamp: they are what art() supplies by itself.
        QVERIFY(art.automaticallyMarksSunEvents);
        QVERIFY(!art.sunEvent);
    }
};

QTEST_GUILESS_MAIN(WeatherStampTest)
#include "tst_weather_stamp.moc"
