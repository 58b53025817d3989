// The Moon's position, phases and illumination against Meeus's worked examples and
// published phase instants.

#include "astro/DeltaT.h"
#include "astro/JulianDay.h"
#include "astro/Moon.h"
#include "astro/MoonIllumination.h"
#include "astro/MoonPhases.h"

#include <QDateTime>
#include <QTest>

using namespace astro;

namespace {

double utcInstant(const QString &text)
{
    const QDateTime t = QDateTime::fromString(text, Qt::ISODate);
    return julianDay(t.date().year(), t.date().month(), t.date().day() + t.time().msecsSinceStartOfDay() / 86400000.0);
}

// Distance of a phase fraction from a target, across the 1 -> 0 wrap.
double phaseMiss(double fraction, double target)
{
    const double d = std::abs(fraction - target);
    return std::min(d, 1.0 - d);
}

} // namespace

class TstAstroMoon : public QObject
{
    Q_OBJECT

private slots:
    void positionOfMeeusExample47a()
    {
        // 1992 April 12, 0h TD.
        const MoonPosition moon = moonPosition(2448724.5);
        QVERIFY(std::abs(moon.longitude - 133.162655) < 0.000002);
        QVERIFY(std::abs(moon.latitude - -3.229126) < 0.000002);
        QVERIFY(std::abs(moon.distanceKm - 368409.7) < 0.1);
        // Apparent longitude with the full nutation series is 133.167265; ours uses
        // the short series, good to half an arcsecond.
        QVERIFY(std::abs(moon.apparentLongitude - 133.167265) < 0.0002);
    }

    void illuminationOfMeeusExample48a()
    {
        const MoonIllumination m = moonIllumination(2448724.5);
        QVERIFY(std::abs(m.illuminatedFraction - 0.6786) < 0.00005);
        QVERIFY(std::abs(m.phaseAngleDegrees - 69.0756) < 0.002);
        // Waxing gibbous: past first quarter, before full.
        QVERIFY(m.phaseFraction > 0.25 && m.phaseFraction < 0.5);
    }

    void newMoonOfMeeusExample49a()
    {
        // k = -283: 1977 February 18, 3h 37m 42s TD.
        const double jde = lunarPhaseJde(-283);
        QVERIFY(std::abs(jde - 2443192.65118) < 0.00001);
        const CalendarTime t = calendarTime(jde);
        QCOMPARE(t.date, (CalendarDate{1977, 2, 18}));
        QCOMPARE(t.hour, 3);
        QCOMPARE(t.minute, 37);
        QVERIFY(std::abs(t.second - 42.0) < 1.0);
    }

    void publishedPhases_data()
    {
        QTest::addColumn<QString>("utc");
        QTest::addColumn<bool>("full");
        // Instants of the eclipse-making phases, as the U.S. Naval Observatory's phase
        // tables and NASA's eclipse catalogue give them (to the minute, UTC).
        QTest::newRow("new 2000-01-06") << "2000-01-06T18:14:00Z" << false;
        QTest::newRow("new 2006-03-29 total solar eclipse") << "2006-03-29T10:15:00Z" << false;
        QTest::newRow("new 2009-07-22 total solar eclipse") << "2009-07-22T02:35:00Z" << false;
        QTest::newRow("new 2012-05-20 annular eclipse") << "2012-05-20T23:47:00Z" << false;
        QTest::newRow("new 2015-03-20 total solar eclipse") << "2015-03-20T09:36:00Z" << false;
        QTest::newRow("new 2017-08-21 total solar eclipse") << "2017-08-21T18:30:00Z" << false;
        QTest::newRow("new 2023-04-20 hybrid eclipse") << "2023-04-20T04:12:00Z" << false;
        QTest::newRow("new 2024-04-08 total solar eclipse") << "2024-04-08T18:21:00Z" << false;
        QTest::newRow("full 2000-01-21 total lunar eclipse") << "2000-01-21T04:40:00Z" << true;
        QTest::newRow("full 2000-07-16 total lunar eclipse") << "2000-07-16T13:55:00Z" << true;
        QTest::newRow("full 2011-06-15 total lunar eclipse") << "2011-06-15T20:14:00Z" << true;
        QTest::newRow("full 2015-09-28 total lunar eclipse") << "2015-09-28T02:50:00Z" << true;
        QTest::newRow("full 2018-07-27 total lunar eclipse") << "2018-07-27T20:20:00Z" << true;
        QTest::newRow("full 2019-01-21 total lunar eclipse") << "2019-01-21T05:16:00Z" << true;
        QTest::newRow("full 2021-05-26 total lunar eclipse") << "2021-05-26T11:14:00Z" << true;
        QTest::newRow("full 2022-11-08 total lunar eclipse") << "2022-11-08T11:02:00Z" << true;
        QTest::newRow("full 2025-03-14 total lunar eclipse") << "2025-03-14T06:55:00Z" << true;
    }

