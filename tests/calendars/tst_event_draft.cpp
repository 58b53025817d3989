// The draft for a dragged occurrence and the reuse of an earlier event.

#include "calendars/EventDraft.h"
#include "core/DayKeys.h"

#include <QTest>
#include <limits>

using namespace brisvane;

// These types travel through QTest data columns, which store values as QVariant and need the
// metatypes. The macro has to stand outside any namespace.
Q_DECLARE_METATYPE(brisvane::CalendarSaveError)
Q_DECLARE_METATYPE(brisvane::AlertChoice)
Q_DECLARE_METATYPE(QList<brisvane::Alarm>)

namespace {

// Start and end of the stored event, one hour in UTC. The shown interval of the time-change tests
// is built from the same two values.
const Instant kNine = utc::instant(2025, 3, 10, 9);
const Instant kTen = utc::instant(2025, 3, 10, 10);

// The identifier matches calendarIdentifier of storedEvent(), and the title is what the draft
// later reports as its source name.
StoreCalendar workCalendar()
{
    StoreCalendar c;
    c.calendarIdentifier = QStringLiteral("work");
    c.title = QStringLiteral("Work");
    return c;
}

// Fills the fields a draft copies, so that a forgotten one shows up as a difference. It has no
// alarms; the alarm test sets its own. One default rule is enough to make the event count as
// recurring.
StoreEvent storedEvent()
{
    StoreEvent e;
    e.eventIdentifier = QStringLiteral("E1");
    e.calendarIdentifier = QStringLiteral("work");
    e.title = QStringLiteral("Planning");
    e.start = kNine;
    e.end = kTen;
    e.timeZone = QStringLiteral("Europe/Oslo");
    e.location = QStringLiteral("Room 4");
    e.structuredLocation = StructuredLocation{QStringLiteral("Room 4"), GeoLocation{59.9, 10.7}, 50};
    e.notes = QStringLiteral("Bring the plan");
    e.url = QUrl(QStringLiteral("https://example.org/plan"));
    e.recurrenceRules = {RecurrenceRule{}};
    return e;
}

// The offset is in seconds from the start of the event, negative for before it: -900 is a quarter
// of an hour ahead.
Alarm relative(double offset)
{
    Alarm a;
    a.relativeOffset = offset;
    return a;
}

// Title, calendar and zone differ from those of storedEvent(), so each check can tell which side a
// value came from. The length is 30 minutes, neither the earlier event's hour nor the one-hour
// fallback.
EventDraft newDraft()
{
    EventDraft d;
    d.title = QStringLiteral("typed");
    d.startDate = utc::instant(2025, 6, 2, 14);
    d.endDate = d.startDate + Seconds(1800);
    d.calendarIdentifier = QStringLiteral("home");
    d.advancedMetadata.timeZoneIdentifier = QStringLiteral("America/New_York");
    // A leftover repeat setting that reusing() has to clear.
    d.advancedEdit.repeatWeekdays = {2};
    return d;
}

} // namespace

// Covers two ways from a stored event to a draft. changingTime() keeps the link to the stored
// event and refuses when the time on screen no longer matches it; reusing() copies the contents
// into a new event and drops that link.
class TestEventDraft : public QObject
{
    Q_OBJECT

private slots:
    void changingTimeRefuses_data()
    {
        QTest::addColumn<bool>("allDay");
        QTest::addColumn<bool>("hasCalendar");
        // The two shifts are seconds added to the stored start and end to get the interval the
        // user saw. Zero for both means that the view was up to date.
        QTest::addColumn<double>("shownStartShift");
        QTest::addColumn<double>("shownEndShift");
        QTest::addColumn<double>("newLength");
        QTest::addColumn<CalendarSaveError>("expected");

        // NaN is false in every ordered comparison, so a plain "length <= 0" would let it through,
        // and infinity is greater than zero. Both need a check of their own.
        const double nan = std::numeric_limits<double>::quiet_NaN();
        const double inf = std::numeric_limits<double>::infinity();
        // An all-day event is refused before anything else is looked at.
        QTest::newRow("all day") << true << true << 5.0 << 0.0 << 0.0 << CalendarSaveError::readOnly;
        // The start is shifted as well, so the missing calendar must be noticed before the changed
        // time.
        QTest::newRow("no calendar") << false << false << 5.0 << 0.0 << 3600.0 << CalendarSaveError::readOnly;
        // A quarter of a second is enough to refuse: the times are compared exactly, not rounded
        // to seconds. The new length is valid, so nothing else can cause the refusal.
        QTest::newRow("start moved a fraction") << false << true << 0.25 << 0.0 << 3600.0 << CalendarSaveError::eventChanged;
        // The new length is zero too, so a changed event is reported ahead of invalid dates.
        QTest::newRow("end moved") << false << true << 0.0 << -60.0 << 0.0 << CalendarSaveError::eventChanged;
        QTest::newRow("zero length") << false << true << 0.0 << 0.0 << 0.0 << CalendarSaveError::invalidDates;
        QTest::newRow("negative length") << false << true << 0.0 << 0.0 << -900.0 << CalendarSaveError::invalidDates;
        QTest::newRow("not a number") << false << true << 0.0 << 0.0 << nan << CalendarSaveError::invalidDates;
        QTest::newRow("endless") << false << true << 0.0 << 0.0 << inf << CalendarSaveError::invalidDates;
    }

