// The generator's dating and naming rules: feasts, lunation numbers, meteor shower
// peaks, comet Encke, runic titles and the command line.

#include "Feasts.h"
#include "LunarCalendar.h"
#include "ProjectionGenerator.h"
#include "RunicScript.h"
#include "SkyEvents.h"
#include "UtcMinute.h"

#include "astro/DeltaT.h"

#include <QFile>
#include <QIODevice>
#include <QProcess>
#include <QSet>
#include <QTemporaryDir>
#include <QTest>

using namespace projection;

// Checks the rules that decide on which day an event falls and what it is called, using known
// dates for single years and limits that must hold across the span. Most tests call the
// generator's functions directly and turn the resulting instants into UTC day keys for comparison.
// The last two run the generator program as a separate process and look at its exit code and the
// file it leaves. The metatype declaration lets a Feast be stored in a QTest data column.
Q_DECLARE_METATYPE(projection::Feast)

class TstBaselineRules : public QObject
{
    Q_OBJECT

private slots:
    // The rows cover feasts fixed to a weekday, to a solstice or equinox, and to a full moon. The
    // Haustblót rows show that the nearest full moon to the equinox wins, before or after it: in
    // 2025 the September one is 15.01 days early and the October one 14.40 days late, so the date
    // moves to 7 October.
    void feastDays_data()
    {
        QTest::addColumn<projection::Feast>("feast");
        QTest::addColumn<int>("year");
        QTest::addColumn<QString>("expected");
        // Icelandic first days of summer and winter as the almanac lists them.
        QTest::newRow("Sigrblót 2024") << Feast::Sigrblot << 2024 << "2024-04-25";
        QTest::newRow("Sigrblót 2025") << Feast::Sigrblot << 2025 << "2025-04-24";
        QTest::newRow("Sigrblót 2026") << Feast::Sigrblot << 2026 << "2026-04-23";
        QTest::newRow("Vetrnætr 2024") << Feast::Vetrnaetr << 2024 << "2024-10-26";
        QTest::newRow("Vetrnætr 2025") << Feast::Vetrnaetr << 2025 << "2025-10-25";
        // Sky-dated feasts: solstice 2024-12-21 09:20, equinox 2025-03-20 09:01,
        // solstice 2024-06-20 20:51 (UTC).
        QTest::newRow("Jól 2024") << Feast::Jol << 2024 << "2024-12-21";
        QTest::newRow("Ostara 2025") << Feast::Ostara << 2025 << "2025-03-20";
        QTest::newRow("Miðsumar 2024") << Feast::Midsumar << 2024 << "2024-06-20";
        // Equinox 2024-09-22 12:44; full moons 2024-09-18 02:34 and 2024-10-17 11:26.
        QTest::newRow("Haustblót 2024") << Feast::Haustblot << 2024 << "2024-09-18";
        // Equinox 2025-09-22 18:19; full moons 2025-09-07 18:09 and 2025-10-07 03:48.
        QTest::newRow("Haustblót 2025") << Feast::Haustblot << 2025 << "2025-10-07";
        // First full moons after Vetrnætr: 2024-11-15 21:28 and 2025-11-05 13:19.
        QTest::newRow("Álfablót 2024") << Feast::Alfablot << 2024 << "2024-11-15";
        QTest::newRow("Álfablót 2025") << Feast::Alfablot << 2025 << "2025-11-05";
    }

    void feastDays()
    {
        QFETCH(projection::Feast, feast);
        QFETCH(int, year);
        QFETCH(QString, expected);
        QCOMPARE(dayKey(feastDay(feast, year)), expected);
    }

