/*
 * Exercises event saving, lookup, window queries and removal through the CalendarStore interface,
 * once for each store named by the global test rows. Before each test a fresh store is built in a
 * new temporary directory, so tests share no data and may run in any order. A typical test builds
 * an event with timedEvent, passes it to saveEvent, then compares the returned copy with what the
 * store reads back by identifier or by window. The alarm and people tests also read through a
 * second store on the same directory, which shows that the data does not live just in the first
 * object.
 */
#include "StoreFixture.h"
#include "support/StoreValues.h"

using namespace brisvane;
using namespace brisvane::test;

// Events through either store: every field round trips, windows select and order
// occurrences, and refused saves say why and change nothing.
class StoreEventsTest : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;
    // Declared after m_dir, so it is destroyed first and the store is gone before its directory is
    // removed. It is null between cleanup and the next init.
    std::unique_ptr<CalendarStore> m_store;

    QString calendarId() const { return m_store->defaultCalendarForNewEvents()->calendarIdentifier; }

private slots:
    // Qt Test runs each test slot once per row of this global table, and repeats a slot's own data
    // rows under each of them.
    void initTestCase_data() { addStoreRows(); }
    // Assigning a new QTemporaryDir deletes the previous test's directory. This is why cleanup has
    // to release the store first.
    void init()
    {
        QFETCH_GLOBAL(QString, store);
        m_dir = QTemporaryDir();
        m_store = makeStore(store, m_dir);
    }
    void cleanup() { m_store.reset(); }

    void everyFieldRoundTrips()
    {
        // Differs from the first attendee's address just in letter case. That attendee is still
        // expected to come back as the current user, so the match must ignore case.
        m_store->setUserAddresses({QStringLiteral("Me@Example.org")}).value();
        // The quotes, semicolon and SQL words must come back as plain text. A store that pasted
        // titles into a statement would fail here.
        StoreEvent e = timedEvent(*m_store, QStringLiteral("Blót ' \"; DROP TABLE events; --"), at(2025, 3, 5, 14, 0), 1.5);
        e.timeZone = QStringLiteral("Europe/Oslo");
        // Present but empty, which must not turn into an absent location when read back.
        e.location = QStringLiteral("");
        e.structuredLocation = StructuredLocation{QStringLiteral("Hov"), GeoLocation{63.43, 10.39}, 120};
        e.notes = QStringLiteral("line one\nline two ✓");
        e.url = QUrl(QStringLiteral("https://example.org/a b?q=1"));
        e.availability = EventAvailability::tentative;
        e.status = EventStatus::confirmed;
        e.organizer = Participant{QStringLiteral("Organiser"), QUrl(QStringLiteral("mailto:boss@example.org")),
                                  ParticipantStatus::accepted, false};
        e.attendees = {
            {std::nullopt, QUrl(QStringLiteral("mailto:me@example.org")), ParticipantStatus::pending, false},
            {QStringLiteral("Other"), QUrl(QStringLiteral("mailto:other@example.org")), ParticipantStatus::declined, false}};
        Alarm located;
        located.structuredLocation = StructuredLocation{std::nullopt, GeoLocation{1, 2}, 50};
        located.proximity = AlarmProximity::leave;
        Alarm mail;
        mail.relativeOffset = -900;
        mail.type = AlarmType::email;
        mail.emailAddress = QStringLiteral("me@example.org");
        e.alarms = {Alarm{-300, {}, {}, AlarmProximity::none, AlarmType::display, {}, {}},
                    Alarm{0, at(2025, 3, 5, 12, 0), {}, AlarmProximity::none, AlarmType::audio, QStringLiteral("Bell"), {}},
                    located, mail};
        // A rule with several optional parts filled at once. The lists hold more than one entry,
        // some negative, so order and sign must both survive storage.
        RecurrenceRule full = rule(RecurrenceFrequency::yearly, 2, RecurrenceEnd{std::nullopt, 4});
        full.firstDayOfTheWeek = 2;
        full.daysOfTheWeek = {{4, 1}, {6, -1}};
        full.monthsOfTheYear = {3, 9};
        full.setPositions = {1, -1};
        e.recurrenceRules = {full};

        const auto saved = m_store->saveEvent(e, Span::thisEvent);
        QVERIFY(saved.ok());
        QVERIFY(!saved->eventIdentifier.isEmpty());
        const auto read = m_store->eventWithIdentifier(saved->eventIdentifier);
        QVERIFY(read);
        // The expected event is the input plus what the store fills in: the identifier, the
        // occurrence date, the recurrence wall time and the current-user mark.
        StoreEvent expected = e;
        expected.eventIdentifier = saved->eventIdentifier;
        expected.occurrenceDate = e.start;
        // Wall time is the start shifted by the zone's offset at that moment. On 5 March Oslo is
        // one hour ahead of UTC, so 14:00 UTC gives the reference seconds plus 3600, or 15:00
        // local time.
        expected.recurrenceWall = referenceSeconds(e.start) + QTimeZone(e.timeZone->toUtf8()).offsetFromUtc(toDateTime(e.start));
        expected.attendees[0].isCurrentUser = true;
        QCOMPARE(*read, expected);
        // saveEvent must return the completed event, equal to a later read, so callers need not
        // fetch it again to learn the filled-in fields.
        QCOMPARE(*saved, expected);
    }

    // Each row is a whole alarm list. The comparison covers list order and repeats as well as the
    // fields of each alarm.
    void alarmsRoundTrip_data()
    {
        QTest::addColumn<QList<Alarm>>("alarms");
        Alarm absolute;
        absolute.absoluteDate = at(2025, 3, 5, 12, 30);
        Alarm sound = testing::relativeAlarm(-60);
        sound.type = AlarmType::audio;
        sound.soundName = QStringLiteral("Bell");
        Alarm mail = testing::relativeAlarm(-3600);
        mail.type = AlarmType::email;
        mail.emailAddress = QStringLiteral("me@example.org");
        // An email alarm without an address has to keep the address absent rather than gain an
        // empty one.
        Alarm bareMail = mail;
        bareMail.emailAddress.reset();
        Alarm leaving;
        leaving.proximity = AlarmProximity::leave;
        leaving.structuredLocation = StructuredLocation{std::nullopt, GeoLocation{59.9139, 10.7522}, 50};
        Alarm arriving = testing::relativeAlarm(-300);
        arriving.proximity = AlarmProximity::enter;
        // The comma and double quotes in the place name would break a store that joined fields
        // into delimited text without escaping them.
        arriving.structuredLocation = StructuredLocation{QStringLiteral("Hov, \"old\" hall"), GeoLocation{-33.5, 151.25}, 120.5};
        QTest::newRow("none") << QList<Alarm>{};
        QTest::newRow("before") << QList<Alarm>{testing::relativeAlarm(-900)};
        QTest::newRow("at start") << QList<Alarm>{testing::relativeAlarm(0)};
        QTest::newRow("after start") << QList<Alarm>{testing::relativeAlarm(5400)};
        QTest::newRow("absolute") << QList<Alarm>{absolute};
        QTest::newRow("sound") << QList<Alarm>{sound};
        QTest::newRow("mail") << QList<Alarm>{mail, bareMail};
        QTest::newRow("places") << QList<Alarm>{leaving, arriving};
        // The offsets are deliberately unsorted, so a store that returned alarms ordered by time
        // would fail.
        QTest::newRow("several, in order") << QList<Alarm>{testing::relativeAlarm(-60), absolute, testing::relativeAlarm(-86400)};
        // Equal alarms must both be kept. Storage keyed on an alarm's content would merge them
        // into one.
        QTest::newRow("twice the same") << QList<Alarm>{testing::relativeAlarm(-60), testing::relativeAlarm(-60)};
    }

    // As saved, as a second store reads them, and after an edit that keeps some and adds one.
    void alarmsRoundTrip()
    {
        QFETCH_GLOBAL(QString, store);
        QFETCH(QList<Alarm>, alarms);
        StoreEvent e = timedEvent(*m_store, QStringLiteral("Lanterns"), at(2025, 3, 5, 14, 0), 1.5);
        e.timeZone = QStringLiteral("Europe/Oslo");
        e.alarms = alarms;
        auto saved = m_store->saveEvent(e, Span::thisEvent);
        QVERIFY(saved.ok());
        QCOMPARE(m_store->eventWithIdentifier(saved->eventIdentifier)->alarms, alarms);
        // reopenStore may give back nothing, in which case the second reading is skipped for that
        // store.
        if (auto again = reopenStore(store, m_dir))
            QCOMPARE(again->eventWithIdentifier(saved->eventIdentifier)->alarms, alarms);

        StoreEvent edited = *saved;
        // The row "none" has an empty list, and removeFirst must not be called on one. After the
        // edit that row holds one alarm, while "twice the same" holds one old alarm and the new
        // one.
        if (!edited.alarms.isEmpty())
            edited.alarms.removeFirst();
        edited.alarms << testing::relativeAlarm(-120);
        edited.title = QStringLiteral("Lanterns and tea");
        // The copy carries the identifier from the first save, so this updates the stored event.
        // Its alarms must be replaced as a set, leaving no trace of the removed one.
        QVERIFY(m_store->saveEvent(edited, Span::thisEvent).ok());
        QCOMPARE(m_store->eventWithIdentifier(saved->eventIdentifier)->alarms, edited.alarms);
        if (auto again = reopenStore(store, m_dir))
            QCOMPARE(again->eventWithIdentifier(saved->eventIdentifier)->alarms, edited.alarms);
    }

    // Organizer and guests as saved, as a second store reads them, and through an edit.
    void peopleRoundTrip()
    {
        QFETCH_GLOBAL(QString, store);
        auto person = [](std::optional<QString> name, const char *address, ParticipantStatus status) {
            Participant p;
            p.name = std::move(name);
            p.url = QUrl(QString::fromLatin1(address));
            p.participantStatus = status;
            return p;
        };
        StoreEvent e = timedEvent(*m_store, QStringLiteral("Council"), at(2025, 4, 2, 9));
        e.organizer = person(QStringLiteral("Ása"), "mailto:asa@example.org", ParticipantStatus::accepted);
        // One guest for each listed status. The number in the address keeps guests distinct, the
        // unknown one has no name, and the others have a comma in theirs.
        for (auto status : {ParticipantStatus::unknown, ParticipantStatus::pending, ParticipantStatus::accepted,
                            ParticipantStatus::declined, ParticipantStatus::tentative, ParticipantStatus::delegated,
                            ParticipantStatus::completed, ParticipantStatus::inProcess})
            e.attendees << person(
                status == ParticipantStatus::unknown ? std::nullopt : std::optional(QStringLiteral("Guest, %1").arg(int(status))),
                qPrintable(QStringLiteral("mailto:guest%1@example.org").arg(int(status))), status);
        const auto saved = m_store->saveEvent(e, Span::thisEvent);
        QVERIFY(saved.ok());
        // Compares against the first store and then a reopened one. A failing QCOMPARE leaves just
        // this lambda, not the test that called it.
        auto check = [&](const StoreEvent &expected) {
            QCOMPARE(m_store->eventWithIdentifier(expected.eventIdentifier)->organizer, expected.organizer);
            QCOMPARE(m_store->eventWithIdentifier(expected.eventIdentifier)->attendees, expected.attendees);
            if (auto again = reopenStore(store, m_dir)) {
                QCOMPARE(again->eventWithIdentifier(expected.eventIdentifier)->organizer, expected.organizer);
                QCOMPARE(again->eventWithIdentifier(expected.eventIdentifier)->attendees, expected.attendees);
            }
        };
        check(*saved);
        // Needed because a failure inside check does not stop this function. Without it the edit
        // would go on from a result already known to be wrong.
        if (QTest::currentTestFailed())
            return;

        StoreEvent edited = *saved;
        edited.organizer.reset();
        // Removes the accepted guest and shifts the rest down, so index 2 is now the declined
        // guest and index 3 the tentative one. The edit thus covers removal, a changed status, a
        // changed name, a cleared name and an added guest, with eight guests before and after.
        edited.attendees.removeAt(2);
        edited.attendees[0].participantStatus = ParticipantStatus::accepted;
        edited.attendees[1].name = QStringLiteral("Renamed");
        edited.attendees[3].name.reset();
        edited.attendees << person(std::nullopt, "mailto:late@example.org", ParticipantStatus::pending);
        QVERIFY(m_store->saveEvent(edited, Span::thisEvent).ok());
        check(edited);
    }

    // Absent texts are empty optionals and empty texts are optionals holding an empty string. The
    // store must keep the two cases apart.
    void absentAndEmptyTextsStayApart()
    {
        StoreEvent e = timedEvent(*m_store, QString(), at(2025, 1, 1, 9));
        e.title.reset();
        // Even a null QString counts as present once it sits in the optional, and it is read back
        // as an empty text.
        e.location = QString();
        const auto id = m_store->saveEvent(e, Span::thisEvent)->eventIdentifier;
        const auto read = *m_store->eventWithIdentifier(id);
        QVERIFY(!read.title);
        QVERIFY(read.location && read.location->isEmpty());
        QVERIFY(!read.notes && !read.url);
    }

    // The window is half open, from 10 June 00:00 up to but not including 11 June 00:00. Seven
    // events are saved. The one ending exactly at the window start and the one starting at its end
    // are left out, so five remain.
    void windowSelectsOverlappingOccurrencesInOrder()
    {
        const Instant ws = at(2025, 6, 10), we = at(2025, 6, 11);
        const auto save = [&](const QString &title, Instant start, double hours) {
            QVERIFY(m_store->saveEvent(timedEvent(*m_store, title, start, hours), Span::thisEvent).ok());
        };
        save(QStringLiteral("ends at window start"), at(2025, 6, 9, 23), 1);
        save(QStringLiteral("runs into window"), at(2025, 6, 9, 23, 30), 1);
        // Its end equals the window start, which would exclude an ordinary event. A zero length
        // event is selected by its start instead.
        save(QStringLiteral("zero length at start"), ws, 0);
        save(QStringLiteral("b same start"), at(2025, 6, 10, 12), 1);
        save(QStringLiteral("a same start"), at(2025, 6, 10, 12), 2);
        save(QStringLiteral("starts at window end"), we, 1);
        // Runs 480 hours, from 1 to 21 June, so neither of its ends lies inside the window.
        save(QStringLiteral("covers window"), at(2025, 6, 1), 24 * 20);
        const QStringList found = texts(m_store->events(ws, we));
        QCOMPARE(found.size(), 5);
        QCOMPARE(found.mid(0, 3),
                 (QStringList{QStringLiteral("2025-06-01T00:00:00Z covers window"),
                              QStringLiteral("2025-06-09T23:30:00Z runs into window"),
                              QStringLiteral("2025-06-10T00:00:00Z zero length at start")}));
        // The last two share a start time and their relative order is not fixed, so just the time
        // is checked.
        QVERIFY(found[3].startsWith(QLatin1String("2025-06-10T12:00:00Z")));
        QVERIFY(found[4].startsWith(QLatin1String("2025-06-10T12:00:00Z")));
    }

    void calendarFilter()
    {
        StoreCalendar other;
        other.title = QStringLiteral("Work ' OR 1=1 --");
        // Saved without an identifier. The one used below comes from the calendar that
        // saveCalendar returns.
        other.calendarIdentifier = QString();
        const auto work = m_store->saveCalendar(other);
        QVERIFY(work.ok());
        StoreEvent a = timedEvent(*m_store, QStringLiteral("home"), at(2025, 2, 1, 9));
        StoreEvent b = timedEvent(*m_store, QStringLiteral("work"), at(2025, 2, 1, 10));
        b.calendarIdentifier = work->calendarIdentifier;
        QVERIFY(m_store->saveEvent(a, Span::thisEvent).ok() && m_store->saveEvent(b, Span::thisEvent).ok());
        const Instant s = at(2025, 2, 1), e = at(2025, 2, 2);
        QCOMPARE(m_store->events(s, e).size(), std::size_t(2));
        QCOMPARE(m_store->events(s, e, QSet<QString>{work->calendarIdentifier}).size(), std::size_t(1));
        // An empty set selects no calendars, whereas leaving the argument out selects them all.
        // Callers must not pass an empty set to mean "no filter".
        QCOMPARE(m_store->events(s, e, QSet<QString>{}).size(), std::size_t(0));
        // The identifier is compared as a literal value, so the quotes in it cannot widen the
        // query.
        QCOMPARE(m_store->events(s, e, QSet<QString>{QStringLiteral("x' OR '1'='1")}).size(), std::size_t(0));
    }

    // The number in "kind" picks a case of the switch in refusedSaves, so a new row needs a
    // matching case there.
    void refusedSaves_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<int>("expected");
        using C = CalendarStoreErrorCode;
        QTest::newRow("unknown calendar") << 0 << int(C::calendarNotFound);
        QTest::newRow("reminder list") << 1 << int(C::wrongEntityType);
        QTest::newRow("end before start") << 2 << int(C::datesInverted);
        QTest::newRow("unknown zone") << 3 << int(C::invalidTimeZone);
        QTest::newRow("interval 0") << 4 << int(C::invalidRecurrenceRule);
        QTest::newRow("count 0") << 5 << int(C::invalidRecurrenceRule);
        QTest::newRow("weekday 8") << 6 << int(C::invalidRecurrenceRule);
        QTest::newRow("not finite") << 7 << int(C::invalidDate);
        QTest::newRow("unknown event") << 8 << int(C::eventNotFound);
    }
    // Starts from a valid event and spoils one thing per row, so the error code can be tied to
    // that change alone.
    void refusedSaves()
    {
        QFETCH(int, kind);
        QFETCH(int, expected);
        StoreEvent e = timedEvent(*m_store, QStringLiteral("x"), at(2025, 4, 1, 9));
        switch (kind) {
        case 0: e.calendarIdentifier = QStringLiteral("nope"); break;
        case 1: e.calendarIdentifier = m_store->defaultCalendarForNewReminders()->calendarIdentifier; break;
        // One second before the start is refused, while an end equal to the start is accepted, as
        // the window test shows.
        case 2: e.end = e.start - Seconds(1); break;
        case 3: e.timeZone = QStringLiteral("Mars/Olympus"); break;
        case 4: e.recurrenceRules = {rule(RecurrenceFrequency::daily, 0)}; break;
        case 5: e.recurrenceRules = {rule(RecurrenceFrequency::daily, 1, RecurrenceEnd{std::nullopt, 0})}; break;
        case 6:
            e.recurrenceRules = {rule(RecurrenceFrequency::weekly)};
            e.recurrenceRules[0].daysOfTheWeek = {{8, 0}};
            break;
        // Infinity lies after the start, so the order check alone would let it through. The
        // expected code is invalidDate, not datesInverted.
        case 7: e.end = instantFromUnixSeconds(std::numeric_limits<double>::infinity()); break;
        // A filled identifier asks for an update. When no such event exists the save fails instead
        // of creating one under that name.
        case 8: e.eventIdentifier = QStringLiteral("missing"); break;
        }
        const auto saved = m_store->saveEvent(e, Span::thisEvent);
        QVERIFY(!saved.ok());
        QCOMPARE(int(saved.error().code), expected);
        QVERIFY(!saved.error().localizedDescription().isEmpty());
        // The window spans March and April around the 1 April start, so an event stored despite
        // the error would show up.
        QVERIFY(m_store->events(at(2025, 3, 1), at(2025, 5, 1)).empty());
    }

    void failedSaveLeavesTheStoredEvent()
    {
        const auto saved = *m_store->saveEvent(timedEvent(*m_store, QStringLiteral("kept"), at(2025, 4, 1, 9)), Span::thisEvent);
        StoreEvent changed = saved;
        changed.title = QStringLiteral("rejected");
        // The title is acceptable and the zone is not. Both travel in one save, so neither may be
        // applied.
        changed.timeZone = QStringLiteral("Nowhere/Land");
        QVERIFY(!m_store->saveEvent(changed, Span::thisEvent).ok());
        QCOMPARE(m_store->refreshed(changed)->title, std::optional<QString>(QStringLiteral("kept")));
    }

    void readOnlyCalendarRefusesWrites()
    {
        StoreCalendar shared;
        shared.title = QStringLiteral("Shared");
        // The flag limits the events inside the calendar. Saving the calendar itself still
        // succeeds.
        shared.allowsContentModifications = false;
        shared.type = CalendarType::subscription;
        shared.isSubscribed = true;
        const auto cal = m_store->saveCalendar(shared);
        QVERIFY(cal.ok());
        StoreEvent e = timedEvent(*m_store, QStringLiteral("x"), at(2025, 4, 1, 9));
        e.calendarIdentifier = cal->calendarIdentifier;
        QCOMPARE(m_store->saveEvent(e, Span::thisEvent).error().code, CalendarStoreErrorCode::calendarReadOnly);
        // Nor may an event leave a writable calendar for it.
        const auto saved = *m_store->saveEvent(timedEvent(*m_store, QStringLiteral("y"), at(2025, 4, 1, 9)), Span::thisEvent);
        StoreEvent moved = saved;
        moved.calendarIdentifier = cal->calendarIdentifier;
        QCOMPARE(m_store->saveEvent(moved, Span::thisEvent).error().code, CalendarStoreErrorCode::calendarReadOnly);
    }

    void removeSingleEvent()
    {
        const auto saved = *m_store->saveEvent(timedEvent(*m_store, QStringLiteral("gone"), at(2025, 4, 1, 9)), Span::thisEvent);
        QVERIFY(m_store->removeEvent(saved, Span::thisEvent).ok());
        QVERIFY(!m_store->eventWithIdentifier(saved.eventIdentifier));
        // Removing something already gone is reported as an error, not treated as success.
        QCOMPARE(m_store->removeEvent(saved, Span::thisEvent).error().code, CalendarStoreErrorCode::eventNotFound);
    }

    void floatingEventKeepsItsWallClock()
    {
        StoreEvent e = timedEvent(*m_store, QStringLiteral("floating"), at(2025, 7, 1, 9));
        // Without a zone the start must come back unchanged, and the store must not fill in a
        // default zone.
        e.timeZone.reset();
        const auto saved = *m_store->saveEvent(e, Span::thisEvent);
        QCOMPARE(saved.start, e.start);
        QVERIFY(!saved.timeZone);
        QCOMPARE(m_store->events(at(2025, 7, 1), at(2025, 7, 2)).size(), std::size_t(1));
    }
};

// Supplies a main with QCoreApplication and no GUI. The moc include after it is required because
// the Q_OBJECT class is defined in this source file.
QTEST_GUILESS_MAIN(StoreEventsTest)
#include "tst_store_events.moc"
