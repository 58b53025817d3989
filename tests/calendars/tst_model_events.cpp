// Event fetching, the values made from stored events, and the day index with its displayed
// ranges. Runs in New York: the selected day 10 June 2025 lies in the lunation from 29 May
// to 26 June, so the window runs from 23 May to 3 July, local midnights.
#include "ModelCoreFixture.h"

#include "calendars/DayEventRange.h"
#include "calendars/DayIndex.h"
#include "calendars/EventSearch.h"
#include "support/StoreValues.h"
#include "support/TaskRunner.h"

using namespace brisvane;
using namespace brisvane::testing;

namespace {

// Cases check the rules for days in two ways: directly, on values built here and given to
// DayEventRange and DayIndex, and through the model, by storing events with seed(), running
// refresh() and reading the lists and the day index. init() gives each case a model made on a
// store without seeded events, so seeded data is sure to show only after refresh(). Cases that
// must act before the first load, or without a baseline, build a CoreHarness of their own. Event
// ends are exclusive, while the end of a displayed range is the start of its last day. Values
// built here share one id, so they are told apart by title.
CalendarEvent value(Instant start, Instant end, bool allDay = false)
{
    CalendarEvent e;
    e.id = QStringLiteral("E");
    e.start = start;
    e.end = end;
    e.allDay = allDay;
    return e;
}

// Returns the days on which a title is listed, one entry per listing, so an event put twice on a
// day would show as a repeated key. Sorting makes the result independent of the map's order, and
// year-first keys sort by date.
QStringList keysWith(const BrisvaneModel &model, const QString &title)
{
    QStringList keys;
    for (auto it = model.calendarEventsByDay().begin(); it != model.calendarEventsByDay().end(); ++it)
        for (const CalendarEvent &e : it.value())
            if (e.title == title)
                keys << it.key();
    keys.sort();
    return keys;
}

} // namespace

class ModelEventsTest : public QObject
{
    Q_OBJECT

    std::unique_ptr<CoreHarness> m_h;
    QString m_calendar;

    BrisvaneModel &model() { return m_h->model(); }
    void seed(const StoreEvent &e) { QVERIFY(m_h->memory.seedEvent(e).ok()); }
    // Runs the refresh to its end, so the model can be read on the next line. Cases call it after
    // seed() because the store's own change notice is coalesced and comes later.
    void refresh() { runTask(model().refreshCalendarEvents()); }

private Q_SLOTS:
    // Access is granted before make(), so the model starts out able to read. The calendar's
    // identifier is kept because the cases store their events under it.
    void init()
    {
        m_h = std::make_unique<CoreHarness>();
        m_h->grantAll();
        m_calendar = m_h->memory.defaultCalendarForNewEvents()->calendarIdentifier;
        m_h->make();
    }

    void cleanup() { m_h.reset(); }

    // The lunation a model opens on is read on a connection of its own while the window is
    // made. What it shows first is what a read of the store gives, also when the store or the
    // calendars changed after that read began.
    void theOpeningReadShowsWhatTheStoreHolds_data()
    {
        QTest::addColumn<int>("change");
        QTest::addColumn<int>("events");
        // The monthly choir meets on 2 June and 2 July, both in the window.
        QTest::newRow("nothing changed") << 0 << 3;
        // The counts start from 3: Dentist and two occurrences of Choir. One more event gives 4, a
        // new calendar title changes no count, and hiding the only calendar in use gives 0.
        QTest::newRow("an event saved") << 1 << 4;
        QTest::newRow("the calendar renamed") << 2 << 3;
        QTest::newRow("the calendar hidden") << 3 << 0;
    }
    void theOpeningReadShowsWhatTheStoreHolds()
    {
        QFETCH(int, change);
        QFETCH(int, events);
        // The fixture's model has done its opening read already, so this case needs a harness of
        // its own.
        CoreHarness h;
        h.grantAll();
        StoreCalendar calendar = *h.memory.defaultCalendarForNewEvents();
        const auto save = [&](const QString &title, Instant start) {
            QVERIFY(h.memory.seedEvent(eventAt(calendar.calendarIdentifier, title, start, start + Seconds(3600))).ok());
        };
        save(QStringLiteral("Dentist"), local(2025, 6, 11, 9));
        StoreEvent monthly =
            eventAt(calendar.calendarIdentifier, QStringLiteral("Choir"), local(2025, 6, 2, 19), local(2025, 6, 2, 21));
        // No end is set, so the series runs on past the window. Only the occurrences of 2 June and
        // 2 July fall between 23 May and 3 July.
        RecurrenceRule rule;
        rule.frequency = RecurrenceFrequency::monthly;
        monthly.recurrenceRules = {rule};
        QVERIFY(h.memory.seedEvent(monthly).ok());
        // The changes below come between the start of the opening read and its delivery in
        // settle(). Settling here would turn them into ordinary later changes.
        auto &model = h.make(false);
        if (change == 1)
            save(QStringLiteral("Late"), local(2025, 6, 14, 9));
        if (change == 2) {
            calendar.title = QStringLiteral("Renamed");
            h.memory.putCalendar(calendar);
        }
        // Visibility lives in the defaults and not in the store, so this change makes no commit
        // that the opening read could notice.
        if (change == 3)
            h.defaults().setStringList(BrisvaneModel::hiddenEventCalendarsKey, {calendar.calendarIdentifier});
        h.settle();
        // Copies of what was shown first; the refresh below must reproduce them exactly, both the
        // list and the day index.
        const QList<CalendarEvent> opened = model.allCalendarEvents();
        const auto byDay = model.calendarEventsByDay();
        // Checked before the comparison, since two equally wrong or empty readings would agree
        // with each other.
        QCOMPARE(opened.size(), events);
        runTask(model.refreshCalendarEvents());
        QCOMPARE(opened, model.allCalendarEvents());
        QCOMPARE(byDay, model.calendarEventsByDay());
        if (change == 2)
            QCOMPARE(opened.first().sourceName, QStringLiteral("Renamed"));
    }

