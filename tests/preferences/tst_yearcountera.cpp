/*
 * Checks the year number an era shows at a given instant, its label, the built-in eras and the
 * JSON form of an era. The count is the calendar year minus the start year, plus one if the era
 * starts at one, minus one while that year's rollover has not been reached. Rollover is judged by
 * the local date in the calendar passed in, so the time zone matters. The helpers above the class
 * build the eras and instants that the rows compare.
 */
#include "preferences/YearCountEra.h"

#include <QJsonObject>
#include <QJsonValue>
#include <QTest>
#include <QTimeZone>

using namespace brisvane;

namespace {

const CivilCalendar newYork(QTimeZone("America/New_York"));

// Looks a built-in era up by id. An unknown id gives an empty era and no error, so a misspelt id
// shows up as a wrong result further on.
YearCountEra preset(const QString &id)
{
    for (const auto &era : yearCountPresets())
        if (era.id == id)
            return era;
    return {};
}

YearCountEra userEra(qint64 year, qint64 month, qint64 day, YearCountRollover rollover, bool startsAtOne)
{
    return {QStringLiteral("custom-X"), QStringLiteral("Mine"), year, month, day, rollover, startsAtOne, QString(), false};
}

// Dereferences an optional, so callers must pass a date and a local time that exist in that zone.
Instant at(const CivilCalendar &calendar, qint64 y, int m, int d, int hour = 0, int minute = 0, double second = 0)
{
    return *calendar.instant(CivilDate{y, m, d}, hour, minute, second);
}

} // namespace

class TestYearCountEra : public QObject
{
    Q_OBJECT

private slots:
    void yearNumbers_data()
    {
        QTest::addColumn<YearCountEra>("era");
        QTest::addColumn<qint64>("instantMs");
        QTest::addColumn<qint64>("expected");
        const auto ms = [](Instant t) { return qint64(std::llround(unixSeconds(t) * 1000)); };
        const auto leapDay = userEra(2000, 2, 29, YearCountRollover::anniversary, true);

        // Counted from 11 March 2020: 2026 − 2020 + 1 = 7, less one until that date comes round,
        // so 6 here.
        QTest::newRow("covid the day before its anniversary") << preset("covid") << ms(at(newYork, 2026, 3, 10, 12)) << qint64(6);
        QTest::newRow("covid one second before midnight")
            << preset("covid") << ms(at(newYork, 2026, 3, 10, 23, 59, 59)) << qint64(6);
        QTest::newRow("covid at local midnight of its anniversary")
            << preset("covid") << ms(at(newYork, 2026, 3, 11)) << qint64(7);
        QTest::newRow("althing the day before first summer day")
            << preset("althing") << ms(at(newYork, 2026, 4, 22, 18)) << qint64(1096);
        // The rollover date moves from year to year: in 2026 it is 23 April, and 2026 − 930 + 1 =
        // 1097 from then on.
        QTest::newRow("althing on first summer day") << preset("althing") << ms(at(newYork, 2026, 4, 23)) << qint64(1097);
        QTest::newRow("jesus is the calendar year") << preset("jesus") << ms(at(newYork, 2026, 1, 1)) << qint64(2026);
        QTest::newRow("us before the fourth of july") << preset("us") << ms(at(newYork, 2026, 7, 3)) << qint64(250);
        QTest::newRow("counting from zero in the start year")
            << userEra(2026, 1, 1, YearCountRollover::januaryFirst, false) << ms(at(newYork, 2026, 12, 31)) << qint64(0);
        // 2025 − 2026 = −1: years before the start run straight on through zero and below.
        QTest::newRow("counting from zero the year before")
            << userEra(2026, 1, 1, YearCountRollover::januaryFirst, false) << ms(at(newYork, 2025, 6, 1)) << qint64(-1);
        // 2026 − 2020 + 1 = 7. If the stored 31 December counted, the answer on 1 January would be
        // 6.
        QTest::newRow("month and day ignored at january first")
            << userEra(2020, 12, 31, YearCountRollover::januaryFirst, true) << ms(at(newYork, 2026, 1, 1)) << qint64(7);
        // A common year has no 29 February, so the era waits until 1 March: 2027 − 2000 + 1 = 28,
        // less one on the 28th.
        QTest::newRow("leap-day era, common year, 28 February") << leapDay << ms(at(newYork, 2027, 2, 28, 23)) << qint64(27);
        QTest::newRow("leap-day era, common year, 1 March") << leapDay << ms(at(newYork, 2027, 3, 1)) << qint64(28);
        QTest::newRow("leap-day era, leap year, 28 February") << leapDay << ms(at(newYork, 2028, 2, 28, 23)) << qint64(28);
        QTest::newRow("leap-day era, leap year, 29 February") << leapDay << ms(at(newYork, 2028, 2, 29)) << qint64(29);
        QTest::newRow("a date far before the start is not clamped")
            << userEra(3000, 1, 1, YearCountRollover::januaryFirst, true) << ms(at(newYork, 2026, 5, 1)) << qint64(-973);
    }