    void feastRulesHoldEveryYear()
    {
        for (int year = 2000; year <= 2050; ++year) {
            const auto summer = feastDay(Feast::Sigrblot, year);
            QCOMPARE(astro::weekdayMondayFirst(summer), 3);
            // A range of seven days contains exactly one Thursday, so weekday and range together
            // fix the date. The same holds for the Saturday from 21 to 27 October below.
            QVERIFY(summer.month == 4 && summer.day >= 19 && summer.day <= 25);
            const auto winter = feastDay(Feast::Vetrnaetr, year);
            QCOMPARE(astro::weekdayMondayFirst(winter), 5);
            QVERIFY(winter.month == 10 && winter.day >= 21 && winter.day <= 27);
            const auto elves = astro::daysBetween(winter, feastDay(Feast::Alfablot, year));
            // Full moons are about 29.5 days apart, so the first one on or after Vetrnætr comes
            // within 30 days. Zero allows for a full moon on the feast day itself.
            QVERIFY(elves >= 0 && elves <= 30);
            const auto harvest = astro::daysBetween(feastDay(Feast::Ostara, year), feastDay(Feast::Haustblot, year));
            // The equinoxes are about 186 days apart, and the nearest full moon lies at most some
            // 15 days to either side, giving roughly 171 to 201.
            QVERIFY(harvest > 170 && harvest < 205);
        }
    }

    void feastEventsCarryNameTagEmojiAndRune()
    {
        const auto events = feastEvents({2025, 1, 1}, {2025, 12, 31});
        QCOMPARE(events.size(), 7);
        QStringList names;
        for (const auto &e : events) {
            QCOMPARE(e.type, QStringLiteral("holy_day"));
            QCOMPARE(e.tags.size(), 2);
            names.append(e.tags.last());
            QVERIFY(e.title.endsWith(QLatin1Char(' ') + e.tags.last()));
            // Emoji outside the basic plane take two UTF-16 units, so the first unit is a
            // surrogate. Older symbols fit in one unit and are recognised by their code value.
            QVERIFY(e.title.at(0).isSurrogate() || e.title.at(0).unicode() >= 0x2000); // an emoji leads
            QVERIFY(e.rune && !e.rune->symbol.isEmpty());
            QCOMPARE(e.runicTitle, transliterate(e.tags.last()));
        }
        names.sort();
        // Sorting goes by code unit, not by alphabet, so Á comes after V and Álfablót stands last.
        QCOMPARE(names, (QStringList{"Haustblót", "Jól", "Miðsumar", "Ostara", "Sigrblót", "Vetrnætr", "Álfablót"}));
    }

    void lunationNumbersStartAfterTheWinterSolstice()
    {
        // Solstice 2024-12-21 09:20; new moons 2024-12-01, 2024-12-30, 2025-01-29.
        const LunarCalendar calendar = lunarCalendar({2025, 1, 1}, {2025, 2, 10});
        QStringList seen;
        for (const auto &n : calendar.newMoons)
            seen.append(utcMinute(n.jdUt).dayKey() + QLatin1Char('=') + QString::number(n.number));
        // The calendar reaches beyond the requested span on both sides: it starts with the new
        // moon before 1 January and ends with the one after 10 February, so the lunations around
        // the span are whole.
        QCOMPARE(seen, (QStringList{"2024-12-30=1", "2025-01-29=2", "2025-02-28=3"}));
        QCOMPARE(moonNames().at(1), QStringLiteral("Snow Moon"));

        // 2025 has thirteen new moons after its solstice-led start: the last is 13.
        const LunarCalendar year = lunarCalendar({2025, 12, 1}, {2025, 12, 31});
        QCOMPARE(utcMinute(year.newMoons.first().jdUt).dayKey(), QStringLiteral("2025-11-20"));
        QCOMPARE(year.newMoons.first().number, 12);
        // The count restarts at the solstice, not at the new year. This moon comes a day too early
        // for it and still gets 13, and the next one, in January, gets 1.
        QCOMPARE(year.newMoons.at(1).number, 13); // 2025-12-20, a day before the solstice
        QCOMPARE(year.newMoons.at(2).number, 1); // 2026-01-18
    }

    void meteorShowerPeaks_data()
    {
        QTest::addColumn<QString>("shower");
        QTest::addColumn<QString>("expected");
        // Maxima of the International Meteor Organization's 2025 calendar.
        QTest::newRow("Perseids") << "Perseids"
                                  << "2025-08-12";
        QTest::newRow("Draconids") << "Draconids"
                                   << "2025-10-08";
        QTest::newRow("Orionids") << "Orionids"
                                  << "2025-10-21";
        QTest::newRow("Northern Taurids") << "Northern Taurids"
                                          << "2025-11-12";
        QTest::newRow("Leonids") << "Leonids"
                                 << "2025-11-17";
        QTest::newRow("Geminids") << "Geminids"
                                  << "2025-12-14";
        QTest::newRow("Ursids") << "Ursids"
                                << "2025-12-22";
    }

