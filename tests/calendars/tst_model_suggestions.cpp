// Title suggestions from earlier events and their reuse in a new draft.

#include "ModelWritesFixture.h"

#include "support/TaskRunner.h"

#include <QTest>

using namespace brisvane;
using namespace brisvane::testing;

namespace {

using Suggestions = Result<std::vector<EventSearchResult>, QString>;

// The model's clock is noon on 10 June 2025 in Oslo.
const Instant kEarlierToday = utc::instant(2025, 6, 10, 6);
// 18:00 in Oslo, six hours after the model's now; the instant above is 08:00, four hours before
// it.
const Instant kLaterToday = utc::instant(2025, 6, 10, 16);

QStringList titles(const std::vector<EventSearchResult> &results)
{
    QStringList out;
    for (const auto &r : results)
        out << r.title;
    return out;
}

} // namespace

// runTask runs a request for suggestions to its end and hands back its Result. Three outcomes are
// kept apart: a list, an empty list when there is nothing to search or to find, and an error when
// the search was cut off. The later tests pass a suggestion on to reuseSuggestion() with a draft.
// Functions ending in _data give the rows for the test of the same name, which runs once for each
// row.
class TestModelSuggestions : public QObject
{
    Q_OBJECT

private slots:
    // Write-only access does not allow reading, and it is set before the model is built, so the
    // model knows of it. The answer is a good result with no entries, unlike the error in
    // failuresEndTheSearch, where access goes after the model last looked.
    void withoutAccessNothingIsSearched()
    {
        MemoryCalendars calendars;
        calendars.seed(timedEvent(calendars.home, QStringLiteral("Yoga"), kEarlierToday));
        calendars.store.setAuthorizationStatus(EntityType::event, AuthorizationStatus::writeOnly);
        ModelHarness harness(calendars.store);
        const Suggestions found = runTask(harness.model().titleSuggestions(QStringLiteral("Yoga")));
        QVERIFY(found.ok());
        QVERIFY(found->empty());
    }

    // Four years back to now, ranked: exact title, title prefix, word prefix; one per title
    // and calendar, the newest kept.
    void searchesTheLastFourYearsUpToNow()
    {
        MemoryCalendars calendars;
        calendars.seed(timedEvent(calendars.home, QStringLiteral("Morning yoga"), kEarlierToday));
        calendars.seed(timedEvent(calendars.home, QStringLiteral("Yoga later"), kLaterToday));
        calendars.seed(timedEvent(calendars.work, QStringLiteral("Yoga class"), utc::instant(2024, 2, 1, 17)));
        calendars.seed(timedEvent(calendars.home, QStringLiteral("Yoga"), utc::instant(2023, 3, 1, 17)));
        // Same calendar and, with case folded, same title as the event of 2023, so one of the two
        // is offered: this one, the newer.
        const StoreEvent newest =
            calendars.seed(timedEvent(calendars.home, QStringLiteral("yoga"), utc::instant(2024, 9, 1, 17)));
        // On the first day of the range, and the day before it.
        calendars.seed(timedEvent(calendars.holidays, QStringLiteral("Yoga retreat"), utc::instant(2021, 6, 9, 22, 30)));
        // The event above begins at 00:30 on 10 June in Oslo, four years to the day before now;
        // this one falls on 8 June.
        calendars.seed(timedEvent(calendars.home, QStringLiteral("Yoga too old"), utc::instant(2021, 6, 8, 10)));
        // Titles only.
        StoreEvent inNotes = timedEvent(calendars.home, QStringLiteral("Stretching"), utc::instant(2025, 1, 5, 9));
        inNotes.notes = QStringLiteral("yoga mats");
        calendars.seed(inNotes);
        ModelHarness harness(calendars.store);

        const Suggestions found = runTask(harness.model().titleSuggestions(QStringLiteral(" YOGA ")));
        QVERIFY(found.ok());
        // Yoga later matches as a title prefix but starts after now, so it must be missing.
        // Morning yoga is the newest event left and still comes last, as rank counts before age.
        QCOMPARE(titles(found.value()),
                 (QStringList{QStringLiteral("yoga"), QStringLiteral("Yoga class"), QStringLiteral("Yoga retreat"),
                              QStringLiteral("Morning yoga")}));
        QCOMPARE(found->front().eventID, newest.eventIdentifier);
    }

