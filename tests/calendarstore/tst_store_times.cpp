/*
 * Saves events through a fresh store for each test row, reads them back by identifier and by date
 * range, and compares the instants. Expected times are written in UTC, while wall-clock checks go
 * through `local`, so a wrong offset shows up as a wrong hour. Recurring cases pass an RRULE text
 * or a built rule to the store and count the occurrences it expands. The rows cluster around clock
 * changes, the years after 2037, the ends of the accepted calendar and the different names a zone
 * can have. Refusals are checked by their error code, so an event turned down for another reason
 * still fails the test.
 */
#include "StoreFixture.h"

#include "platform/calendarstore/RecurrenceText.h"
#include "platform/calendarstore/SqliteSchema.h"

#include <QSqlDatabase>
#include <QSqlQuery>

using namespace brisvane;
using namespace brisvane::test;

namespace {

// The trailing Z in the rows' texts is what makes them UTC. Qt::ISODate reads a text without an
// offset as local time, which would shift it by New York's offset.
Instant utcAt(const QString &text) { return fromDateTime(QDateTime::fromString(text, Qt::ISODate)); }

// Local wall-clock text of an instant in a zone, with its offset.
QString local(Instant t, const QString &zone) { return toDateTime(t).toTimeZone(QTimeZone(zone.toUtf8())).toString(Qt::ISODate); }

} // namespace

// The store gives back exactly the instants it was given and the occurrences RFC 5545
// defines, across clock changes, after 2037 and under any name of a zone. Runs in New York.
class StoreTimesTest : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;
    // Declared after m_dir so that it is destroyed first: the store is gone before its directory
    // is removed.
    std::unique_ptr<CalendarStore> m_store;

    // Aborts the whole run on a refusal, because a QVERIFY in a helper would leave just the helper
    // and the test would go on with an event that was not stored.
    StoreEvent saved(StoreEvent e)
    {
        auto result = m_store->saveEvent(e, Span::thisEvent);
        if (!result.ok())
            qFatal("save failed: %s", qPrintable(result.error().localizedDescription()));
        return *result;
    }

    // Filters the range query down to one series. A detached occurrence still answers to the
    // series' identifier, so it is counted here too. The tests read the first and last elements as
    // the earliest and latest, so they rely on events() giving them in time order.
    std::vector<StoreEvent> occurrences(const QString &id, Instant from, Instant to) const
    {
        std::vector<StoreEvent> out;
        for (auto &e : m_store->events(from, to))
            if (e.eventIdentifier == id)
                out.push_back(e);
        return out;
    }

    // The zone goes into the event and into the parsing of the rule, and the two must agree: an
    // UNTIL without an offset is read on that zone's clock. Without a zone the event floats and
    // the system zone takes its place. The rule text must parse, since the optional is
    // dereferenced unchecked.
    StoreEvent series(const QString &rrule, Instant start, double hours, std::optional<QString> zone)
    {
        StoreEvent e = timedEvent(*m_store, rrule, start, hours);
        e.timeZone = zone;
        e.recurrenceRules = {*recurrence::ruleFromRRule(rrule, zone ? QTimeZone(zone->toUtf8()) : QTimeZone::systemTimeZone())};
        return saved(e);
    }