    void publishedPhases()
    {
        QFETCH(QString, utc);
        QFETCH(bool, full);
        const double published = utcInstant(utc);

        const auto found = lunarPhasesBetween(published - 0.5, published + 0.5);
        QCOMPARE(found.size(), 1);
        QCOMPARE(found.front().phase, full ? LunarPhase::FullMoon : LunarPhase::NewMoon);
        const double missSeconds = (found.front().jdUt - published) * 86400.0;
        // Published values are rounded to the minute.
        QVERIFY2(std::abs(missSeconds) <= 120.0, qPrintable(QString::number(missSeconds)));

        // The position theory, sampled at the published instant, agrees on the phase.
        const MoonIllumination m = moonIllumination(terrestrialFromUniversal(published));
        QVERIFY2(phaseMiss(m.phaseFraction, full ? 0.5 : 0.0) < 0.002, qPrintable(QString::number(m.phaseFraction)));
        QVERIFY2(std::abs(m.illuminatedFraction - (full ? 1.0 : 0.0)) < 0.005,
                 qPrintable(QString::number(m.illuminatedFraction)));
    }

    void phaseTheoryAndPositionTheoryAgreeAcrossTheCentury()
    {
        // Chapter 49's series and chapter 47's position are separate fits to the
        // lunar theory; a mistyped term in either shows up as a disagreement.
        const auto phases = lunarPhasesBetween(julianDay(2000, 1, 1.0), julianDay(2051, 1, 1.0));
        QVERIFY(phases.size() > 1250);
        double previousNewMoon = 0.0;
        for (std::size_t i = 0; i < phases.size(); ++i) {
            const auto &p = phases[i];
            const bool full = p.phase == LunarPhase::FullMoon;
            if (i > 0)
                QVERIFY(phases[i - 1].phase != p.phase && phases[i - 1].jdUt < p.jdUt);
            const MoonIllumination m = moonIllumination(p.jde);
            // 0.0002 of a lunation is about nine minutes.
            QVERIFY2(phaseMiss(m.phaseFraction, full ? 0.5 : 0.0) < 0.0002, qPrintable(QString::number(p.jdUt, 'f', 5)));
            QVERIFY(full ? m.illuminatedFraction > 0.995 : m.illuminatedFraction < 0.005);
            if (!full) {
                if (previousNewMoon > 0.0) {
                    const double synodic = p.jdUt - previousNewMoon;
                    QVERIFY2(synodic > 29.25 && synodic < 29.85, qPrintable(QString::number(synodic)));
                }
                previousNewMoon = p.jdUt;
            }
        }
    }

    void moonSizeStaysWithinThePerigeeApogeeRange()
    {
        double smallest = 2.0, largest = 0.0;
        for (const auto &p : lunarPhasesBetween(julianDay(2000, 1, 1.0), julianDay(2051, 1, 1.0))) {
            const double size = kMoonMeanDistanceKm / moonPosition(p.jde).distanceKm;
            smallest = std::min(smallest, size);
            largest = std::max(largest, size);
        }
        // Perigee near 356,400 km, apogee near 406,700 km.
        QVERIFY(smallest > 0.94 && smallest < 0.96);
        QVERIFY(largest > 1.07 && largest < 1.085);
    }
};

QTEST_APPLESS_MAIN(TstAstroMoon)
#include "tst_astro_moon.moc"