    void displayedRange_data()
    {
        QTest::addColumn<Instant>("start");
        QTest::addColumn<Instant>("end");
        QTest::addColumn<bool>("allDay");
        // The days column counts the calendar days touched, while qualifies says whether the event
        // is treated as lasting several days. The two can differ.
        QTest::addColumn<int>("days");
        QTest::addColumn<bool>("qualifies");
        QTest::newRow("overnight to 05:59") << local(2025, 6, 11, 22) << local(2025, 6, 12, 5, 59) << false << 2 << false;
        // One minute decides: 22:00 to 05:59 and 22:00 to 06:00 both touch two days, but only the
        // second qualifies as a multi-day event.
        QTest::newRow("overnight to 06:00") << local(2025, 6, 11, 22) << local(2025, 6, 12, 6) << false << 2 << true;
        // The end is exclusive, so an event that stops at midnight does not touch the day
        // beginning then.
        QTest::newRow("to the midnight ending the day") << local(2025, 6, 11, 9) << local(2025, 6, 12) << false << 1 << false;
        QTest::newRow("through the next day to its midnight")
            << local(2025, 6, 11, 9) << local(2025, 6, 13) << false << 2 << true;
        // A single minute adds a third day here, and the event qualifies anyway since it has
        // covered the whole of 12 June. The six o'clock limit concerns a single night.
        QTest::newRow("to 00:01 two days later") << local(2025, 6, 11, 9) << local(2025, 6, 13, 0, 1) << false << 3 << true;
        QTest::newRow("all-day, one day") << local(2025, 6, 11) << local(2025, 6, 12) << true << 1 << false;
        QTest::newRow("all-day, two days") << local(2025, 6, 11) << local(2025, 6, 13) << true << 2 << true;
        // An end before the start must not give a negative range; the event falls back to the one
        // day it starts on.
        QTest::newRow("end before start") << local(2025, 6, 11, 9) << local(2025, 6, 10, 9) << false << 1 << false;
    }

    void displayedRange()
    {
        QFETCH(Instant, start);
        QFETCH(Instant, end);
        QFETCH(bool, allDay);
        QFETCH(int, days);
        QFETCH(bool, qualifies);
        const CivilCalendar calendar = CivilCalendar::current();
        const auto range = DayEventRange::displayed(value(start, end, allDay), calendar);
        QCOMPARE(range.start, calendar.startOfDay(start));
        // The range ends at the start of its last day. With two days from 11 June 22:00 that is 12
        // June 00:00, hence days - 1.
        QCOMPARE(range.end, *calendar.startOfDayAdding(start, days - 1));
        QCOMPARE(DayEventRange::isQualifyingMultiday(value(start, end, allDay), calendar), qualifies);
    }

