/*
 * Checks what a page of event search returns: which occurrences match and in what order, how a
 * result describes its event and calendar, and how missing access or a cancelled request is
 * reported. Most tests build a Fixture around a SQLite or in-memory store, seed it, wrap it in an
 * EventSearchReader and wait for the page through runTask. The cancellation tests that need exact
 * timing swap the store for a ScriptedConnection, which walks a fixed list of occurrences and
 * calls hooks kept in a Script shared with the test. Seeding has to follow the access request made
 * in makeFixture.
 */
#include "calendars/EventSearch.h"
#include "calendars/EventSearchReader.h"
#include "core/DayKeys.h"
#include "platform/calendarstore/CalendarStoreReader.h"
#include "platform/calendarstore/InMemoryCalendarStore.h"
#include "platform/calendarstore/SqliteCalendarStore.h"
#include "support/TaskRunner.h"

#include <QTemporaryDir>
#include <QTest>
#include <QThread>
#include <atomic>

using namespace brisvane;
using brisvane::testing::runTask;

namespace {

using PageResult = Result<EventSearchReader::Page, EventSearchFailure>;

// Runs up to midnight on 1 January 2026, so the seeded event of June 2024 falls outside it.
const DateInterval kYear2025{utc::instant(2025, 1, 1), utc::instant(2026, 1, 1)};

// A store with two calendars and the events added to it. The directory is declared before the
// store, so the store is destroyed first and the database is closed before its folder is removed.
struct Fixture
{
    QTemporaryDir dir;
    std::unique_ptr<CalendarStore> store;
    QString a, b; // the default calendar and a second one without colour

    // Null when the fixture holds a SQLite store, so call it only in rows that use the memory
    // store.
    InMemoryCalendarStore *memory() const { return dynamic_cast<InMemoryCalendarStore *>(store.get()); }

    // Saves the event and keeps the version the store returned, which carries the identifier the
    // tests compare with. The returned reference points into a vector, so a later add() can
    // invalidate it. A failed save ends the test run, since nothing after it would mean anything.
    StoreEvent &add(StoreEvent e)
    {
        auto saved = store->saveEvent(e, Span::thisEvent);
        if (!saved.ok())
            qFatal("seeding failed: %s", qPrintable(saved.error().localizedDescription()));
        events.push_back(saved.value());
        return events.back();
    }