    void meteorShowerPeaks()
    {
        QFETCH(QString, shower);
        QFETCH(QString, expected);
        for (const auto &s : meteorShowers())
            if (QString::fromUtf8(s.name) == shower)
                QCOMPARE(utcMinute(showerPeak(s, 2025)).dayKey(), expected);
    }

    void enckePerihelia_data()
    {
        QTest::addColumn<QString>("published");
        // Perihelion dates of 2P/Encke from the Minor Planet Center's and JPL's orbits.
        for (const char *day : {"2000-09-09", "2003-12-29", "2007-04-19", "2010-08-06", "2013-11-21", "2017-03-10", "2020-06-25",
                                "2023-10-22", "2027-02-10"})
            QTest::newRow(day) << QString::fromLatin1(day);
    }

    void enckePerihelia()
    {
        QFETCH(QString, published);
        const auto day = *parseDayKey(published);
        const double midnight = astro::julianDay(day);
        // The window of 60 days around the published date is far shorter than the orbit of about
        // 3.3 years, so exactly one passage can fall into it.
        const auto passages = astro::perihelionPassages(enckeElements(), midnight - 30.0, midnight + 30.0);
        QCOMPARE(passages.size(), std::size_t(1));
        // Passages come in terrestrial time. The conversion matters when perihelion falls about a
        // minute after midnight, where the day could otherwise differ.
        QCOMPARE(utcMinute(astro::universalFromTerrestrial(passages.front())).dayKey(), published);
    }

    // Titles are matched by the names they contain, so each title has to contain exactly one of
    // the pieces. The Taurids are listed with their full names because "Taurids" alone would fit
    // both the southern and the northern shower.
    void skyEventTitlesHoldTheStoryKeys()
    {
        const QStringList pieces = {"Alpha Capricornids",
                                    "Southern Delta Aquariids",
                                    "Perseids",
                                    "Draconids",
                                    "Orionids",
                                    "Southern Taurids",
                                    "Northern Taurids",
                                    "Leonids",
                                    "Geminids",
                                    "Ursids",
                                    "2P/Encke"};
        QSet<QString> found;
        for (const auto &e : skyEvents({2023, 1, 1}, {2023, 12, 31})) {
            QCOMPARE(e.type, QStringLiteral("celestial"));
            const bool comet = e.tags.contains(QStringLiteral("comet"));
            // With two booleans, != means that exactly one of the tags is present.
            QVERIFY(comet != e.tags.contains(QStringLiteral("meteor_shower")));
            int matches = 0;
            for (const QString &piece : pieces)
                if (e.title.contains(piece)) {
                    found.insert(piece);
                    ++matches;
                }
            QCOMPARE(matches, 1);
        }
        // The set ignores repeats, so equal sizes mean that all eleven pieces turned up. This
        // needs a year with a comet passage, since the showers alone give ten.
        QCOMPARE(found.size(), pieces.size()); // Encke reached perihelion in October 2023
    }