    // The index reads local days its own quicker way: it must list every event on exactly
    // the days of its displayed range, also across a clock change.
    void indexAgreesWithTheDisplayedRange()
    {
        const CivilCalendar calendar = CivilCalendar::current();
        // Wide enough that nothing is cut off: the latest start, 10 March 23:00, plus 72.25 hours
        // ends on 13 March.
        const DateInterval window{local(2025, 3, 1), local(2025, 3, 20)};
        // The lengths sit on and around the limits where the day count can change, such as 5.5 and
        // 6, 23.99 and 24, or 47.5 and 48 hours.
        const QList<double> hours{0, 0.25, 1, 5.5, 6, 8, 23.99, 24, 26, 30, 47.5, 48, 72.25};
        QList<CalendarEvent> events;
        // These days surround 9 March 2025, which has only 23 hours in New York. An event of 24
        // hours from its midnight ends at 01:00 on the 10th, so counting days in blocks of 24
        // hours would go wrong.
        for (int day = 7; day <= 10; ++day)
            for (int startHour : {0, 1, 2, 3, 9, 22, 23})
                for (double length : hours)
                    for (bool allDay : {false, true}) {
                        CalendarEvent e = value(local(2025, 3, day, startHour),
                                                local(2025, 3, day, startHour) + Seconds(length * 3600), allDay);
                        // Built from all four loop values and therefore unique, which lets the
                        // comparison below tell the events apart.
                        e.title = QStringLiteral("%1-%2-%3-%4").arg(day).arg(startHour).arg(length).arg(allDay);
                        events << e;
                    }
        QHash<QString, QStringList> expected;
        for (const CalendarEvent &e : events) {
            // An event that does not qualify is expected on its first day only, even where its
            // displayed range touches two.
            if (!DayEventRange::isQualifyingMultiday(e, calendar)) {
                expected[dayKey(e.start, calendar)] << e.title;
                continue;
            }
            const auto range = DayEventRange::displayed(e, calendar);
            // The last day belongs to the range, hence the <=. Steps go through the calendar
            // because adding 24 hours would miss a midnight at the clock change.
            for (Instant day = range.start; day <= range.end; day = *calendar.startOfDayAdding(day, 1))
                expected[dayKey(day, calendar)] << e.title;
        }
        const auto index = DayIndex::events(events, window, calendar);
        // The loop below walks only the days the index has, so a day missing from it would be
        // noticed only here.
        QCOMPARE(index.size(), expected.size());
        for (auto it = index.begin(); it != index.end(); ++it) {
            QStringList listed;
            for (const auto &e : it.value())
                listed << e.title;
            // Both lists are sorted because this case is about which days an event is on;
            // dayOrder() checks the order within a day.
            listed.sort();
            QStringList want = expected.value(it.key());
            want.sort();
            QCOMPARE(listed, want);
        }
    }

    void window()
    {
        // Six days before 29 May is 23 May, and seven days after 26 June is 3 July.
        QCOMPARE(model().eventQueryInterval(), (DateInterval{local(2025, 5, 23), local(2025, 7, 3)}));
        // Without a lunation, 6 days before the selected civil day to 7 days after it.
        model().setSelectedDate(utc::instant(2031, 2, 10));
        // The fallback is reached only if the harness has no lunation for the chosen date, so this
        // guards the check that follows.
        QVERIFY(!model().cycle());
        // The selected date holds its day in UTC. Midnight UTC on 10 February is still the evening
        // of the 9th in New York, and reading it as local time would shift the interval to 3 to 16
        // February.
        QCOMPARE(model().eventQueryInterval(), (DateInterval{local(2031, 2, 4), local(2031, 2, 17)}));
    }

    void daysOfAnEvent_data()
    {
        QTest::addColumn<Instant>("start");
        QTest::addColumn<Instant>("end");
        QTest::addColumn<bool>("allDay");
        QTest::addColumn<QStringList>("keys");
        // Ends at 05:30, before the six o'clock limit, so the event is listed only on the evening
        // it began. The next row reaches six and gets both days.
        QTest::newRow("overnight, home before six")
            << local(2025, 6, 11, 22) << local(2025, 6, 12, 5, 30) << false << QStringList{"2025-06-11"};
        QTest::newRow("overnight until six")
            << local(2025, 6, 11, 22) << local(2025, 6, 12, 6) << false << QStringList{"2025-06-11", "2025-06-12"};
        QTest::newRow("one all-day") << local(2025, 6, 11) << local(2025, 6, 12) << true << QStringList{"2025-06-11"};
        QTest::newRow("until midnight") << local(2025, 6, 11, 20) << local(2025, 6, 12) << false << QStringList{"2025-06-11"};
        // The exclusive end at midnight on 14 June makes the 13th the last of the three days.
        QTest::newRow("three all-day") << local(2025, 6, 11) << local(2025, 6, 14) << true
                                       << QStringList{"2025-06-11", "2025-06-12", "2025-06-13"};
        // 21:00 in New York is already the next UTC day: the key is the local date.
        QTest::newRow("local evening") << local(2025, 6, 11, 21) << local(2025, 6, 11, 22) << false << QStringList{"2025-06-11"};
    }

