/*
 * Checks how CivilCalendar turns wall-clock dates in a zone into instants and steps from one
 * instant to another, mainly around clock changes. Expected values are built from UTC and an
 * offset written out by hand, so they do not depend on the zone lookup under test. Results are
 * optional, and a day that does not exist or a time that is not a number gives none.
 */
#include "core/CivilCalendar.h"

#include <QTest>

using namespace brisvane;

namespace {

// The instant of a wall-clock reading with an explicit UTC offset.
Instant at(int y, int m, int d, int h, int min, int offsetHours)
{
    // The offset is subtracted: 09:00 at -5 becomes 14:00Z.
    return utc::instant(y, m, d, h, min) - Seconds(offsetHours * 3600.0);
}

} // namespace

class CivilCalendarTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void wallTimesAcrossClockChanges_data()
    {
        QTest::addColumn<QString>("zone");
        QTest::addColumn<CivilDate>("date");
        QTest::addColumn<int>("hour");
        QTest::addColumn<int>("minute");
        QTest::addColumn<Instant>("expected");
        QTest::newRow("ordinary") << "America/New_York" << CivilDate{2025, 3, 8} << 9 << 0 << at(2025, 3, 8, 9, 0, -5);
        // 02:30 does not exist that day. Read at -5 it is 07:30Z, which the clock shows as 03:30
        // at -4.
        QTest::newRow("skipped moves forward")
            << "America/New_York" << CivilDate{2025, 3, 9} << 2 << 30 << at(2025, 3, 9, 3, 30, -4);
        // The first pass is at -4, 05:30Z; the second would be an hour later.
        QTest::newRow("repeated takes the first pass")
            << "America/New_York" << CivilDate{2025, 11, 2} << 1 << 30 << at(2025, 11, 2, 1, 30, -4);
        QTest::newRow("month 13 carries") << "Europe/Oslo" << CivilDate{2024, 13, 1} << 12 << 0 << at(2025, 1, 1, 12, 0, 1);
    }

    void wallTimesAcrossClockChanges()
    {
        QFETCH(QString, zone);
        QFETCH(CivilDate, date);
        QFETCH(int, hour);
        QFETCH(int, minute);
        QFETCH(Instant, expected);
        QCOMPARE(CivilCalendar(QTimeZone(zone.toUtf8())).instant(date, hour, minute), std::optional(expected));
    }

    void startOfDay_data()
    {
        QTest::addColumn<QString>("zone");
        QTest::addColumn<CivilDate>("date");
        QTest::addColumn<std::optional<Instant>>("expected");
        QTest::newRow("midnight twice: the first")
            << "America/Havana" << CivilDate{2022, 11, 6} << std::optional(at(2022, 11, 6, 0, 0, -4));
        // The clock jumps from 00:00 to 01:00, so the day's first instant is not midnight.
        QTest::newRow("midnight skipped: one o'clock")
            << "America/Sao_Paulo" << CivilDate{2018, 11, 4} << std::optional(at(2018, 11, 4, 1, 0, -2));
        // Samoa skipped 30 December 2011 when it crossed the date line. The answer is empty, not a
        // neighbouring day.
        QTest::newRow("whole day skipped") << "Pacific/Apia" << CivilDate{2011, 12, 30} << std::optional<Instant>();
        QTest::newRow("the day after the skip")
            << "Pacific/Apia" << CivilDate{2011, 12, 31} << std::optional(at(2011, 12, 31, 0, 0, 14));
        // Written straight in UTC because the helper takes whole hours: midnight at +5:45 is
        // 18:15Z the day before.
        QTest::newRow("quarter-hour zone") << "Asia/Kathmandu" << CivilDate{2024, 3, 10}
                                           << std::optional(utc::instant(2024, 3, 9, 18, 15));
    }

    void startOfDay()
    {
        QFETCH(QString, zone);
        QFETCH(CivilDate, date);
        QFETCH(std::optional<Instant>, expected);
        QCOMPARE(CivilCalendar(QTimeZone(zone.toUtf8())).startOfDay(date), expected);
    }

    void stepsKeepTheWallClock()
    {
        const CivilCalendar oslo(QTimeZone("Europe/Oslo"));
        // Across the spring change a day is 23 hours long.
        QCOMPARE(oslo.addingDays(at(2025, 3, 29, 9, 0, 1), 1), std::optional(at(2025, 3, 30, 9, 0, 2)));
        // February has no 31st, so the step stops at its last day instead of running on into
        // March.
        QCOMPARE(oslo.addingMonths(at(2025, 1, 31, 8, 0, 1), 1), std::optional(at(2025, 2, 28, 8, 0, 1)));
        QCOMPARE(oslo.addingYears(at(2024, 2, 29, 8, 0, 1), 1), std::optional(at(2025, 2, 28, 8, 0, 1)));
        QCOMPARE(oslo.addingYears(at(2025, 6, 10, 12, 0, 2), -2), std::optional(at(2023, 6, 10, 12, 0, 2)));
        QCOMPARE(CivilCalendar::utc().addingDays(utc::instant(2024, 3, 1), -1), std::optional(utc::instant(2024, 2, 29)));
        QVERIFY(!oslo.addingDays(instantFromUnixSeconds(qQNaN()), 1));
    }
};

QTEST_GUILESS_MAIN(CivilCalendarTest)
#include "tst_civil_calendar.moc"