private slots:
    // Global data: Qt Test repeats every test below, with all its own rows, for each store listed
    // here.
    void initTestCase_data() { addStoreRows(); }
    void init()
    {
        QFETCH_GLOBAL(QString, store);
        // A new directory for every row, so no event saved by one row can turn up in the range
        // queries of another.
        m_dir = QTemporaryDir();
        m_store = makeStore(store, m_dir);
    }
    // Qt calls this after a failed row as well, so the store is released before init() replaces
    // the directory under it.
    void cleanup() { m_store.reset(); }

    // A weekly 09:00 series stays at 09:00 on its zone's clock long after 2037.
    void seriesAfter2037_data()
    {
        QTest::addColumn<QString>("zone"); // empty: floating (New York)
        QTest::addColumn<QString>("start");
        QTest::addColumn<QString>("later"); // a week in summer of a year far on
        // 15 March 2038 is the Monday after New York's clocks go forward on the 14th. The series
        // starts at 14:00Z in winter and has to be at 13:00Z here to stay at 09:00.
        QTest::newRow("New York") << "America/New_York"
                                  << "2025-01-06T14:00:00Z"
                                  << "2038-03-15";
        QTest::newRow("Oslo") << "Europe/Oslo"
                              << "2025-01-06T08:00:00Z"
                              << "2041-06-10";
        QTest::newRow("London") << "Europe/London"
                                << "2025-01-06T09:00:00Z"
                                << "2060-08-09";
        // East of Greenwich the UTC date lags behind: 23:00Z on Sunday 1 June is 09:00 on Monday
        // the 2nd. In January Sydney is at +11, so the start moves to 22:00Z on Sunday the 9th.
        QTest::newRow("Sydney") << "Australia/Sydney"
                                << "2025-06-01T23:00:00Z"
                                << "2039-01-10";
        // Lord Howe's summer time shifts by half an hour, from +10:30 to +11. An expansion that
        // assumed whole-hour changes would land on 09:30 or 08:30.
        QTest::newRow("Lord Howe") << "Australia/Lord_Howe"
                                   << "2025-06-01T22:30:00Z"
                                   << "2045-12-04";
        // Offsets with a half hour west of Greenwich: 12:30Z is 09:00 at -3:30, and in July the
        // same reading is 11:30Z at -2:30.
        QTest::newRow("St John's") << "America/St_Johns"
                                   << "2025-01-06T12:30:00Z"
                                   << "2050-07-04";
        QTest::newRow("floating") << ""
                                  << "2025-01-06T14:00:00Z"
                                  << "2040-07-02";
    }
    void seriesAfter2037()
    {
        QFETCH(QString, zone);
        QFETCH(QString, start);
        QFETCH(QString, later);
        // An empty column becomes no zone at all, not a zone with an empty name, which is how a
        // floating event is stored.
        const std::optional<QString> tz = zone.isEmpty() ? std::nullopt : std::optional<QString>(zone);
        const QString clockZone = zone.isEmpty() ? QStringLiteral("America/New_York") : zone;
        const StoreEvent s = series(QStringLiteral("FREQ=WEEKLY"), utcAt(start), 1, tz);
        // Checks the row itself before looking far ahead. In 2025-01-06T09:00:00-05:00 the five
        // characters from index 11 are the hour and minute.
        QCOMPARE(local(s.start, clockZone).mid(11, 5), QStringLiteral("09:00"));
        const QDate day = QDate::fromString(later, Qt::ISODate);
        // Every `later` is a Monday. The window opens at midnight UTC on the Sunday before,
        // because the Sydney and Lord Howe starts fall on Sunday in UTC, and it is seven days
        // long, so it holds one weekly start.
        const Instant from = fromDateTime(QDateTime(day.addDays(-1), QTime(0, 0), Qt::UTC));
        const auto found = occurrences(s.eventIdentifier, from, from + Seconds(7 * kSecondsPerDay));
        QCOMPARE(found.size(), std::size_t(1));
        QCOMPARE(local(found[0].start, clockZone).mid(11, 5), QStringLiteral("09:00"));
        QCOMPARE(found[0].end - found[0].start, Seconds(3600));
    }

    // Both passes of a repeated hour are kept apart: single events read back as saved, and
    // every occurrence of a series lasts exactly as long as the first.
    void repeatedHour_data()
    {
        QTest::addColumn<QString>("zone");
        QTest::addColumn<QString>("start");
        QTest::addColumn<QString>("end");
        // Start and end both read 01:30 on the wall, one at -4 and one at -5. A store that kept
        // just the wall clock would give back an event of no length.
        QTest::newRow("01:30 EDT, 1 h") << "America/New_York"
                                        << "2024-11-03T05:30:00Z"
                                        << "2024-11-03T06:30:00Z";
        QTest::newRow("01:30 EST, 1 h") << "America/New_York"
                                        << "2024-11-03T06:30:00Z"
                                        << "2024-11-03T07:30:00Z";
        // Two hours long, though the wall clock advances by one: 00:30 at -4 is 04:30Z and 01:30
        // at -5 is 06:30Z.
        QTest::newRow("00:30 EDT to 01:30 EST") << "America/New_York"
                                                << "2024-11-03T04:30:00Z"
                                                << "2024-11-03T06:30:00Z";
        QTest::newRow("floating, 01:30 EST") << ""
                                             << "2024-11-03T06:30:00Z"
                                             << "2024-11-03T07:30:00Z";
        // Sydney goes back from 03:00 to 02:00 at 16:00Z on 6 April, so 16:30Z is the later of the
        // two 02:30 readings.
        QTest::newRow("Sydney, second 02:30") << "Australia/Sydney"
                                              << "2024-04-06T16:30:00Z"
                                              << "2024-04-06T17:00:00Z";
    }
    void repeatedHour()
    {
        QFETCH(QString, zone);
        QFETCH(QString, start);
        QFETCH(QString, end);
        const std::optional<QString> tz = zone.isEmpty() ? std::nullopt : std::optional<QString>(zone);
        StoreEvent single = timedEvent(*m_store, QStringLiteral("single"), utcAt(start));
        single.end = utcAt(end);
        single.timeZone = tz;
        const StoreEvent one = saved(single);
        QCOMPARE(text(one.start), text(utcAt(start)));
        QCOMPARE(text(one.end), text(utcAt(end)));
        // Reads the event back from the store, since the value returned by the save could be right
        // while the stored one is not.
        const auto read = m_store->eventWithIdentifier(one.eventIdentifier);
        QCOMPARE(text(read->start), text(utcAt(start)));
        QCOMPARE(text(read->end), text(utcAt(end)));

        StoreEvent daily = single;
        daily.eventIdentifier.clear();
        // No end date and a count of four, so the days after the clock change are covered as well
        // as the repeated hour itself.
        daily.recurrenceRules = {rule(RecurrenceFrequency::daily, 1, RecurrenceEnd{std::nullopt, 4})};
        const StoreEvent s = saved(daily);
        // Opening an hour early lets a start on the wrong pass be seen: for a 06:30Z start the
        // first pass is 05:30Z, just inside the window, and it would then be found[0]. Five days
        // leave room for the four daily starts.
        const auto found =
            occurrences(s.eventIdentifier, utcAt(start) - Seconds(3600), utcAt(start) + Seconds(5 * kSecondsPerDay));
        QCOMPARE(found.size(), std::size_t(4));
        QCOMPARE(text(found[0].start), text(utcAt(start)));
        // On 4 November 01:30 comes once, so a length taken from the wall-clock readings of the
        // first event, 01:30 to 01:30, would be zero there. The elapsed hour has to be carried
        // over instead.
        for (const auto &o : found)
            QCOMPARE(o.end - o.start, utcAt(end) - utcAt(start));
    }

    // An occurrence a spring-forward gap moved is still found by what names it, by its
    // recurrence id or by its start: it can be removed, detached and split.
    void occurrenceInAGap_data()
    {
        QTest::addColumn<QString>("zone");
        QTest::addColumn<QString>("first"); // the series' first start
        QTest::addColumn<QString>("gapDay");
        QTest::addColumn<int>("span");
        QTest::addColumn<bool>("byStart"); // without the recurrence id
        const struct
        {
            // Each series starts at 02:30 local time two days before its gap day: 07:30Z is 02:30
            // at -5, and 01:30Z is 02:30 at +1. The third occurrence is therefore the one that
            // falls in the gap.
            const char *zone, *first, *day;
        } zones[] = {{"America/New_York", "2024-03-08T07:30:00Z", "2024-03-10"},
                     {"Europe/Oslo", "2024-03-29T01:30:00Z", "2024-03-31"}};
        for (const auto &z : zones)
            for (int span : {0, 1})
                for (bool byStart : {false, true})
                    QTest::addRow("%s %s%s", z.zone, span ? "future" : "this", byStart ? " by start" : "")
                        << z.zone << z.first << z.day << span << byStart;
    }
    void occurrenceInAGap()
    {
        QFETCH(QString, zone);
        QFETCH(QString, first);
        QFETCH(QString, gapDay);
        QFETCH(int, span);
        QFETCH(bool, byStart);
        const StoreEvent s = series(QStringLiteral("FREQ=DAILY;COUNT=6"), utcAt(first), 1, zone);
        const auto all = occurrences(s.eventIdentifier, s.start, s.start + Seconds(7 * kSecondsPerDay));
        QCOMPARE(all.size(), std::size_t(6));
        // Searched by local day, since the gap changes the hour of the occurrence but not its
        // date.
        const auto gap =
            std::find_if(all.begin(), all.end(), [&](const StoreEvent &e) { return local(e.start, zone).startsWith(gapDay); });
        QVERIFY(gap != all.end());
        QCOMPARE(local(gap->start, zone).mid(11, 5), QStringLiteral("03:30")); // 02:30 read with the offset before the gap
        StoreEvent occurrence = *gap;
        // Without the recurrence id the store has just the start to go by, and that reads 03:30,
        // while the rule itself says 02:30.
        if (byStart)
            occurrence.recurrenceWall.reset();

        QVERIFY(m_store->refreshed(occurrence));
        StoreEvent renamed = occurrence;
        renamed.title = QStringLiteral("moved");
        // Changes the title alone, so the detached occurrence stays at the moved start and can be
        // fetched again from there.
        const auto detached = m_store->saveEvent(renamed, Span::thisEvent);
        QVERIFY2(detached.ok(), qPrintable(detached.ok() ? QString() : detached.error().localizedDescription()));
        // A one-minute window from the gap's start. at(0) throws if the detached occurrence is no
        // longer found under the series' identifier, instead of reading past an empty vector.
        StoreEvent again = occurrences(s.eventIdentifier, gap->start, gap->start + Seconds(60)).at(0);
        QCOMPARE(again.title, QStringLiteral("moved"));
        if (byStart)
            again.recurrenceWall.reset();
        // The occurrence removed is now a detached one, so with the future span the series has to
        // be cut at the place it came from.
        QVERIFY(m_store->removeEvent(again, Span(span)).ok());
        const auto left = occurrences(s.eventIdentifier, s.start, s.start + Seconds(7 * kSecondsPerDay));
        const auto index = static_cast<std::size_t>(gap - all.begin());
        // The gap is at index 2. Removing it alone leaves 5 of the 6, and removing it with the
        // future leaves the 2 before it.
        QCOMPARE(left.size(), span ? index : std::size_t(5));
        // Guards against the rule's own occurrence coming back on that day once its detached
        // replacement is gone.
        for (const auto &e : left)
            QVERIFY(!local(e.start, zone).startsWith(gapDay));
    }

    // A date UNTIL keeps its day in the event's zone: the 10 March instance is the last.
    void dateUntilIsTheLastDay()
    {
        // Built without a time spec, so this is midnight in the system zone, New York, as a
        // floating all-day event needs.
        StoreEvent e =
            timedEvent(*m_store, QStringLiteral("all day"), fromDateTime(QDateTime(QDate(2024, 3, 1), QTime(0, 0))), 24);
        e.isAllDay = true;
        e.timeZone.reset();
        e.recurrenceRules = {
            *recurrence::ruleFromRRule(QStringLiteral("FREQ=DAILY;UNTIL=20240310"), QTimeZone::systemTimeZone())};
        const StoreEvent s = saved(e);
        // Twenty days reach well past the tenth, so the count of ten comes from the rule's end and
        // not from the window's.
        const auto found = occurrences(s.eventIdentifier, s.start, s.start + Seconds(20 * kSecondsPerDay));
        QCOMPARE(found.size(), std::size_t(10));
        // An UNTIL taken as midnight UTC would be 19:00 on 9 March in New York, and the series
        // would stop a day short.
        QCOMPARE(toDateTime(found.back().start).toLocalTime().date(), QDate(2024, 3, 10));
        // A floating date-time UNTIL is the zone's wall clock too.
        const auto floating =
            recurrence::ruleFromRRule(QStringLiteral("FREQ=DAILY;UNTIL=20240310T090000"), QTimeZone("Europe/Oslo"));
        // Oslo is still at +1 on 10 March, three weeks before its clocks change, so 09:00 there is
        // 08:00Z.
        QCOMPARE(text(*floating->recurrenceEnd->endDate), QStringLiteral("2024-03-10T08:00:00Z"));
    }

    // A rule whose days never come is refused rather than walked to the end of the calendar;
    // rare but real days (29 February, week 53) are kept.
    void rulesThatNeverRepeat_data()
    {
        QTest::addColumn<QString>("rrule");
        QTest::addColumn<bool>("accepted");
        // BYMONTHDAY=1 leaves at most one instance in a day's set, so there is never a second one
        // for BYSETPOS to pick.
        QTest::newRow("second of a one-day set") << "FREQ=DAILY;BYMONTHDAY=1;BYSETPOS=2" << false;
        QTest::newRow("30 February") << "FREQ=MONTHLY;BYMONTH=2;BYMONTHDAY=30" << false;
        // Week 53 spans the turn of the year, so it can hold 1 January but no day in June. Each
        // part is valid alone, and the combination is what never comes.
        QTest::newRow("week 53 in June") << "FREQ=YEARLY;BYWEEKNO=53;BYMONTHDAY=1;BYMONTH=6" << false;
        QTest::newRow("29 February") << "FREQ=YEARLY;BYMONTH=2;BYMONTHDAY=29" << true;
        QTest::newRow("thursday of week 53") << "FREQ=YEARLY;BYWEEKNO=53;BYDAY=TH" << true;
        // One occurrence is all this rule asks for, so the lack of a second must not be taken for
        // a rule that never repeats.
        QTest::newRow("ends before its second") << "FREQ=YEARLY;COUNT=1" << true;
    }
    void rulesThatNeverRepeat()
    {
        QFETCH(QString, rrule);
        QFETCH(bool, accepted);
        StoreEvent e = timedEvent(*m_store, rrule, at(2024, 2, 29, 12));
        // Parsing succeeds for the refused rules too. It is the save that has to notice they yield
        // nothing, and for 29 February it must look four years ahead, from 2024 to 2028, before
        // deciding.
        e.recurrenceRules = {*recurrence::ruleFromRRule(rrule)};
        const auto result = m_store->saveEvent(e, Span::thisEvent);
        QCOMPARE(result.ok(), accepted);
        if (!accepted)
            QCOMPARE(result.error().code, CalendarStoreErrorCode::invalidRecurrenceRule);
    }

    // Only the years 1 to 9999 are kept: far-off instants are refused, not saved and lost.
    void farOffInstants_data()
    {
        QTest::addColumn<double>("seconds"); // since 2001
        QTest::addColumn<bool>("kept");
        QTest::newRow("1e20 s") << 1e20 << false;
        QTest::newRow("-1e20 s") << -1e20 << false;
        QTest::newRow("1e300 s") << 1e300 << false;
        // The year rows sit just outside the range and, for the kept ones, in June well inside it,
        // so neither a zone offset nor the one-day margin of the query below crosses a limit.
        QTest::newRow("year 0") << referenceSeconds(utc::instant(0, 6, 1)) << false;
        QTest::newRow("year 10000") << referenceSeconds(utc::instant(10000, 1, 1)) << false;
        QTest::newRow("year 1") << referenceSeconds(utc::instant(1, 6, 1, 12)) << true;
        QTest::newRow("year 9999") << referenceSeconds(utc::instant(9999, 6, 1, 12)) << true;
    }
    void farOffInstants()
    {
        QFETCH(double, seconds);
        QFETCH(bool, kept);
        const Instant start = instantFromReferenceSeconds(seconds);
        StoreEvent e = timedEvent(*m_store, QStringLiteral("far"), start);
        // No length, so that the end adds no date of its own to the check.
        e.end = start;
        const auto result = m_store->saveEvent(e, Span::thisEvent);
        QCOMPARE(result.ok(), kept);
        if (!kept) {
            QCOMPARE(result.error().code, CalendarStoreErrorCode::invalidDate);
            // Nor as an alarm's date or a repeat's end.
            StoreEvent alarmed = timedEvent(*m_store, QStringLiteral("alarm"), at(2025, 1, 1));
            // The carrying event is in 2025 and would be accepted by itself, which leaves the
            // alarm's date as the reason for the refusal. The same holds for the repeat's end
            // below.
            alarmed.alarms = {Alarm{0, start, {}, AlarmProximity::none, AlarmType::display, {}, {}}};
            QCOMPARE(m_store->saveEvent(alarmed, Span::thisEvent).error().code, CalendarStoreErrorCode::invalidDate);
            StoreEvent until = timedEvent(*m_store, QStringLiteral("until"), at(2025, 1, 1));
            until.recurrenceRules = {rule(RecurrenceFrequency::daily, 1, RecurrenceEnd{start, 0})};
            QCOMPARE(m_store->saveEvent(until, Span::thisEvent).error().code, CalendarStoreErrorCode::invalidDate);
            return;
        }
        // Compared as instants and not as text, so even a loss of precision at the ends of the
        // range would be seen.
        QCOMPARE(m_store->eventWithIdentifier(result->eventIdentifier)->start, start);
        const auto found = occurrences(result->eventIdentifier, start - Seconds(kSecondsPerDay), start + Seconds(kSecondsPerDay));
        // An event of zero length still has to be found by a range that surrounds it.
        QCOMPARE(found.size(), std::size_t(1));
        QCOMPARE(found[0].start, start);
    }

    // Every name of the zone database is a zone; it is kept as the zone it names.
    void zoneNames_data()
    {
        QTest::addColumn<QString>("given");
        QTest::addColumn<QString>("kept"); // empty: refused
        // An older name is replaced by the current one on saving, so events saved under either
        // name carry the same zone.
        QTest::newRow("Europe/Kiev") << "Europe/Kiev"
                                     << "Europe/Kyiv";
        QTest::newRow("US/Central") << "US/Central"
                                    << "America/Chicago";
        QTest::newRow("Asia/Calcutta") << "Asia/Calcutta"
                                       << "Asia/Kolkata";
        QTest::newRow("GMT") << "GMT"
                             << "Etc/GMT";
        QTest::newRow("Etc/UTC") << "Etc/UTC"
                                 << "Etc/UTC";
        // The sign in these names is reversed: Etc/GMT+5 is five hours behind UTC. The name must
        // be kept whole and not be read as an offset of +5.
        QTest::newRow("Etc/GMT+5") << "Etc/GMT+5"
                                   << "Etc/GMT+5";
        QTest::newRow("CET") << "CET"
                             << "CET";
        QTest::newRow("EST5EDT") << "EST5EDT"
                                 << "EST5EDT";
        // A POSIX string spells out an offset without being a name in the database, so it is
        // refused like an unknown one.
        QTest::newRow("POSIX rule") << "ABC5"
                                    << "";
        // Zone data is commonly looked up as files by name, so a text that leads out of that
        // directory must not count as a zone.
        QTest::newRow("path") << "../../etc/localtime"
                              << "";
        QTest::newRow("unknown") << "Mars/Olympus"
                                 << "";
    }
    void zoneNames()
    {
        QFETCH(QString, given);
        QFETCH(QString, kept);
        StoreEvent e = timedEvent(*m_store, given, at(2025, 7, 1, 12));
        e.timeZone = given;
        const auto result = m_store->saveEvent(e, Span::thisEvent);
        if (kept.isEmpty()) {
            QVERIFY(!result.ok());
            QCOMPARE(result.error().code, CalendarStoreErrorCode::invalidTimeZone);
            return;
        }
        QVERIFY(result.ok());
        QCOMPARE(result->timeZone, std::optional<QString>(kept));
        // Renaming the zone must leave the instant alone: both names follow the same clock.
        QCOMPARE(text(result->start), text(e.start));
        QCOMPARE(m_store->eventWithIdentifier(result->eventIdentifier)->timeZone, std::optional<QString>(kept));
    }
};

QTEST_GUILESS_MAIN(StoreTimesTest)
#include "tst_store_times.moc"