    std::vector<StoreEvent> events;
};

// Any kind other than "memory" opens a SQLite file in the fixture's own directory. With grant
// false it returns before access is requested, so a and b stay empty and the second calendar is
// not created.
std::unique_ptr<Fixture> makeFixture(const QString &kind, bool grant = true)
{
    auto f = std::make_unique<Fixture>();
    if (kind == QLatin1String("memory")) {
        f->store = std::make_unique<InMemoryCalendarStore>();
    } else {
        auto opened = SqliteCalendarStore::open(f->dir.filePath(QStringLiteral("calendar.sqlite")));
        if (!opened.ok())
            qFatal("store did not open");
        f->store = std::move(opened).value();
    }
    if (!grant)
        return f;
    // Waits for the request to finish, because the lines below read the default calendar and save
    // a new one.
    f->store->requestFullAccess(EntityType::event).waitForFinished();
    f->a = f->store->defaultCalendarForNewEvents()->calendarIdentifier;
    StoreCalendar second;
    second.title = QStringLiteral("Second");
    // The calendar is saved without a colour on purpose: the result test relies on it to see the
    // fallback colour.
    f->b = f->store->saveCalendar(second)->calendarIdentifier;
    return f;
}

// The length is given in hours, so 24 makes a full day and the default makes one hour. Passing
// nullopt as the title leaves the event without one.
StoreEvent makeEvent(const QString &calendar, std::optional<QString> title, Instant start, double hours = 1)
{
    StoreEvent e;
    e.calendarIdentifier = calendar;
    e.title = std::move(title);
    e.start = start;
    e.end = start + Seconds(hours * 3600);
    e.timeZone = QStringLiteral("UTC");
    return e;
}

Participant attendee(const QString &name, const QString &address, ParticipantStatus status = ParticipantStatus::accepted)
{
    return Participant{name, QUrl(address), status, false};
}

// Occurrences that each match "lunch" in a single place.
void seedLunches(Fixture &f)
{
    // Days of March 2025 at 10:00 UTC. The dates rise with the order of seeding, and the expected
    // lists in pages_data() depend on them.
    const auto march = [](int day) { return utc::instant(2025, 3, day, 10); };
    StoreEvent weekly = makeEvent(f.a, QStringLiteral("Team lunch"), march(3));
    RecurrenceRule rule;
    rule.frequency = RecurrenceFrequency::weekly;
    // Ends after three occurrences: 3, 10 and 17 March.
    rule.recurrenceEnd = RecurrenceEnd{{}, 3};
    weekly.recurrenceRules = {rule};
    f.add(weekly);
    StoreEvent e = makeEvent(f.a, QStringLiteral("Planning"), march(4));
    e.location = QStringLiteral("Lunchroom 4");
    f.add(e);
    e = makeEvent(f.a, QStringLiteral("Retro"), march(5));
    // Upper case here against a lower-case query shows that matching ignores case.
    e.notes = QStringLiteral("order LUNCH");
    f.add(e);
    e = makeEvent(f.a, QStringLiteral("Budget"), march(6));
    e.url = QUrl(QStringLiteral("https://example.org/lunch"));
    f.add(e);
    e = makeEvent(f.a, QStringLiteral("Review"), march(7));
    e.attendees = {attendee(QStringLiteral("Lunch Bot"), QStringLiteral("mailto:bot@example.org"))};
    f.add(e);
    e = makeEvent(f.a, QStringLiteral("Sync"), march(8));
    e.attendees = {attendee(QStringLiteral("Ann"), QStringLiteral("mailto:lunch@example.org"))};
    f.add(e);
    e = makeEvent(f.a, QStringLiteral("Lunch cancelled"), march(11));
    e.status = EventStatus::canceled;
    f.add(e);
    e = makeEvent(f.a, QStringLiteral("Lunch declined"), march(12));
    e.attendees = {attendee(QStringLiteral("Ann"), QStringLiteral("mailto:ann@example.org")),
                   attendee(QStringLiteral("Me"), QStringLiteral("mailto:me@example.org"), ParticipantStatus::declined)};
    f.add(e);
    // Same day as the declined lunch but at 11:00, so the order of the two in a page is fixed by
    // their start times.
    e = makeEvent(f.a, QStringLiteral("Lunch accepted"), march(12) + Seconds(3600));
    e.attendees = {attendee(QStringLiteral("Me"), QStringLiteral("mailto:me@example.org"), ParticipantStatus::accepted),
                   attendee(QStringLiteral("Ann"), QStringLiteral("mailto:ann@example.org"), ParticipantStatus::declined)};
    f.add(e);
    // Has no title and matches through its notes, so its result appears as "Untitled".
    e = makeEvent(f.a, std::nullopt, march(13));
    e.notes = QStringLiteral("lunch");
    f.add(e);
    f.add(makeEvent(f.b, QStringLiteral("Lunch in second"), march(14)));
    f.add(makeEvent(f.a, QStringLiteral("Last year's lunch"), utc::instant(2024, 6, 1, 12)));
    // Tells the store which attendee is the user. The address is bare, while the attendees carry
    // it as a mailto: link, so the two forms have to be matched up for the declined lunch to be
    // recognised.
    f.store->setUserAddresses({QStringLiteral("me@example.org")});
}

// Keeps the order of the page, so comparing with an expected list checks sorting as well as
// matching.
QStringList titles(const EventSearchReader::Page &page)
{
    QStringList out;
    for (const auto &r : page)
        out << r.title;
    return out;
}

// A connection that plays a fixed walk of occurrences and lets a test act at chosen points.
struct Script
{
    // Called after an occurrence has been handed to the reader, with the number handed over so
    // far.
    std::function<void(int visited)> onVisit;
    // Called once the last occurrence is visited but before the walk reports success; a walk that
    // was stopped early does not reach it.
    std::function<void()> afterWalk;
    // Atomic, like the thread pointer, because the walk runs on a different thread from the test
    // that reads them.
    std::atomic<int> visited{0};
    std::atomic<QThread *> thread{nullptr};
};

// Stands in for a store connection with full access and a single calendar "A". It pays no
// attention to the calendar filter or the end of the window, so tests must pass a window long
// enough for the whole walk.
class ScriptedConnection : public CalendarStoreConnection
{
public:
    explicit ScriptedConnection(std::shared_ptr<Script> script)
        : m_script(std::move(script))
    {
    }

