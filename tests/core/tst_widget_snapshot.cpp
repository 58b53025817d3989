/*
 * Checks how a calendar projection becomes the run of widget days: how many there are, which feast
 * each one counts down to, and how the result survives JSON and is looked up by time. Apart from
 * the feast test, which assembles its own projection to hold ties and malformed values, the tests
 * build a synthetic sky with known new moons. They pass it to the snapshot builder, usually with a
 * fixed UTC instant, and compare days by index, where index 0 is the day of that instant.
 */
#include "core/BrisvaneWidgetSnapshot.h"
#include "core/DayKeys.h"

#include "support/ProjectionFixtures.h"

#include <QTest>

using namespace brisvane;
using namespace brisvane::testing;

namespace {

// New moons on 2025-01-01, 01-31, 03-01, 03-30 ...; full moons and a Jól feast on day 16 of each.
BrisvaneProjection sky(const QString &center = QStringLiteral("2025-01-01"), int lunations = 8)
{
    // The first new moon stays fixed and only the centre moves, so the dates above hold whatever
    // centre a test asks for.
    return syntheticSky(QStringLiteral("2025-01-01"), lunations, center);
}

} // namespace

class WidgetSnapshotTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void buildsOneDayPerOffset()
    {
        // Offsets run from 0 to 40 inclusive, hence 41 days. The 08:00 has to reach updatedAt
        // without shifting the first date.
        const auto snapshot = widgetSnapshotBuilder::make(sky(), utc::instant(2025, 1, 1, 8), 40);
        QVERIFY(snapshot);
        QCOMPARE(snapshot->days.size(), 41);
        QCOMPARE(snapshot->updatedAt, unixSeconds(utc::instant(2025, 1, 1, 8)));
        const BrisvaneWidgetDay &first = snapshot->days.first();
        QCOMPARE(first.date, QStringLiteral("2025-01-01"));
        QCOMPARE(first.moonTitle(), QStringLiteral("Moon 1 #1"));
        QVERIFY(first.isNewMoon && !first.isFullMoon);
        QCOMPARE(first.lunarCycleDay, 1);
        QCOMPARE(first.lunarCycleLength, 30);
        // Counts the days before Wednesday in a week that begins on Monday.
        QCOMPARE(first.lunarCycleLeadingWeekdays, 2); // a Wednesday
        QCOMPARE(first.nextFeastDate, QStringLiteral("2025-01-16"));
        QCOMPARE(first.nextFeastTitle, QStringLiteral("🌳 Jól"));
        QCOMPARE(first.directDaysUntilFeast, 15);
        QCOMPARE(first.feastCountdown(), QStringLiteral("15 days until"));

        // Index 15 is 2025-01-16, and a feast day counts as its own next feast. From index 16 the
        // countdown moves to the following lunation: new moon on 01-31 plus 15 days gives 02-15.
        const BrisvaneWidgetDay &feastDay = snapshot->days.at(15);
        QVERIFY(feastDay.isFullMoon);
        QCOMPARE(feastDay.feastCountdown(), QStringLiteral("today"));
        QCOMPARE(snapshot->days.at(16).nextFeastDate, QStringLiteral("2025-02-15"));
        QCOMPARE(snapshot->days.at(14).feastCountdown(), QStringLiteral("1 day until"));
    }

    void daysOutsideEveryLunationAreSkipped()
    {
        // The lunations end on 2025-04-29: the rest of the range is left out, not padded.
        const auto snapshot = widgetSnapshotBuilder::make(sky(QStringLiteral("2025-04-20"), 4), utc::instant(2025, 4, 20), 30);
        QVERIFY(snapshot);
        // 04-20 to 04-28 make 9 days; the end date 04-29 no longer belongs to the fourth lunation.
        QCOMPARE(snapshot->days.size(), 9);
        // With no day inside a lunation the builder returns nothing, not a snapshot with an empty
        // list.
        QVERIFY(!widgetSnapshotBuilder::make(sky(QStringLiteral("2026-01-01"), 4)));
        // The last day is 04-28, after the fourth lunation's feast on 04-14, so nothing is left to
        // count down to.
        const auto noFeastAhead = snapshot->days.last();
        QCOMPARE(noFeastAhead.feastCountdown(), QStringLiteral("Calendar ready"));
        QVERIFY(noFeastAhead.nextFeastTitle.isEmpty() && noFeastAhead.nextFeastDate.isEmpty());
    }

    void neverMoreThan120Days_data()
    {
        QTest::addColumn<int>("daysAhead");
        QTest::addColumn<int>("days");
        QTest::newRow("0") << 0 << 1;
        // The starting day counts too: 119 ahead gives 120 days, while 120 ahead would give 121
        // and is held at 120.
        QTest::newRow("119") << 119 << 120;
        QTest::newRow("120") << 120 << 120;
        QTest::newRow("400") << 400 << 120;
    }

    void neverMoreThan120Days()
    {
        QFETCH(int, daysAhead);
        QFETCH(int, days);
        // Eight lunations cover more than 230 days, so the limit stops the list here, not the end
        // of the sky.
        const auto snapshot = widgetSnapshotBuilder::make(sky(), utc::instant(2025, 1, 1), daysAhead);
        QVERIFY(snapshot);
        QCOMPARE(snapshot->days.size(), days);
        QVERIFY(snapshot->isValid());
    }

    void feastChoiceAndUnreadableDates()
    {
        const auto p = ProjectionBuilder(ProjectionBuilder()
                                             .newMoon(QStringLiteral("2025-01-01"), 1, QStringLiteral("A"))
                                             .newMoon(QStringLiteral("2025-01-31"), 2, QStringLiteral("B"))
                                             .moonDays(QStringLiteral("2025-01-01"), QStringLiteral("2025-01-30"))
                                             .moonDay(QStringLiteral("2025-01-02"), 0.3, 0.3) // later valid wins
                                             .moonDay(QStringLiteral("2025-01-03"), 7, 0.3) // invalid leaves the earlier
                                             .event(makeEvent(QStringLiteral("b"), QStringLiteral("holy_day"),
                                                              QStringLiteral("2025-01-05"), QStringLiteral("Zeta")))
                                             .event(makeEvent(QStringLiteral("a"), QStringLiteral("holy_day"),
                                                              QStringLiteral("2025-01-05"), QStringLiteral("Alpha")))
                                             .event(makeEvent(QStringLiteral("c"), QStringLiteral("holy_day"),
                                                              QStringLiteral("2025-01-1x"), QStringLiteral("Odd"))))
                           .centerDate(QStringLiteral("2025-01-01"))
                           .build();
        const auto snapshot = widgetSnapshotBuilder::make(p, utc::instant(2025, 1, 1), 10);
        QVERIFY(snapshot);
        // Both feasts fall on 01-05 and Zeta was added first, so insertion order does not settle
        // the tie.
        QCOMPARE(snapshot->days.at(0).nextFeastTitle, QStringLiteral("Alpha"));
        QCOMPARE(snapshot->days.at(1).phaseProgress, 0.3);
        // Index 2 is 01-03. Its second entry has a phase of 7 and is dropped, so the value from
        // moonDays, 2 of 30 days, still stands.
        QCOMPARE(snapshot->days.at(2).phaseProgress, 2.0 / 30.0);
        // On 01-06 the feasts of 01-05 are past. As text "2025-01-1x" sorts after "2025-01-06", so
        // the feast is still shown, but no number of days can be worked out from it.
        QCOMPARE(snapshot->days.at(5).nextFeastTitle, QStringLiteral("Odd"));
        QVERIFY(!snapshot->days.at(5).directDaysUntilFeast);
    }

    void jsonRoundTripAndLookup()
    {
        auto snapshot = *widgetSnapshotBuilder::make(sky(), utc::instant(2025, 1, 1), 5);
        const auto read = readWidgetSnapshot(toJson(snapshot));
        QVERIFY(read.ok());
        QVERIFY(read.value() == snapshot);

        QJsonObject day = toJson(snapshot.days.first());
        // Null is read as no countdown, whereas a missing moonName or a moonNumber given as text
        // makes the whole day unreadable.
        day.insert(QStringLiteral("directDaysUntilFeast"), QJsonValue::Null);
        QVERIFY(!readWidgetDay(day)->directDaysUntilFeast);
        day.remove(QStringLiteral("moonName"));
        QVERIFY(!readWidgetDay(day).ok());
        day = toJson(snapshot.days.first());
        day.insert(QStringLiteral("moonNumber"), QStringLiteral("1"));
        QVERIFY(!readWidgetDay(day).ok());

        const CivilCalendar newYork(QTimeZone("America/New_York"));
        // 03:00 UTC on 3 January is 22:00 on the 2nd in New York, so the calendar passed in
        // decides which date is looked up.
        QCOMPARE(snapshot.day(utc::instant(2025, 1, 3, 3), newYork)->date, QStringLiteral("2025-01-02"));
        snapshot.days.append(snapshot.days.first());
        snapshot.days.last().moonName = QStringLiteral("Duplicate");
        // When two days carry the same date, the earlier one in the list is returned.
        QCOMPARE(snapshot.day(utc::instant(2025, 1, 1, 12), CivilCalendar::utc())->moonName, QStringLiteral("Moon 1"));

        BrisvaneWidgetSnapshot empty{BrisvaneWidgetSnapshot::schemaName(), {}, 0};
        QVERIFY(!empty.isValid());
    }
};

QTEST_GUILESS_MAIN(WidgetSnapshotTest)
#include "tst_widget_snapshot.moc"
