// The calendar model's paged event search, and one pass through drafts, writes and search
// on the SQLite store.

#include "ModelWritesFixture.h"

#include "calendars/EventSearch.h"
#include "core/UnicodeText.h"
#include "platform/calendarstore/SqliteCalendarStore.h"
#include "support/TaskRunner.h"

#include <QElapsedTimer>
#include <QSignalSpy>
#include <QTest>

using namespace brisvane;
using namespace brisvane::testing;

namespace {

// 10:00 in Oslo. The model's clock stands at 10 June 2025, so the default two years back begin on
// 10 June 2023 and this falls in the first window, which the tests that stop after page 1 rely on.
const Instant kJuly2023 = utc::instant(2023, 7, 3, 8);

QStringList titles(const QList<EventSearchResult> &results)
{
    QStringList out;
    for (const auto &r : results)
        out << r.title;
    return out;
}

// The values searchedPages takes, in order.
struct PageLog
{
    // The value is read from the model at each signal, so a repeated 0 is recorded too. The
    // connection lives as long as the model, not the log, and its lambda holds this; a log must
    // therefore keep its address while the model can still signal.
    explicit PageLog(BrisvaneModel &model)
    {
        QObject::connect(&model, &BrisvaneModel::searchedPagesChanged, &model,
                         [this, &model] { values << model.searchedPages(); });
    }
    QList<int> values;
};

// Runs a search to its end.
void searchAndWait(BrisvaneModel &model, const QString &query)
{
    // Setting the query starts nothing by itself; beginSearching() has to report a running search
    // before it returns. A failed check here leaves this helper alone, and the calling test
    // carries on with the failure recorded.
    model.setSearchQuery(query);
    model.beginSearching();
    QVERIFY(model.isSearching());
    QTRY_VERIFY(!model.isSearching());
}

} // namespace

// Qt Test runs each private slot as a test of its own, with its own store and a ModelHarness built
// over it, so no state passes between tests. The store is declared before the harness because
// locals are destroyed in reverse order. Searching is asynchronous: tests wait with the QTRY_
// macros, and wait for idle() where they show that nothing further happens.
class TestModelSearch : public QObject
{
    Q_OBJECT

private slots:
    // The initial range: two years back to two ahead, four whole years and the last day.
    void searchesTheDefaultRangeInFiveWindows()
    {
        // With now at 10 June 2025 the windows run from 10 June 2023 to 10 June 2024 and so on up
        // to 10 June 2027, with that last day as the fifth. The three matches lie in the first,
        // third and fifth windows, so results have to be gathered across pages.
        MemoryCalendars calendars;
        calendars.seed(timedEvent(calendars.home, QStringLiteral("Review"), kJuly2023));
        StoreEvent inNotes = timedEvent(calendars.work, QStringLiteral("Planning"), utc::instant(2026, 1, 5, 9));
        inNotes.notes = QStringLiteral("quarterly review");
        calendars.seed(inNotes);
        // The last day is searched; the day after it is not.
        calendars.seed(timedEvent(calendars.home, QStringLiteral("Review, last day"), utc::instant(2027, 6, 10, 20)));
        // Oslo is two hours ahead of UTC in June: 22:30 is 00:30 on 11 June, while 20:00 above is
        // still 22:00 on the 10th.
        calendars.seed(timedEvent(calendars.home, QStringLiteral("Review, too late"), utc::instant(2027, 6, 10, 22, 30)));
        calendars.seed(timedEvent(calendars.home, QStringLiteral("Unrelated"), kJuly2023));
        ModelHarness harness(calendars.store);
        BrisvaneModel &model = harness.model();
        PageLog pages(model);

        searchAndWait(model, QStringLiteral("review"));
        QCOMPARE(model.searchPageCount(), 5);
        QCOMPARE(pages.values, (QList<int>{0, 1, 2, 3, 4, 5}));
        // Planning matches through its notes alone, and the lower-case query finds the capitalised
        // titles.
        QCOMPARE(titles(model.searchResults()),
                 (QStringList{QStringLiteral("Review"), QStringLiteral("Planning"), QStringLiteral("Review, last day")}));
        QVERIFY(!model.searchError());
    }