    // What the typed text finds in a store of awkward titles: folded case and accents, runs
    // of spaces, characters a pattern language would treat as wildcards, series with a
    // detached occurrence, and events out of the range or left out of it.
    void typedTextFindsTheSameTitles_data()
    {
        QTest::addColumn<QString>("query");
        QTest::addColumn<QStringList>("expected");
        const auto list = [](std::initializer_list<const char *> titles) {
            QStringList out;
            for (const char *t : titles)
                out << QString::fromUtf8(t);
            return out;
        };
        // Two seeded titles fold to cafe meeting. They share a calendar, so one entry is expected,
        // spelled as in the newer event.
        QTest::newRow("case and accents fold") << QStringLiteral("CAFE") << list({"Café meeting"});
        QTest::newRow("accented query") << QStringLiteral("café") << list({"Café meeting"});
        QTest::newRow("percent") << QStringLiteral("%") << list({"100% done"});
        // Read as a pattern this would also find 100 done, with nothing standing between the 0 and
        // the space. The match lies inside the title, so it need not begin at a word.
        QTest::newRow("percent inside") << QStringLiteral("0% d") << list({"100% done"});
        // A one-character wildcard would accept the X of snakeXcase here.
        QTest::newRow("underscore") << QStringLiteral("e_c") << list({"snake_case sync"});
        // One backslash after C++ escaping, in the query as in the title.
        QTest::newRow("backslash") << QStringLiteral("\\") << list({"back\\slash"});
        // Trimmed to team, it finds both titles; Team standup comes first as it is a day newer.
        // The doubled space keeps the two apart as titles.
        QTest::newRow("outer spaces trimmed") << QStringLiteral("  team ") << list({"Team standup", "Team  standup"});
        QTest::newRow("inner spaces kept") << QStringLiteral("team  st") << list({"Team  standup"});
        // Practice comes first: its latest occurrence before now is 9 June 2025, while the concert
        // was on 2 December 2024.
        QTest::newRow("series and its detached occurrence")
            << QStringLiteral("choir") << list({"Choir practice", "Choir concert"});
        QTest::newRow("detached occurrence alone") << QStringLiteral("concert") << list({"Choir concert"});
        QTest::newRow("started before the range, ends in it") << QStringLiteral("retreat") << list({"Long retreat"});
        QTest::newRow("before the range") << QStringLiteral("reunion") << QStringList();
        QTest::newRow("cancelled") << QStringLiteral("gig") << QStringList();
        QTest::newRow("no title") << QStringLiteral("untitled") << QStringList();
        QTest::newRow("blank") << QStringLiteral("   ") << QStringList();
        // Titles that begin with the letter come first, then those with it further in, newest
        // first in each group: 2 March before 1 March 2024, then February 2025 before March 2022.
        QTest::newRow("one letter, ranked") << QStringLiteral("S")
                                            << list({"snakeXcase", "snake_case sync", "Team standup", "Team  standup",
                                                     "back\\slash"});
    }
    void typedTextFindsTheSameTitles()
    {
        QFETCH(QString, query);
        QFETCH(QStringList, expected);
        MemoryCalendars calendars;
        const auto seed = [&](const QString &calendar, const char *title, Instant start, double hours = 1) {
            return calendars.seed(timedEvent(calendar, QString::fromUtf8(title), start, hours));
        };
        seed(calendars.home, "Café meeting", utc::instant(2024, 5, 1, 9));
        seed(calendars.home, "cafe MEETING", utc::instant(2023, 5, 1, 9)); // the same folded title, older
        seed(calendars.home, "100% done", utc::instant(2024, 1, 10, 9));
        seed(calendars.home, "100 done", utc::instant(2024, 1, 11, 9));
        seed(calendars.work, "snake_case sync", utc::instant(2024, 3, 1, 9));
        seed(calendars.work, "snakeXcase", utc::instant(2024, 3, 2, 9));
        seed(calendars.work, "back\\slash", utc::instant(2022, 3, 2, 9));
        seed(calendars.work, "Team  standup", utc::instant(2025, 2, 3, 9));
        seed(calendars.work, "Team standup", utc::instant(2025, 2, 4, 9));
        // The series starts on a Monday in January 2020, before the range, yet must be offered,
        // because later occurrences fall inside it.
        StoreEvent choir = timedEvent(calendars.home, QStringLiteral("Choir practice"), utc::instant(2020, 1, 6, 17));
        choir.recurrenceRules = {weeklyRule()};
        calendars.seed(choir);
        // 2 December 2024 is a Monday, so that day holds an occurrence of the series. Saving it
        // with thisEvent detaches it under its new title and leaves the rest of the series as it
        // was.
        StoreEvent concert = calendars.store.events(utc::instant(2024, 12, 2), utc::instant(2024, 12, 3)).front();
        concert.title = QStringLiteral("Choir concert");
        QVERIFY(calendars.store.saveEvent(concert, Span::thisEvent).ok());
        // Twelve days from 1 June 2021 reach 13 June, past the start of the range, so it counts;
        // Old reunion starts at the same time but ends before the range.
        seed(calendars.holidays, "Long retreat", utc::instant(2021, 6, 1, 9), 24 * 12);
        seed(calendars.home, "Old reunion", utc::instant(2021, 6, 1, 9));
        StoreEvent gig = timedEvent(calendars.home, QStringLiteral("Cancelled gig"), utc::instant(2024, 8, 1, 20));
        gig.status = EventStatus::canceled;
        calendars.seed(gig);
        StoreEvent untitled = timedEvent(calendars.home, QString(), utc::instant(2024, 8, 2, 20));
        // No title at all, which differs from the empty one passed above. A label shown in its
        // place, such as Untitled, must not be searchable.
        untitled.title = std::nullopt;
        calendars.seed(untitled);
        ModelHarness harness(calendars.store);

        const Suggestions found = runTask(harness.model().titleSuggestions(query));
        QVERIFY(found.ok());
        QCOMPARE(titles(found.value()), expected);
        // A series is offered by its latest occurrence before now.
        for (const EventSearchResult &r : found.value())
            if (r.title == u"Choir practice")
                QCOMPARE(r.start, utc::instant(2025, 6, 9, 16)); // 18:00 in Oslo, as in January
    }

