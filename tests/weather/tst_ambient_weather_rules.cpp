/*
 * Checks the pure rules behind the ambient weather: coordinate rounding, when a check is due and
 * how long to wait for it, which celestial days are kept, which forecast hours are shown, and how
 * instants are stored as text. The functions take the present time or today's key as arguments, so
 * the tests need no clock, event loop or fixture. Two helpers build a day from its key and reduce
 * a list of days to its keys for comparison.
 */
#include "weather/model/AmbientWeatherRules.h"

#include <QTest>

using namespace brisvane;
using namespace brisvane::ambientWeather;

namespace {

// The noon flag defaults to true, which makes the day a known one. Passing nullopt leaves a day
// with nothing but its key.
BrisvaneDayCelestialContext day(const QString &key, std::optional<bool> noon = true)
{
    BrisvaneDayCelestialContext c;
    c.dateKey = key;
    c.solarNoonVisible = noon;
    return c;
}

// Keeps the order of the contexts, so a comparison also checks the sorting.
QStringList keys(const QList<BrisvaneDayCelestialContext> &contexts)
{
    QStringList out;
    for (const auto &c : contexts)
        out << c.dateKey;
    return out;
}

} // namespace

class TestAmbientWeatherRules : public QObject
{
    Q_OBJECT

private slots:
    void coordinatesRoundToFourDecimals_data()
    {
        QTest::addColumn<double>("degrees");
        QTest::addColumn<double>("rounded");
        QTest::newRow("down") << 59.91236 << 59.9124;
        QTest::newRow("up") << 59.91244 << 59.9124;
        // A tie in the fifth decimal goes away from zero, here to −33.8679 and not up to −33.8678.
        QTest::newRow("half away from zero") << -33.86785 << -33.8679;
        QTest::newRow("whole") << 12.0 << 12.0;
    }

    void coordinatesRoundToFourDecimals()
    {
        QFETCH(double, degrees);
        QFETCH(double, rounded);
        QCOMPARE(roundedCoordinate(degrees), rounded);
    }

    // While checking, the delay is what remains of 10800 seconds but at least 1: after 3600 it is
    // 7200, after 50000 it is 1. Without an earlier check it is the full interval, although the
    // check itself is already due.
    void checksAndDelays_data()
    {
        QTest::addColumn<bool>("checking");
        QTest::addColumn<std::optional<double>>("secondsSinceCheck");
        QTest::addColumn<bool>("due");
        QTest::addColumn<double>("delay");
        QTest::newRow("never checked") << true << std::optional<double>() << true << 10800.0;
        QTest::newRow("just now") << true << std::optional<double>(0) << false << 10800.0;
        QTest::newRow("one second short") << true << std::optional<double>(10799) << false << 1.0;
        QTest::newRow("exactly three hours") << true << std::optional<double>(10800) << true << 1.0;
        QTest::newRow("long ago") << true << std::optional<double>(50000) << true << 1.0;
        QTest::newRow("half way") << true << std::optional<double>(3600) << false << 7200.0;
        // A last check in the future is due at once, not three hours past it.
        QTest::newRow("in the future") << true << std::optional<double>(-5000) << true << 1.0;
        // Only one second of the interval remains here, yet the delay is 10800, because with
        // checking off the last check is not looked at.
        QTest::newRow("not checking") << false << std::optional<double>(10799) << false << 10800.0;
    }

    void checksAndDelays()
    {
        QFETCH(bool, checking);
        QFETCH(std::optional<double>, secondsSinceCheck);
        QFETCH(bool, due);
        QFETCH(double, delay);
        const Instant now = instantFromReferenceSeconds(800'000'000);
        // Stays empty for the row that was never checked, which differs from a check zero seconds
        // ago.
        std::optional<Instant> last;
        if (secondsSinceCheck)
            last = now - Seconds(*secondsSinceCheck);
        QCOMPARE(isCheckDue(last, now), due);
        QCOMPARE(automaticRefreshDelay(checking, last, now), delay);
    }

    void knownDaysHaveASunFlag()
    {
        QVERIFY(isKnownDay(day(QStringLiteral("2026-03-05"))));
        BrisvaneDayCelestialContext midnightOnly = day(QStringLiteral("2026-03-05"), std::nullopt);
        // The flag is false on purpose: what makes a day known is that a flag has an answer, not
        // that the answer is yes.
        midnightOnly.solarMidnightVisible = false;
        QVERIFY(isKnownDay(midnightOnly));
        BrisvaneDayCelestialContext timesOnly = day(QStringLiteral("2026-03-05"), std::nullopt);
        timesOnly.sunrise = instantFromReferenceSeconds(1);
        timesOnly.sunset = instantFromReferenceSeconds(2);
        // Sunrise and sunset without either flag do not make a day known.
        QVERIFY(!isKnownDay(timesOnly));
    }