    // 05:00 and 21:00 UTC are 07:00 and 23:00 on the same Oslo day, so the range may begin and end
    // on one day and takes a single page. The second part puts the end a day before the start.
    void rangeEdges()
    {
        MemoryCalendars calendars;
        calendars.seed(timedEvent(calendars.home, QStringLiteral("Review"), utc::instant(2025, 6, 10, 20)));
        ModelHarness harness(calendars.store);
        BrisvaneModel &model = harness.model();
        model.setSearchStart(utc::instant(2025, 6, 10, 5));
        model.setSearchEnd(utc::instant(2025, 6, 10, 21));
        searchAndWait(model, QStringLiteral("review"));
        QCOMPARE(model.searchPageCount(), 1);
        QCOMPARE(model.searchResults().size(), 1);

        // The last day before the first: nothing is read and the user is told.
        model.setSearchEnd(utc::instant(2025, 6, 9, 12));
        // Created after the first search and after the new end date, so the single 0 expected
        // below comes from searchEvents() alone.
        PageLog pages(model);
        model.searchEvents();
        QVERIFY(!model.isSearching());
        QCOMPARE(model.searchPageCount(), 0);
        QCOMPARE(model.searchErrorText(), QStringLiteral("Choose an end date on or after the start date."));
        QVERIFY(model.searchResults().isEmpty());
        // Waiting for idle() gives a read started by mistake the time to show up in the log.
        QTRY_VERIFY(model.idle());
        QCOMPARE(pages.values, QList<int>{0});
    }

    void blankQueryOrNoAccessReadsNothing()
    {
        MemoryCalendars calendars;
        calendars.seed(timedEvent(calendars.home, QStringLiteral("Review"), kJuly2023));
        ModelHarness harness(calendars.store);
        BrisvaneModel &model = harness.model();
        searchAndWait(model, QStringLiteral("review"));
        QCOMPARE(model.searchResults().size(), 1);

        PageLog pages(model);
        model.setSearchQuery(QStringLiteral(" \t\n "));
        model.searchEvents();
        QVERIFY(!model.isSearching());
        QVERIFY(model.searchResults().isEmpty());

        // Access is read again at every start.
        model.setSearchQuery(QStringLiteral("review"));
        // The model is not told of this change; searchEvents() has to ask the store again. Refused
        // at the start, a search ends with an empty list and no error, whereas
        // accessWithdrawnDuringASearch expects a message.
        calendars.store.setAuthorizationStatus(EntityType::event, AuthorizationStatus::denied);
        model.searchEvents();
        QCOMPARE(model.eventAuthorization(), AuthorizationStatus::denied);
        QVERIFY(!model.isSearching());
        QVERIFY(model.searchResults().isEmpty());
        QVERIFY(!model.searchError());
        QTRY_VERIFY(model.idle());
        QCOMPARE(pages.values, (QList<int>{0, 0}));
    }

    // Each keystroke empties the list; only the last of the burst reads the store, 250 ms
    // after it.
    void aBurstOfKeystrokesReadsOnce()
    {
        // Both titles match c and ca, but cab does not match cat, so a list holding cab would show
        // that an earlier query had been read.
        MemoryCalendars calendars;
        calendars.seed(timedEvent(calendars.home, QStringLiteral("cat"), kJuly2023));
        calendars.seed(timedEvent(calendars.home, QStringLiteral("cab"), kJuly2023));
        ModelHarness harness(calendars.store);
        BrisvaneModel &model = harness.model();
        model.beginSearching();
        PageLog pages(model);
        QSignalSpy emptied(&model, &BrisvaneModel::searchResultsChanged);

        QElapsedTimer sinceLastKey;
        // Stays at -1 if no page is finished, which then fails the 250 ms check below.
        qint64 firstReadAfter = -1;
        connect(&model, &BrisvaneModel::searchedPagesChanged, &model, [&] {
            if (model.searchedPages() == 1)
                firstReadAfter = sinceLastKey.elapsed();
        });
        for (const char *typed : {"c", "ca", "cat"}) {
            model.setSearchQuery(QString::fromLatin1(typed));
            model.searchEvents();
            sinceLastKey.start();
            QVERIFY(model.searchResults().isEmpty());
            // Short against the 250 ms delay, so each key arrives while the one before is still
            // waiting. Running the event loop gives a read that should not start yet the chance to
            // do so.
            QTest::qWait(10);
        }
        QCOMPARE(emptied.count(), 3);
        QTRY_VERIFY(!model.isSearching());
        QVERIFY2(firstReadAfter >= 250, qPrintable(QString::number(firstReadAfter)));
        // Three restarts give three zeros, and a single run through the five windows follows. A
        // read for c or ca would put a 1 among the zeros.
        QCOMPARE(pages.values, (QList<int>{0, 0, 0, 1, 2, 3, 4, 5}));
        QCOMPARE(titles(model.searchResults()), QStringList{QStringLiteral("cat")});
    }