    void changingTimeRefuses()
    {
        QFETCH(bool, allDay);
        QFETCH(bool, hasCalendar);
        QFETCH(double, shownStartShift);
        QFETCH(double, shownEndShift);
        QFETCH(double, newLength);
        QFETCH(CalendarSaveError, expected);

        StoreEvent event = storedEvent();
        event.isAllDay = allDay;
        const auto calendar = hasCalendar ? std::optional<StoreCalendar>(workCalendar()) : std::nullopt;
        const DateInterval shown{kNine + Seconds(shownStartShift), kTen + Seconds(shownEndShift)};
        const Instant newStart = utc::instant(2025, 3, 11, 9);
        const auto result = EventDraft::changingTime(event, calendar, shown, {newStart, newStart + Seconds(newLength)});
        QVERIFY(!result.ok());
        QCOMPARE(result.error(), expected);
    }

    void changingTimeCopiesTheStoredEvent()
    {
        // Moves the start by a day and four hours and stretches the hour to 90 minutes, so neither
        // the old times nor the old length can pass for the new ones.
        const DateInterval moved{utc::instant(2025, 3, 11, 13), utc::instant(2025, 3, 11, 14, 30)};
        const auto result = EventDraft::changingTime(storedEvent(), workCalendar(), {kNine, kTen}, moved);
        QVERIFY(result.ok());
        const EventDraft &d = result.value();
        QCOMPARE(d.title, QStringLiteral("Planning"));
        QCOMPARE(d.startDate, moved.start);
        QCOMPARE(d.endDate, moved.end);
        QVERIFY(!d.isAllDay);
        QCOMPARE(d.calendarIdentifier, QStringLiteral("work"));
        QCOMPARE(d.sourceName, QStringLiteral("Work"));
        QCOMPARE(d.location, QStringLiteral("Room 4"));
        QCOMPARE(d.notes, QStringLiteral("Bring the plan"));
        QCOMPARE(d.url, QStringLiteral("https://example.org/plan"));
        QCOMPARE(d.sourceEventID, std::optional<QString>(QStringLiteral("E1")));
        // The occurrence is identified by its old start, not by the one it was dragged to. With
        // the moved time a save could not find the occurrence it changes.
        QCOMPARE(d.sourceOccurrenceStart, std::optional<Instant>(kNine));
        QVERIFY(!d.isReadOnly);
        QVERIFY(!d.occurrenceScope);
        // The caller asks for a scope from this.
        QVERIFY(d.advancedMetadata.isRecurring);
        QCOMPARE(d.advancedMetadata, EventAdvancedMetadata::read(storedEvent()));
        QCOMPARE(d.selectedPlace, EventPlace::read(storedEvent()));
        // The comparison above would also hold if both places were empty, so the presence is
        // checked separately.
        QVERIFY(d.selectedPlace.has_value());
        // A save of the default edit keeps the stored repeat, alarms, zone and availability.
        QCOMPARE(d.advancedEdit.repeatChoice, RepeatChoice::keep);
        QCOMPARE(d.advancedEdit.alertChoice, AlertChoice::keep);
        QCOMPARE(d.advancedEdit.timeZoneChoice, TimeZoneChoice::keep);
        QCOMPARE(d.advancedEdit.availabilityChoice, AvailabilityChoice::keep);
    }