    // In "Thing" both th and ng become single runes, so five letters give three runes. Taking
    // letters one at a time would give a different result. Accented ó maps to the same rune as o,
    // spaces are kept, and the apostrophe in "Hunter's" disappears without leaving a gap.
    void transliteration_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("runes");
        QTest::newRow("accented") << "Jól"
                                  << "ᛃᛟᛚ";
        QTest::newRow("digraphs first") << "Thing"
                                        << "ᚦᛁᛜ";
        QTest::newRow("eth and ash") << "Vetrnætr Miðsumar"
                                     << "ᚹᛖᛏᚱᚾᛇᛏᚱ ᛗᛁᚦᛊᚢᛗᚨᚱ";
        QTest::newRow("punctuation left out") << "Hunter's Moon"
                                              << "ᚺᚢᚾᛏᛖᚱᛊ ᛗᛟᛟᚾ";
    }

    void transliteration()
    {
        QFETCH(QString, text);
        QFETCH(QString, runes);
        QCOMPARE(transliterate(text), runes);
    }

    // The table is an ordered list that starts on Monday, unlike the JSON object made from it,
    // whose keys are read back alphabetically.
    void weekdaysAreTheNorseNamesInRunes()
    {
        const auto &weekdays = runicScript().weekdays;
        QCOMPARE(weekdays.size(), 7);
        QCOMPARE(weekdays.first(), qMakePair(QStringLiteral("monday"), transliterate(QStringLiteral("mánadagr"))));
        QCOMPARE(weekdays.last(), qMakePair(QStringLiteral("sunday"), transliterate(QStringLiteral("sunnudagr"))));
    }

    void dayKeysAndCentre()
    {
        QCOMPARE(parseDayKey(QStringLiteral("2024-02-29")), (std::optional<astro::CalendarDate>{{2024, 2, 29}}));
        // These cover a leap day in a common year, a day past the end of its month, months outside
        // 1 to 12, a month without its leading zero, and missing separators.
        for (const char *bad : {"2025-02-29", "2025-04-31", "2025-13-01", "2025-00-10", "2025-1-01", "20250101", ""})
            QVERIFY2(!parseDayKey(QString::fromLatin1(bad)), bad);
        // The center is not the arithmetic middle, which would be 1 July 2025 for the long span
        // and 16 March for the short one.
        QCOMPARE(centerDate({2000, 1, 1}, {2050, 12, 31}), (astro::CalendarDate{2025, 1, 1}));
        QCOMPARE(centerDate({2025, 3, 1}, {2025, 3, 31}), (astro::CalendarDate{2025, 3, 1}));
    }

    void commandLineWritesTheDocument()
    {
        QTemporaryDir dir;
        const QString output = dir.filePath(QStringLiteral("BrisvaneProjection.json"));
        QProcess gen;
        // The program's path is a macro that has to expand to a string literal, because
        // QStringLiteral accepts nothing else.
        gen.start(QStringLiteral(BRISVANE_PROJECTION_GEN), {"--from", "2025-01-01", "--to", "2025-03-31", "--output", output});
        // The exit code and the file are meaningful only once the process has ended, so the test
        // waits up to 60 seconds for that.
        QVERIFY(gen.waitForFinished(60000));
        QCOMPARE(gen.exitCode(), 0);
        QFile file(output);
        QVERIFY(file.open(QIODevice::ReadOnly));
        // The file must equal the result of the direct call byte for byte, so the program may not
        // add or convert anything, line endings included.
        QCOMPARE(file.readAll(), generateProjection({2025, 1, 1}, {2025, 3, 31}));
    }

    // The rows differ in what is wrong: absent dates, a day that does not exist, an end before the
    // start, a misspelt option, and an option without its value.
    void commandLineRefusesBadArguments_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::newRow("no dates") << QStringList{"--output", "x.json"};
        QTest::newRow("impossible date") << QStringList{"--from", "2025-02-30", "--to", "2025-03-01", "--output", "x.json"};
        QTest::newRow("reversed span") << QStringList{"--from", "2025-03-01", "--to", "2025-02-01", "--output", "x.json"};
        QTest::newRow("unknown option") << QStringList{"--from", "2025-01-01", "--to", "2025-02-01", "--out", "x.json"};
        QTest::newRow("missing value") << QStringList{"--from", "2025-01-01", "--to"};
    }

    void commandLineRefusesBadArguments()
    {
        QFETCH(QStringList, arguments);
        QTemporaryDir dir;
        QProcess gen;
        // The rows name a relative x.json, so the program runs inside the temporary directory. A
        // file written by mistake would land there and be found by the last check.
        gen.setWorkingDirectory(dir.path());
        gen.start(QStringLiteral(BRISVANE_PROJECTION_GEN), arguments);
        QVERIFY(gen.waitForFinished(60000));
        // Exit code 2 stands for refused arguments, which tells them apart from success and from a
        // process that ended in some other way.
        QCOMPARE(gen.exitCode(), 2);
        QVERIFY(!QFile::exists(dir.filePath(QStringLiteral("x.json"))));
    }
};

// The process tests need only a QCoreApplication, so no display is required.
QTEST_GUILESS_MAIN(TstBaselineRules)
#include "tst_baseline_rules.moc"
