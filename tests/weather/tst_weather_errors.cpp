/*
 * Checks the sentence shown for each kind of weather error, and the civil day that an instant
 * falls on in different time zones. Both tables run through a _data slot and its partner of the
 * same name. The final slot relies on the process running in New York time, since it calls dayKey
 * without a calendar.
 */
#include "core/CivilCalendar.h"
#include "weather/AmbientWeatherError.h"

#include <QTest>
#include <QTimeZone>

using namespace brisvane;

// Lets the error travel in a QVariant, which is how QTest stores the columns of a table.
Q_DECLARE_METATYPE(AmbientWeatherError)

class WeatherErrorsTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void messages_data()
    {
        QTest::addColumn<AmbientWeatherError>("error");
        QTest::addColumn<QString>("message");
        QTest::newRow("http 503") << AmbientWeatherError::httpStatus(503) << "Weather request failed (503).";
        // A status of 0 gets no wording of its own and is printed like any other number.
        QTest::newRow("not http") << AmbientWeatherError::httpStatus(0) << "Weather request failed (0).";
        QTest::newRow("address") << AmbientWeatherError::invalidURL() << "Could not build weather request.";
        QTest::newRow("bad answer") << AmbientWeatherError::badResponse() << "The weather service returned an invalid response.";
        QTest::newRow("no forecast") << AmbientWeatherError::missingForecast() << "MET Norway returned no usable forecast.";
    }

    void messages()
    {
        QFETCH(AmbientWeatherError, error);
        QFETCH(QString, message);
        QCOMPARE(error.message(), message);
    }

    void civilDayKey_data()
    {
        QTest::addColumn<QString>("zone");
        QTest::addColumn<QString>("key");
        // 2026-03-06 03:30 UTC
        QTest::newRow("New York, still the 5th") << "America/New_York"
                                                 << "2026-03-05";
        QTest::newRow("UTC") << "UTC"
                             << "2026-03-06";
        QTest::newRow("Kathmandu") << "Asia/Kathmandu"
                                   << "2026-03-06";
        // Apia is 13 hours ahead of UTC, so it is 16:30 on the 6th there, while Honolulu, 10 hours
        // behind, is at 17:30 on the 5th.
        QTest::newRow("Apia") << "Pacific/Apia"
                              << "2026-03-06";
        QTest::newRow("Honolulu") << "Pacific/Honolulu"
                                  << "2026-03-05";
    }

    void civilDayKey()
    {
        QFETCH(QString, zone);
        QFETCH(QString, key);
        const Instant t = utc::instant(2026, 3, 6, 3, 30);
        QCOMPARE(dayKey(t, CivilCalendar(QTimeZone(zone.toLatin1()))), key);
        QCOMPARE(dayString(t), "2026-03-06"); // the projection's key stays in UTC
    }

    // The test runs in New York: without a calendar the user's own is taken.
    void defaultCalendarIsTheUsers()
    {
        QCOMPARE(dayKey(utc::instant(2026, 3, 6, 3, 30)), "2026-03-05");
        // 05:00 UTC is exactly midnight in New York, the first instant of the new day.
        QCOMPARE(dayKey(utc::instant(2026, 3, 6, 5, 0)), "2026-03-06");
        // Years below 1000 are padded to four digits, which keeps the keys in date order when
        // sorted as text.
        QCOMPARE(dayKey(utc::instant(999, 1, 1, 12), CivilCalendar::utc()), "0999-01-01");
    }
};

QTEST_GUILESS_MAIN(WeatherErrorsTest)
#include "tst_weather_errors.moc"