    // A missing title is replaced by "Untitled" here, while reusing() leaves it empty for a new
    // event. Missing notes and address become empty strings.
    void changingTimeNamesAnUntitledEvent()
    {
        StoreEvent event = storedEvent();
        event.title.reset();
        event.url.reset();
        event.notes.reset();
        const auto result = EventDraft::changingTime(event, workCalendar(), {kNine, kTen}, {kTen, kTen + Seconds(60)});
        QVERIFY(result.ok());
        QCOMPARE(result->title, QStringLiteral("Untitled"));
        QCOMPARE(result->url, QString());
        QCOMPARE(result->notes, QString());
    }

    void reusingTakesLengthFromTheEarlierEvent_data()
    {
        QTest::addColumn<bool>("earlierAllDay");
        QTest::addColumn<double>("earlierLength");
        QTest::addColumn<double>("expectedLength");

        QTest::newRow("timed") << false << 5400.0 << 5400.0;
        // A length of zero or less cannot be taken over, so an hour takes its place.
        QTest::newRow("zero length") << false << 0.0 << 3600.0;
        QTest::newRow("negative length") << false << -600.0 << 3600.0;
        // The draft stays timed; only the length comes over.
        QTest::newRow("all day into timed") << true << 86400.0 << 86400.0;
    }

    void reusingTakesLengthFromTheEarlierEvent()
    {
        QFETCH(bool, earlierAllDay);
        QFETCH(double, earlierLength);
        QFETCH(double, expectedLength);

        StoreEvent earlier = storedEvent();
        earlier.isAllDay = earlierAllDay;
        earlier.end = earlier.start + Seconds(earlierLength);
        const EventDraft draft = newDraft();
        // The second argument lists the calendars that can be written to. The new start stays the
        // draft's own and only the end is recomputed: with the 5400 second row, 14:00 gives 15:30.
        const EventDraft reused = draft.reusing(earlier, {QStringLiteral("work")});
        QCOMPARE(reused.startDate, draft.startDate);
        QCOMPARE(reused.endDate, draft.startDate + Seconds(expectedLength));
        QCOMPARE(reused.isAllDay, false);
        QCOMPARE(reused.id, draft.id);
    }

    void reusingFillsANewEvent()
    {
        EventDraft draft = newDraft();
        // Whatever the draft held before, the result is a new event.
        draft.sourceEventID = QStringLiteral("old");
        draft.sourceOccurrenceStart = kNine;
        draft.sourceName = QStringLiteral("Old");
        draft.isReadOnly = true;
        draft.occurrenceScope = OccurrenceScope::futureEvents;

        const EventDraft reused = draft.reusing(storedEvent(), {QStringLiteral("work")});
        QCOMPARE(reused.title, QStringLiteral("Planning"));
        QCOMPARE(reused.calendarIdentifier, QStringLiteral("work"));
        QCOMPARE(reused.location, QStringLiteral("Room 4"));
        QCOMPARE(reused.selectedPlace, EventPlace::read(storedEvent()));
        QCOMPARE(reused.notes, QStringLiteral("Bring the plan"));
        QCOMPARE(reused.url, QStringLiteral("https://example.org/plan"));
        QVERIFY(!reused.sourceEventID);
        QVERIFY(!reused.sourceOccurrenceStart);
        QCOMPARE(reused.sourceName, QString());
        QVERIFY(!reused.isReadOnly);
        QVERIFY(!reused.occurrenceScope);
        // The earlier event repeats, the new one does not; earlier seeds are reset.
        QCOMPARE(reused.advancedEdit.repeatChoice, RepeatChoice::none);
        // newDraft() had weekday 2 set, so an empty list shows that the edit was started afresh
        // and not merely switched to no repeat.
        QVERIFY(reused.advancedEdit.repeatWeekdays.empty());
        QCOMPARE(reused.advancedMetadata.repeats, QStringList());
        QVERIFY(!reused.advancedMetadata.isRecurring);
        QCOMPARE(reused.advancedMetadata.availability, QStringLiteral("Not specified"));
        // The zone shown stays the draft's own.
        QCOMPARE(reused.advancedMetadata.timeZoneIdentifier, std::optional<QString>(QStringLiteral("America/New_York")));
    }

