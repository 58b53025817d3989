/*
 * Checks the arithmetic between projection days, which are 00:00 UTC of a date, and civil days,
 * which start when that date begins in a given zone. It also covers the minute of the day, adding
 * calendar days and the interval of events to query. Tables pair inputs with hand-worked instants,
 * chosen around clock changes, skipped dates and zones far from UTC. Cases that use the current
 * calendar depend on the process running in New York time.
 */
#include "core/DayKeys.h"

#include "calendars/EventQueryInterval.h"
#include "core/CivilDays.h"

#include <QTest>

using namespace brisvane;
namespace layout = brisvane::CivilDays;

// Runs in America/New_York (see CMakeLists.txt); other zones are given explicitly.

namespace {

const QTimeZone kNewYork("America/New_York");

// Reads the fields as wall time in the zone and turns them into an instant. For a time that occurs
// twice, the fixed-offset helpers below name the pass wanted.
Instant at(const QTimeZone &zone, int year, int month, int day, int hour = 0, int minute = 0, int second = 0)
{
    return fromDateTime(QDateTime(QDate(year, month, day), QTime(hour, minute, second), zone));
}

Instant ny(int year, int month, int day, int hour = 0, int minute = 0, int second = 0)
{
    return at(kNewYork, year, month, day, hour, minute, second);
}

// The two passes of a repeated wall-clock time, named by their offsets.
Instant nyDaylight(int year, int month, int day, int hour, int minute)
{
    return fromDateTime(QDateTime(QDate(year, month, day), QTime(hour, minute), QTimeZone(-4 * 3600)));
}

// Uses a plain offset of five hours, so 01:30 on the November change is the second pass whatever
// the zone rules would choose.
Instant nyStandard(int year, int month, int day, int hour, int minute)
{
    return fromDateTime(QDateTime(QDate(year, month, day), QTime(hour, minute), QTimeZone(-5 * 3600)));
}

// Turns days into date strings for readable comparison. A date string alone would hide a wrong
// time of day, so a day that is not at 00:00 UTC adds an extra entry, which makes the list differ
// from the expected one.
QStringList keys(const QList<Instant> &days)
{
    QStringList result;
    for (Instant day : days) {
        result.append(dayString(day));
        if (utc::startOfDay(day) != day)
            result.append(QStringLiteral("not midnight"));
    }
    return result;
}

} // namespace

class ScheduleDaysTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // The list is centred on the UTC date of the instant, with one day on either side, or two when
    // the flag is true.
    void daysAroundTheUtcDate()
    {
        // Confirms the zone first, since the cases built on the current calendar would otherwise
        // fail for a misleading reason.
        QCOMPARE(CivilCalendar::current().timeZone().id(), QByteArray("America/New_York"));
        QCOMPARE(keys(layout::days(utc::instant(2024, 3, 10, 15))), QStringList({"2024-03-09", "2024-03-10", "2024-03-11"}));
        QCOMPARE(keys(layout::days(utc::instant(2024, 3, 10, 15), true)),
                 QStringList({"2024-03-08", "2024-03-09", "2024-03-10", "2024-03-11", "2024-03-12"}));
        // 23:30 in New York is already the next day in UTC.
        QCOMPARE(keys(layout::days(ny(2024, 3, 10, 23, 30))), QStringList({"2024-03-10", "2024-03-11", "2024-03-12"}));
        QCOMPARE(keys(layout::days(utc::instant(2024, 1, 1))), QStringList({"2023-12-31", "2024-01-01", "2024-01-02"}));
    }

    // Expected values are local midnight in UTC. New York on 10 March is still five hours behind
    // at midnight, as the clocks change later that night, and four behind on the 11th. Kathmandu
    // is 5:45 ahead, so its day starts at 18:15 UTC on the date before.
    void civilDay_data()
    {
        QTest::addColumn<QString>("zone");
        QTest::addColumn<Instant>("projectionDay");
        QTest::addColumn<Instant>("expected");
        QTest::newRow("standard time") << "America/New_York" << utc::instant(2024, 3, 10) << utc::instant(2024, 3, 10, 5);
        QTest::newRow("daylight time") << "America/New_York" << utc::instant(2024, 3, 11) << utc::instant(2024, 3, 11, 4);
        QTest::newRow("ahead of UTC") << "Europe/Oslo" << utc::instant(2024, 7, 1) << utc::instant(2024, 6, 30, 22);
        QTest::newRow("quarter-hour zone") << "Asia/Kathmandu" << utc::instant(2024, 3, 10) << utc::instant(2024, 3, 9, 18, 15);
        // São Paulo's clocks skipped midnight: the day began at 01:00 local (03:00 UTC).
        QTest::newRow("day starting after a gap")
            << "America/Sao_Paulo" << utc::instant(2018, 11, 4) << utc::instant(2018, 11, 4, 3);
        // Apia skipped 30 December 2011 altogether.
        QTest::newRow("a skipped day") << "Pacific/Apia" << utc::instant(2011, 12, 30) << utc::instant(2011, 12, 30);
        // After the skip Apia is 14 hours ahead, so 31 December begins at 10:00 UTC on the 30th.
        // The skipped date itself has no local start and comes back unchanged.
        QTest::newRow("after the skip") << "Pacific/Apia" << utc::instant(2011, 12, 31) << utc::instant(2011, 12, 30, 10);
    }

    void civilDay()
    {
        QFETCH(QString, zone);
        QFETCH(Instant, projectionDay);
        QFETCH(Instant, expected);
        QCOMPARE(layout::civilDay(projectionDay, CivilCalendar(QTimeZone(zone.toUtf8()))), expected);
    }

    // Here the local date decides, not the UTC one: 23:30 in New York on the 10th is 03:30 UTC on
    // the 11th, yet gives the 10th. The Kathmandu pair sits on both sides of local midnight, one
    // second apart.
    void projectionDayIsTheLocalDate()
    {
        const CivilCalendar calendar = CivilCalendar::current();
        QCOMPARE(layout::projectionDay(ny(2024, 3, 10, 23, 30), calendar), utc::instant(2024, 3, 10));
        QCOMPARE(layout::projectionDay(ny(2024, 3, 10, 0, 0), calendar), utc::instant(2024, 3, 10));
        const CivilCalendar kathmandu(QTimeZone("Asia/Kathmandu"));
        QCOMPARE(layout::projectionDay(utc::instant(2024, 3, 9, 18, 15), kathmandu), utc::instant(2024, 3, 10));
        QCOMPARE(layout::projectionDay(utc::instant(2024, 3, 9, 18, 14, 59), kathmandu), utc::instant(2024, 3, 9));
    }

    void conversionsAreInverse_data()
    {
        QTest::addColumn<QString>("zone");
        for (const char *zone : {"America/New_York", "Europe/Oslo", "Asia/Kathmandu", "Pacific/Apia", "America/Sao_Paulo"})
            QTest::newRow(zone) << QString::fromLatin1(zone);
    }

    // Walks every date from 2010 to the end of 2024 in each zone, which takes in the yearly clock
    // changes, the date Apia skipped and São Paulo's missing midnights.
    void conversionsAreInverse()
    {
        QFETCH(QString, zone);
        const CivilCalendar calendar{QTimeZone(zone.toUtf8())};
        const Instant skipped = utc::instant(2011, 12, 30); // only Apia lacks it
        for (Instant day = utc::instant(2010, 1, 1); day < utc::instant(2025, 1, 1); day = utc::addDays(day, 1)) {
            const Instant civil = layout::civilDay(day, calendar);
            // No local time maps back to this date, so the round trip cannot hold; the fallback to
            // the projection day is checked instead.
            if (zone == QLatin1String("Pacific/Apia") && day == skipped) {
                QCOMPARE(civil, day);
                continue;
            }
            QVERIFY2(layout::projectionDay(civil, calendar) == day, qPrintable(dayString(day)));
            // The round trip alone would pass for any time within the day. This also demands that
            // the civil day is its first instant.
            QVERIFY2(calendar.startOfDay(civil) == civil, qPrintable(dayString(day)));
        }
    }

    void minute_data()
    {
        QTest::addColumn<Instant>("instant");
        QTest::addColumn<double>("expected");
        // 9 * 60 + 30 + 30 / 60 = 570.5: whole seconds count as parts of a minute, while fractions
        // of a second do not.
        QTest::newRow("half past nine and a half minute") << ny(2024, 6, 1, 9, 30, 30) << 570.5;
        QTest::newRow("fractions of a second are dropped") << ny(2024, 6, 1, 9, 30, 30) + Seconds(0.9999) << 570.5;
        QTest::newRow("midnight") << ny(2024, 6, 1) << 0.0;
        QTest::newRow("last second") << ny(2024, 6, 1, 23, 59, 59) << 1439.0 + 59.0 / 60.0;
        // The wall clock, not the time elapsed since midnight.
        QTest::newRow("after the spring gap") << ny(2024, 3, 10, 3, 0) << 180.0;
        QTest::newRow("first 01:30 in November") << nyDaylight(2024, 11, 3, 1, 30) << 90.0;
        // Two and a half hours have passed since midnight, but the clock reads 01:30, so both
        // passes give 90 and would share one position in a day.
        QTest::newRow("second 01:30 in November") << nyStandard(2024, 11, 3, 1, 30) << 90.0;
        // A time that is not a number gives 0 and not NaN, which would spread through any later
        // arithmetic.
        QTest::newRow("not finite") << instantFromUnixSeconds(std::numeric_limits<double>::quiet_NaN()) << 0.0;
    }

    void minute()
    {
        QFETCH(Instant, instant);
        QFETCH(double, expected);
        QCOMPARE(layout::minute(instant, CivilCalendar::current()), expected);
    }

    // The interval starts six calendar days before the earlier of the day's start and the cycle
    // start, and ends six after the later of the day's end and the cycle end. For 10 March alone
    // that is the 4th to the 17th, as the day ends at the start of the 11th.
    void queryInterval_data()
    {
        QTest::addColumn<Instant>("day");
        QTest::addColumn<std::optional<Instant>>("cycleStart");
        QTest::addColumn<std::optional<Instant>>("cycleEnd");
        QTest::addColumn<Instant>("expectedStart");
        QTest::addColumn<Instant>("expectedEnd");
        // A typed empty value, because the table needs exactly the column's type and a bare
        // std::nullopt has another. The given bounds are wrapped in std::optional for the same
        // reason.
        const std::optional<Instant> none;
        const Instant march10 = utc::instant(2024, 3, 10);
        QTest::newRow("no lunation") << march10 << none << none << ny(2024, 3, 4) << ny(2024, 3, 17);
        QTest::newRow("the lunation widens it")
            << march10 << std::optional(ny(2024, 3, 1)) << std::optional(ny(2024, 3, 30)) << ny(2024, 2, 24) << ny(2024, 4, 5);
        // A cycle that lies within the day cannot narrow the interval; the result equals the row
        // without one.
        QTest::newRow("bounds inside the day") << march10 << std::optional(ny(2024, 3, 10, 6))
                                               << std::optional(ny(2024, 3, 10, 20)) << ny(2024, 3, 4) << ny(2024, 3, 17);
        QTest::newRow("only a start") << march10 << std::optional(ny(2024, 2, 20)) << none << ny(2024, 2, 14) << ny(2024, 3, 17);
        // Calendar days keep the wall-clock time; a time the spring gap skips moves past it.
        QTest::newRow("an end inside the gap") << utc::instant(2024, 3, 1) << none << std::optional(ny(2024, 3, 4, 2, 30))
                                               << ny(2024, 2, 24) << ny(2024, 3, 10, 3, 30);
        // Six days before 9 November 01:30 is 3 November 01:30, which occurs twice; the earlier
        // pass is expected, so the interval takes in the repeated hour.
        QTest::newRow("a repeated time means its first pass")
            << utc::instant(2024, 11, 12) << std::optional(ny(2024, 11, 9, 1, 30)) << none << nyDaylight(2024, 11, 3, 1, 30)
            << ny(2024, 11, 19);
    }

    void queryInterval()
    {
        QFETCH(Instant, day);
        QFETCH(std::optional<Instant>, cycleStart);
        QFETCH(std::optional<Instant>, cycleEnd);
        QFETCH(Instant, expectedStart);
        QFETCH(Instant, expectedEnd);
        const DateInterval interval = brisvane::queryInterval(day, cycleStart, cycleEnd, CivilCalendar::current());
        QCOMPARE(interval.start, expectedStart);
        QCOMPARE(interval.end, expectedEnd);
    }

    // Both intervals span 13 calendar days, but the spring one is an hour short and the autumn one
    // an hour long. Adding multiples of 86400 seconds would miss the local midnight at one end.
    void queryIntervalIsNotWholeDaysOverAClockChange()
    {
        const DateInterval interval =
            brisvane::queryInterval(utc::instant(2024, 3, 10), std::nullopt, std::nullopt, CivilCalendar::current());
        QCOMPARE((interval.end - interval.start).count(), 13 * 86400.0 - 3600.0);
        const CivilCalendar oslo(QTimeZone("Europe/Oslo"));
        const DateInterval autumn = brisvane::queryInterval(utc::instant(2024, 10, 27), std::nullopt, std::nullopt, oslo);
        QCOMPARE(autumn.start, at(QTimeZone("Europe/Oslo"), 2024, 10, 21));
        QCOMPARE((autumn.end - autumn.start).count(), 13 * 86400.0 + 3600.0);
    }

    void addingDays_data()
    {
        QTest::addColumn<Instant>("from");
        QTest::addColumn<int>("days");
        QTest::addColumn<Instant>("expected");
        QTest::newRow("plain") << ny(2024, 6, 1, 9, 15) << 3 << ny(2024, 6, 4, 9, 15);
        // The wall time stays at 08:00, although only 119 hours lie between the two instants.
        QTest::newRow("back over the spring change") << ny(2024, 3, 12, 8) << -5 << ny(2024, 3, 7, 8);
        QTest::newRow("into the gap") << ny(2024, 3, 9, 2, 30) << 1 << ny(2024, 3, 10, 3, 30);
        QTest::newRow("into a repeated time") << ny(2024, 11, 2, 1, 30) << 1 << nyDaylight(2024, 11, 3, 1, 30);
        // Starting from the later 01:30 still means one date on at the same wall time, which is 24
        // hours later.
        QTest::newRow("from the second pass") << nyStandard(2024, 11, 3, 1, 30) << 1 << ny(2024, 11, 4, 1, 30);
        QTest::newRow("fractions kept") << ny(2024, 6, 1) + Seconds(0.25) << 1 << ny(2024, 6, 2) + Seconds(0.25);
        QTest::newRow("over a year end") << ny(2024, 12, 31, 23, 59) << 1 << ny(2025, 1, 1, 23, 59);
    }

    void addingDays()
    {
        QFETCH(Instant, from);
        QFETCH(int, days);
        QFETCH(Instant, expected);
        // The result is optional, so the expected instant is wrapped to compare presence and value
        // together.
        QCOMPARE(CivilCalendar::current().addingDays(from, days), std::optional(expected));
    }

    void addingDaysInOtherZones()
    {
        const QTimeZone apia("Pacific/Apia");
        // Apia jumped from 29 to 31 December 2011: a day later than 29 December 12:00 is gone.
        const std::optional<Instant> afterSkip = CivilCalendar(apia).addingDays(at(apia, 2011, 12, 29, 12), 2);
        // Two dates on from the 29th is the 31st, though only 24 hours passed. The missing 30th
        // still counts as a date.
        QCOMPARE(afterSkip, std::optional(at(apia, 2011, 12, 31, 12)));
        const QTimeZone kathmandu("Asia/Kathmandu");
        QCOMPARE(CivilCalendar(kathmandu).addingDays(at(kathmandu, 2024, 3, 9, 18, 15), 2),
                 std::optional(at(kathmandu, 2024, 3, 11, 18, 15)));
        // An infinite time has no date to count from, so the answer is empty; callers have to
        // handle that case.
        QCOMPARE(CivilCalendar::current().addingDays(instantFromUnixSeconds(std::numeric_limits<double>::infinity()), 1),
                 std::nullopt);
    }
};

QTEST_GUILESS_MAIN(ScheduleDaysTest)
#include "tst_schedule_days.moc"