    void daysOfAnEvent()
    {
        QFETCH(Instant, start);
        QFETCH(Instant, end);
        QFETCH(bool, allDay);
        QFETCH(QStringList, keys);
        seed(eventAt(m_calendar, QStringLiteral("X"), start, end, allDay));
        refresh();
        QCOMPARE(keysWith(model(), QStringLiteral("X")), keys);
        // The list holds the event once, however many days the index puts it on.
        QCOMPARE(model().allCalendarEvents().size(), 1);
    }

    // However long an event lasts, the index lists it only on the days of the window.
    void aLongEventStaysInsideTheWindow()
    {
        seed(eventAt(m_calendar, QStringLiteral("Season"), local(2025, 4, 1), local(2025, 9, 1), true));
        refresh();
        const QStringList keys = keysWith(model(), QStringLiteral("Season"));
        // 23 to 31 May gives 9 days, June 30 and 1 to 2 July another 2, so 41. The window ends at
        // midnight on 3 July, which is why that day is not listed.
        QCOMPARE(keys.size(), 41);
        QCOMPARE(keys.first(), QStringLiteral("2025-05-23"));
        QCOMPARE(keys.last(), QStringLiteral("2025-07-02"));
    }

    void dayOrder()
    {
        // Saved in the reverse of the expected order, so an index that kept the order of saving
        // would fail. By start the day reads midnight, 08:00, 15:00.
        seed(eventAt(m_calendar, QStringLiteral("Late"), local(2025, 6, 12, 15), local(2025, 6, 12, 16)));
        seed(eventAt(m_calendar, QStringLiteral("Early"), local(2025, 6, 12, 8), local(2025, 6, 12, 9)));
        seed(eventAt(m_calendar, QStringLiteral("Holiday"), local(2025, 6, 12), local(2025, 6, 13), true));
        refresh();
        QStringList titles;
        for (const auto &e : model().calendarEvents(QStringLiteral("2025-06-12")))
            titles << e.title;
        QCOMPARE(titles, (QStringList{"Holiday", "Early", "Late"}));
    }

    void indexInvariants()
    {
        seed(eventAt(m_calendar, QStringLiteral("A"), local(2025, 6, 12, 15), local(2025, 6, 14, 16)));
        seed(eventAt(m_calendar, QStringLiteral("B"), local(2025, 6, 2, 8), local(2025, 6, 2, 9)));
        // Begins before the window opens on 23 May, so it can be listed only on its remaining
        // days, the 23rd and 24th.
        seed(eventAt(m_calendar, QStringLiteral("C"), local(2025, 5, 20), local(2025, 5, 25), true));
        refresh();
        // Nothing that was fetched may be lost: each event in the list must be found on at least
        // one day.
        for (const CalendarEvent &e : model().allCalendarEvents()) {
            bool listed = false;
            for (const auto &list : model().calendarEventsByDay())
                listed = listed || list.contains(e);
            QVERIFY2(listed, qPrintable(e.title));
        }
        // A day is a key only if it has events, so the presence of a key can be relied on. Asking
        // for a day without one gives an empty list.
        for (const auto &list : model().calendarEventsByDay())
            QVERIFY(!list.isEmpty());
        QVERIFY(model().calendarEvents(QStringLiteral("2025-06-20")).isEmpty());
    }