    void hiddenCalendarsAreNotSearched()
    {
        MemoryCalendars calendars;
        calendars.seed(timedEvent(calendars.home, QStringLiteral("Yoga"), kEarlierToday));
        calendars.seed(timedEvent(calendars.work, QStringLiteral("Yoga"), kEarlierToday));
        ModelHarness harness(calendars.store);
        BrisvaneModel &model = harness.model();
        // The two events are alike but for their calendar, and suggestions are kept per title and
        // calendar, so a missing filter would give two.
        model.setEventCalendar(*calendars.store.calendarWithIdentifier(calendars.work), false);
        Suggestions found = runTask(model.titleSuggestions(QStringLiteral("yoga")));
        QCOMPARE(found->size(), std::size_t(1));
        QCOMPARE(found->front().calendarID, calendars.home);

        // With all calendars hidden the answer must be an empty list; an empty selection must not
        // be taken to mean that nothing is filtered.
        for (const StoreCalendar &c : calendars.store.calendars(EntityType::event))
            model.setEventCalendar(c, false);
        found = runTask(model.titleSuggestions(QStringLiteral("yoga")));
        QVERIFY(found.ok());
        QVERIFY(found->empty());
    }

    void failuresEndTheSearch()
    {
        MemoryCalendars calendars;
        calendars.seed(timedEvent(calendars.home, QStringLiteral("Yoga"), kEarlierToday));
        ModelHarness harness(calendars.store);

        // The stop is requested before the task begins, so the result does not depend on timing.
        // Cancellation comes back as an error and not as an empty list, so a caller can tell it
        // from finding nothing.
        std::stop_source stop;
        stop.request_stop();
        Suggestions found = runTask(harness.model().titleSuggestions(QStringLiteral("yoga"), stop.get_token()));
        QVERIFY(!found.ok());
        QCOMPARE(found.error(), QString()); // cancelled: nothing to say

        // Access withdrawn since the model last looked.
        calendars.store.setAuthorizationStatus(EntityType::event, AuthorizationStatus::denied);
        found = runTask(harness.model().titleSuggestions(QStringLiteral("yoga")));
        QVERIFY(!found.ok());
        QCOMPARE(found.error(), QStringLiteral("Access to calendars on this computer is no longer available."));
    }

    void reuseFillsTheNewDraft()
    {
        MemoryCalendars calendars;
        StoreEvent earlier = timedEvent(calendars.work, QStringLiteral("Yoga class"), utc::instant(2024, 2, 1, 17), 1.5);
        earlier.location = QStringLiteral("Studio");
        earlier.alarms = {relativeAlarm(-1800)};
        earlier.recurrenceRules = {weeklyRule()};
        calendars.seed(earlier);
        ModelHarness harness(calendars.store);
        BrisvaneModel &model = harness.model();
        const EventSearchResult suggestion = runTask(model.titleSuggestions(QStringLiteral("yoga"))).value().front();

        EventDraft draft = model.makeDraft(utc::instant(2025, 6, 12));
        draft.title = QStringLiteral("yo");
        // Title, place, length, calendar and alerts come from the earlier event; the id and the
        // start stay the draft's, and the weekly rule is dropped so that reuse gives a single
        // event.
        const auto reused = model.reuseSuggestion(suggestion, draft);
        QVERIFY(reused.ok());
        QCOMPARE(reused->id, draft.id);
        QCOMPARE(reused->title, QStringLiteral("Yoga class"));
        QCOMPARE(reused->startDate, draft.startDate);
        // 5400 seconds are the 1.5 hours of the earlier event, counted from the draft's start.
        QCOMPARE(reused->endDate, draft.startDate + Seconds(5400));
        QCOMPARE(reused->calendarIdentifier, calendars.work);
        QCOMPARE(reused->location, QStringLiteral("Studio"));
        QCOMPARE(reused->advancedEdit.repeatChoice, RepeatChoice::none);
        QCOMPARE(reused->advancedEdit.alertChoice, AlertChoice::replace);
        QCOMPARE(reused->advancedEdit.alerts.size(), 1);
        // The alarm at -1800 seconds becomes 30 minutes before; saving turns it back into -1800.
        QCOMPARE(reused->advancedEdit.alerts.front().minutes, 30.0);

        // Saved, it is a new single event with the one alert.
        QVERIFY(model.save(reused.value()).ok());
        const auto saved = calendars.store.events(draft.startDate, draft.startDate + Seconds(60));
        QCOMPARE(saved.size(), std::size_t(1));
        QVERIFY(!saved.front().hasRecurrenceRules());
        QCOMPARE(saved.front().alarms, QList<Alarm>{relativeAlarm(-1800)});
    }

