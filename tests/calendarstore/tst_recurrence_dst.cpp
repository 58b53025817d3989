/*
 * Saves one repeating event per data row in an in-memory store and compares the UTC starts of its
 * first occurrences with a written-out list. Rows carry the system zone they belong to and are
 * skipped under another, so TZ has to be set before the program runs, and a single run covers only
 * part of the table.
 */
#include "StoreFixture.h"

using namespace brisvane;
using namespace brisvane::test;

// Repeating events over DST changes, in the zone pinned by TZ (run once for New York and
// once for Oslo): floating events keep their wall-clock time; a skipped time moves by the
// gap; a repeated time means its first pass.
class RecurrenceDstTest : public QObject
{
    Q_OBJECT

private slots:
    void overClockChanges_data()
    {
        QTest::addColumn<QString>("zone"); // the TZ this row belongs to
        QTest::addColumn<QString>("eventZone"); // empty: floating
        QTest::addColumn<QString>("start"); // local, in the event's zone
        QTest::addColumn<int>("frequency");
        QTest::addColumn<bool>("allDay");
        QTest::addColumn<QString>("utc"); // the first occurrences
        const int daily = int(RecurrenceFrequency::daily), weekly = int(RecurrenceFrequency::weekly);
        const QString ny = QStringLiteral("America/New_York"), oslo = QStringLiteral("Europe/Oslo");
        // Clocks go forward on 10 March 2024, so 09:00 moves from 14:00 to 13:00 UTC.
        QTest::newRow("ny 09:00 spring") << ny << ""
                                         << "2024-03-08 09:00" << daily << false
                                         << "03-08 14:00, 03-09 14:00, 03-10 13:00, 03-11 13:00";
        // On 10 March 02:30 does not exist and becomes 03:30 EDT, 07:30 UTC. The next day is back
        // at 02:30, 06:30 UTC, so the move must not carry over to later occurrences.
        QTest::newRow("ny 02:30 skipped") << ny << ""
                                          << "2024-03-09 02:30" << daily << false << "03-09 07:30, 03-10 07:30, 03-11 06:30";
        // 01:30 comes twice on 3 November: at 05:30 UTC and again at 06:30. The earlier one is
        // expected.
        QTest::newRow("ny 01:30 repeated") << ny << ""
                                           << "2024-11-02 01:30" << daily << false << "11-02 05:30, 11-03 05:30, 11-04 06:30";
        QTest::newRow("ny all-day weekly") << ny << ""
                                           << "2024-03-04 00:00" << weekly << true << "03-04 05:00, 03-11 04:00";
        QTest::newRow("oslo 09:00 spring") << oslo << ""
                                           << "2024-03-30 09:00" << daily << false << "03-30 08:00, 03-31 07:00";
        QTest::newRow("oslo 02:30 skipped") << oslo << ""
                                            << "2024-03-30 02:30" << daily << false << "03-30 01:30, 03-31 01:30, 04-01 00:30";
        QTest::newRow("oslo 02:30 repeated") << oslo << ""
                                             << "2024-10-26 02:30" << daily << false << "10-26 00:30, 10-27 00:30, 10-28 01:30";
        // Local midnight falls on the previous UTC date: 21 October is 20 October 22:00 in summer
        // time, and 28 October is 27 October 23:00 in winter time.
        QTest::newRow("oslo all-day weekly") << oslo << ""
                                             << "2024-10-21 00:00" << weekly << true << "10-20 22:00, 10-27 23:00";
        // An event with its own zone must give the same instants whatever the system zone is, so
        // these rows are repeated for both.
        for (const QString &here : {ny, oslo}) {
            QTest::addRow("%s: zoned in New York", qPrintable(here))
                << here << ny << "2024-03-09 09:00" << daily << false << "03-09 14:00, 03-10 13:00";
            QTest::addRow("%s: zoned in Oslo", qPrintable(here))
                << here << oslo << "2024-10-26 09:00" << daily << false << "10-26 07:00, 10-27 08:00";
        }
    }
    void overClockChanges()
    {
        QFETCH(QString, zone);
        QFETCH(QString, eventZone);
        QFETCH(QString, start);
        QFETCH(int, frequency);
        QFETCH(bool, allDay);
        QFETCH(QString, utc);
        if (qEnvironmentVariable("TZ") != zone)
            QSKIP("row for another zone");
        InMemoryCalendarStore store;
        store.requestFullAccess(EntityType::event).waitForFinished();
        const QDateTime read = QDateTime::fromString(start, QStringLiteral("yyyy-MM-dd hh:mm"));
        // A floating event is built in the system zone, which is the TZ checked above; the event
        // itself is saved without a zone.
        const QTimeZone tz = eventZone.isEmpty() ? QTimeZone::systemTimeZone() : QTimeZone(eventZone.toUtf8());
        StoreEvent e = timedEvent(store, QStringLiteral("dst"), fromDateTime(QDateTime(read.date(), read.time(), tz)));
        e.timeZone = eventZone.isEmpty() ? std::nullopt : std::optional<QString>(eventZone);
        e.isAllDay = allDay;
        // The end is the next local midnight rather than 24 hours later, which would miss it on a
        // day with a clock change.
        if (allDay)
            e.end = fromDateTime(QDateTime(read.date().addDays(1), read.time(), tz));
        e.recurrenceRules = {rule(static_cast<RecurrenceFrequency>(frequency))};
        QVERIFY(store.saveEvent(e, Span::thisEvent).ok());
        const QStringList wanted = utc.split(QStringLiteral(", "));
        // Seven days for each wanted entry is enough for weekly rules. Daily rules return more
        // than that, so only the first ones are compared below, and a list that is too short still
        // fails.
        const auto found = store.events(e.start - Seconds(3600), e.start + Seconds(wanted.size() * 7 * kSecondsPerDay));
        QStringList got;
        for (const auto &o : found)
            got << toDateTime(o.start).toString(QStringLiteral("MM-dd hh:mm"));
        QCOMPARE(got.mid(0, wanted.size()), wanted);
        if (allDay) // each instance lasts its civil day, 23 or 25 hours at a change
            for (const auto &o : found)
                QCOMPARE(toDateTime(o.end).toTimeZone(tz).time(), QTime(0, 0));
    }
};

QTEST_GUILESS_MAIN(RecurrenceDstTest)
#include "tst_recurrence_dst.moc"
