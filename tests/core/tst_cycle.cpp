/*
 * Builds small projections of new moons, moon days and other events, and checks the lunation
 * BrisvaneCycle::make finds around a given instant. A lunation runs from one new moon up to, but
 * not including, the next. It is returned when the gap is 27 to 32 days, the opening new moon
 * yields a number and a name, and the current day has valid moon data; otherwise the result is
 * empty. The last test compares this lookup with makeByWalking, a slower way to the same answer,
 * on random instants.
 */
#include "core/BrisvaneCycle.h"
#include "core/DayKeys.h"

#include "support/ProjectionFixtures.h"
#include "support/Sanitizers.h"
#include "support/TestSeed.h"

#include <QFile>
#include <QRandomGenerator>
#include <QTest>

using namespace brisvane;
using namespace brisvane::testing;

namespace {

// The shared sky: new moons 30 days apart, with moon data from well before the first to well after
// the second, so a refusal in a test comes from what that test adds or asks. The builder is
// returned unbuilt for the tests to extend.
ProjectionBuilder february2025()
{
    return ProjectionBuilder()
        .newMoon(QStringLiteral("2025-01-29"), 2, QStringLiteral("Snow Moon"))
        .newMoon(QStringLiteral("2025-02-28"), 3, QStringLiteral("Crow Moon"))
        .moonDays(QStringLiteral("2025-01-01"), QStringLiteral("2025-03-31"));
}

// Takes the tags as they are, so a test can leave out or garble the number and name that newMoon()
// is given as arguments.
BrisvaneEvent newMoonWith(const QString &date, const QStringList &tags, const QString &title = QStringLiteral("🌑 New Moon"))
{
    return makeEvent(QStringLiteral("n-") + date, QStringLiteral("lunar"), date, title, tags);
}

} // namespace

class CycleTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void lunationAroundADay()
    {
        const auto projection =
            february2025()
                .event(makeEvent(QStringLiteral("f"), QStringLiteral("holy_day"), QStringLiteral("2025-02-10"),
                                 QStringLiteral("🌲 Jól"), {QStringLiteral("Jól")}))
                .event(makeEvent(QStringLiteral("g"), QStringLiteral("holy_day"), QStringLiteral("2025-02-10T08:00"),
                                 QStringLiteral("Timed")))
                .build();
        // Late in the evening on purpose: days are counted in UTC, and a zone east of Greenwich
        // would already be at the 11th.
        const auto cycle = BrisvaneCycle::make(projection, utc::instant(2025, 2, 10, 23, 30));
        QVERIFY(cycle);
        QCOMPARE(cycle->startDate, QStringLiteral("2025-01-29"));
        QCOMPARE(cycle->nextNewMoonDate, QStringLiteral("2025-02-28"));
        // 29 January to 27 February is 30 days. The new moon of the 28th belongs to the next
        // lunation.
        QCOMPARE(cycle->days.size(), 30);
        QCOMPARE(cycle->currentDate, QStringLiteral("2025-02-10"));
        // The new moon itself is day 1, so 31 January is day 3 and 10 February is day 13, held at
        // index 12.
        QCOMPARE(cycle->currentDay, 13);
        QCOMPARE(cycle->moonNumber, 2);
        QCOMPARE(cycle->moonName, QStringLiteral("Snow Moon"));
        // 29 January 2025 is a Wednesday, so a week that begins on Monday has two empty places
        // before it.
        QCOMPARE(cycle->leadingWeekdays, 2);
        const auto &thirteenth = cycle->days.at(12);
        QCOMPARE(thirteenth.number, 13);
        QCOMPARE(thirteenth.date, QStringLiteral("2025-02-10"));
        QCOMPARE(thirteenth.events.size(), 1); // the timed start is listed under no day
        QCOMPARE(thirteenth.events.first().id, QStringLiteral("f"));
        QCOMPARE(cycle->days.first().events.first().id, QStringLiteral("new-2025-01-29"));
    }

    void aNewMoonDayOpensItsLunation()
    {
        const Instant newMoonDay = utc::instant(2025, 2, 28);
        // The day of a new moon starts a new lunation and does not close the old one. With no
        // later new moon there is no length to check, so the result is empty.
        QVERIFY(!BrisvaneCycle::make(february2025().build(), newMoonDay));
        const auto cycle = BrisvaneCycle::make(
            february2025().newMoon(QStringLiteral("2025-03-29"), 4, QStringLiteral("Seed")).build(), newMoonDay);
        QVERIFY(cycle);
        QCOMPARE(cycle->startDate, QStringLiteral("2025-02-28"));
        QCOMPARE(cycle->currentDay, 1);
        QCOMPARE(cycle->moonName, QStringLiteral("Crow Moon"));
    }

    void lengthBounds_data()
    {
        QTest::addColumn<int>("gap");
        QTest::addColumn<bool>("accepted");
        // Both limits are tried from each side: 27 and 32 days are accepted, 26 and 33 are not.
        QTest::newRow("26") << 26 << false;
        QTest::newRow("27") << 27 << true;
        QTest::newRow("32") << 32 << true;
        QTest::newRow("33") << 33 << false;
    }

    void lengthBounds()
    {
        QFETCH(int, gap);
        QFETCH(bool, accepted);
        // The moon days run past the longest gap, whose second new moon is on 3 February, and 10
        // January lies inside every gap. That leaves the length as the one thing that varies.
        const auto p = ProjectionBuilder()
                           .newMoon(QStringLiteral("2025-01-01"), 1, QStringLiteral("A"))
                           .newMoon(dayKey(utc::daysFromCivil(2025, 1, 1) + gap), 2, QStringLiteral("B"))
                           .moonDays(QStringLiteral("2025-01-01"), QStringLiteral("2025-02-10"))
                           .build();
        QCOMPARE(BrisvaneCycle::make(p, utc::instant(2025, 1, 10)).has_value(), accepted);
    }

    void namesAndNumbers_data()
    {
        QTest::addColumn<QStringList>("tags");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("name"); // empty: no lunation
        QTest::addColumn<int>("number");
        QTest::newRow("first integer out of range") << QStringList{"lunar", "14", "3"} << "🌑"
                                                    << "" << 0;
        // The type tag and the exact_time tag are passed over, and the first tag left that is not
        // a number is the name.
        QTest::newRow("time and name") << QStringList{"lunar", "exact_time:05:12", "Snow Moon", "2"} << "🌑"
                                       << "Snow Moon" << 2;
        // With no tag to serve as a name, the title is used, without its emoji and the spaces
        // around it.
        QTest::newRow("name from the title") << QStringList{"lunar", "2"} << "🌑 New Moon "
                                             << "New Moon" << 2;
        // A plus sign is accepted, and the number may stand before the name.
        QTest::newRow("signed number") << QStringList{"+3", "Seed"} << "🌑"
                                       << "Seed" << 3;
        // A name alone is not enough: without a number there is no lunation.
        QTest::newRow("no number") << QStringList{"lunar", "Seed"} << "🌑"
                                   << "" << 0;
        QTest::newRow("zero") << QStringList{"0", "Seed"} << "🌑"
                              << "" << 0;
        // Twenty digits do not fit in 64 bits, so the tag fails to parse as an integer and is
        // taken as text. The 7 after it is then the number.
        QTest::newRow("huge digits are a name") << QStringList{"99999999999999999999", "7"} << "🌑"
                                                << "99999999999999999999" << 7;
    }

    void namesAndNumbers()
    {
        QFETCH(QStringList, tags);
        QFETCH(QString, title);
        QFETCH(QString, name);
        QFETCH(int, number);
        // The length of 30 days and the moon data for every one of them are valid, so the tags and
        // title alone decide the outcome.
        const auto p = ProjectionBuilder()
                           .event(newMoonWith(QStringLiteral("2025-01-29"), tags, title))
                           .newMoon(QStringLiteral("2025-02-28"), 3, QStringLiteral("Crow"))
                           .moonDays(QStringLiteral("2025-01-29"), QStringLiteral("2025-02-27"))
                           .build();
        const auto cycle = BrisvaneCycle::make(p, utc::instant(2025, 2, 10));
        QCOMPARE(cycle.has_value(), !name.isEmpty());
        if (cycle) {
            QCOMPARE(cycle->moonName, name);
            QCOMPARE(cycle->moonNumber, number);
        }
    }

    void whatCountsAsANewMoon()
    {
        // The emoji after other text, or a non-lunar type, opens nothing.
        const auto p = ProjectionBuilder()
                           .event(newMoonWith(QStringLiteral("2025-01-29"), {QStringLiteral("2")}, QStringLiteral("Dark 🌑")))
                           .event(makeEvent(QStringLiteral("x"), QStringLiteral("celestial"), QStringLiteral("2025-01-29"),
                                            QStringLiteral("🌑 Eclipse"), {QStringLiteral("2")}))
                           .newMoon(QStringLiteral("2025-02-28"), 3, QStringLiteral("Crow"))
                           .newMoon(QStringLiteral("2025-03-29"), 4, QStringLiteral("Seed"))
                           .moonDays(QStringLiteral("2025-01-01"), QStringLiteral("2025-04-30"))
                           .build();
        // Neither event of 29 January opens a lunation, so 10 February has no new moon before it
        // and the result is empty.
        QVERIFY(!BrisvaneCycle::make(p, utc::instant(2025, 2, 10)));
        // The same document does give a lunation from 28 February to 29 March, which shows that
        // the refusal above is not down to the rest of the data.
        QVERIFY(BrisvaneCycle::make(p, utc::instant(2025, 3, 10)));
    }

    void moonDaysDecideCoverage()
    {
        // Moon data for just two days of the thirty. A phase or illumination of 1.2 makes an entry
        // invalid, and an invalid entry is skipped as if it were not there, so it does not block a
        // later one for the same day.
        const auto sparse = ProjectionBuilder()
                                .newMoon(QStringLiteral("2025-01-29"), 2, QStringLiteral("Snow"))
                                .newMoon(QStringLiteral("2025-02-28"), 3, QStringLiteral("Crow"))
                                .moonDay(QStringLiteral("2025-02-10"), 1.2, 0.5) // invalid first
                                .moonDay(QStringLiteral("2025-02-10"), 0.4, 0.9) // first valid wins
                                .moonDay(QStringLiteral("2025-02-10"), 0.41, 0.91)
                                .moonDay(QStringLiteral("2025-02-11"), 0.45, 1.2) // counts as missing
                                .build();
        // Accepted although most days lack moon data: just the current day has to have it.
        const auto cycle = BrisvaneCycle::make(sparse, utc::instant(2025, 2, 10, 12));
        QVERIFY(cycle);
        QCOMPARE(cycle->days.at(12).phaseFraction, 0.4);
        QCOMPARE(cycle->days.at(12).illumination, 0.9);
        // 11 February loses both values, although its phase of 0.45 is fine: an entry is taken or
        // dropped as a whole.
        QVERIFY(!cycle->days.at(13).phaseFraction && !cycle->days.at(13).illumination);
        // The same lunation is refused a day later, since the current day is now the one whose
        // entry does not count.
        QVERIFY(!BrisvaneCycle::make(sparse, utc::instant(2025, 2, 11)));
    }

    void centreDayWhenNoInstant()
    {
        // Called without an instant, make takes its day from the projection's centre date. An
        // empty or unreadable date leaves no day to look for, so the result is empty.
        QCOMPARE(BrisvaneCycle::make(february2025().centerDate(QStringLiteral("2025-02-10")).build())->currentDate,
                 QStringLiteral("2025-02-10"));
        QVERIFY(!BrisvaneCycle::make(february2025().centerDate(QString()).build()));
        QVERIFY(!BrisvaneCycle::make(february2025().centerDate(QStringLiteral("soon")).build()));
        // An instant that is not a number has no day either, and it must be caught before it is
        // turned into one.
        QVERIFY(!BrisvaneCycle::make(february2025().build(), instantFromUnixSeconds(qQNaN())));
    }

    // The indexed lookup must agree with the rule walked step by step, on the baseline when
    // it is built and on a synthetic sky with awkward data either way.
    void indexedLookupAgreesWithTheWalk()
    {
        QList<BrisvaneProjection> documents;
        // The baseline exists only once the resources have been built. If it cannot be opened the
        // test goes on with the two made documents.
        QFile baseline(QStringLiteral(BRISVANE_BUILD_DIR "/Resources/BrisvaneProjection.json"));
        if (baseline.open(QIODevice::ReadOnly))
            documents.append(*decodeProjection(baseline.readAll()));
        // Two new moons on one day, a new moon with a time of day, a last one with no successor,
        // and a phase that is not a number for a day that already has a valid entry. What each
        // should give is not stated here; both lookups just have to agree on it.
        auto awkward = ProjectionBuilder(february2025())
                           .newMoon(QStringLiteral("2025-01-29"), 5, QStringLiteral("Same day, later"))
                           .newMoon(QStringLiteral("2025-03-29"), 4, QStringLiteral("Seed"))
                           .event(newMoonWith(QStringLiteral("2025-04-27T10:00"), {QStringLiteral("5"), QStringLiteral("Timed")}))
                           .newMoon(QStringLiteral("2025-05-27"), 6, QStringLiteral("Late"))
                           .moonDays(QStringLiteral("2025-04-01"), QStringLiteral("2025-06-30"))
                           .moonDay(QStringLiteral("2025-03-05"), qQNaN(), 0.5)
                           .build();
        documents.append(awkward);
        documents.append(syntheticSky(QStringLiteral("2024-01-01"), 40));

        // The generator repeats its sequence for a given seed, so a failing draw can be run again.
        QRandomGenerator random(testSeed(7));
        for (const BrisvaneProjection &doc : documents) {
            // Forty days beyond the moon data at each end is more than the longest lunation of 32,
            // so some draws fall where there is nothing to find. Each document must have at least
            // one moon day with a readable date.
            const qint64 first = *parseDayNumber(doc.moonDays().first().date) - 40;
            const qint64 last = *parseDayNumber(doc.moonDays().last().date) + 40;
            // Sanitizers slow the code down considerably, so fewer instants are drawn under them.
            for (int i = 0; i < (underSanitizers() ? 60 : 600); ++i) {
                // bounded() excludes its upper limit, so the 1 is added to let the last day be
                // drawn as well.
                const qint64 day = first + random.bounded(static_cast<int>(last - first + 1));
                // The draw stays below 86400 seconds, so the instant never slips into the
                // following day.
                const Instant t = utc::startOfDay(day) + Seconds(random.bounded(86400.0));
                const auto fast = BrisvaneCycle::make(doc, t);
                const auto walked = BrisvaneCycle::makeByWalking(doc, t);
                // Compares the whole results, and two empty ones count as agreement. The message
                // names the day that was drawn.
                QVERIFY2(fast == walked, qPrintable(dayString(t)));
            }
        }
    }
};

QTEST_GUILESS_MAIN(CycleTest)
#include "tst_cycle.moc"
