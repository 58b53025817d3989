// Julian days, the Gregorian calendar and Delta T.

#include "astro/DeltaT.h"
#include "astro/JulianDay.h"

#include <QTest>

using namespace astro;

// Checks the calendar and time-scale functions on which the other astronomical tests build. Dates
// go to Julian days and back, day counts and weekdays are compared with known values, and Delta T
// is tested against observations, for continuity, and through a round trip between universal and
// terrestrial time. The tests are independent of one another.
class TstAstroTime : public QObject
{
    Q_OBJECT

private slots:
    void julianDay_data()
    {
        QTest::addColumn<int>("year");
        QTest::addColumn<int>("month");
        QTest::addColumn<double>("day");
        QTest::addColumn<double>("expected");
        // Meeus, Astronomical Algorithms, example 7.a and the table of chapter 7.
        QTest::newRow("Sputnik 1957 Oct 4.81") << 1957 << 10 << 4.81 << 2436116.31;
        QTest::newRow("J2000.0") << 2000 << 1 << 1.5 << 2451545.0;
        QTest::newRow("1987 Jan 27.0") << 1987 << 1 << 27.0 << 2446822.5;
        QTest::newRow("1988 Jun 19.5") << 1988 << 6 << 19.5 << 2447332.0;
        QTest::newRow("1900 Jan 1.0") << 1900 << 1 << 1.0 << 2415020.5;
        QTest::newRow("1600 Dec 31.0") << 1600 << 12 << 31.0 << 2305812.5;
        QTest::newRow("2050 Dec 31.0") << 2050 << 12 << 31.0 << 2470171.5;
    }

    void julianDay()
    {
        QFETCH(int, year);
        QFETCH(int, month);
        QFETCH(double, day);
        QFETCH(double, expected);
        // The test slot has the same name as the function, and inside the class the slot hides it,
        // so the namespace has to be spelled out. QCOMPARE on doubles allows one part in 10^12,
        // here about 0.2 seconds.
        QCOMPARE(astro::julianDay(year, month, day), expected);
        const CalendarTime back = calendarTime(expected);
        QCOMPARE(back.date, (CalendarDate{year, month, static_cast<int>(day)}));
        const double seconds = back.hour * 3600 + back.minute * 60 + back.second;
        // The fraction of the day has to return as clock time: 4.81 leaves 0.81 * 86400 = 69984
        // seconds, which is 19:26:24.
        QVERIFY(std::abs(seconds - (day - std::floor(day)) * 86400.0) < 0.001);
    }

    void calendarArithmetic()
    {
        // 25 years of 365 days make 9125, plus the seven leap days from 2000 to 2024.
        QCOMPARE(daysBetween({2000, 1, 1}, {2025, 1, 1}), 9132);
        QCOMPARE(daysBetween({2025, 1, 1}, {2050, 12, 31}), 9495);
        QCOMPARE(addDays({2024, 2, 28}, 1), (CalendarDate{2024, 2, 29}));
        // 2100 is divisible by 100 but not by 400, so it has no 29 February.
        QCOMPARE(addDays({2100, 2, 28}, 1), (CalendarDate{2100, 3, 1}));
        QCOMPARE(addDays({2000, 1, 1}, -1), (CalendarDate{1999, 12, 31}));
        // Meeus example 7.e: 1954 June 30 was a Wednesday; 29 January 2025 too.
        QCOMPARE(weekdayMondayFirst({1954, 6, 30}), 2);
        QCOMPARE(weekdayMondayFirst({2025, 1, 29}), 2);
        // Counting starts with Monday as 0, so 5 is a Saturday.
        QCOMPARE(weekdayMondayFirst({2050, 12, 31}), 5);
    }

    void deltaTMatchesObservedValues_data()
    {
        QTest::addColumn<double>("year");
        QTest::addColumn<double>("observed");
        // Observed Delta T (NASA eclipse web site, table of historical values).
        QTest::newRow("1990") << 1990.0 << 56.86;
        QTest::newRow("1995") << 1995.0 << 60.78;
        QTest::newRow("2000") << 2000.0 << 63.83;
        QTest::newRow("2005") << 2005.0 << 64.69;
    }

    void deltaTMatchesObservedValues()
    {
        QFETCH(double, year);
        QFETCH(double, observed);
        QVERIFY2(std::abs(deltaTSeconds(year) - observed) < 0.5, qPrintable(QString::number(deltaTSeconds(year))));
    }

    void deltaTHasNoJumpsBetweenItsPolynomials()
    {
        // Stepping back 1e-9 year is only about 0.03 seconds of time, so a larger difference can
        // only come from changing polynomials at the boundary.
        for (double boundary : {1961.0, 1986.0, 2005.0, 2050.0})
            QVERIFY2(std::abs(deltaTSeconds(boundary) - deltaTSeconds(boundary - 1e-9)) < 1.0,
                     qPrintable(QString::number(boundary)));
    }

    void universalAndTerrestrialRoundTrip()
    {
        const double ut = astro::julianDay(2024, 4, 8.75);
        const double tt = terrestrialFromUniversal(ut);
        // 8 April 18:00 is 98.75 days into a leap year of 366, hence 2024.27.
        QVERIFY(std::abs((tt - ut) * 86400.0 - deltaTSeconds(2024.27)) < 0.1);
        QVERIFY(std::abs(universalFromTerrestrial(tt) - ut) * 86400.0 < 0.001);
    }
};

QTEST_APPLESS_MAIN(TstAstroTime)
#include "tst_astro_time.moc"