    AuthorizationStatus authorizationStatus(EntityType) const override { return AuthorizationStatus::fullAccess; }
    std::vector<StoreCalendar> calendars(EntityType) const override
    {
        StoreCalendar c;
        c.calendarIdentifier = QStringLiteral("A");
        return {c};
    }
    bool enumerateEvents(Instant start, Instant, const std::optional<QSet<QString>> &, std::stop_token stop,
                         const std::function<void(const StoreEvent &)> &visit) const override
    {
        // Recorded so that a test can check that the walk is kept off its own thread.
        m_script->thread = QThread::currentThread();
        for (int i = 0; i < 100; ++i) {
            // The request is looked at before an occurrence is made, so a stop raised in the hook
            // of the third visit ends the walk with visited at 3. Returning false marks the walk
            // as incomplete.
            if (stop.stop_requested())
                return false;
            StoreEvent e;
            e.eventIdentifier = QStringLiteral("E%1").arg(i);
            e.calendarIdentifier = QStringLiteral("A");
            e.title = QStringLiteral("Lunch %1").arg(i);
            // One occurrence an hour from the start of the window. The last, number 99, starts 99
            // hours in, which for kYear2025 is 5 January at 03:00.
            e.start = start + Seconds(3600.0 * i);
            e.end = e.start + Seconds(1800);
            visit(e);
            // Counted after visit() returns, so the hook sees an occurrence the reader has already
            // dealt with.
            const int n = ++m_script->visited;
            if (m_script->onVisit)
                m_script->onVisit(n);
        }
        if (m_script->afterWalk)
            m_script->afterWalk();
        // True even if afterWalk has just requested a stop: the walk itself was complete, and
        // noticing the late request is left to the reader.
        return true;
    }

private:
    std::shared_ptr<Script> m_script;
};

// The factory holds its own shared pointer to the script, so a connection can be made later, on
// another thread, and still report to the same Script as the test.
EventSearchReader scriptedReader(const std::shared_ptr<Script> &script)
{
    return EventSearchReader(
        std::make_unique<CalendarStoreReader>([script] { return std::make_unique<ScriptedConnection>(script); }));
}

} // namespace

class TestEventSearchReader : public QObject
{
    Q_OBJECT

