// Drafts, saves, deletes and dragged time changes of the calendar model, on the in-memory
// store.

#include "ModelWritesFixture.h"

#include <QTest>

using namespace brisvane;
using namespace brisvane::testing;

// These types travel through QVariant as test columns. The declarations stand at global scope and
// before the test functions that use them.
Q_DECLARE_METATYPE(brisvane::CalendarSaveError)
Q_DECLARE_METATYPE(std::optional<brisvane::CalendarSaveError>)
Q_DECLARE_METATYPE(std::optional<QString>)
Q_DECLARE_METATYPE(brisvane::OccurrenceScope)
Q_DECLARE_METATYPE(brisvane::Instant)

namespace {

// Also the start the model gives a new draft made for 11 June, which savesANewEventAsTyped
// compares against.
const Instant kMorning = utc::instant(2025, 6, 11, 7); // 09:00 in Oslo

// Builds the value a view would hold for a stored event, with missing texts turned into "Untitled"
// or an empty string. It is a snapshot: later changes in the store do not reach it, which the
// tests use to present outdated times to the model.
CalendarEvent valueOf(const StoreEvent &e, const StoreCalendar &c)
{
    CalendarEvent v;
    v.id = e.eventIdentifier;
    v.title = e.title.value_or(QStringLiteral("Untitled"));
    v.start = e.start;
    v.end = e.end;
    v.allDay = e.isAllDay;
    v.sourceName = c.title;
    v.calendarIdentifier = c.calendarIdentifier;
    v.isEditable = c.allowsContentModifications;
    v.location = e.location.value_or(QString());
    v.notes = e.notes.value_or(QString());
    v.url = EventDraft::storedLinkText(e);
    v.advancedMetadata = EventAdvancedMetadata::read(e);
    return v;
}

// Sets no frequency and so relies on the rule's default being daily. The series ends after the
// given number of occurrences and has no end date.
RecurrenceRule daily(int count)
{
    RecurrenceRule r;
    r.recurrenceEnd = RecurrenceEnd{std::nullopt, count};
    return r;
}

// Reduces a result to its save error, with an empty optional for success. Any other kind of error
// ends the run, because returning nothing for it would look like a save that worked. Tests that
// expect a store error therefore compare the WriteError directly.
std::optional<CalendarSaveError> saveError(const Result<Done, WriteError> &result)
{
    if (result.ok())
        return std::nullopt;
    const auto *error = std::get_if<CalendarSaveError>(&result.error().error);
    if (!error)
        qFatal("not a save error: %s", qPrintable(result.error().localizedDescription()));
    return *error;
}

} // namespace

// Each test builds its own MemoryCalendars and then a harness on its store. The calendars are
// declared first and so outlive the model that works on them, and a test can still change the
// store behind the model's back.
class TestModelWrites : public QObject
{
    Q_OBJECT

    // A stored single event in Home and a draft of it, as the editor opens it.
    static EventDraft openedSingle(MemoryCalendars &c, BrisvaneModel &model)
    {
        const StoreEvent stored = c.seed(timedEvent(c.home, QStringLiteral("Dentist"), kMorning));
        return model.makeDraft(valueOf(stored, *c.store.calendarWithIdentifier(c.home)));
    }

    // Seeds ten daily occurrences from 11 June and opens one of them. The index counts from 0, so
    // the default 2 is the occurrence on 13 June.
    static EventDraft openedSeries(MemoryCalendars &c, BrisvaneModel &model, int index = 2)
    {
        StoreEvent series = timedEvent(c.home, QStringLiteral("Standup"), kMorning, 0.25);
        series.recurrenceRules = {daily(10)};
        c.seed(series);
        // all() lists the single occurrences and not the series. The index is only right while the
        // store holds nothing else, so seed no other event before calling this.
        const StoreEvent occurrence = c.all().at(static_cast<std::size_t>(index));
        return model.makeDraft(valueOf(occurrence, *c.store.calendarWithIdentifier(c.home)));
    }