    void reuseRefuses_data()
    {
        // The name picks the branch in reuseRefuses by exact comparison, so a new row needs a
        // matching branch there.
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("expected"); // CalendarSaveError
        QTest::newRow("no access") << QStringLiteral("no access") << static_cast<int>(CalendarSaveError::notAuthorized);
        QTest::newRow("editing a stored event") << QStringLiteral("editing") << static_cast<int>(CalendarSaveError::missingEvent);
        QTest::newRow("deleted since") << QStringLiteral("deleted") << static_cast<int>(CalendarSaveError::missingEvent);
        QTest::newRow("moved since") << QStringLiteral("moved") << static_cast<int>(CalendarSaveError::missingEvent);
    }

    void reuseRefuses()
    {
        QFETCH(QString, name);
        QFETCH(int, expected);

        MemoryCalendars calendars;
        const StoreEvent stored = calendars.seed(timedEvent(calendars.home, QStringLiteral("Yoga"), kEarlierToday));
        ModelHarness harness(calendars.store);
        BrisvaneModel &model = harness.model();
        const EventSearchResult suggestion = runTask(model.titleSuggestions(QStringLiteral("yoga"))).value().front();
        EventDraft draft = model.makeDraft(utc::instant(2025, 6, 12));
        // A draft with a source event stands for an edit; suggestions fill new events, so this one
        // is refused.
        if (name == u"editing")
            draft.sourceEventID = stored.eventIdentifier;
        StoreEvent changed = *calendars.store.eventWithIdentifier(stored.eventIdentifier);
        if (name == u"deleted")
            calendars.store.removeEvent(changed, Span::thisEvent);
        // One minute is enough: the event still exists, but no longer at the start the suggestion
        // holds, and it counts as missing.
        if (name == u"moved") {
            changed.start += Seconds(60);
            changed.end += Seconds(60);
            calendars.store.saveEvent(changed, Span::thisEvent);
        }
        if (name == u"no access") {
            calendars.store.setAuthorizationStatus(EntityType::event, AuthorizationStatus::denied);
            // Lets the model learn of the refusal before reuse is tried.
            runTask(model.refreshCalendarEvents());
        }

        // A refusal must leave what the user has typed as it was.
        const EventDraft kept = draft;
        const auto reused = model.reuseSuggestion(suggestion, draft);
        QVERIFY(!reused.ok());
        QCOMPARE(reused.error(), WriteError{static_cast<CalendarSaveError>(expected)});
        QCOMPARE(draft, kept);
    }

    // A suggestion from a calendar the user cannot write keeps the draft's calendar.
    void reuseFromAReadOnlyCalendar()
    {
        MemoryCalendars calendars;
        calendars.seed(timedEvent(calendars.holidays, QStringLiteral("Midsummer"), utc::instant(2024, 6, 23, 16)));
        ModelHarness harness(calendars.store);
        BrisvaneModel &model = harness.model();
        const EventSearchResult suggestion = runTask(model.titleSuggestions(QStringLiteral("mid"))).value().front();
        const EventDraft draft = model.makeDraft(utc::instant(2025, 6, 23));
        const auto reused = model.reuseSuggestion(suggestion, draft);
        QVERIFY(reused.ok());
        // This is the calendar the new draft started with; the title is still taken over from the
        // suggestion.
        QCOMPARE(reused->calendarIdentifier, calendars.home);
        QCOMPARE(reused->title, QStringLiteral("Midsummer"));
    }
};

QTEST_GUILESS_MAIN(TestModelSuggestions)
#include "tst_model_suggestions.moc"