    // Occurrences are told apart by their occurrence id: every occurrence of a series is
    // listed, and one overlapping two windows only once.
    void resultsAreKeyedByOccurrence()
    {
        MemoryCalendars calendars;
        StoreEvent series = timedEvent(calendars.home, QStringLiteral("Standup"), utc::instant(2024, 6, 7, 7), 0.25);
        RecurrenceRule daily;
        // No end date but a count of three: 7, 8 and 9 June 2024 at 07:00 UTC, all in the first
        // window. They share one event identifier, so keying by that alone would leave one result
        // of the three.
        daily.recurrenceEnd = RecurrenceEnd{std::nullopt, 3};
        series.recurrenceRules = {daily};
        const StoreEvent stored = calendars.seed(series);
        // Across the boundary between the first and second windows (midnight in Oslo).
        calendars.seed(timedEvent(calendars.home, QStringLiteral("Standup overnight"), utc::instant(2024, 6, 9, 21), 2));
        ModelHarness harness(calendars.store);
        BrisvaneModel &model = harness.model();

        searchAndWait(model, QStringLiteral("standup"));
        // The overnight event lasts from 23:00 to 01:00 in Oslo and the second window begins at
        // midnight there. It belongs to both windows, and its id is what keeps the second reading
        // from adding it again.
        QCOMPARE(titles(model.searchResults()),
                 (QStringList{QStringLiteral("Standup"), QStringLiteral("Standup"), QStringLiteral("Standup"),
                              QStringLiteral("Standup overnight")}));
        QSet<QString> ids;
        for (const auto &r : model.searchResults())
            ids.insert(r.id());
        QCOMPARE(ids.size(), 4);
        QCOMPARE(model.searchResults().at(1).id(),
                 EventSearch::occurrenceID(stored.eventIdentifier, utc::instant(2024, 6, 8, 7)));
    }

    // Start, then title in plain character order, then occurrence id.
    void resultOrder()
    {
        MemoryCalendars calendars;
        // One shared start leaves title and id to decide. The event a second earlier must come
        // first although its title would sort last among these.
        const Instant at = utc::instant(2024, 3, 1, 12);
        calendars.seed(timedEvent(calendars.home, QStringLiteral("apple meeting"), at));
        calendars.seed(timedEvent(calendars.home, QStringLiteral("Zebra meeting"), at));
        const QString first = calendars.seed(timedEvent(calendars.work, QStringLiteral("Same meeting"), at)).eventIdentifier;
        const QString second = calendars.seed(timedEvent(calendars.home, QStringLiteral("Same meeting"), at)).eventIdentifier;
        calendars.seed(timedEvent(calendars.home, QStringLiteral("early meeting"), at - Seconds(1)));
        ModelHarness harness(calendars.store);
        BrisvaneModel &model = harness.model();

        searchAndWait(model, QStringLiteral("meeting"));
        // Plain character order puts capitals before small letters: S, Z, then a. An alphabetical
        // order that ignores case would place apple before Same.
        QCOMPARE(titles(model.searchResults()),
                 (QStringList{QStringLiteral("early meeting"), QStringLiteral("Same meeting"), QStringLiteral("Same meeting"),
                              QStringLiteral("Zebra meeting"), QStringLiteral("apple meeting")}));
        // The store gives out the identifiers, so which of the twins sorts first is not known
        // beforehand. The test works it out by comparing the same occurrence ids; the starts in
        // them are equal, so the identifiers decide.
        const bool firstIsLess = textLess(EventSearch::occurrenceID(first, at), EventSearch::occurrenceID(second, at));
        QCOMPARE(model.searchResults().at(1).eventID, firstIsLess ? first : second);
    }