    static void addStoreRows(const char *name)
    {
        // Adds the column too, so a data function that calls this needs nothing else and its test
        // fetches just "store". Row names come out as "sqlite: weekly" and "memory: weekly".
        QTest::addColumn<QString>("store");
        for (const char *kind : {"sqlite", "memory"})
            QTest::addRow("%s: %s", kind, name) << QString::fromLatin1(kind);
    }

private slots:
    void pages_data()
    {
        QTest::addColumn<QString>("store");
        QTest::addColumn<QString>("query");
        QTest::addColumn<bool>("titlesOnly");
        QTest::addColumn<QString>("calendars"); // "a", "ab", "", "gone"
        QTest::addColumn<QStringList>("expected");

        // In order of start: 3 to 8 March, the second weekly lunch on the 10th, the 11th, two on
        // the 12th, the 13th, and the last weekly lunch on the 17th.
        const QStringList fullA{"Team lunch", "Planning",        "Retro",          "Budget",         "Review",   "Sync",
                                "Team lunch", "Lunch cancelled", "Lunch declined", "Lunch accepted", "Untitled", "Team lunch"};
        QStringList fullAB = fullA;
        // The second calendar's lunch is on 14 March, between "Untitled" on the 13th and the final
        // "Team lunch" on the 17th, which is index 11.
        fullAB.insert(11, "Lunch in second");
        const auto rows = [&](const char *name, const QString &query, bool titlesOnly, const QString &calendars,
                              const QStringList &expected) {
            // Adds the case once for either kind of store with the same expected list, so the two
            // stores are held to identical behaviour.
            for (const char *kind : {"sqlite", "memory"})
                QTest::addRow("%s: %s", kind, name) << QString::fromLatin1(kind) << query << titlesOnly << calendars << expected;
        };
        // The spaces around the word must be trimmed, or nothing would match.
        rows("every field", "  lunch ", false, "a", fullA);
        rows("two calendars", "lunch", false, "ab", fullAB);
        // Besides matches found outside the title, this drops the cancelled lunch and the one the
        // user declined, though both have "Lunch" in their titles. A full search keeps them.
        rows("titles only", "lunch", true, "a", QStringList{"Team lunch", "Team lunch", "Lunch accepted", "Team lunch"});
        rows("attendee name only in a full search", "bot", false, "a", QStringList{"Review"});
        rows("attendee name, titles only", "bot", true, "a", QStringList{});
        rows("attendee address", "mailto:lunch@", false, "a", QStringList{"Sync"});
        rows("link text", "example.org/lunch", false, "a", QStringList{"Budget"});
        // An empty set means no calendars, not every calendar. This row and the two after it
        // expect a successful, empty page, since pages() checks ok() before the titles.
        rows("no calendars", "lunch", false, "", QStringList{});
        rows("calendar gone", "lunch", false, "gone", QStringList{});
        rows("blank query", " \n", false, "ab", QStringList{});
    }

    void pages()
    {
        QFETCH(QString, store);
        QFETCH(QString, query);
        QFETCH(bool, titlesOnly);
        QFETCH(QString, calendars);
        QFETCH(QStringList, expected);
        auto f = makeFixture(store);
        seedLunches(*f);
        QSet<QString> ids;
        // Looks for single letters, so "ab" selects both calendars. A new keyword for this column
        // must avoid the letters a and b, as "gone" does.
        if (calendars.contains('a'))
            ids << f->a;
        if (calendars.contains('b'))
            ids << f->b;
        if (calendars == "gone")
            ids << QStringLiteral("no-such-calendar");
        EventSearchReader reader(*f->store);
        const PageResult page = runTask(reader.page(query, kYear2025, ids, titlesOnly));
        QVERIFY(page.ok());
        QCOMPARE(titles(page.value()), expected);
    }

    void repeatingOccurrencesHaveTheirOwnIds_data() { addStoreRows("weekly"); }
    void repeatingOccurrencesHaveTheirOwnIds()
    {
        QFETCH(QString, store);
        auto f = makeFixture(store);
        seedLunches(*f);
        EventSearchReader reader(*f->store);
        const PageResult page = runTask(reader.page("team", kYear2025, {f->a}, true));
        QVERIFY(page.ok());
        QStringList ids;
        for (const auto &r : page.value())
            ids << r.id();
        // seedLunches() adds the weekly series first, so the front event is that series. Its
        // occurrences share this identifier, and the start time is what sets their ids apart.
        const QString series = f->events.front().eventIdentifier;
        QCOMPARE(ids,
                 (QStringList{EventSearch::occurrenceID(series, utc::instant(2025, 3, 3, 10)),
                              EventSearch::occurrenceID(series, utc::instant(2025, 3, 10, 10)),
                              EventSearch::occurrenceID(series, utc::instant(2025, 3, 17, 10))}));
    }

