/*
 * Checks how edits and removals act on a repeating event, against each store in the global test
 * rows. Before each test init saves one weekly series without an end, which gives four occurrences
 * in January 2025. Tests take a copy of one occurrence, change it, save or remove it with a span,
 * then query January again to see which occurrences changed. Positions refer to the store's state
 * at the time of the call, so an index can name a different event after a save.
 */
#include "StoreFixture.h"

using namespace brisvane;
using namespace brisvane::test;

// Repeating events through either store: one occurrence per instance, and saves and removes
// with the spans "this event" and "this and future events".
class StoreSeriesTest : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;
    std::unique_ptr<CalendarStore> m_store;
    // The copy returned by the first save. Later saves do not update it, so it keeps the original
    // identifier and title for comparison.
    StoreEvent m_series; // weekly at 09:00 UTC from Monday 6 January 2025

    std::vector<StoreEvent> january() const { return m_store->events(at(2025, 1, 1), at(2025, 2, 1)); }
    // Queries the store anew on each call. An index past the last occurrence makes at() throw
    // instead of reading out of bounds.
    StoreEvent occurrence(int index) const { return january().at(static_cast<std::size_t>(index)); }

private slots:
    void initTestCase_data() { addStoreRows(); }
    void init()
    {
        QFETCH_GLOBAL(QString, store);
        m_dir = QTemporaryDir();
        m_store = makeStore(store, m_dir);
        StoreEvent e = timedEvent(*m_store, QStringLiteral("standup"), at(2025, 1, 6, 9));
        e.recurrenceRules = {rule(RecurrenceFrequency::weekly)};
        m_series = *m_store->saveEvent(e, Span::thisEvent);
    }
    void cleanup() { m_store.reset(); }

    void oneOccurrencePerInstance()
    {
        const auto found = january();
        QCOMPARE(texts(found),
                 (QStringList{QStringLiteral("2025-01-06T09:00:00Z standup"), QStringLiteral("2025-01-13T09:00:00Z standup"),
                              QStringLiteral("2025-01-20T09:00:00Z standup"), QStringLiteral("2025-01-27T09:00:00Z standup")}));
        for (const auto &e : found) {
            // Occurrences share the identifier of their series, so the identifier alone cannot
            // tell them apart.
            QCOMPARE(e.eventIdentifier, m_series.eventIdentifier);
            QCOMPARE(e.occurrenceDate, std::optional<Instant>(e.start));
            QVERIFY(e.hasRecurrenceRules() && !e.isDetached);
        }
        // An unbounded series is found in any later window without walking from its start.
        QCOMPARE(m_store->events(at(2090, 3, 1), at(2090, 3, 8)).size(), std::size_t(1));
    }

    void thisEventDetachesOneOccurrence()
    {
        StoreEvent third = occurrence(2);
        // Just start and end move. The recurrence fields in the copy still name 20 January, which
        // tells the store which occurrence to replace.
        third.start = at(2025, 1, 21, 15);
        third.end = at(2025, 1, 21, 16);
        third.title = QStringLiteral("moved");
        const auto saved = m_store->saveEvent(third, Span::thisEvent);
        QVERIFY(saved.ok());
        QVERIFY(saved->isDetached && !saved->hasRecurrenceRules());
        QCOMPARE(saved->eventIdentifier, m_series.eventIdentifier);
        QCOMPARE(texts(january()),
                 (QStringList{QStringLiteral("2025-01-06T09:00:00Z standup"), QStringLiteral("2025-01-13T09:00:00Z standup"),
                              QStringLiteral("2025-01-21T15:00:00Z moved"), QStringLiteral("2025-01-27T09:00:00Z standup")}));
        // Saving the detached occurrence again updates it in place.
        StoreEvent again = *saved;
        again.title = QStringLiteral("moved twice");
        QVERIFY(m_store->saveEvent(again, Span::thisEvent).ok());
        QCOMPARE(occurrence(2).title, std::optional<QString>(QStringLiteral("moved twice")));
        // Still four, so the second save did not add another event beside the detached one.
        QCOMPARE(january().size(), std::size_t(4));
        // And the lookup by original start finds it.
        QCOMPARE(m_store->refreshed(*saved)->title, std::optional<QString>(QStringLiteral("moved twice")));
        // Looking up the shared identifier gives the series, not the detached occurrence.
        // refreshed is the call that finds the occurrence.
        QCOMPARE(m_store->eventWithIdentifier(m_series.eventIdentifier)->title,
                 std::optional<QString>(QStringLiteral("standup")));
    }

    void futureEventsSplitsTheSeries()
    {
        StoreEvent third = occurrence(2);
        third.title = QStringLiteral("retro");
        const auto saved = m_store->saveEvent(third, Span::futureEvents);
        QVERIFY(saved.ok());
        // The part from the third occurrence on becomes a series of its own with a new identifier,
        // while the first two keep the old one.
        QVERIFY(saved->eventIdentifier != m_series.eventIdentifier);
        const auto found = january();
        QCOMPARE(texts(found),
                 (QStringList{QStringLiteral("2025-01-06T09:00:00Z standup"), QStringLiteral("2025-01-13T09:00:00Z standup"),
                              QStringLiteral("2025-01-20T09:00:00Z retro"), QStringLiteral("2025-01-27T09:00:00Z retro")}));
        QCOMPARE(found[1].eventIdentifier, m_series.eventIdentifier);
        QCOMPARE(found[3].eventIdentifier, saved->eventIdentifier);
        // January 2026 has four Mondays, on the 5th, 12th, 19th and 26th. If the old series had
        // not been ended at the split, there would be eight events.
        QVERIFY(m_store->events(at(2026, 1, 1), at(2026, 2, 1)).size() == 4);
    }

    void futureEventsFromTheFirstRewritesTheSeries()
    {
        StoreEvent first = occurrence(0);
        first.title = QStringLiteral("renamed");
        const auto saved = m_store->saveEvent(first, Span::futureEvents);
        // No occurrence comes before the first, so there is nothing to split off and the series
        // keeps its identifier.
        QCOMPARE(saved->eventIdentifier, m_series.eventIdentifier);
        for (const auto &e : january())
            QCOMPARE(e.title, std::optional<QString>(QStringLiteral("renamed")));
    }

    void detachedOccurrencesSurviveANameChangeButNotATimeChange()
    {
        StoreEvent fourth = occurrence(3);
        fourth.title = QStringLiteral("special");
        QVERIFY(m_store->saveEvent(fourth, Span::thisEvent).ok());
        StoreEvent renamed = occurrence(1);
        renamed.title = QStringLiteral("renamed");
        // Splits the series at 13 January. The detached occurrence of 27 January falls in the
        // later part and must be carried over with its own title.
        QVERIFY(m_store->saveEvent(renamed, Span::futureEvents).ok());
        QCOMPARE(occurrence(3).title, std::optional<QString>(QStringLiteral("special")));
        StoreEvent later = occurrence(2);
        later.start = later.start + Seconds(3600);
        later.end = later.end + Seconds(3600);
        // Moving the series from 09:00 to 10:00 drops the detached occurrence. 27 January becomes
        // an ordinary "renamed" occurrence again.
        QVERIFY(m_store->saveEvent(later, Span::futureEvents).ok());
        QCOMPARE(texts(january()).mid(2),
                 (QStringList{QStringLiteral("2025-01-20T10:00:00Z renamed"), QStringLiteral("2025-01-27T10:00:00Z renamed")}));
    }

    void removeWithSpans_data()
    {
        QTest::addColumn<int>("index");
        QTest::addColumn<int>("span");
        // Occurrences left of the original four: one removed leaves three, removal from the third
        // on leaves two, and from the first on leaves none.
        QTest::addColumn<int>("left");
        QTest::newRow("this, second") << 1 << int(Span::thisEvent) << 3;
        QTest::newRow("future, third") << 2 << int(Span::futureEvents) << 2;
        QTest::newRow("future, first") << 0 << int(Span::futureEvents) << 0;
    }
    void removeWithSpans()
    {
        QFETCH(int, index);
        QFETCH(int, span);
        QFETCH(int, left);
        const StoreEvent target = occurrence(index);
        QVERIFY(m_store->removeEvent(target, static_cast<Span>(span)).ok());
        const auto found = january();
        QCOMPARE(int(found.size()), left);
        for (const auto &e : found)
            QVERIFY(e.start != target.start);
        // The target is a copy taken before the removal. Using it again must fail, whether one
        // occurrence or the whole series has gone.
        QCOMPARE(m_store->removeEvent(target, Span::thisEvent).ok(), false);
    }

    void removeADetachedOccurrence()
    {
        StoreEvent second = occurrence(1);
        second.start = second.start + Seconds(7200);
        second.end = second.end + Seconds(7200);
        const auto detached = *m_store->saveEvent(second, Span::thisEvent);
        QVERIFY(m_store->removeEvent(detached, Span::thisEvent).ok());
        // Three, not four: the original 09:00 slot must not come back once its detached
        // replacement is removed.
        QCOMPARE(january().size(), std::size_t(3));
    }

    void countedSeriesKeepsItsTotalWhenSplit()
    {
        StoreEvent e = timedEvent(*m_store, QStringLiteral("course"), at(2025, 3, 3, 18));
        e.recurrenceRules = {rule(RecurrenceFrequency::daily, 1, RecurrenceEnd{std::nullopt, 5})};
        m_store->saveEvent(e, Span::thisEvent).value();
        // The weekly series also falls in March, so its events are filtered out by title.
        const auto march = [&] {
            std::vector<StoreEvent> out;
            for (auto &o : m_store->events(at(2025, 3, 1), at(2025, 4, 1)))
                if (o.title != m_series.title)
                    out.push_back(o);
            return out;
        };
        QCOMPARE(march().size(), std::size_t(5));
        StoreEvent third = march().at(2);
        third.notes = QStringLiteral("bring laptop");
        QVERIFY(m_store->saveEvent(third, Span::futureEvents).ok());
        const auto after = march();
        QCOMPARE(after.size(), std::size_t(5));
        // The count of five is divided at the split. 3 and 4 March stay in the old series with a
        // count of two, and 5 to 7 March form the new one with three.
        QCOMPARE(after[1].recurrenceRules[0].recurrenceEnd->occurrenceCount, 2);
        QCOMPARE(after[2].recurrenceRules[0].recurrenceEnd->occurrenceCount, 3);
        QVERIFY(!after[1].notes && after[4].notes);
    }

    void refusedOccurrenceSaves()
    {
        // An occurrence is named by its recurrence id, or by its start when it has none.
        StoreEvent ghost = occurrence(1);
        QVERIFY(ghost.recurrenceWall);
        // The occurrence date still matches a real occurrence, yet the save is refused, so the
        // recurrence id takes precedence when present.
        ghost.recurrenceWall = *ghost.recurrenceWall + 1;
        QCOMPARE(m_store->saveEvent(ghost, Span::thisEvent).error().code, CalendarStoreErrorCode::occurrenceNotFound);
        QVERIFY(!m_store->refreshed(ghost));
        ghost = occurrence(1);
        ghost.recurrenceWall.reset();
        ghost.occurrenceDate = *ghost.occurrenceDate + Seconds(1);
        QCOMPARE(m_store->saveEvent(ghost, Span::thisEvent).error().code, CalendarStoreErrorCode::occurrenceNotFound);
        QVERIFY(!m_store->refreshed(ghost));
        StoreCalendar other;
        other.title = QStringLiteral("Other");
        StoreEvent moved = occurrence(1);
        moved.calendarIdentifier = m_store->saveCalendar(other)->calendarIdentifier;
        // A single occurrence cannot leave its series' calendar. The same change is accepted for
        // this and future events.
        QCOMPARE(m_store->saveEvent(moved, Span::thisEvent).error().code, CalendarStoreErrorCode::occurrenceCalendarChange);
        QVERIFY(m_store->saveEvent(moved, Span::futureEvents).ok());
    }
};

QTEST_GUILESS_MAIN(StoreSeriesTest)
#include "tst_store_series.moc"