    void hiddenCalendarsAreNotSearched()
    {
        MemoryCalendars calendars;
        calendars.seed(timedEvent(calendars.home, QStringLiteral("Review"), kJuly2023));
        calendars.seed(timedEvent(calendars.work, QStringLiteral("Review at work"), kJuly2023));
        ModelHarness harness(calendars.store);
        BrisvaneModel &model = harness.model();
        model.beginSearching();
        // Changing the text starts nothing, even on the open panel, so the search seen running
        // below comes from hiding the calendar.
        model.setSearchQuery(QStringLiteral("review"));
        // The switch reruns the open search.
        model.setEventCalendar(*calendars.store.calendarWithIdentifier(calendars.work), false);
        QVERIFY(model.isSearching());
        QTRY_VERIFY(!model.isSearching());
        QCOMPARE(titles(model.searchResults()), QStringList{QStringLiteral("Review")});
    }

    // Closing the panel cancels the search; what was found stays; reopening searches again
    // from an empty list.
    void closingDuringASearchKeepsWhatWasFound()
    {
        MemoryCalendars calendars;
        calendars.seed(timedEvent(calendars.home, QStringLiteral("Review 2023"), kJuly2023));
        calendars.seed(timedEvent(calendars.home, QStringLiteral("Review 2026"), utc::instant(2026, 7, 1, 8)));
        ModelHarness harness(calendars.store);
        BrisvaneModel &model = harness.model();
        PageLog pages(model);
        // Closes the panel from inside the signal for page 1. The log was connected earlier, and
        // Qt calls slots in connection order, so it has noted the 1 by then. The 2023 title is
        // expected to survive, which means a page's results must be in the list before the page is
        // reported.
        auto closer = connect(&model, &BrisvaneModel::searchedPagesChanged, &model, [&model] {
            if (model.searchedPages() == 1)
                model.stopSearching();
        });
        model.setSearchQuery(QStringLiteral("review"));
        model.beginSearching();
        QTRY_COMPARE(model.searchedPages(), 1);
        QVERIFY(!model.isSearching());
        QVERIFY(!model.searchIsPresented());
        QTRY_VERIFY(model.idle());
        QCOMPARE(pages.values, (QList<int>{0, 1}));
        QCOMPARE(titles(model.searchResults()), QStringList{QStringLiteral("Review 2023")});

        // Closed: a rerun (as after a save) only makes sure nothing runs.
        model.searchEvents();
        QVERIFY(!model.isSearching());
        QCOMPARE(model.searchResults().size(), 1);

        // Left connected, it would close the reopened search at its first page as well, and the
        // 2026 event would stay unfound.
        disconnect(closer);
        model.beginSearching();
        QVERIFY(model.searchResults().isEmpty());
        QTRY_VERIFY(!model.isSearching());
        QCOMPARE(titles(model.searchResults()), (QStringList{QStringLiteral("Review 2023"), QStringLiteral("Review 2026")}));
    }

    // Access disappears between the first and the second window. What the first found stays, the
    // page count stops at 1 and the user gets a message, since a list cut short would otherwise
    // look complete.
    void accessWithdrawnDuringASearch()
    {
        MemoryCalendars calendars;
        calendars.seed(timedEvent(calendars.home, QStringLiteral("Review 2023"), kJuly2023));
        calendars.seed(timedEvent(calendars.home, QStringLiteral("Review 2026"), utc::instant(2026, 7, 1, 8)));
        ModelHarness harness(calendars.store);
        BrisvaneModel &model = harness.model();
        connect(&model, &BrisvaneModel::searchedPagesChanged, &model, [&] {
            if (model.searchedPages() == 1)
                calendars.store.setAuthorizationStatus(EntityType::event, AuthorizationStatus::denied);
        });
        searchAndWait(model, QStringLiteral("review"));
        QCOMPARE(model.searchErrorText(), QStringLiteral("Access to calendars on this computer is no longer available."));
        QCOMPARE(model.searchedPages(), 1);
        QCOMPARE(titles(model.searchResults()), QStringList{QStringLiteral("Review 2023")});
    }