    // One occurrence retitled on its own: it matches by its own title, the others by the series'.
    void changedOccurrenceOfASeries_data() { addStoreRows("retitled"); }
    void changedOccurrenceOfASeries()
    {
        QFETCH(QString, store);
        auto f = makeFixture(store);
        StoreEvent yoga = makeEvent(f->a, QStringLiteral("Yoga"), utc::instant(2025, 4, 1, 7));
        RecurrenceRule rule;
        rule.frequency = RecurrenceFrequency::daily;
        rule.recurrenceEnd = RecurrenceEnd{{}, 4};
        yoga.recurrenceRules = {rule};
        f->add(yoga);
        // The series runs at 07:00 from 1 to 4 April, so this window holds just the third
        // occurrence.
        std::vector<StoreEvent> days = f->store->events(utc::instant(2025, 4, 3), utc::instant(2025, 4, 4));
        QCOMPARE(days.size(), std::size_t(1));
        days.front().title = QStringLiteral("Lunch yoga");
        // Span::thisEvent limits the new title to this one day; the other three keep "Yoga".
        QVERIFY(f->store->saveEvent(days.front(), Span::thisEvent).ok());

        EventSearchReader reader(*f->store);
        for (bool titlesOnly : {false, true}) {
            const PageResult lunch = runTask(reader.page("lunch", kYear2025, {f->a}, titlesOnly));
            QVERIFY(lunch.ok());
            QCOMPARE(titles(lunch.value()), QStringList{"Lunch yoga"});
            const PageResult yogaPage = runTask(reader.page("yoga", kYear2025, {f->a}, titlesOnly));
            QVERIFY(yogaPage.ok());
            // "Lunch yoga" still contains the word, so it is found here as well, in third place by
            // date.
            QCOMPARE(titles(yogaPage.value()), (QStringList{"Yoga", "Yoga", "Lunch yoga", "Yoga"}));
        }
    }

    void resultDescribesOccurrenceAndCalendar_data() { addStoreRows("fields"); }
    void resultDescribesOccurrenceAndCalendar()
    {
        QFETCH(QString, store);
        auto f = makeFixture(store);
        StoreEvent e = makeEvent(f->a, QStringLiteral("Midsummer"), utc::instant(2025, 6, 21), 24);
        e.isAllDay = true;
        e.location = QStringLiteral("Bygdøy");
        e.notes = QStringLiteral("Bring food");
        e.url = QUrl(QStringLiteral("https://example.org/midsummer?x=1"));
        // The identifier is copied out because the next add() may move the stored events.
        const QString id = f->add(e).eventIdentifier;
        f->add(makeEvent(f->b, QStringLiteral("Midsummer cleanup"), utc::instant(2025, 6, 22, 10)));

        EventSearchReader reader(*f->store);
        const PageResult page = runTask(reader.page("midsummer", kYear2025, {f->a, f->b}));
        QVERIFY(page.ok());
        // Checked before front() and back() are used, which need a page that is not empty. The
        // page is in start order, so front is the event of 21 June and back the one of 22 June.
        QCOMPARE(page->size(), std::size_t(2));
        const EventSearchResult &r = page->front();
        QCOMPARE(r.eventID, id);
        QCOMPARE(r.id(), EventSearch::occurrenceID(id, r.start));
        QVERIFY(r.allDay);
        // Compared with the event as the store returned it, not with the one built above, so any
        // change the store makes to the times of an all-day event is on both sides.
        QCOMPARE(r.start, f->events.front().start);
        QCOMPARE(r.end, f->events.front().end);
        QCOMPARE(r.calendarID, f->a);
        QCOMPARE(r.calendarName, QStringLiteral("Calendar"));
        QVERIFY(r.isEditable);
        QCOMPARE(r.location, QStringLiteral("Bygdøy"));
        QCOMPARE(r.notes, QStringLiteral("Bring food"));
        QCOMPARE(r.url, QStringLiteral("https://example.org/midsummer?x=1"));
        const CalendarColor color = *f->store->calendarWithIdentifier(f->a)->color;
        QCOMPARE(r.red, color.red);
        QCOMPARE(r.green, color.green);
        QCOMPARE(r.blue, color.blue);
        // No colour of its own: the system blue.
        const EventSearchResult &second = page->back();
        QCOMPARE(second.calendarName, QStringLiteral("Second"));
        QCOMPARE(second.red, 0.0);
        // Exact comparison of doubles works only if the reader computes the same quotient, so keep
        // the division rather than a rounded decimal.
        QCOMPARE(second.green, 122.0 / 255.0);
        QCOMPARE(second.blue, 1.0);
        QVERIFY(second.location.isEmpty() && second.notes.isEmpty() && second.url.isEmpty());
    }