    void reusingKeepsTheDraftsCalendarWhenNotWritable()
    {
        StoreEvent earlier = storedEvent();
        earlier.title.reset();
        // The earlier event's "work" is not in the list, so the draft stays in "home". Its typed
        // title is still overwritten, here by an empty one.
        const EventDraft reused = newDraft().reusing(earlier, {QStringLiteral("home")});
        QCOMPARE(reused.calendarIdentifier, QStringLiteral("home"));
        QCOMPARE(reused.title, QString());
    }

    void reusingKeepsOnlyRelativeAlarms_data()
    {
        QTest::addColumn<QList<Alarm>>("alarms");
        QTest::addColumn<QList<int>>("timings"); // AlertTiming of each kept alert
        QTest::addColumn<QList<double>>("minutes");
        QTest::addColumn<AlertChoice>("choice");

        // The alarms that must be dropped: one at a fixed date, one at a place, and one with only
        // a proximity, which a check for the location alone would miss.
        Alarm absolute;
        absolute.absoluteDate = kNine - Seconds(86400);
        Alarm place;
        place.structuredLocation = StructuredLocation{QStringLiteral("Office"), GeoLocation{1, 2}, 100};
        place.proximity = AlarmProximity::enter;
        Alarm proximityOnly;
        proximityOnly.proximity = AlarmProximity::leave;

        const int before = static_cast<int>(AlertTiming::before);
        const int after = static_cast<int>(AlertTiming::after);
        // Of three alarms only the relative one survives: -900 seconds become 15 minutes with
        // timing "before".
        QTest::newRow("mixed") << QList<Alarm>{absolute, place, relative(-900)} << QList<int>{before} << QList<double>{15}
                               << AlertChoice::replace;
        // With nothing left the choice is "none" and not "keep", since the new event has no stored
        // alarms to keep.
        QTest::newRow("none relative") << QList<Alarm>{absolute, place, proximityOnly} << QList<int>{} << QList<double>{}
                                       << AlertChoice::none;
        QTest::newRow("no alarms") << QList<Alarm>{} << QList<int>{} << QList<double>{} << AlertChoice::none;
        // An offset of zero counts as "before" with 0 minutes.
        QTest::newRow("at the start") << QList<Alarm>{relative(0)} << QList<int>{before} << QList<double>{0}
                                      << AlertChoice::replace;
        // 90 seconds become 1.5 minutes after, so minutes are not rounded, and -3600 becomes 60
        // before. The alerts stay in the order of the alarms and are not sorted by time.
        QTest::newRow("after, fractional, in order") << QList<Alarm>{relative(90), relative(-3600)} << QList<int>{after, before}
                                                     << QList<double>{1.5, 60} << AlertChoice::replace;
    }

    void reusingKeepsOnlyRelativeAlarms()
    {
        QFETCH(QList<Alarm>, alarms);
        QFETCH(QList<int>, timings);
        QFETCH(QList<double>, minutes);
        QFETCH(AlertChoice, choice);

        StoreEvent earlier = storedEvent();
        earlier.alarms = alarms;
        // No calendar is writable here, which does not affect the alarms.
        const EventDraft reused = newDraft().reusing(earlier, {});
        QCOMPARE(reused.advancedEdit.alertChoice, choice);
        // The sizes are compared first because the loop below indexes the alerts by the expected
        // count.
        QCOMPARE(reused.advancedEdit.alerts.size(), timings.size());
        QCOMPARE(reused.advancedMetadata.alerts.size(), timings.size());
        for (qsizetype i = 0; i < timings.size(); ++i) {
            QCOMPARE(static_cast<int>(reused.advancedEdit.alerts[i].timing), timings[i]);
            QCOMPARE(reused.advancedEdit.alerts[i].minutes, minutes[i]);
        }
        // Builds the expected summaries from the input with the same three conditions that mark an
        // alarm as relative, in the zone of the stored event. The texts shown and the alerts to be
        // saved must agree in number and order.
        QStringList summaries;
        for (const Alarm &a : alarms)
            if (!a.absoluteDate && !a.structuredLocation && a.proximity == AlarmProximity::none)
                summaries << EventAdvancedMetadata::alarmSummary(a, QTimeZone("Europe/Oslo"));
        QCOMPARE(reused.advancedMetadata.alerts, summaries);
    }
};

// The draft code needs no window, so this test runs without a GUI application.
QTEST_GUILESS_MAIN(TestEventDraft)
#include "tst_event_draft.moc"