    // A write reruns the open search; with the panel closed nothing runs.
    void writesRerunTheOpenSearch()
    {
        MemoryCalendars calendars;
        ModelHarness harness(calendars.store);
        BrisvaneModel &model = harness.model();
        model.setSearchQuery(QStringLiteral("review"));
        EventDraft draft = model.makeDraft(utc::instant(2025, 6, 12));
        draft.title = QStringLiteral("Design review");
        QVERIFY(model.save(draft).ok());
        QVERIFY(!model.isSearching());
        QCOMPARE(model.searchedPages(), 0);

        model.beginSearching();
        QTRY_VERIFY(!model.isSearching());
        QCOMPARE(model.searchResults().size(), 1);
        // Saving the same draft again creates a second event, as both titles are found afterwards.
        // They share a start, so the title decides their order.
        draft.title = QStringLiteral("Budget review");
        QVERIFY(model.save(draft).ok());
        QVERIFY(model.isSearching());
        QVERIFY(model.searchResults().isEmpty());
        QTRY_VERIFY(!model.isSearching());
        QCOMPARE(titles(model.searchResults()), (QStringList{QStringLiteral("Budget review"), QStringLiteral("Design review")}));

        const EventDraft opened = model.makeDraft(model.selectSearchResult(model.searchResults().front()));
        QVERIFY(model.remove(opened, OccurrenceScope::thisEvent).ok());
        QTRY_VERIFY(!model.isSearching());
        QCOMPARE(titles(model.searchResults()), QStringList{QStringLiteral("Design review")});
    }

    // The local day of the result is selected, not its UTC day.
    void choosingAResultSelectsItsLocalDay()
    {
        MemoryCalendars calendars;
        // 03:30 UTC on 12 June is 23:30 on 11 June in New York, four hours behind.
        StoreEvent late = timedEvent(calendars.work, QStringLiteral("Late call"), utc::instant(2025, 6, 12, 3, 30));
        late.timeZone = QStringLiteral("America/New_York");
        late.url = QUrl(QStringLiteral("https://example.org/call"));
        late.location = QStringLiteral("Phone");
        calendars.seed(late);
        ModelHarness harness(calendars.store, modelNow(), "America/New_York");
        BrisvaneModel &model = harness.model();
        searchAndWait(model, QStringLiteral("call"));
        QCOMPARE(model.searchResults().size(), 1);
        const EventSearchResult result = model.searchResults().front();

        QSignalSpy selected(&model, &BrisvaneModel::selectedDateChanged);
        const CalendarEvent event = model.selectSearchResult(result);
        QCOMPARE(selected.count(), 1);
        // The selected day is written as midnight UTC of the local date, so this stands for 11
        // June in New York and not for an instant there.
        QCOMPARE(model.selectedDate(), utc::instant(2025, 6, 11));
        QCOMPARE(event.id, result.eventID);
        QCOMPARE(event.title, QStringLiteral("Late call"));
        QCOMPARE(event.start, result.start);
        QCOMPARE(event.end, result.end);
        QCOMPARE(event.calendarIdentifier, calendars.work);
        QCOMPARE(event.sourceName, QStringLiteral("Work"));
        QVERIFY(event.isEditable);
        QCOMPARE(event.location, QStringLiteral("Phone"));
        QCOMPARE(event.url, QStringLiteral("https://example.org/call"));
        QCOMPARE(event.color, QColor::fromRgbF(0.2f, 0.6f, 0.4f));
        QVERIFY(!event.systemSymbol);
        QCOMPARE(event.advancedMetadata, EventAdvancedMetadata());
    }