    // Runs on the memory store alone, because putCalendar() and seedEvent() are reached through
    // memory(). The event is seeded directly instead of through add(), which would go through
    // saveEvent() on a calendar that does not allow changes.
    void readOnlyCalendarIsNotEditable()
    {
        auto f = makeFixture("memory");
        StoreCalendar holidays;
        holidays.calendarIdentifier = QStringLiteral("holidays");
        holidays.title = QStringLiteral("Holidays");
        holidays.type = CalendarType::subscription;
        holidays.isSubscribed = true;
        holidays.allowsContentModifications = false;
        holidays.color = CalendarColor{0.2, 0.4, 0.6, 0.5};
        f->memory()->putCalendar(holidays);
        f->memory()->seedEvent(
            makeEvent(QStringLiteral("holidays"), QStringLiteral("Constitution Day"), utc::instant(2025, 5, 17)));
        EventSearchReader reader(*f->store);
        const PageResult page = runTask(reader.page("constitution", kYear2025, {QStringLiteral("holidays")}));
        QVERIFY(page.ok());
        QCOMPARE(page->size(), std::size_t(1));
        QVERIFY(!page->front().isEditable);
        QCOMPARE(page->front().red, 0.2);
        QCOMPARE(page->front().blue, 0.6);
    }

    void occurrenceInTwoWindowsHasOneId_data() { addStoreRows("new year's eve"); }
    void occurrenceInTwoWindowsHasOneId()
    {
        QFETCH(QString, store);
        auto f = makeFixture(store);
        // Four hours from 22:00 on 31 December, so it ends at 02:00 on 1 January and both windows
        // must return it.
        f->add(makeEvent(f->a, QStringLiteral("New year party"), utc::instant(2024, 12, 31, 22), 4));
        EventSearchReader reader(*f->store);
        const auto windows = EventSearch::windows(utc::instant(2024, 1, 1), utc::instant(2025, 6, 1), CivilCalendar::utc());
        QCOMPARE(windows.size(), std::size_t(2));
        const PageResult first = runTask(reader.page("party", windows[0], {f->a}));
        const PageResult second = runTask(reader.page("party", windows[1], {f->a}));
        QVERIFY(first.ok() && second.ok());
        QCOMPARE(first->size(), std::size_t(1));
        QCOMPARE(second->size(), std::size_t(1));
        // The id is built from the event's own start, not from where a window cuts it, so whoever
        // joins the pages can recognise the repeat.
        QCOMPARE(first->front().id(), second->front().id());
    }

    void notAuthorized_data()
    {
        QTest::addColumn<QString>("store");
        QTest::addColumn<int>("status"); // -1: never asked
        QTest::newRow("sqlite: never asked") << "sqlite" << -1;
        QTest::newRow("memory: write-only") << "memory" << int(AuthorizationStatus::writeOnly);
        QTest::newRow("memory: denied") << "memory" << int(AuthorizationStatus::denied);
        QTest::newRow("memory: restricted") << "memory" << int(AuthorizationStatus::restricted);
    }

