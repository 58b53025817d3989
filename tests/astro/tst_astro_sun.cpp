// The Sun's position and the instants of equinoxes and solstices.

#include "astro/Angles.h"
#include "astro/DeltaT.h"
#include "astro/JulianDay.h"
#include "astro/Seasons.h"
#include "astro/Sun.h"

#include <QDateTime>
#include <QTest>

using namespace astro;

// Compares the Sun's position and the season instants with worked examples, published times and a
// second method of calculation. The season checks get an instant in terrestrial time from
// seasonJde, and either convert it to universal time and measure the miss in seconds, or feed it
// back into sunPosition to see that the longitude is the one searched for. The tests share no
// state, so they can run in any order. The metatype declaration lets a Season travel through a
// QTest data column and come back out in QFETCH.
Q_DECLARE_METATYPE(astro::Season)

class TstAstroSun : public QObject
{
    Q_OBJECT

private slots:
    // The first three checks look at the Earth as seen from the Sun, the last at the Sun as seen
    // from the Earth. The two longitudes lie about 180 degrees apart: 19.907372 + 180 =
    // 199.907372, against an apparent 199.906061. The rest, under five arcseconds, comes from
    // corrections such as aberration and nutation.
    void positionOfMeeusExample25b()
    {
        // 1992 October 13.0 TD.
        const EarthHeliocentric earth = earthHeliocentric(2448908.5);
        QVERIFY(std::abs(earth.longitude - 19.907372) < 0.000002);
        QVERIFY(std::abs(earth.latitude * 3600.0 - -0.644) < 0.01); // B = -0.000179 degrees
        QVERIFY(std::abs(earth.radius - 0.99760775) < 0.00000001);
        // Apparent longitude 199 deg 54' 21.818" (with the full nutation series).
        QVERIFY(std::abs(sunPosition(2448908.5).apparentLongitude - 199.906061) < 0.0003);
    }

    void solsticeOfMeeusExample27a()
    {
        // 1962 June solstice: JDE 2437837.39245, 21h 25m 08s TD on 21 June.
        QVERIFY(std::abs(seasonJdeTabulated(1962, Season::JuneSolstice) - 2437837.39245) < 0.00001);
        // The searched instant gets a whole minute of slack, while the tabulated one above must
        // match to 0.00001 day, which is under a second.
        QVERIFY(std::abs(seasonJde(1962, Season::JuneSolstice) - 2437837.39245) * 86400.0 < 60.0);
    }

    void publishedSeasons_data()
    {
        QTest::addColumn<int>("year");
        QTest::addColumn<astro::Season>("season");
        QTest::addColumn<QString>("utc");
        // The U.S. Naval Observatory's table of equinoxes and solstices (UTC, to the minute).
        QTest::newRow("2000 March") << 2000 << Season::MarchEquinox << "2000-03-20T07:35:00Z";
        QTest::newRow("2000 June") << 2000 << Season::JuneSolstice << "2000-06-21T01:48:00Z";
        QTest::newRow("2000 September") << 2000 << Season::SeptemberEquinox << "2000-09-22T17:27:00Z";
        QTest::newRow("2000 December") << 2000 << Season::DecemberSolstice << "2000-12-21T13:37:00Z";
        QTest::newRow("2020 March") << 2020 << Season::MarchEquinox << "2020-03-20T03:50:00Z";
        QTest::newRow("2020 June") << 2020 << Season::JuneSolstice << "2020-06-20T21:44:00Z";
        QTest::newRow("2020 September") << 2020 << Season::SeptemberEquinox << "2020-09-22T13:31:00Z";
        QTest::newRow("2020 December") << 2020 << Season::DecemberSolstice << "2020-12-21T10:02:00Z";
        QTest::newRow("2024 March") << 2024 << Season::MarchEquinox << "2024-03-20T03:06:00Z";
        QTest::newRow("2024 June") << 2024 << Season::JuneSolstice << "2024-06-20T20:51:00Z";
        QTest::newRow("2024 September") << 2024 << Season::SeptemberEquinox << "2024-09-22T12:44:00Z";
        QTest::newRow("2024 December") << 2024 << Season::DecemberSolstice << "2024-12-21T09:20:00Z";
        QTest::newRow("2025 March") << 2025 << Season::MarchEquinox << "2025-03-20T09:01:00Z";
        QTest::newRow("2025 June") << 2025 << Season::JuneSolstice << "2025-06-21T02:42:00Z";
        QTest::newRow("2025 September") << 2025 << Season::SeptemberEquinox << "2025-09-22T18:19:00Z";
        QTest::newRow("2025 December") << 2025 << Season::DecemberSolstice << "2025-12-21T15:03:00Z";
    }

    void publishedSeasons()
    {
        QFETCH(int, year);
        QFETCH(astro::Season, season);
        QFETCH(QString, utc);
        const QDateTime published = QDateTime::fromString(utc, Qt::ISODate);
        // The time of day becomes a fraction of the day number: 07:35 is 27300000 ms, or 0.31597
        // of a day, so 20 March 07:35 goes in as day 20.31597.
        const double expected = julianDay(published.date().year(), published.date().month(),
                                          published.date().day() + published.time().msecsSinceStartOfDay() / 86400000.0);
        // seasonJde answers in terrestrial time and the table is in UTC. Without the conversion
        // the 2000 rows would be off by about 64 seconds, half of the tolerance.
        const double missSeconds = (universalFromTerrestrial(seasonJde(year, season)) - expected) * 86400.0;
        QVERIFY2(std::abs(missSeconds) <= 120.0, qPrintable(QString::number(missSeconds)));
    }

    void tabulatedAndVsop87SeasonsAgreeAcrossTheCentury()
    {
        // Meeus gives 51 seconds as the worst error of table 27.C over 1951-2050; a
        // mistyped term there or in the VSOP87 series breaks the agreement.
        for (int year = 2000; year <= 2050; ++year) {
            for (int s = 0; s < 4; ++s) {
                // The cast needs the enumerators to run from 0 to 3 in the order March, June,
                // September, December, because the same number gives the expected longitude 90 * s
                // below.
                const auto season = static_cast<Season>(s);
                const double tabulated = seasonJdeTabulated(year, season);
                const double found = seasonJde(year, season);
                QVERIFY2(std::abs(tabulated - found) * 86400.0 < 55.0, qPrintable(QStringLiteral("%1/%2").arg(year).arg(s)));
                // At the March equinox the longitude may come out just under 360 instead of just
                // over 0, so the difference is taken as a signed angle. The Sun moves about one
                // degree a day, so 1e-6 degrees is roughly a tenth of a second.
                QVERIFY(std::abs(signedDegrees(sunPosition(found).apparentLongitude - 90.0 * s)) < 1e-6);
            }
        }
    }

    void solarLongitudeSearchLooksForward()
    {
        const double from = julianDay(2025, 3, 21.0); // a day after the March equinox
        const double next = jdeOfSolarLongitude(0.0, from);
        // The search starts at longitude 0 plus about one degree, so the nearest crossing is
        // behind it. The answer has to be the one almost a year ahead.
        QVERIFY(next > from);
        QCOMPARE(calendarDate(next), (CalendarDate{2026, 3, 20}));
        const double perseids = jdeOfSolarLongitude(140.0, from);
        QCOMPARE(calendarDate(perseids).month, 8);
    }
};

QTEST_APPLESS_MAIN(TstAstroSun)
#include "tst_astro_sun.moc"