    // The main paths once more on the SQLite store: new event, edit, drag, search, suggestion
    // and delete, with the values the model fetched.
    void endToEndOnTheSqliteStore()
    {
        // The order of the locals matters: the harness goes first, then the store, and the folder
        // is deleted last, when the database file is no longer open.
        QTemporaryDir dir;
        auto opened = SqliteCalendarStore::open(dir.filePath(QStringLiteral("calendar.sqlite")));
        QVERIFY(opened.ok());
        std::unique_ptr<SqliteCalendarStore> store = std::move(opened).value();
        store->requestFullAccess(EntityType::event).waitForFinished();
        ModelHarness harness(*store);
        BrisvaneModel &model = harness.model();
        QVERIFY(model.hasCalendarAccess());

        EventDraft draft = model.makeDraft(utc::instant(2025, 6, 12));
        draft.title = QStringLiteral("Sauna evening");
        draft.location = QStringLiteral("Harbour");
        draft.advancedEdit.repeatChoice = RepeatChoice::weekly;
        draft.advancedEdit.repeatEnd = RepeatEndChoice::afterCount;
        // Weekly from 12 June 2025 with three occurrences: 12, 19 and 26 June.
        draft.advancedEdit.repeatCount = 3;
        draft.advancedEdit.alertChoice = AlertChoice::replace;
        draft.advancedEdit.alerts = {AlertEdit(AlertTiming::before, 10)};
        QVERIFY(model.save(draft).ok());
        QTRY_COMPARE(model.calendarEvents(QStringLiteral("2025-06-12")).size(), 1);

        // Open the fetched occurrence, rename this and the following ones.
        const CalendarEvent shown = model.calendarEvents(QStringLiteral("2025-06-12")).front();
        QVERIFY(shown.advancedMetadata.isRecurring);
        EventDraft edited = model.makeDraft(shown);
        QCOMPARE(edited.advancedMetadata.alerts.size(), 1);
        edited.title = QStringLiteral("Sauna night");
        // A change to a series needs a scope. Without one save() refuses, and the same draft can
        // be saved once the scope is set. From the first occurrence, futureEvents covers all
        // three.
        QCOMPARE(model.save(edited).error(), WriteError{CalendarSaveError::occurrenceScopeRequired});
        edited.occurrenceScope = OccurrenceScope::futureEvents;
        QVERIFY(model.save(edited).ok());
        QTRY_COMPARE(model.calendarEvents(QStringLiteral("2025-06-12")).front().title, QStringLiteral("Sauna night"));

        // Drag the first occurrence an hour later.
        const CalendarEvent renamed = model.calendarEvents(QStringLiteral("2025-06-12")).front();
        const DateInterval later{renamed.start + Seconds(3600), renamed.end + Seconds(3600)};
        // This gives a draft that still has to be saved, so the scope can be set in between. With
        // thisEvent the first occurrence alone moves and the other two keep their time.
        auto dragged = model.prepareTimeChange(renamed, later);
        QVERIFY(dragged.ok());
        dragged.value().occurrenceScope = OccurrenceScope::thisEvent;
        QVERIFY(model.save(dragged.value()).ok());
        QTRY_COMPARE(model.calendarEvents(QStringLiteral("2025-06-12")).front().start, later.start);

        // Search finds the three occurrences, the moved one at its new time.
        searchAndWait(model, QStringLiteral("harbour"));
        // The match is on the location, as no title contains harbour; it has to survive both the
        // renaming and the move of a single occurrence.
        QCOMPARE(model.searchResults().size(), 3);
        QCOMPARE(model.searchResults().front().start, later.start);
        QCOMPARE(model.searchResults().front().title, QStringLiteral("Sauna night"));

        // Suggestions come from earlier events only.
        const auto suggestions = runTask(model.titleSuggestions(QStringLiteral("sauna")));
        QVERIFY(suggestions.ok());
        QVERIFY(suggestions->empty()); // all of them lie after now

        // Delete the moved occurrence.
        const EventDraft toDelete = model.makeDraft(model.selectSearchResult(model.searchResults().front()));
        // The panel is still open, so deleting reruns the search, which then finds the occurrences
        // of 19 and 26 June.
        QVERIFY(model.remove(toDelete, OccurrenceScope::thisEvent).ok());
        QTRY_VERIFY(!model.isSearching());
        QCOMPARE(model.searchResults().size(), 2);
        QTRY_VERIFY(model.calendarEvents(QStringLiteral("2025-06-12")).isEmpty());
    }
};

// The guiless main sets up a QCoreApplication, which gives the waits an event loop without a
// display. The .moc include is needed because a class with Q_OBJECT is defined in this .cpp file.
QTEST_GUILESS_MAIN(TestModelSearch)
#include "tst_model_search.moc"