    void valuesFromStoredEvents()
    {
        StoreCalendar plain = calendarNamed(QStringLiteral("plain"), QStringLiteral("Plain"));
        // Read-only calendar, from which the event's isEditable must come out false further down.
        plain.allowsContentModifications = false;
        m_h->memory.putCalendar(plain);
        StoreEvent bare = eventAt(plain.calendarIdentifier, QString(), local(2025, 6, 12, 9), local(2025, 6, 12, 10));
        // The title is made absent, not just blank, to reach the fallback text Untitled.
        bare.title.reset();
        seed(bare);
        StoreEvent full = eventAt(m_calendar, QStringLiteral("Lunch"), local(2025, 6, 13), local(2025, 6, 14), true);
        full.location = QStringLiteral("Café Blå");
        full.notes = QStringLiteral("bring cake");
        // The space is there on purpose: the model must give the address in its encoded form, with
        // %20.
        full.url = QUrl(QStringLiteral("https://example.org/a b"));
        full.alarms = {relativeAlarm(-900)};
        seed(full);
        refresh();

        const CalendarEvent untitled = model().calendarEvents(QStringLiteral("2025-06-12")).first();
        QCOMPARE(untitled.title, QStringLiteral("Untitled"));
        QCOMPARE(untitled.location, QString());
        QCOMPARE(untitled.notes, QString());
        QCOMPARE(untitled.url, QString());
        QCOMPARE(untitled.sourceName, QStringLiteral("Plain"));
        // The expected colour is built from float channels because QColor compares exactly; a
        // rounded 8-bit value might not match.
        QCOMPARE(untitled.color, QColor::fromRgbF(0, float(122.0 / 255.0), 1, 1)); // no colour: system blue
        QVERIFY(!untitled.isEditable);
        QVERIFY(!untitled.systemSymbol);

        const CalendarEvent lunch = model().calendarEvents(QStringLiteral("2025-06-13")).first();
        QCOMPARE(lunch.calendarIdentifier, m_calendar);
        QCOMPARE(lunch.location, QStringLiteral("Café Blå"));
        QCOMPARE(lunch.notes, QStringLiteral("bring cake"));
        QCOMPARE(lunch.url, QStringLiteral("https://example.org/a%20b"));
        QCOMPARE(lunch.systemSymbol, std::optional<QString>(QStringLiteral("circle.fill")));
        QVERIFY(lunch.isEditable);
        QCOMPARE(lunch.advancedMetadata.alerts.size(), 1);
        const StoreEvent stored = *m_h->memory.eventWithIdentifier(lunch.id);
        // Compared with a fresh reading of the stored event, so the metadata must be complete and
        // not merely hold one alert.
        QCOMPARE(lunch.advancedMetadata, EventAdvancedMetadata::read(stored));
    }

    void metadataFollowsEdits()
    {
        StoreEvent e = eventAt(m_calendar, QStringLiteral("Call"), local(2025, 6, 12, 9), local(2025, 6, 12, 10));
        e.alarms = {relativeAlarm(-900)};
        // Keeps the stored copy with its identifier, so that saving it again below edits this
        // event instead of adding another.
        StoreEvent stored = *m_h->memory.seedEvent(e);
        refresh();
        const QStringList before = model().calendarEvents(QStringLiteral("2025-06-12")).first().advancedMetadata.alerts;
        // Only the alarm changes. With title and times as before, metadata reused for an event
        // that looks the same would be caught here.
        stored.alarms = {relativeAlarm(-3600)};
        QVERIFY(m_h->memory.seedEvent(stored).ok());
        refresh();
        const auto after = model().calendarEvents(QStringLiteral("2025-06-12")).first().advancedMetadata;
        QVERIFY(after.alerts != before);
        QCOMPARE(after, EventAdvancedMetadata::read(*m_h->memory.eventWithIdentifier(stored.eventIdentifier)));
    }

    void repeatingOccurrencesShareTheirId()
    {
        StoreEvent standup = eventAt(m_calendar, QStringLiteral("Standup"), local(2025, 6, 9, 9), local(2025, 6, 9, 9, 15));
        RecurrenceRule daily;
        // A count of 3 with the rule's default frequency gives 9, 10 and 11 June, the first
        // occurrence included.
        daily.recurrenceEnd = RecurrenceEnd{std::nullopt, 3};
        standup.recurrenceRules = {daily};
        seed(standup);
        refresh();
        QCOMPARE(keysWith(model(), QStringLiteral("Standup")), (QStringList{"2025-06-09", "2025-06-10", "2025-06-11"}));
        const auto first = model().calendarEvents(QStringLiteral("2025-06-09")).first();
        const auto second = model().calendarEvents(QStringLiteral("2025-06-10")).first();
        // Occurrences share the id of their series, so the id alone cannot single out a row. The
        // occurrence id adds the start, which makes it distinct for each day.
        QCOMPARE(first.id, second.id);
        QVERIFY(first != second);
        QVERIFY(first.occurrenceId() != second.occurrenceId());
        QCOMPARE(second.occurrenceId(), EventSearch::occurrenceID(second.id, second.start));
    }