    void mergingReplacesByDayAndSorts()
    {
        // Has the key of a stored day but the opposite noon flag, so the merged list shows which
        // of the two won.
        BrisvaneDayCelestialContext newer = day(QStringLiteral("2026-03-06"), false);
        const auto merged = mergedCelestialContexts({day(QStringLiteral("2026-03-07")), day(QStringLiteral("2026-03-06"))},
                                                    {newer, day(QStringLiteral("2026-03-05"))}, QStringLiteral("2026-03-05"));
        QCOMPARE(keys(merged), (QStringList{"2026-03-05", "2026-03-06", "2026-03-07"}));
        QCOMPARE(merged.at(1), newer);
    }

    void keepingTwelveDaysDropsTheFarthestFromToday()
    {
        // Today and tomorrow, ten days of the next month, and two days long past.
        QList<BrisvaneDayCelestialContext> stored{day(QStringLiteral("2026-01-02")), day(QStringLiteral("2026-01-20")),
                                                  day(QStringLiteral("2026-03-05")), day(QStringLiteral("2026-03-06"))};
        QList<BrisvaneDayCelestialContext> fetched;
        for (int d = 1; d <= 10; ++d)
            fetched << day(QStringLiteral("2026-04-%1").arg(d, 2, 10, QLatin1Char('0')));
        const QStringList kept = keys(mergedCelestialContexts(stored, fetched, QStringLiteral("2026-03-05")));
        QCOMPARE(kept.size(), 12);
        QVERIFY(kept.contains(QStringLiteral("2026-03-05")));
        QVERIFY(kept.contains(QStringLiteral("2026-03-06")));
        // 62 and 44 days back go; 36 days ahead stays.
        QVERIFY(!kept.contains(QStringLiteral("2026-01-02")));
        QVERIFY(!kept.contains(QStringLiteral("2026-01-20")));
        QVERIFY(kept.contains(QStringLiteral("2026-04-10")));

        // Thirteen days ahead of today: the last one goes, today stays.
        QList<BrisvaneDayCelestialContext> ahead;
        // The 5th to the 18th are 14 days. Cut to twelve, they end on the 16th.
        for (int d = 5; d <= 18; ++d)
            ahead << day(QStringLiteral("2026-03-%1").arg(d, 2, 10, QLatin1Char('0')));
        const QStringList keptAhead = keys(mergedCelestialContexts({}, ahead, QStringLiteral("2026-03-05")));
        QCOMPARE(keptAhead.first(), QStringLiteral("2026-03-05"));
        QCOMPARE(keptAhead.last(), QStringLiteral("2026-03-16"));
    }

    void hoursSharingATimeAreKeptOnce()
    {
        const auto hour = [](double at, double temperature) {
            BrisvaneWeatherForecastPoint p;
            p.time = instantFromReferenceSeconds(at);
            p.temperature = temperature;
            return p;
        };
        // The views key hours by time and take the first: the later twins are never shown.
        const QList<BrisvaneWeatherForecastPoint> forecast{hour(7200, 1), hour(3600, 2), hour(7200, 3), hour(7200, 4),
                                                           hour(10800, 5)};
        QCOMPARE(shownHours(forecast), (QList<BrisvaneWeatherForecastPoint>{hour(7200, 1), hour(3600, 2), hour(10800, 5)}));
        QCOMPARE(shownHours({}), QList<BrisvaneWeatherForecastPoint>());
    }

    void instantsReadBackExactly()
    {
        // The fraction matters: text with too few digits would read back as a slightly different
        // instant and fail the exact comparison.
        const Instant at = instantFromReferenceSeconds(787654321.123456);
        QCOMPARE(instantFromText(instantText(at)), std::optional(at));
        QVERIFY(!instantFromText(QStringLiteral("soon")));
        // Infinity can be read as a floating-point number but is no point in time, so it is
        // rejected like any other unusable text.
        QVERIFY(!instantFromText(QStringLiteral("inf")));
    }
};

QTEST_GUILESS_MAIN(TestAmbientWeatherRules)
#include "tst_ambient_weather_rules.moc"
