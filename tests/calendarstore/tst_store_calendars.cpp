/*
 * Each test runs once for every store row that the fixture adds as global data, so the same
 * expectations hold for each store unless a test branches on the row's name. Before a test, init
 * makes a new temporary directory and a store in it with access granted; cleanup drops that store
 * afterwards. The tests write through the store, read back by identifier, window or address, and
 * compare whole values. Two tests hand work to a reader from openReader and wait on its future
 * before looking at what the walk collected.
 */
#include "StoreFixture.h"

#include <QSignalSpy>
#include <atomic>

using namespace brisvane;
using namespace brisvane::test;

// Calendars, access, reminders, the user's addresses, the change signal and the second
// connection, through either store.
class StoreCalendarsTest : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;
    // Made anew for each test and released in cleanup, before the next init replaces the directory
    // it was built on.
    std::unique_ptr<CalendarStore> m_store;

    // Needs the current global row to choose the store. With grant false the store starts with
    // access not yet decided.
    std::unique_ptr<CalendarStore> fresh(bool grant)
    {
        QFETCH_GLOBAL(QString, store);
        return makeStore(store, m_dir, grant);
    }

private slots:
    // Qt Test takes rows added here as global data and repeats the whole set of tests for each; a
    // test with its own _data function runs for every pairing of the two.
    void initTestCase_data() { addStoreRows(); }
    void init()
    {
        m_dir = QTemporaryDir();
        m_store = fresh(true);
    }
    void cleanup() { m_store.reset(); }

    void newStoreAsksBeforeShowing()
    {
        // init has already granted access, so that store is dropped first and only then its
        // directory replaced. The new store starts ungranted in an empty directory.
        m_store.reset();
        m_dir = QTemporaryDir();
        auto store = fresh(false);
        QCOMPARE(store->authorizationStatus(EntityType::event), AuthorizationStatus::notDetermined);
        QVERIFY(store->calendars(EntityType::event).empty());
        StoreEvent e;
        // No such calendar was made, yet the expected error is accessDenied, so access has to be
        // checked ahead of the calendar.
        e.calendarIdentifier = QStringLiteral("any");
        QCOMPARE(store->saveEvent(e, Span::thisEvent).error().code, CalendarStoreErrorCode::accessDenied);
        auto answer = store->requestFullAccess(EntityType::event);
        answer.waitForFinished();
        QCOMPARE(answer.result(), (AccessAnswer{true, std::nullopt}));
        QCOMPARE(store->authorizationStatus(EntityType::event), AuthorizationStatus::fullAccess);
        // Access is kept per entity type: granting events leaves reminders undecided.
        QCOMPARE(store->authorizationStatus(EntityType::reminder), AuthorizationStatus::notDetermined);
    }

    void newStoreHasOneCalendarAndOneList()
    {
        QFETCH_GLOBAL(QString, store);
        auto events = m_store->calendars(EntityType::event);
        const auto lists = m_store->calendars(EntityType::reminder);
        if (store == QLatin1String("eds")) {
            // A new desktop's: its own calendar and task list, and the contacts' birthdays.
            QCOMPARE(events.size(), std::size_t(2));
            // Depends on order as well as count: the desktop's own calendar comes first and the
            // birthdays second.
            QCOMPARE(events[1].type, CalendarType::birthday);
            QVERIFY(!events[1].allowsContentModifications);
            // Removing the birthdays calendar lets the checks after the branch, such as the count
            // of one, serve both kinds of store.
            events.pop_back();
            QCOMPARE(events[0].title, QStringLiteral("Personal"));
            QCOMPARE(lists[0].title, QStringLiteral("Personal"));
        } else {
            QCOMPARE(events[0].title, QStringLiteral("Calendar"));
            QCOMPARE(lists[0].title, QStringLiteral("Reminders"));
        }
        QCOMPARE(events.size(), std::size_t(1));
        QCOMPARE(lists.size(), std::size_t(1));
        QCOMPARE(*m_store->defaultCalendarForNewEvents(), events[0]);
        QCOMPARE(*m_store->defaultCalendarForNewReminders(), lists[0]);
        QVERIFY(events[0].allowsContentModifications && !events[0].isImmutable);
        QCOMPARE(events[0].type, CalendarType::local);
        // The lookup takes no entity type, so a reminder list must be found by the same call as an
        // event calendar.
        QCOMPARE(*m_store->calendarWithIdentifier(lists[0].calendarIdentifier), lists[0]);
    }

    void calendarPropertiesCommit()
    {
        StoreCalendar birthdays;
        birthdays.title = QStringLiteral("Birthdays");
        birthdays.type = CalendarType::birthday;
        birthdays.sourceTitle = QStringLiteral("Other");
        // Being immutable doesn't stop the save that creates the calendar; it makes the later
        // rename fail with calendarImmutable.
        birthdays.isImmutable = true;
        birthdays.allowsContentModifications = false;
        birthdays.supportedEventAvailabilities = availabilityMask::busy | availabilityMask::free;
        const auto made = m_store->saveCalendar(birthdays);
        QVERIFY(made.ok());
        // The calendar was saved with no identifier, which asks for a new one. Copying the
        // assigned identifier into the local value lets the whole calendar be compared in one
        // step.
        birthdays.calendarIdentifier = made->calendarIdentifier;
        QCOMPARE(*m_store->calendarWithIdentifier(made->calendarIdentifier), birthdays);
        StoreCalendar renamed = birthdays;
        renamed.title = QStringLiteral("Renamed");
        QCOMPARE(m_store->saveCalendar(renamed).error().code, CalendarStoreErrorCode::calendarImmutable);

        // home becomes the expected value. Only title and color are copied from edited, so the
        // final comparison fails if the save also took over allowsContentModifications.
        StoreCalendar home = *m_store->defaultCalendarForNewEvents();
        StoreCalendar edited = home;
        edited.title = QStringLiteral("Home ✓");
        // The third part is the double that 0.1 + 0.2 gives, not the one nearest 0.3. Writing it
        // out with too few digits would read back as a different number.
        edited.color = CalendarColor{0.1, 0.2, 0.30000000000000004, 1};
        edited.allowsContentModifications = false; // not the user's to change
        QVERIFY(m_store->saveCalendar(edited).ok());
        home.title = edited.title;
        home.color = edited.color;
        QCOMPARE(*m_store->calendarWithIdentifier(home.calendarIdentifier), home);
        StoreCalendar missing = home;
        // An identifier that is set but unknown must be refused, not treated as a request to
        // create a calendar.
        missing.calendarIdentifier = QStringLiteral("gone");
        QCOMPARE(m_store->saveCalendar(missing).error().code, CalendarStoreErrorCode::calendarNotFound);
    }

    // A subscribed calendar keeps the address it is read from; renaming it keeps it too.
    void subscriptionAddressKept()
    {
        StoreCalendar feed;
        feed.title = QStringLiteral("Lunar feed");
        feed.type = CalendarType::subscription;
        feed.isSubscribed = true;
        feed.allowsContentModifications = false;
        // Mixes a raw space, a query and percent-escaped UTF-8, so the address has to survive
        // storage without being escaped twice or decoded.
        feed.subscriptionUrl = QUrl(QStringLiteral("webcal://feeds.example.org/lunar calendar.ics?lang=nb&x=%C3%A6"));
        const auto made = m_store->saveCalendar(feed);
        QVERIFY(made.ok());
        QCOMPARE(m_store->calendarWithIdentifier(made->calendarIdentifier)->subscriptionUrl, feed.subscriptionUrl);
        StoreCalendar renamed = *made;
        renamed.title = QStringLiteral("Moons");
        // Saving without an address must not clear the stored one; the read below still expects
        // the feed's.
        renamed.subscriptionUrl.reset();
        QVERIFY(m_store->saveCalendar(renamed).ok());
        QCOMPARE(m_store->calendarWithIdentifier(made->calendarIdentifier)->subscriptionUrl, feed.subscriptionUrl);
        QCOMPARE(m_store->defaultCalendarForNewEvents()->subscriptionUrl, std::nullopt);
    }

    void remindersByDueWindow()
    {
        const QString list = m_store->defaultCalendarForNewReminders()->calendarIdentifier;
        // A failed QVERIFY in here returns from the lambda only. The failure is recorded, but the
        // test goes on to the next save.
        const auto save = [&](const QString &title, std::optional<DateComponents> due, bool completed = false) {
            StoreReminder r;
            r.calendarIdentifier = list;
            r.title = title;
            r.dueDateComponents = due;
            r.startDateComponents = due;
            r.isCompleted = completed;
            r.priority = 5;
            r.notes = QStringLiteral("  as typed \n");
            const auto saved = m_store->saveReminder(r);
            QVERIFY(saved.ok());
            QVERIFY(!saved->calendarItemIdentifier.isEmpty());
        };
        // With no time and no zone, the due moment is midnight where the test runs.
        const DateComponents dateOnly{2025, 5, 2, {}, {}, {}, {}};
        // New York is four hours behind UTC in May, so this is 03:30 UTC on 2 May.
        const DateComponents timed{2025, 5, 1, 23, 30, 0, QStringLiteral("America/New_York")};
        save(QStringLiteral("date only"), dateOnly);
        save(QStringLiteral("timed elsewhere"), timed);
        save(QStringLiteral("done"), dateOnly, true);
        save(QStringLiteral("undated"), std::nullopt);
        // Falls exactly on the window's end, which is exclusive, so it must not be found.
        save(QStringLiteral("at window end"), DateComponents{2025, 5, 10, 0, 0, 0, QStringLiteral("UTC")});
        auto future = m_store->incompleteReminders(at(2025, 5, 1), at(2025, 5, 10));
        future.waitForFinished();
        auto found = future.result();
        // Five were saved. The completed one, the undated one and the one at the window's end drop
        // out, which leaves two.
        QCOMPARE(found.size(), std::size_t(2));
        // Midnight of 2 May in Oslo (22:00 UTC on 1 May) comes before 23:30 of 1 May in New York.
        QCOMPARE(found[0].title, std::optional<QString>(QStringLiteral("date only")));
        QCOMPARE(found[1].title, std::optional<QString>(QStringLiteral("timed elsewhere")));
        QCOMPARE(found[1].dueDateComponents, std::optional<DateComponents>(timed));
        QCOMPARE(found[0].notes, std::optional<QString>(QStringLiteral("  as typed \n")));
        QCOMPARE(found[0].priority, 5);
        // Kept where the store keeps them: a second store reads the same.
        QFETCH_GLOBAL(QString, store);
        // When reopenStore gives null, the comparison with a second store is skipped.
        if (auto again = reopenStore(store, m_dir)) {
            auto reread = again->incompleteReminders(at(2025, 5, 1), at(2025, 5, 10));
            reread.waitForFinished();
            // libical, the data server's parser and every other desktop program's, drops a
            // text's leading blanks.
            if (store == QLatin1String("eds"))
                for (auto &r : found)
                    r.notes = QStringLiteral("as typed \n");
            QCOMPARE(reread.result(), found);
        }
        // An empty set of calendars means none of them, not "no filter". With no dates given
        // either, reading it as "no filter" would return the reminders saved above.
        auto none = m_store->incompleteReminders({}, {}, QSet<QString>{});
        none.waitForFinished();
        QVERIFY(none.result().empty());
    }

    void refusedReminders_data()
    {
        // kind picks the case in the switch of the test. The expected error travels as an int,
        // which QFETCH can read without the enum being registered as a metatype.
        QTest::addColumn<int>("kind");
        QTest::addColumn<int>("expected");
        QTest::newRow("event calendar") << 0 << int(CalendarStoreErrorCode::wrongEntityType);
        QTest::newRow("31 February") << 1 << int(CalendarStoreErrorCode::invalidDateComponents);
        QTest::newRow("hour 24") << 2 << int(CalendarStoreErrorCode::invalidDateComponents);
        QTest::newRow("unknown zone") << 3 << int(CalendarStoreErrorCode::invalidDateComponents);
        QTest::newRow("unknown reminder") << 4 << int(CalendarStoreErrorCode::reminderNotFound);
    }
    void refusedReminders()
    {
        QFETCH(int, kind);
        QFETCH(int, expected);
        StoreReminder r;
        r.calendarIdentifier = m_store->defaultCalendarForNewReminders()->calendarIdentifier;
        r.title = QStringLiteral("x");
        // Valid as it stands, 3 February 2025 at 09:00, so each case spoils one thing and the
        // error can be put down to that alone.
        r.dueDateComponents = DateComponents{2025, 2, 3, 9, 0, 0, {}};
        switch (kind) {
        case 0: r.calendarIdentifier = m_store->defaultCalendarForNewEvents()->calendarIdentifier; break;
        case 1:
            // 31 is a possible day number in itself, so the refusal has to come from checking the
            // day against the month.
            r.dueDateComponents->day = 31;
            r.dueDateComponents->month = 2;
            break;
        case 2: r.dueDateComponents->hour = 24; break;
        case 3: r.dueDateComponents->timeZone = QStringLiteral("Nowhere"); break;
        // A set identifier asks for a change to an existing reminder, so an unknown one is an
        // error and creates nothing.
        case 4: r.calendarItemIdentifier = QStringLiteral("missing"); break;
        }
        QCOMPARE(int(m_store->saveReminder(r).error().code), expected);
    }

    void currentUserByAddress()
    {
        StoreEvent e = timedEvent(*m_store, QStringLiteral("invite"), at(2025, 8, 1, 10));
        e.attendees = {{QStringLiteral("Me"), QUrl(QStringLiteral("mailto:ME@example.org")), ParticipantStatus::pending, false},
                       {{}, QUrl(QStringLiteral("mailto:you@example.org")), ParticipantStatus::pending, true}};
        const auto id = m_store->saveEvent(e, Span::thisEvent)->eventIdentifier;
        QVERIFY(!m_store->eventWithIdentifier(id)->attendees[1].isCurrentUser);
        // Set after the event was saved: the event is not saved again, yet the next read must show
        // the new flag.
        QVERIFY(m_store->setUserAddresses({QStringLiteral("me@example.org")}).ok());
        QCOMPARE(m_store->userAddresses(), QStringList{QStringLiteral("me@example.org")});
        const auto read = *m_store->eventWithIdentifier(id);
        QVERIFY(read.attendees[0].isCurrentUser);
        QVERIFY(!read.attendees[1].isCurrentUser);
    }

    void oneSignalForABurstOfCommits()
    {
        // Must be listening before the first save, or a signal sent during the burst would be
        // missed.
        QSignalSpy spy(m_store.get(), &CalendarStore::changed);
        for (int i = 0; i < 3; ++i)
            QVERIFY(m_store->saveEvent(timedEvent(*m_store, QStringLiteral("e"), at(2025, 1, 1 + i, 9)), Span::thisEvent).ok());
        // Runs the event loop until the first signal arrives. The wait after it gives a second
        // signal time to show up, since this line alone would pass as soon as the count reached
        // one.
        QTRY_COMPARE(spy.count(), 1);
        QTest::qWait(200);
        QCOMPARE(spy.count(), 1);
        // A refused save commits nothing and says nothing.
        StoreEvent bad = timedEvent(*m_store, QStringLiteral("bad"), at(2025, 1, 1));
        bad.timeZone = QStringLiteral("No/Where");
        QVERIFY(!m_store->saveEvent(bad, Span::thisEvent).ok());
        QTest::qWait(200);
        QCOMPARE(spy.count(), 1);
    }

    void readerEnumeratesOnItsOwnThread()
    {
        StoreEvent e = timedEvent(*m_store, QStringLiteral("daily"), at(2025, 1, 1, 9));
        e.recurrenceRules = {rule(RecurrenceFrequency::daily)};
        QVERIFY(m_store->saveEvent(e, Span::thisEvent).ok());
        // Copied into the job by value, as the job runs on the reader's thread.
        const QString calendar = e.calendarIdentifier;
        auto reader = m_store->openReader();
        auto page = reader->run([calendar](const CalendarStoreConnection &c) {
            QStringList titles;
            // The window's end is exclusive: a daily event at 09:00 from 1 January gives the 1st
            // to the 10th, ten starts. The list holds start times, despite its name.
            c.enumerateEvents(at(2025, 1, 1), at(2025, 1, 11), QSet<QString>{calendar}, {},
                              [&](const StoreEvent &o) { titles << text(o.start); });
            return std::make_pair(titles, c.authorizationStatus(EntityType::event));
        });
        page.waitForFinished();
        QCOMPARE(page.result().first.size(), 10);
        QCOMPARE(page.result().second, AuthorizationStatus::fullAccess);

        // The stop flag ends the walk at the next occurrence.
        std::stop_source source;
        // source is captured by reference and must outlive the job; waitForFinished below holds
        // this frame until the job is done.
        auto stopped = reader->run([&source](const CalendarStoreConnection &c) {
            int seen = 0;
            const bool finished =
                c.enumerateEvents(at(2025, 1, 1), at(2026, 1, 1), {}, source.get_token(), [&](const StoreEvent &) {
                    // The stop is asked for during the third callback. No fourth may follow,
                    // though the window holds 365 occurrences, and the walk reports false because
                    // it was cut short.
                    if (++seen == 3)
                        source.request_stop();
                });
            return std::make_pair(finished, seen);
        });
        stopped.waitForFinished();
        QCOMPARE(stopped.result(), std::make_pair(false, 3));
    }

    // A title-first walk gives exactly the occurrences of the full walk whose titles pass,
    // in the same order: a series' instances by its title, a detached one by its own.
    void readerWalksMatchingTitlesOnly_data()
    {
        QTest::addColumn<QString>("needle");
        QTest::newRow("a series, less its renamed occurrence") << QStringLiteral("daily");
        QTest::newRow("a renamed occurrence of a series left out") << QStringLiteral("moved");
        QTest::newRow("singles and the series") << QStringLiteral("o");
        QTest::newRow("untitled") << QString();
        QTest::newRow("nothing") << QStringLiteral("zebra");
    }
    void readerWalksMatchingTitlesOnly()
    {
        QFETCH(QString, needle);
        // Starts before the window that is walked later, so its occurrences there have to come
        // from expanding the rule.
        StoreEvent daily = timedEvent(*m_store, QStringLiteral("daily yoga"), at(2024, 12, 30, 9));
        daily.recurrenceRules = {rule(RecurrenceFrequency::daily)};
        QVERIFY(m_store->saveEvent(daily, Span::thisEvent).ok());
        // A one-day window picks out the occurrence of 3 January. Saving it under a new title with
        // Span::thisEvent detaches it and leaves the rest of the series as it was.
        std::vector<StoreEvent> days = m_store->events(at(2025, 1, 3), at(2025, 1, 4));
        QCOMPARE(days.size(), std::size_t(1));
        days.front().title = QStringLiteral("moved lunch");
        QVERIFY(m_store->saveEvent(days.front(), Span::thisEvent).ok());
        QVERIFY(
            m_store->saveEvent(timedEvent(*m_store, QStringLiteral("Long workshop"), at(2024, 12, 31, 9), 30), Span::thisEvent)
                .ok());
        QVERIFY(m_store->saveEvent(timedEvent(*m_store, QStringLiteral("Dentist"), at(2025, 1, 2, 9)), Span::thisEvent).ok());
        StoreEvent untitled = timedEvent(*m_store, QString(), at(2025, 1, 4, 9));
        // Makes the title absent, not merely empty; the predicate must still see it as an empty
        // one.
        untitled.title = std::nullopt;
        QVERIFY(m_store->saveEvent(untitled, Span::thisEvent).ok());
        // Lies outside the window, so neither walk may report it whatever the needle.
        QVERIFY(m_store->saveEvent(timedEvent(*m_store, QStringLiteral("later"), at(2025, 2, 1, 9)), Span::thisEvent).ok());

        // An empty needle needs its own branch because contains() finds an empty string in every
        // title, while this row wants untitled events only.
        const auto passes = [needle](QStringView title) {
            return needle.isEmpty() ? title.isEmpty() : title.contains(needle, Qt::CaseInsensitive);
        };
        auto reader = m_store->openReader();
        auto walks = reader->run([passes](const CalendarStoreConnection &c) {
            // Puts start, title and a mark for detached occurrences in one string, so comparing
            // the lists checks order and detachment along with the titles.
            const auto line = [](const StoreEvent &o) {
                return text(o.start) + QLatin1Char(' ') + o.title.value_or(QString()) +
                    (o.isDetached ? QStringLiteral(" *") : QString());
            };
            QStringList all;
            QStringList titled;
            // The reference: a full walk filtered here in the callback. The walk after it is given
            // the same predicate and window on the same connection, and its callback adds whatever
            // it gets without filtering.
            c.enumerateEvents(at(2025, 1, 1), at(2025, 1, 6), {}, {}, [&](const StoreEvent &o) {
                if (passes(o.title.value_or(QString())))
                    all << line(o);
            });
            c.enumerateEventsTitled(at(2025, 1, 1), at(2025, 1, 6), {}, passes, {},
                                    [&](const StoreEvent &o) { titled << line(o); });
            return std::make_pair(all, titled);
        });
        walks.waitForFinished();
        const auto [all, titled] = walks.result();
        QCOMPARE(titled, all);
        // Two empty lists would be equal too, so this makes sure that every needle except "zebra"
        // really finds something.
        QCOMPARE(all.isEmpty(), needle == u"zebra");
        if (needle == u"moved")
            QCOMPARE(all, QStringList{QStringLiteral("2025-01-03T09:00:00Z moved lunch *")});
        // The window covers 1 to 5 January, five days of the series; the 3rd now has another
        // title, which leaves four.
        if (needle == u"daily")
            QCOMPARE(all.size(), 4);
    }
};

// Runs the tests under a QCoreApplication, which gives the signal waits an event loop without
// needing a display. The include after it brings in the moc output, needed because the Q_OBJECT
// class is defined in a source file.
QTEST_GUILESS_MAIN(StoreCalendarsTest)
#include "tst_store_calendars.moc"
