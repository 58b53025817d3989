// The event search on its own, outside the calendar model: when it declines to search, and a
// search over a store that runs to its last page or stops.

#include "calendars/EventSearchController.h"
#include "calendars/EventSearchReader.h"
#include "platform/calendarstore/InMemoryCalendarStore.h"

#include <QTest>

using namespace brisvane;

class EventSearchControllerTest : public QObject
{
    Q_OBJECT

    struct Harness
    {
        // Members are built in declaration order and destroyed in reverse, so the store must come
        // before the reader built on it, and the reader before the controller. The callbacks
        // capture this, so a Harness has to stay where it was constructed.
        InMemoryCalendarStore store;
        EventSearchReader reader{store};
        bool access = true;
        int calendarReads = 0;
        EventSearchController search{reader,
                                     {[this] { return access; }, [] { return CivilCalendar::utc(); },
                                      [this] {
                                          // Counts how often the controller asks for calendars,
                                          // which lets a test tell a search that was declined
                                          // early from one that got under way.
                                          ++calendarReads;
                                          return QSet<QString>{QStringLiteral("home")};
                                      }},
                                     utc::instant(2024, 1, 1),
                                     utc::instant(2024, 12, 31)};
        Harness() { store.setAuthorizationStatus(EntityType::event, AuthorizationStatus::fullAccess); }
    };

private Q_SLOTS:
    void declines_data()
    {
        QTest::addColumn<bool>("presented");
        QTest::addColumn<bool>("access");
        QTest::addColumn<QString>("query");
        QTest::addColumn<bool>("endBeforeStart");
        QTest::addColumn<QString>("error");
        QTest::newRow("panel closed") << false << true << "tea" << false << "";
        QTest::newRow("no calendar access") << true << false << "tea" << false << "";
        QTest::newRow("blank query") << true << true << "  " << false << "";
        QTest::newRow("end before start") << true << true << "tea" << true << "Choose an end date on or after the start date.";
    }

    void declines()
    {
        QFETCH(bool, presented);
        QFETCH(bool, access);
        QFETCH(QString, query);
        QFETCH(bool, endBeforeStart);
        QFETCH(QString, error);
        Harness h;
        h.access = access;
        h.search.setQuery(query);
        // The harness range starts on 1 January 2024, so this date puts the end a month before the
        // start.
        if (endBeforeStart)
            h.search.setEnd(utc::instant(2023, 12, 1));
        // The query and the dates are set first because begin() starts a search at once. A closed
        // panel is imitated by calling search() without begin().
        presented ? h.search.begin() : h.search.search();
        QVERIFY(!h.search.isSearching());
        QCOMPARE(h.search.errorText(), error);
        QCOMPARE(h.calendarReads, 0);
        QVERIFY(h.search.results().isEmpty());
    }

    void runsEveryPageOrStops()
    {
        Harness h;
        h.search.setQuery(QStringLiteral("tea"));
        h.search.begin();
        QVERIFY(h.search.isSearching());
        QVERIFY(h.search.pageCount() > 0);
        // The calendars have been read by the time begin() returns, before QTRY_VERIFY processes
        // events.
        QCOMPARE(h.calendarReads, 1);
        QTRY_VERIFY(!h.search.isSearching());
        QCOMPARE(h.search.errorText(), QString());
        QCOMPARE(h.search.searchedPages(), h.search.pageCount());

        // search() is enough here because begin() was called above. The finished run left
        // searchedPages() equal to pageCount(), so the zero checked below also shows that a new
        // search resets the count.
        h.search.search();
        QVERIFY(h.search.isSearching());
        h.search.stop();
        QVERIFY(!h.search.isSearching());
        QTest::qWait(400); // past the pause: the stopped search reads no page
        QCOMPARE(h.search.searchedPages(), 0);
    }
};

QTEST_GUILESS_MAIN(EventSearchControllerTest)
#include "tst_event_search_controller.moc"