    void notAuthorized()
    {
        QFETCH(QString, store);
        QFETCH(int, status);
        // The value -1 doubles as the request to build a fixture without access. Nothing is seeded
        // then, and f->a is an empty string.
        auto f = makeFixture(store, status >= 0);
        EventSearchReader reader(*f->store);
        if (status >= 0) {
            seedLunches(*f);
            // The search must work first, so that the failure below comes from access being
            // withdrawn under a reader already in use. It also means the status cannot be
            // remembered from an earlier page.
            QVERIFY(runTask(reader.page("lunch", kYear2025, {f->a})).ok());
            // Needs the memory store, or memory() is null. Rows with a status of zero or more must
            // therefore name "memory".
            f->memory()->setAuthorizationStatus(EntityType::event, AuthorizationStatus(status));
        }
        const PageResult page = runTask(reader.page("lunch", kYear2025, {f->a}));
        QVERIFY(!page.ok());
        // Losing access and being cancelled travel in the same failure type, and only the first
        // has a message for the user.
        QVERIFY(!page.error().isCancellation());
        QCOMPARE(page.error().error, EventSearchError::notAuthorized);
        QCOMPARE(page.error().localizedDescription(),
                 QStringLiteral("Access to calendars on this computer is no longer available."));
    }

    void cancelledBeforeTheRead_data() { addStoreRows("before"); }
    void cancelledBeforeTheRead()
    {
        QFETCH(QString, store);
        auto f = makeFixture(store);
        seedLunches(*f);
        EventSearchReader reader(*f->store);
        std::stop_source stop;
        // Stopped before the page is asked for, so even a store full of matches must give a
        // cancellation, with no text to display.
        stop.request_stop();
        const PageResult page = runTask(reader.page("lunch", kYear2025, {f->a}, false, stop.get_token()));
        QVERIFY(!page.ok());
        QVERIFY(page.error().isCancellation());
        QVERIFY(page.error().localizedDescription().isEmpty());
    }

    void cancelledDuringTheWalk()
    {
        auto script = std::make_shared<Script>();
        std::stop_source stop;
        // The hook runs on the reading thread. That is allowed, since a std::stop_source may be
        // used from several threads at once.
        script->onVisit = [&](int visited) {
            if (visited == 3)
                stop.request_stop();
        };
        EventSearchReader reader = scriptedReader(script);
        const PageResult page = runTask(reader.page("lunch", kYear2025, {"A"}, false, stop.get_token()));
        QVERIFY(!page.ok());
        QVERIFY(page.error().isCancellation());
        QCOMPARE(script->visited.load(), 3); // no occurrence taken after the request
        QVERIFY(script->thread.load() != QThread::currentThread());
    }

    void cancelledAfterTheWalkDropsWhatWasFound()
    {
        auto script = std::make_shared<Script>();
        std::stop_source stop;
        // By now the walk has visited all 100 occurrences and returns true, so the reader has to
        // check the token again afterwards. Without that check it would hand back a full page to a
        // caller who had given up.
        script->afterWalk = [&] { stop.request_stop(); };
        EventSearchReader reader = scriptedReader(script);
        const PageResult page = runTask(reader.page("lunch", kYear2025, {"A"}, false, stop.get_token()));
        QVERIFY(!page.ok());
        QVERIFY(page.error().isCancellation());
        QCOMPARE(script->visited.load(), 100);
    }

    void uncancelledWalkReturnsEveryMatch()
    {
        auto script = std::make_shared<Script>();
        EventSearchReader reader = scriptedReader(script);
        // No hooks are set and no token is passed, so the walk runs to its end and the number of
        // matches depends on the query alone.
        const PageResult page = runTask(reader.page("lunch 1", kYear2025, {"A"}));
        QVERIFY(page.ok());
        QCOMPARE(page->size(), std::size_t(11)); // "Lunch 1" and "Lunch 10" to "Lunch 19"
    }
};

QTEST_GUILESS_MAIN(TestEventSearchReader)
#include "tst_event_search_reader.moc"