    // The draft of one case of the save checks, after changing the store as the case says.
    static EventDraft saveCase(const QString &name, MemoryCalendars &c, BrisvaneModel &m)
    {
        // The draft is read-only and has no calendar as well. Three refusals would fit, and the
        // expected one shows that access is checked before the other two.
        if (name == u"no access") {
            EventDraft d = m.makeDraft(kMorning);
            d.isReadOnly = true;
            d.calendarIdentifier.clear();
            return d;
        }
        // Nothing but the availability is out of order: the calendar is writable and the dates are
        // as the model made them. The work calendar is the one that does not take "tentative".
        if (name == u"unsupported availability") {
            EventDraft d = m.makeDraft(kMorning);
            d.calendarIdentifier = c.work;
            d.advancedEdit.availabilityChoice = AvailabilityChoice::tentative;
            return d;
        }
        // The draft itself is made to look fine, writable and aimed at Home. The refusal must
        // therefore come from the calendar that holds the stored event, not from the draft's own
        // flag or target.
        if (name == u"stored in a read-only calendar") {
            const StoreEvent stored = c.seed(timedEvent(c.holidays, QStringLiteral("Midsummer"), kMorning));
            EventDraft d = m.makeDraft(valueOf(stored, *c.store.calendarWithIdentifier(c.holidays)));
            d.isReadOnly = false;
            d.calendarIdentifier = c.home;
            return d;
        }
        // An ordinary edit of one occurrence, with occurrenceScope left unset.
        if (name == u"repeating without scope") {
            EventDraft d = openedSeries(c, m);
            d.title = QStringLiteral("Sync");
            return d;
        }
        // Changing one occurrence on its own cuts it loose from the series, and it then carries no
        // rule. A scope is still required, so looking for recurrence rules alone would miss this
        // case.
        if (name == u"detached occurrence without scope") {
            StoreEvent series = timedEvent(c.home, QStringLiteral("Standup"), kMorning, 0.25);
            series.recurrenceRules = {daily(10)};
            c.seed(series);
            StoreEvent third = c.all().at(2);
            third.title = QStringLiteral("Standup, moved");
            third.start += Seconds(3600);
            third.end += Seconds(3600);
            const StoreEvent detached = c.store.saveEvent(third, Span::thisEvent).value();
            // Checks the setup itself. If the store stopped detaching the occurrence, this case
            // would quietly repeat the one above.
            if (!detached.isDetached || detached.hasRecurrenceRules())
                qFatal("expected a detached occurrence");
            return m.makeDraft(valueOf(detached, *c.store.calendarWithIdentifier(c.home)));
        }

        // The remaining cases share one single, editable event in Home and spoil one thing each.
        EventDraft d = openedSingle(c, m);
        const StoreEvent stored = *c.store.eventWithIdentifier(*d.sourceEventID);
        if (name == u"read-only draft") {
            // With the calendar cleared too, the expected readOnly shows that the draft's flag is
            // judged before its calendar.
            d.isReadOnly = true;
            d.calendarIdentifier.clear();
        } else if (name.endsWith(u" calendar")) {
            // The calendar is checked before the stored event, which is gone here too.
            c.store.removeEvent(stored, Span::thisEvent);
            // Picks by the start of the name: "empty" gives no identifier, "read-only" gives
            // Holidays and "unknown" one the store does not have. "stored in a read-only calendar"
            // ends in the same word but has returned above, so that branch must stay ahead of this
            // one.
            d.calendarIdentifier = name.startsWith(u"empty") ? QString()
                : name.startsWith(u"read-only")              ? c.holidays
                                                             : QStringLiteral("nowhere");
        } else if (name == u"event gone") {
            c.store.removeEvent(stored, Span::thisEvent);
        } else if (name == u"moved a second elsewhere") {
            // Looked for one second either side, but only the exact start names it.
            StoreEvent moved = stored;
            // The event keeps its identifier and length and only its start is off by a second,
            // which is enough for the save to report it missing.
            moved.start += Seconds(1);
            moved.end += Seconds(1);
            c.store.saveEvent(moved, Span::thisEvent);
        } else if (name == u"end before start") {
            // One minute before the start, so the interval runs backwards.
            d.endDate = d.startDate - Seconds(60);
        } else if (name == u"changed link without scheme") {
            d.url = QStringLiteral("example.org/agenda");
        } else {
            // Stops a mistyped row name from passing as an unchanged draft.
            qFatal("unknown case");
        }
        return d;
    }

private slots:
    void saveRefusesAndWritesNothing_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<CalendarSaveError>("expected");
        // The names double as keys into saveCase(), so a row and its branch there have to be
        // renamed together.
        const std::pair<const char *, CalendarSaveError> rows[] = {
            {"no access", CalendarSaveError::notAuthorized},
            {"read-only draft", CalendarSaveError::readOnly},
            {"empty calendar", CalendarSaveError::noWritableCalendar},
            {"read-only calendar", CalendarSaveError::noWritableCalendar},
            {"unknown calendar", CalendarSaveError::noWritableCalendar},
            {"event gone", CalendarSaveError::missingEvent},
            {"moved a second elsewhere", CalendarSaveError::missingEvent},
            {"stored in a read-only calendar", CalendarSaveError::readOnly},
            {"repeating without scope", CalendarSaveError::occurrenceScopeRequired},
            {"detached occurrence without scope", CalendarSaveError::occurrenceScopeRequired},
            {"end before start", CalendarSaveError::invalidDates},
            {"changed link without scheme", CalendarSaveError::invalidURL},
            {"unsupported availability", CalendarSaveError::unsupportedAvailability},
        };
        for (const auto &[name, error] : rows)
            QTest::newRow(name) << QString::fromLatin1(name) << error;
    }

    // Each refusal is checked three ways: the error, its message and a store that is the same as
    // before.
    void saveRefusesAndWritesNothing()
    {
        QFETCH(QString, name);
        QFETCH(CalendarSaveError, expected);
        MemoryCalendars calendars;
        // Write-only access does not suffice for a save. The status is set before the harness is
        // made, so the model meets it from the start.
        if (name == u"no access")
            calendars.store.setAuthorizationStatus(EntityType::event, AuthorizationStatus::writeOnly);
        ModelHarness harness(calendars.store);
        const EventDraft draft = saveCase(name, calendars, harness.model());
        // Taken after saveCase(), which itself seeds, moves or removes events. An earlier copy
        // would blame those changes on the save.
        const auto before = calendars.all();

        const auto result = harness.model().save(draft);
        QCOMPARE(saveError(result), std::optional(expected));
        QCOMPARE(result.error().localizedDescription(), message(expected));
        QCOMPARE(calendars.all(), before);
    }

    // A blank title is stored as "Untitled" and blank notes as none at all. Any other text goes in
    // as typed, outer blanks and leading line breaks included, which differs from how reminder
    // titles are prepared.
    void savesANewEventAsTyped_data()
    {
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("notes");
        QTest::addColumn<QString>("storedTitle");
        QTest::addColumn<std::optional<QString>>("storedNotes");

        QTest::newRow("blank title") << QStringLiteral(" \t ") << QStringLiteral("Bring cake") << QStringLiteral("Untitled")
                                     << std::optional<QString>(QStringLiteral("Bring cake"));
        QTest::newRow("surrounding blanks kept")
            << QStringLiteral("  Lunch ") << QStringLiteral(" \n\t\n ") << QStringLiteral("  Lunch ") << std::optional<QString>();
        QTest::newRow("notes as typed") << QStringLiteral("Lunch") << QStringLiteral("\n  first line") << QStringLiteral("Lunch")
                                        << std::optional<QString>(QStringLiteral("\n  first line"));
    }

    void savesANewEventAsTyped()
    {
        QFETCH(QString, title);
        QFETCH(QString, notes);
        QFETCH(QString, storedTitle);
        QFETCH(std::optional<QString>, storedNotes);

        MemoryCalendars calendars;
        ModelHarness harness(calendars.store);
        // Midnight UTC is 02:00 in Oslo on the same day. The model keeps only the day and starts
        // the draft at 09:00, which is the kMorning expected below.
        EventDraft draft = harness.model().makeDraft(utc::instant(2025, 6, 11));
        draft.title = title;
        draft.notes = notes;
        draft.calendarIdentifier = calendars.work;
        draft.location = QStringLiteral("Café");
        // The link, unlike the title, loses its outer blanks before it is stored.
        draft.url = QStringLiteral(" https://example.org/lunch ");
        // A new event never needs a scope, even when the edit adds a repeat.
        draft.advancedEdit.repeatChoice = RepeatChoice::weekly;
        // The count only takes effect together with the choice to end after a number of times.
        draft.advancedEdit.repeatEnd = RepeatEndChoice::afterCount;
        draft.advancedEdit.repeatCount = 4;
        QVERIFY(harness.model().save(draft).ok());

        const auto stored = calendars.all();
        QCOMPARE(stored.size(), std::size_t(4)); // Wednesdays from 11 June
        const StoreEvent &e = stored.front();
        QCOMPARE(e.title, std::optional(storedTitle));
        QCOMPARE(e.notes, storedNotes);
        QCOMPARE(e.calendarIdentifier, calendars.work);
        QCOMPARE(e.start, kMorning);
        QCOMPARE(e.end, kMorning + Seconds(3600));
        QCOMPARE(e.location, std::optional<QString>(QStringLiteral("Café")));
        QCOMPARE(e.url, std::optional<QUrl>(QUrl(QStringLiteral("https://example.org/lunch"))));
        // The draft's zone was never touched, yet the stored event must name one: the model's own.
        QCOMPARE(e.timeZone, std::optional<QString>(QString::fromLatin1(kModelZone)));
        QCOMPARE(e.recurrenceRules.size(), 1);
        QCOMPARE(e.recurrenceRules.front().frequency, RecurrenceFrequency::weekly);
    }

    // After a save the per-day maps still hold the old state; the refresh task fills them.
    void saveThenRefreshesEvents()
    {
        MemoryCalendars calendars;
        ModelHarness harness(calendars.store);
        BrisvaneModel &model = harness.model();
        QVERIFY(model.allCalendarEvents().isEmpty());
        EventDraft draft = model.makeDraft(utc::instant(2025, 6, 11));
        draft.title = QStringLiteral("Review");
        QVERIFY(model.save(draft).ok());
        // Must be checked before anything lets the event loop run, since the refresh queued by
        // save() would fill the list.
        QVERIFY(model.allCalendarEvents().isEmpty());
        QTRY_COMPARE(model.allCalendarEvents().size(), 1);
        QCOMPARE(model.allCalendarEvents().front().title, QStringLiteral("Review"));
    }

    void saveOccurrencesOfASeries_data()
    {
        QTest::addColumn<OccurrenceScope>("scope");
        QTest::addColumn<int>("renamed");
        // The edited occurrence has index 2 of ten. On its own that is one new title; with all
        // that follow it is indexes 2 to 9, which makes eight.
        QTest::newRow("this event") << OccurrenceScope::thisEvent << 1;
        QTest::newRow("this and future") << OccurrenceScope::futureEvents << 8;
    }

    void saveOccurrencesOfASeries()
    {
        QFETCH(OccurrenceScope, scope);
        QFETCH(int, renamed);

        MemoryCalendars calendars;
        ModelHarness harness(calendars.store);
        EventDraft draft = openedSeries(calendars, harness.model(), 2);
        // Confirms that the draft knows it belongs to a series. Otherwise the scope set below
        // would prove nothing.
        QVERIFY(draft.advancedMetadata.isRecurring);
        draft.title = QStringLiteral("Sync");
        draft.occurrenceScope = scope;
        QVERIFY(harness.model().save(draft).ok());

        int count = 0;
        for (const StoreEvent &e : calendars.all())
            count += e.title == QStringLiteral("Sync");
        QCOMPARE(count, renamed);
        // The occurrence just before the edited one keeps its title under both scopes, so "future"
        // must not reach backwards.
        QCOMPARE(calendars.all().at(1).title, std::optional<QString>(QStringLiteral("Standup")));
        QCOMPARE(calendars.all().at(2).title, std::optional<QString>(QStringLiteral("Sync")));
    }

    // The store refuses the commit: its error passes on unchanged, nothing was written, and
    // the next draft of the event reads the stored values, not the rejected ones.
    void storeFailureLeavesTheStoredEvent()
    {
        MemoryCalendars calendars;
        StoreEvent seeded = timedEvent(calendars.home, QStringLiteral("Dentist"), kMorning);
        // Alarm, place and location are filled so that the edits below have something to
        // overwrite. If rejected values leaked into the store's state, the second draft would show
        // them.
        seeded.alarms = {relativeAlarm(-600)};
        seeded.location = QStringLiteral("Clinic");
        seeded.structuredLocation = StructuredLocation{QStringLiteral("Clinic"), GeoLocation{59.91, 10.75}, 30};
        const StoreEvent stored = calendars.seed(seeded);
        ModelHarness harness(calendars.store);
        BrisvaneModel &model = harness.model();
        const CalendarEvent value = valueOf(stored, *calendars.store.calendarWithIdentifier(calendars.home));
        const EventDraft opened = model.makeDraft(value);

        EventDraft edited = opened;
        edited.title = QStringLiteral("Dentist, rescheduled");
        edited.location = QStringLiteral("Elsewhere");
        // Changes that end up in the metadata of the next draft if they leak: no alerts, and
        // Kathmandu in place of the model's zone.
        edited.advancedEdit.alertChoice = AlertChoice::none;
        edited.advancedEdit.timeZoneChoice = TimeZoneChoice::specific;
        edited.advancedEdit.timeZoneIdentifier = QStringLiteral("Asia/Kathmandu");
        const auto before = calendars.all();
        const CalendarStoreError failure{CalendarStoreErrorCode::storageFailure};
        // Stays in force until it is cleared below, so the refused save and the comparison after
        // it both see a failing store.
        calendars.store.setCommitFailure(failure);

        const auto result = model.save(edited);
        QVERIFY(!result.ok());
        // The error is the store's own, wrapped in a WriteError. saveError() is no use here, as it
        // ends the run for anything but a CalendarSaveError.
        QCOMPARE(result.error(), WriteError{failure});
        QCOMPARE(result.error().localizedDescription(), failure.localizedDescription());
        QCOMPARE(calendars.all(), before);

        calendars.store.setCommitFailure(std::nullopt);
        // Made from the same value as the first draft, so any difference between the two would
        // have to come from the store.
        const EventDraft again = model.makeDraft(value);
        QCOMPARE(again.advancedMetadata, opened.advancedMetadata);
        QCOMPARE(again.advancedMetadata.alerts.size(), 1);
        QCOMPARE(again.advancedMetadata.timeZoneIdentifier, std::optional<QString>(QString::fromLatin1(kModelZone)));
        QCOMPARE(again.selectedPlace, opened.selectedPlace);
        QVERIFY(again.selectedPlace.has_value());
        // And the same draft saves once the store accepts it.
        QVERIFY(model.save(edited).ok());
        QCOMPARE(calendars.all().front().title, std::optional<QString>(QStringLiteral("Dentist, rescheduled")));
    }

    // A link another program stored without a scheme does not block moving the event; a
    // link the user changes is judged.
    void storedLinkIsNotJudgedAgain_data()
    {
        // An empty expected error means that the save succeeds. For the refused row storedAfter is
        // the old link, since nothing may be written; for the cleared row it is empty, since
        // removing a link is no invalid link.
        QTest::addColumn<QString>("typed");
        QTest::addColumn<std::optional<CalendarSaveError>>("expected");
        QTest::addColumn<QString>("storedAfter");

        QTest::newRow("unchanged") << QStringLiteral("www.example.org/agenda") << std::optional<CalendarSaveError>()
                                   << QStringLiteral("www.example.org/agenda");
        QTest::newRow("changed, still without scheme")
            << QStringLiteral("www.example.org/agenda2") << std::optional(CalendarSaveError::invalidURL)
            << QStringLiteral("www.example.org/agenda");
        QTest::newRow("changed to a complete link")
            << QStringLiteral("https://www.example.org/agenda") << std::optional<CalendarSaveError>()
            << QStringLiteral("https://www.example.org/agenda");
        QTest::newRow("cleared") << QString() << std::optional<CalendarSaveError>() << QString();
    }

    void storedLinkIsNotJudgedAgain()
    {
        QFETCH(QString, typed);
        QFETCH(std::optional<CalendarSaveError>, expected);
        QFETCH(QString, storedAfter);

        MemoryCalendars calendars;
        StoreEvent seeded = timedEvent(calendars.home, QStringLiteral("Board"), kMorning);
        seeded.url = QUrl(QStringLiteral("www.example.org/agenda"));
        const StoreEvent stored = calendars.seed(seeded);
        ModelHarness harness(calendars.store);
        const CalendarEvent value = valueOf(stored, *calendars.store.calendarWithIdentifier(calendars.home));

        // 90 minutes later with a length of an hour: 10:30 to 11:30 in Oslo instead of a 09:00
        // start.
        const DateInterval later{kMorning + Seconds(5400), kMorning + Seconds(9000)};
        auto draft = harness.model().prepareTimeChange(value, later);
        QVERIFY(draft.ok());
        // The draft must carry the stored text unaltered, because a link counts as changed as soon
        // as its text differs from the stored one.
        QCOMPARE(draft->url, QStringLiteral("www.example.org/agenda"));
        EventDraft edited = draft.value();
        edited.url = typed;
        const auto result = harness.model().save(edited);
        QCOMPARE(saveError(result), expected);

        const StoreEvent after = calendars.all().front();
        QCOMPARE(EventDraft::storedLinkText(after), storedAfter);
        // A refused link holds back the time change too. The save writes all of the draft or
        // nothing.
        QCOMPARE(after.start, expected ? kMorning : later.start);
    }

    void prepareTimeChangeRefuses_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<CalendarSaveError>("expected");
        QTest::newRow("no access") << QStringLiteral("no access") << CalendarSaveError::notAuthorized;
        // A value marked as not editable is answered with missingEvent. readOnly is kept for a
        // read-only calendar and for all-day events, the two rows further down.
        QTest::newRow("not editable") << QStringLiteral("not editable") << CalendarSaveError::missingEvent;
        QTest::newRow("occurrence gone") << QStringLiteral("occurrence gone") << CalendarSaveError::missingEvent;
        QTest::newRow("read-only calendar") << QStringLiteral("read-only calendar") << CalendarSaveError::readOnly;
        QTest::newRow("all day") << QStringLiteral("all day") << CalendarSaveError::readOnly;
        // Only the end differs here. The start is what finds the occurrence, so a wrong start
        // means missing, while a wrong end means found but changed.
        QTest::newRow("moved elsewhere") << QStringLiteral("moved elsewhere") << CalendarSaveError::eventChanged;
        QTest::newRow("zero length") << QStringLiteral("zero length") << CalendarSaveError::invalidDates;
    }

    void prepareTimeChangeRefuses()
    {
        QFETCH(QString, name);
        QFETCH(CalendarSaveError, expected);

        MemoryCalendars calendars;
        StoreEvent seeded =
            timedEvent(name == u"read-only calendar" ? calendars.holidays : calendars.home, QStringLiteral("Workshop"), kMorning);
        if (name == u"all day") {
            seeded.isAllDay = true;
            // 22:00 UTC on 10 June is midnight in Oslo on the 11th, so the event covers exactly
            // that one day.
            seeded.start = utc::instant(2025, 6, 10, 22);
            seeded.end = utc::instant(2025, 6, 11, 22);
        }
        const StoreEvent stored = calendars.seed(seeded);
        // Read while access is still granted, because the next step may take it away and the store
        // then lists no calendar.
        const StoreCalendar calendar = *calendars.store.calendarWithIdentifier(stored.calendarIdentifier);
        if (name == u"no access")
            calendars.store.setAuthorizationStatus(EntityType::event, AuthorizationStatus::denied);
        ModelHarness harness(calendars.store);
        CalendarEvent value = valueOf(stored, calendar);
        // Overrides what valueOf() took from the calendar. For the read-only calendar this sets
        // the flag to true, so the case gets past the check of the flag and is refused because of
        // the calendar itself.
        value.isEditable = name != u"not editable";
        if (name == u"occurrence gone")
            value.start += Seconds(1);
        // Half a second is enough to count as changed; the times are not rounded before they are
        // compared.
        if (name == u"moved elsewhere")
            value.end += Seconds(0.5);
        // Start and end fall together for "zero length", which shows that an interval must have a
        // length and not merely run forwards.
        const double length = name == u"zero length" ? 0 : 3600;
        const Instant to = kMorning + Seconds(86400);

        const auto result = harness.model().prepareTimeChange(value, {to, to + Seconds(length)});
        QVERIFY(!result.ok());
        QCOMPARE(result.error(), WriteError{expected});
    }

    // The schedule's drag: a draft that says it repeats, a refused save without a scope and
    // a save of the one occurrence with it.
    void dragOneOccurrenceOfASeries()
    {
        MemoryCalendars calendars;
        StoreEvent series = timedEvent(calendars.work, QStringLiteral("Standup"), kMorning, 0.25);
        series.recurrenceRules = {daily(5)};
        calendars.seed(series);
        ModelHarness harness(calendars.store);
        const StoreEvent second = calendars.all().at(1);
        const CalendarEvent value = valueOf(second, *calendars.store.calendarWithIdentifier(calendars.work));
        // The start moves by 15 minutes and the end by 30, so the drag shifts the occurrence and
        // makes it longer at once.
        const DateInterval moved{second.start + Seconds(900), second.end + Seconds(1800)};

        auto draft = harness.model().prepareTimeChange(value, moved);
        QVERIFY(draft.ok());
        QVERIFY(draft->advancedMetadata.isRecurring);
        QCOMPARE(saveError(harness.model().save(draft.value())), std::optional(CalendarSaveError::occurrenceScopeRequired));

        // The refused save wrote nothing, so the same value still matches the store and can be
        // prepared a second time.
        draft = harness.model().prepareTimeChange(value, moved);
        EventDraft scoped = draft.value();
        scoped.occurrenceScope = OccurrenceScope::thisEvent;
        QVERIFY(harness.model().save(scoped).ok());
        const auto after = calendars.all();
        // The moved occurrence takes the place of the old one. A sixth entry would mean that the
        // original was left standing beside it.
        QCOMPARE(after.size(), std::size_t(5));
        QCOMPARE(after.at(1).start, moved.start);
        QCOMPARE(after.at(1).end, moved.end);
        // The next occurrence still starts one day after the old start, so the move did not pull
        // the rest of the series along.
        QCOMPARE(after.at(2).start, second.start + Seconds(86400));
        // The same drag again is refused: the shown time is no longer the stored one.
        QCOMPARE(harness.model().prepareTimeChange(value, moved).error(), WriteError{CalendarSaveError::missingEvent});
    }

    void makeDraftOnADay_data()
    {
        QTest::addColumn<Instant>("day");
        QTest::addColumn<Instant>("start");
        // Weekdays count from 1 for Sunday. 11 June and 24 December 2025 are Wednesdays (4) and 30
        // March is a Sunday (1).
        QTest::addColumn<int>("weekday");

        QTest::newRow("summer") << utc::instant(2025, 6, 11) << utc::instant(2025, 6, 11, 7) << 4;
        // Oslo goes from UTC+1 to UTC+2 in that night, so 09:00 is 07:00 UTC. Adding nine hours to
        // local midnight would land on 10:00 instead. In December the same 09:00 is 08:00 UTC.
        QTest::newRow("clocks go forward that night") << utc::instant(2025, 3, 30) << utc::instant(2025, 3, 30, 7) << 1;
        QTest::newRow("winter") << utc::instant(2025, 12, 24) << utc::instant(2025, 12, 24, 8) << 4;
    }

    void makeDraftOnADay()
    {
        QFETCH(Instant, day);
        QFETCH(Instant, start);
        QFETCH(int, weekday);

        MemoryCalendars calendars;
        ModelHarness harness(calendars.store);
        const EventDraft d = harness.model().makeDraft(day);
        QCOMPARE(d.startDate, start);
        QCOMPARE(d.endDate, start + Seconds(3600));
        QCOMPARE(d.calendarIdentifier, calendars.home);
        QCOMPARE(d.title, QString());
        // A draft for a day has no source event. remove() answers such a draft with missingEvent,
        // and save() stores it as a new event.
        QVERIFY(!d.sourceEventID);
        QVERIFY(!d.isReadOnly);
        QCOMPARE(d.advancedMetadata, EventAdvancedMetadata());
        // The repeat fields are filled in advance with the start's weekday and an end one calendar
        // year on, while the choice itself stays at keep, so a plain save adds no repeat.
        QCOMPARE(d.advancedEdit.repeatWeekdays, std::set<int>{weekday});
        QCOMPARE(d.advancedEdit.repeatEndDate, *modelCalendar().addingYears(start, 1));
        QCOMPARE(d.advancedEdit.timeZoneIdentifier, QString::fromLatin1(kModelZone));
        QCOMPARE(d.advancedEdit.repeatChoice, RepeatChoice::keep);
    }

    void makeDraftOnADayFindsACalendar()
    {
        MemoryCalendars calendars;
        ModelHarness harness(calendars.store);
        BrisvaneModel &model = harness.model();
        // The default calendar is taken as it is, also when hidden.
        model.setEventCalendar(*calendars.store.calendarWithIdentifier(calendars.home), false);
        QCOMPARE(model.makeDraft(utc::instant(2025, 6, 11)).calendarIdentifier, calendars.home);

        // Without one, the first writable calendar by title ("Holidays" is read-only).
        calendars.store.removeCalendar(calendars.home);
        QCOMPARE(model.makeDraft(utc::instant(2025, 6, 11)).calendarIdentifier, calendars.work);

        calendars.store.removeCalendar(calendars.work);
        // Only the read-only Holidays is left. The draft is still made, with an empty calendar
        // identifier, and it is the save that refuses.
        const EventDraft none = model.makeDraft(utc::instant(2025, 6, 11));
        QCOMPARE(none.calendarIdentifier, QString());
        QCOMPARE(saveError(model.save(none)), std::optional(CalendarSaveError::noWritableCalendar));
    }

    void makeDraftForAnEvent()
    {
        MemoryCalendars calendars;
        StoreEvent seeded = timedEvent(calendars.holidays, QStringLiteral("Call"), utc::instant(2025, 6, 16, 6, 30));
        // 08:30 on Monday in Oslo is still Sunday in Los Angeles.
        seeded.timeZone = QStringLiteral("America/Los_Angeles");
        seeded.alarms = {relativeAlarm(-900)};
        seeded.location = QStringLiteral("Pier 39");
        seeded.structuredLocation = StructuredLocation{QStringLiteral("Pier"), GeoLocation{37.8, -122.4}, 80};
        seeded.url = QUrl(QStringLiteral("https://example.org/call"));
        const StoreEvent stored = calendars.seed(seeded);
        ModelHarness harness(calendars.store);
        CalendarEvent value = valueOf(stored, *calendars.store.calendarWithIdentifier(calendars.holidays));
        // With the value's metadata emptied, the metadata found in the draft can only have been
        // read from the store.
        value.advancedMetadata = EventAdvancedMetadata(); // as a caller might pass it

        const EventDraft d = harness.model().makeDraft(value);
        QCOMPARE(d.title, QStringLiteral("Call"));
        QCOMPARE(d.startDate, value.start);
        QCOMPARE(d.endDate, value.end);
        QCOMPARE(d.calendarIdentifier, calendars.holidays);
        QCOMPARE(d.sourceName, QStringLiteral("Holidays"));
        QCOMPARE(d.sourceEventID, std::optional(stored.eventIdentifier));
        QCOMPARE(d.sourceOccurrenceStart, std::optional(value.start));
        QCOMPARE(d.url, QStringLiteral("https://example.org/call"));
        // Follows from the event lying in Holidays, which does not allow changes. The draft is
        // still filled completely, so it can be shown.
        QVERIFY(d.isReadOnly);
        QCOMPARE(d.advancedMetadata, EventAdvancedMetadata::read(stored));
        QCOMPARE(d.selectedPlace, EventPlace::read(stored));
        // 06:30 UTC on Monday is 23:30 on Sunday in Los Angeles, hence 1. The weekday is taken in
        // the event's own zone and not in the model's.
        QCOMPARE(d.advancedEdit.repeatWeekdays, std::set<int>{1});
        QCOMPARE(d.advancedEdit.timeZoneIdentifier, QStringLiteral("America/Los_Angeles"));
        QCOMPARE(d.advancedEdit.repeatEndDate, utc::instant(2026, 6, 16, 6, 30));
        // The scope is left open here. It has to be chosen before a series is saved, or save()
        // refuses with occurrenceScopeRequired.
        QVERIFY(!d.occurrenceScope);
    }

    void makeDraftForAnEventWithoutAccess()
    {
        MemoryCalendars calendars;
        StoreEvent seeded = timedEvent(calendars.home, QStringLiteral("Call"), kMorning);
        seeded.structuredLocation = StructuredLocation{QStringLiteral("Pier"), GeoLocation{37.8, -122.4}, 80};
        const StoreEvent stored = calendars.seed(seeded);
        // Read before access goes: without it the store lists no calendar.
        const StoreCalendar home = *calendars.store.calendarWithIdentifier(calendars.home);
        calendars.store.setAuthorizationStatus(EntityType::event, AuthorizationStatus::denied);
        ModelHarness harness(calendars.store);
        CalendarEvent value = valueOf(stored, home);
        // A text the stored event does not have. Finding it in the draft shows that without access
        // the metadata comes from the value that was passed in.
        value.advancedMetadata.organizer = QStringLiteral("as fetched");
        value.advancedMetadata.timeZoneIdentifier = QStringLiteral("No/Such_Zone");

        const EventDraft d = harness.model().makeDraft(value);
        QCOMPARE(d.advancedMetadata, value.advancedMetadata);
        // The value has no structured place to fall back on, so the one seeded in the store stays
        // out of reach and the draft has none.
        QVERIFY(!d.selectedPlace);
        // A zone that names nothing is kept as the identifier but not used for the weekday.
        QCOMPARE(d.advancedEdit.timeZoneIdentifier, QStringLiteral("No/Such_Zone"));
        // 11 June is a Wednesday. An unknown zone must neither fail nor leave the set empty.
        QCOMPARE(d.advancedEdit.repeatWeekdays, std::set<int>{4});
    }

    void removeRefuses_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<CalendarSaveError>("expected");
        QTest::newRow("no access") << QStringLiteral("no access") << CalendarSaveError::notAuthorized;
        QTest::newRow("read-only draft") << QStringLiteral("read-only draft") << CalendarSaveError::readOnly;
        // A draft that was never stored has no source identifier, so there is nothing to remove
        // and the answer is the same as for an event that is gone.
        QTest::newRow("new event") << QStringLiteral("new event") << CalendarSaveError::missingEvent;
        QTest::newRow("event gone") << QStringLiteral("event gone") << CalendarSaveError::missingEvent;
        QTest::newRow("read-only calendar") << QStringLiteral("read-only calendar") << CalendarSaveError::readOnly;
    }

    void removeRefuses()
    {
        QFETCH(QString, name);
        QFETCH(CalendarSaveError, expected);

        MemoryCalendars calendars;
        const QString in = name == u"read-only calendar" ? calendars.holidays : calendars.home;
        const StoreEvent stored = calendars.seed(timedEvent(in, QStringLiteral("Dentist"), kMorning));
        // Read before access is withdrawn, as the store would not return the calendar afterwards.
        const StoreCalendar calendar = *calendars.store.calendarWithIdentifier(in);
        if (name == u"no access")
            calendars.store.setAuthorizationStatus(EntityType::event, AuthorizationStatus::notDetermined);
        ModelHarness harness(calendars.store);
        EventDraft draft = harness.model().makeDraft(valueOf(stored, calendar));
        // Also clears the flag that makeDraft() sets for Holidays. The "read-only calendar" case
        // is thus refused because of the calendar of the stored event and not because of the
        // draft.
        draft.isReadOnly = name == u"read-only draft";
        if (name == u"new event")
            draft = harness.model().makeDraft(kMorning);
        // The draft keeps its start and times, so only the identifier fails to match.
        if (name == u"event gone")
            draft.sourceEventID = QStringLiteral("gone");
        const auto before = calendars.all();

        QCOMPARE(saveError(harness.model().remove(draft, OccurrenceScope::thisEvent)), std::optional(expected));
        QCOMPARE(calendars.all(), before);
    }

    void removeOccurrences_data()
    {
        QTest::addColumn<OccurrenceScope>("scope");
        QTest::addColumn<int>("left");
        // The removed occurrence has index 3 of ten. Alone it leaves nine; together with the six
        // after it, it leaves the three before.
        QTest::newRow("this event") << OccurrenceScope::thisEvent << 9;
        QTest::newRow("this and future") << OccurrenceScope::futureEvents << 3;
    }

    void removeOccurrences()
    {
        QFETCH(OccurrenceScope, scope);
        QFETCH(int, left);

        MemoryCalendars calendars;
        ModelHarness harness(calendars.store);
        const EventDraft draft = openedSeries(calendars, harness.model(), 3);
        // The scope is handed over as an argument here; the draft's own occurrenceScope stays
        // unset.
        QVERIFY(harness.model().remove(draft, scope).ok());
        QCOMPARE(static_cast<int>(calendars.all().size()), left);
        // The count alone could be right with the wrong occurrence gone, so the start of the
        // chosen one must no longer appear.
        for (const StoreEvent &e : calendars.all())
            QVERIFY(e.start != *draft.sourceOccurrenceStart);
    }

    void removeFailurePassesTheStoreError()
    {
        MemoryCalendars calendars;
        ModelHarness harness(calendars.store);
        const EventDraft draft = openedSingle(calendars, harness.model());
        const CalendarStoreError failure{CalendarStoreErrorCode::storageFailure};
        // Set only after the event is seeded and opened, so that the removal is the one step to
        // meet the failure.
        calendars.store.setCommitFailure(failure);
        const auto result = harness.model().remove(draft, OccurrenceScope::thisEvent);
        QVERIFY(!result.ok());
        QCOMPARE(result.error(), WriteError{failure});
        // The event is still there: a refused commit must not take it out of the store's lists.
        QCOMPARE(calendars.all().size(), std::size_t(1));
    }
};

// The core application also supplies the event loop that the waiting check in
// saveThenRefreshesEvents needs.
QTEST_GUILESS_MAIN(TestModelWrites)
#include "tst_model_writes.moc"