    void hiddenCalendarsEmptyTheIndexNotTheInvitations()
    {
        m_h->memory.setUserAddresses({QStringLiteral("me@example.org")});
        StoreEvent invite = eventAt(m_calendar, QStringLiteral("Review"), local(2025, 6, 13, 9), local(2025, 6, 13, 10));
        invite.attendees = {Participant{std::nullopt, QUrl(QStringLiteral("mailto:me@example.org")), ParticipantStatus::pending}};
        seed(invite);
        refresh();
        QCOMPARE(model().allCalendarEvents().size(), 1);
        QStringList hidden;
        // Hides every event calendar, so any event still listed afterwards would have got past the
        // filter.
        for (const auto &c : model().eventCalendars())
            hidden << c.calendarIdentifier;
        m_h->defaults().setStringList(BrisvaneModel::hiddenEventCalendarsKey, hidden);
        refresh();
        QVERIFY(model().allCalendarEvents().isEmpty());
        QVERIFY(model().calendarEventsByDay().isEmpty());
        // Invitations ignore which calendars are hidden: a pending one still has to be answered.
        QCOMPARE(model().incomingInvitations().size(), 1);

        m_h->memory.setAuthorizationStatus(EntityType::event, AuthorizationStatus::writeOnly);
        // With the hidden list removed, only the missing access can explain the empty results that
        // follow.
        m_h->defaults().remove(BrisvaneModel::hiddenEventCalendarsKey);
        refresh();
        QVERIFY(model().allCalendarEvents().isEmpty());
        QVERIFY(model().calendarEventsByDay().isEmpty());
        QVERIFY(model().incomingInvitations().isEmpty());

        // Access back with nothing else changed: the invitations come back too.
        m_h->memory.setAuthorizationStatus(EntityType::event, AuthorizationStatus::fullAccess);
        refresh();
        // The empty list shown while access was away must not be kept as the result of the scan,
        // since no change in the store would replace it.
        QCOMPARE(model().incomingInvitations().size(), 1);
    }

    // Moving between lunations reuses the year-round invitations scan until the store changes.
    void invitationsFollowTheStoreAcrossLunations()
    {
        m_h->memory.setUserAddresses({QStringLiteral("me@example.org")});
        // Makes the first scan, which finds nothing. This empty result is what a wrong reuse would
        // go on showing later.
        refresh();
        QVERIFY(model().incomingInvitations().isEmpty());
        model().moveCycle(1);
        refresh();
        StoreEvent invite = eventAt(m_calendar, QStringLiteral("Review"), local(2025, 6, 13, 9), local(2025, 6, 13, 10));
        invite.attendees = {Participant{std::nullopt, QUrl(QStringLiteral("mailto:me@example.org")), ParticipantStatus::pending}};
        // 13 June lies before the window of the lunation now shown, so the invitation can be found
        // only by the year-round scan and not among the fetched days.
        seed(invite);
        refresh(); // at once, before the store's coalesced notice
        QCOMPARE(model().incomingInvitations().size(), 1);
        model().moveCycle(-1);
        // Back in the first lunation with the store unchanged, so a reused scan must still hold
        // the invitation.
        refresh();
        QCOMPARE(model().incomingInvitations().size(), 1);
    }

    void canonicalEventsOfADay()
    {
        const auto feasts = model().canonicalEvents(QStringLiteral("2025-06-13"));
        QCOMPARE(feasts.size(), 2); // the full moon and its feast, in document order
        QCOMPARE(feasts.at(0).type, QStringLiteral("lunar"));
        QCOMPARE(feasts.at(1).type, QStringLiteral("holy_day"));
        QVERIFY(model().canonicalEvents(QStringLiteral("2025-06-14")).isEmpty());
        QVERIFY(model().calendarEvents(QStringLiteral("2025-06-14")).isEmpty());

        CoreHarness bare;
        // Set before make(), this leaves the model without any projection. Asking for a day must
        // then give an empty list and not fail.
        bare.baseline = [](Instant) { return std::optional<BrisvaneProjection>(); };
        QVERIFY(bare.make(false).canonicalEvents(QStringLiteral("2025-06-13")).isEmpty());
    }
};

// No window is opened here, so a plain core application is enough.
QTEST_GUILESS_MAIN(ModelEventsTest)
#include "tst_model_events.moc"