    void yearNumbers()
    {
        QFETCH(YearCountEra, era);
        QFETCH(qint64, instantMs);
        QFETCH(qint64, expected);
        QCOMPARE(era.yearNumber(instantFromUnixSeconds(instantMs / 1000.0), newYork), expected);
    }

    void theSameInstantCountsDifferentlyByTimeZone()
    {
        const Instant t = utc::instant(2026, 3, 11, 3); // 23:00 on 10 March in New York
        QCOMPARE(preset("covid").yearNumber(t, newYork), qint64(6));
        QCOMPARE(preset("covid").yearNumber(t, CivilCalendar::utc()), qint64(7));
    }

    // All four dates are Thursdays. The day slips back by one each year because a date moves on
    // one weekday when 365 days pass.
    void firstSummerDays_data()
    {
        QTest::addColumn<int>("year");
        QTest::addColumn<int>("day");
        QTest::newRow("2024") << 2024 << 25;
        QTest::newRow("2025") << 2025 << 24;
        QTest::newRow("2026") << 2026 << 23;
        QTest::newRow("2027") << 2027 << 22;
    }

    void firstSummerDays()
    {
        QFETCH(int, year);
        QFETCH(int, day);
        QCOMPARE(firstSummerDay(year, newYork), std::optional(at(newYork, year, 4, day)));
    }

    void displayLabels()
    {
        const auto era = userEra(2026, 1, 1, YearCountRollover::januaryFirst, true);
        QCOMPARE(era.displayLabel(at(newYork, 2032, 1, 1), newYork), QStringLiteral("Year 7"));
        // 2025 − 2026 + 1 = 0: the year before the first is labelled 0, and earlier ones go
        // negative.
        QCOMPARE(era.displayLabel(at(newYork, 2025, 1, 1), newYork), QStringLiteral("Year 0"));
        QCOMPARE(era.displayLabel(at(newYork, 2022, 1, 1), newYork), QStringLiteral("Year -3"));
    }

    void extremeStoredNumbersDoNotOverflow()
    {
        auto era = userEra(std::numeric_limits<qint64>::min(), std::numeric_limits<qint64>::max(), -7,
                           YearCountRollover::anniversary, true);
        // 2026 minus the lowest 64-bit number is beyond the highest one, so the count stays at
        // that limit and does not wrap round.
        QCOMPARE(era.yearNumber(at(newYork, 2026, 1, 1), newYork), std::numeric_limits<qint64>::max());
        // A month no calendar can form means no rollover.
        era.startYear = std::numeric_limits<qint64>::max();
        // The exact result fits here. Month and day still form no date, so nothing is taken off
        // for an anniversary not yet reached.
        QCOMPARE(era.yearNumber(at(newYork, 2026, 1, 1), newYork), 2026 - std::numeric_limits<qint64>::max() + 1);
    }

    void presetsInTableOrder()
    {
        QStringList ids;
        for (const auto &era : yearCountPresets()) {
            ids << era.id;
            QVERIFY(era.isPreset && era.startsAtOne);
        }
        QCOMPARE(ids, (QStringList{"althing", "viking", "rune", "jesus", "covid", "ai", "norway", "sweden", "us"}));
        QVERIFY(preset("ai").explanation.contains(QString::fromUtf8("\u2018Attention Is All You Need\u2019")));
        QVERIFY(preset("sweden").explanation.contains(QString::fromUtf8("995\u20131000")));
        QCOMPARE(preset("viking").rollover, YearCountRollover::anniversary);
        QCOMPARE(title(YearCountRollover::firstSummerDay), QStringLiteral("First Summer Day"));
    }

    void eraJsonRoundTrips()
    {
        const auto era = preset("sweden");
        const auto back = readYearCountEra(writeYearCountEra(era));
        QVERIFY(back.ok());
        QCOMPARE(back.value(), era);
        QCOMPARE(writeYearCountEra(era).value(QStringLiteral("rollover")).toString(), QStringLiteral("januaryFirst"));
    }

    void eraJsonRefusals_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QJsonValue>("value"); // undefined removes the key
        QTest::newRow("unknown rollover") << "rollover" << QJsonValue(QStringLiteral("easter"));
        QTest::newRow("no explanation") << "explanation" << QJsonValue(QJsonValue::Undefined);
        // JSON numbers can be fractions; cutting 1.5 down to 1 would silently change the era, so
        // it is refused.
        QTest::newRow("fractional year") << "startYear" << QJsonValue(1.5);
        QTest::newRow("year as text") << "startYear" << QJsonValue(QStringLiteral("930"));
        QTest::newRow("null label") << "label" << QJsonValue(QJsonValue::Null);
        QTest::newRow("preset flag as number") << "isPreset" << QJsonValue(1);
    }

    void eraJsonRefusals()
    {
        QFETCH(QString, key);
        QFETCH(QJsonValue, value);
        // Starts from a valid era and changes one key, so the refusal can be put down to that key.
        QJsonObject object = writeYearCountEra(preset("covid"));
        if (value.isUndefined())
            object.remove(key);
        else
            object.insert(key, value);
        QVERIFY(!readYearCountEra(object).ok());
    }
};

QTEST_GUILESS_MAIN(TestYearCountEra)
#include "tst_yearcountera.moc"
