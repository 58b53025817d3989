// Before Qt's headers, whose keywords (signals, slots) are names in GLib's.
#include <libecal/libecal.h>

#include "StoreFixture.h"
#include "support/StoreValues.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QSignalSpy>

using namespace brisvane;
using namespace brisvane::test;

// What the store leaves in Evolution Data Server and reads back from it: another program
// (here, libecal called directly) sees our writes, and we see what it holds.
class EdsStoreTest : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;
    // Made anew by init() for each test function and dropped by cleanup().
    std::unique_ptr<CalendarStore> m_store;
    // Holds a reference of its own, released in cleanup(). Writes made through it bypass m_store,
    // which learns of them from the calendar's view.
    ECalClient *m_client = nullptr; // the system calendar, as another program has it

    // A second store that reads everything from the server afresh.
    std::unique_ptr<CalendarStore> reopened() { return makeStoreKeepingData(); }

    // Opens a store on the data the server already has and blocks until event access is answered,
    // so the caller can query it at once. qFatal() ends the program on failure, so value() is
    // reached only with a store in hand.
    std::unique_ptr<CalendarStore> makeStoreKeepingData()
    {
        auto opened = EdsCalendarStore::open();
        if (!opened.ok())
            qFatal("store did not open");
        std::unique_ptr<CalendarStore> store = std::move(opened).value();
        store->requestFullAccess(EntityType::event).waitForFinished();
        return store;
    }

    // Every component of a series as the server holds it, lines unfolded.
    QByteArray stored(const QString &uid)
    {
        GSList *components = nullptr;
        // Hands back the series and its overrides as separate components, which are joined below.
        // A failed lookup gives empty bytes, and those pass a check that something is absent, so
        // pair such a check with one for text that must be there.
        if (!e_cal_client_get_objects_for_uid_sync(m_client, uid.toUtf8().constData(), &components, nullptr, nullptr))
            return {};
        QByteArray out;
        for (GSList *at = components; at; at = at->next) {
            // The list holds ECalComponent objects, not ICalComponent ones. The text is a fresh
            // allocation that g_free() releases, while the components go with the list.
            gchar *text = e_cal_component_get_as_string(static_cast<ECalComponent *>(at->data));
            out += text;
            g_free(text);
        }
        g_slist_free_full(components, g_object_unref);
        // Long iCalendar lines are folded with a line break and a space, which could split the
        // text a test looks for. The CRLF form goes first: taking out "\n " first would leave a
        // stray "\r" in the middle of the line.
        return out.replace("\r\n ", "").replace("\n ", "");
    }

    // Creates the event as another program would, in the system calendar unless a client is given.
    // The component is released whether or not the call succeeds, and the caller has to check the
    // result.
    bool put(const char *vevent, ECalClient *client = nullptr)
    {
        ICalComponent *component = i_cal_component_new_from_string(vevent);
        const bool ok = e_cal_client_create_object_sync(client ? client : m_client, component, E_CAL_OPERATION_FLAG_NONE, nullptr,
                                                        nullptr, nullptr);
        g_object_unref(component);
        return ok;
    }

    // Hides QObject::connect() within this class, so an unqualified connect() here opens a
    // calendar. Callers release the client they get. Task lists need the type passed, as the
    // default is for events.
    static ECalClient *connect(const QString &calendarId, ECalClientSourceType type = E_CAL_CLIENT_SOURCE_TYPE_EVENTS)
    {
        return edsSession().connect(calendarId, type);
    }

private slots:
    void init()
    {
        m_store = makeStore(QStringLiteral("eds"), m_dir);
        m_client = connect(QStringLiteral("system-calendar"));
        QVERIFY(m_client);
    }
    void cleanup()
    {
        // The store goes before the client, so nothing of it is left running when the next init()
        // builds another.
        m_store.reset();
        g_clear_object(&m_client);
    }

    // Checks one save from three sides: the iCalendar text on the server, the same event read by a
    // second store, and the occurrences both stores work out.
    void savedEventReadsBackFromTheServer()
    {
        StoreEvent e = timedEvent(*m_store, QStringLiteral("Lantern walk"), at(2025, 3, 10, 17));
        e.timeZone = QStringLiteral("Europe/Oslo");
        e.location = QStringLiteral("Harbour");
        e.structuredLocation = StructuredLocation{QStringLiteral("Harbour"), GeoLocation{59.9075, 10.7383}, 0};
        e.notes = QStringLiteral("Bring a lantern\nand tea");
        e.url = QUrl(QStringLiteral("https://example.org/walk"));
        e.availability = EventAvailability::free;
        e.status = EventStatus::confirmed;
        // Every second week, five times, with no end date: 10 and 24 March, 7 and 21 April, 5 May.
        // The window queried below runs to 1 June and so holds the full series.
        e.recurrenceRules = {rule(RecurrenceFrequency::weekly, 2, RecurrenceEnd{std::nullopt, 5})};
        const auto saved = m_store->saveEvent(e, Span::thisEvent);
        QVERIFY(saved.ok());
        const QByteArray ical = stored(saved->eventIdentifier);
        // 17:00 UTC is 18:00 in Oslo on 10 March, before summer time begins. The server must hold
        // the wall-clock time with its zone, since a UTC time would shift the later occurrences by
        // an hour.
        QVERIFY(ical.contains("DTSTART;TZID=Europe/Oslo:20250310T180000"));
        QVERIFY2(ical.contains("FREQ=WEEKLY;COUNT=5;INTERVAL=2"), ical.constData());
        QVERIFY2(ical.contains("X-APPLE-STRUCTURED-LOCATION;X-APPLE-RADIUS=0;X-TITLE=Harbour:geo:59.9075,10.7383"),
                 ical.constData());

        auto again = reopened();
        const auto read = again->eventWithIdentifier(saved->eventIdentifier);
        QVERIFY(read);
        // Compared with what saveEvent() returned rather than with e, because the returned event
        // carries the identifier given on saving.
        QCOMPARE(*read, *saved);
        QCOMPARE(texts(again->events(at(2025, 3, 1), at(2025, 6, 1))), texts(m_store->events(at(2025, 3, 1), at(2025, 6, 1))));
        QCOMPARE(again->events(at(2025, 3, 1), at(2025, 6, 1)).size(), std::size_t(5));
    }

    void allDayEventsAreDates()
    {
        // Starts at local midnight on 6 October and lasts 48 hours, so it covers the 6th and the
        // 7th.
        StoreEvent e =
            timedEvent(*m_store, QStringLiteral("Moon festival"), fromDateTime(QDateTime(QDate(2025, 10, 6), QTime(0, 0))), 48);
        e.isAllDay = true;
        e.timeZone.reset();
        const auto saved = m_store->saveEvent(e, Span::thisEvent);
        QVERIFY(saved.ok());
        const QByteArray ical = stored(saved->eventIdentifier);
        QVERIFY(ical.contains("DTSTART;VALUE=DATE:20251006"));
        // An iCalendar end date is exclusive, so an event whose last day is the 7th ends on the
        // 8th.
        QVERIFY(ical.contains("DTEND;VALUE=DATE:20251008"));
        QCOMPARE(*reopened()->eventWithIdentifier(saved->eventIdentifier), *saved);
    }

    // A "this event" change is the series' RECURRENCE-ID override; removing one occurrence
    // is an EXDATE.
    void occurrenceChangesAreOverrides()
    {
        StoreEvent e = timedEvent(*m_store, QStringLiteral("standup"), at(2025, 1, 6, 9));
        // The rule has no end, so January shows 6, 13, 20 and 27. The indexes used below count
        // within that month.
        e.recurrenceRules = {rule(RecurrenceFrequency::weekly)};
        const StoreEvent series = *m_store->saveEvent(e, Span::thisEvent);
        auto january = [](const CalendarStore &store) { return texts(store.events(at(2025, 1, 1), at(2025, 2, 1))); };
        // Queries the store again on each call, so an index refers to the occurrences as they
        // stand after the changes made so far.
        auto occurrence = [&](int index) { return m_store->events(at(2025, 1, 1), at(2025, 2, 1)).at(index); };

        // Index 1 is 13 January at 09:00. It gets a new title and moves to the 14th at 10:00,
        // while index 2, the 20th, is removed outright.
        StoreEvent second = occurrence(1);
        second.title = QStringLiteral("retro");
        second.start = at(2025, 1, 14, 10);
        second.end = at(2025, 1, 14, 11);
        QVERIFY(m_store->saveEvent(second, Span::thisEvent).ok());
        QVERIFY(m_store->removeEvent(occurrence(2), Span::thisEvent).ok());

        // The server keeps UTC times as Etc/UTC.
        const QByteArray ical = stored(series.eventIdentifier);
        // RECURRENCE-ID names the slot the occurrence came from, 13 January at 09:00, not the time
        // it was moved to. That is how the override finds its place in the series.
        QVERIFY2(ical.contains("SUMMARY:retro") && ical.contains("RECURRENCE-ID;TZID=Etc/UTC:20250113T090000"), ical.constData());
        QVERIFY(ical.contains("EXDATE;TZID=Etc/UTC:20250120T090000"));

        const QStringList expected{QStringLiteral("2025-01-06T09:00:00Z standup"), QStringLiteral("2025-01-14T10:00:00Z retro"),
                                   QStringLiteral("2025-01-27T09:00:00Z standup")};
        // The store that made the changes and one that reads them back must agree, so an error in
        // the index and an error in what was written both show.
        QCOMPARE(january(*m_store), expected);
        QCOMPARE(january(*reopened()), expected);

        // Removing the moved one leaves the rest of the series, once the view's echo is in too.
        QVERIFY(m_store->removeEvent(occurrence(1), Span::thisEvent).ok());
        // With the 20th gone, index 1 in the call above was the moved "retro". Its original slot
        // on the 13th must not come back once the override is removed.
        const QStringList rest{expected[0], expected[2]};
        QTRY_COMPARE_WITH_TIMEOUT(january(*m_store), rest, 5000);
        // The server may settle later than our index on a loaded machine.
        QTRY_COMPARE_WITH_TIMEOUT(january(*reopened()), rest, 5000);
        // Checked once more because the waiting above ran the event loop, in which late news from
        // the view could have put an occurrence back.
        QCOMPARE(january(*m_store), rest);
    }

    // What the server holds beyond our fields is kept through our edits.
    void foreignPropertiesSurviveAnEdit()
    {
        // Written straight to the server with properties a calendar program may use and StoreEvent
        // may not show, plus an extra date and an alarm.
        QVERIFY(put("BEGIN:VEVENT\r\nUID:foreign-1\r\nDTSTAMP:20250101T000000Z\r\n"
                    "DTSTART:20250205T100000Z\r\nDTEND:20250205T110000Z\r\nSUMMARY:Old\r\n"
                    "RDATE:20250301T100000Z\r\nCATEGORIES:Harvest\r\nCLASS:PRIVATE\r\nPRIORITY:2\r\n"
                    "ATTACH:https://example.org/map.png\r\nX-LUNAR-PHASE:waxing\r\n"
                    "BEGIN:VALARM\r\nACTION:DISPLAY\r\nDESCRIPTION:soon\r\nTRIGGER:-PT15M\r\nEND:VALARM\r\n"
                    "END:VEVENT\r\n"));
        // A new store reads the event while opening, so there is no need to wait for the view to
        // deliver it to m_store.
        auto store = reopened();
        StoreEvent e = *store->eventWithIdentifier(QStringLiteral("foreign-1"));
        QCOMPARE(e.title, std::optional<QString>(QStringLiteral("Old")));
        e.title = QStringLiteral("New");
        QVERIFY(store->saveEvent(e, Span::thisEvent).ok());
        const QByteArray ical = stored(QStringLiteral("foreign-1"));
        // The new title proves that the edit arrived. The other strings prove that the save
        // changed the stored component instead of building a new one from our fields.
        for (const char *kept : {"SUMMARY:New", "RDATE:20250301T100000Z", "CATEGORIES:Harvest", "CLASS:PRIVATE", "PRIORITY:2",
                                 "ATTACH:https://example.org/map.png", "X-LUNAR-PHASE:waxing", "TRIGGER:-PT15M"})
            QVERIFY2(ical.contains(kept), kept);
    }

    // Another program's writes reach the index through the calendar's view; the view's echo of
    // our own write changes nothing.
    void otherProgramsChangesShowUp()
    {
        // Set up before the write, so that a signal sent while waiting is not missed.
        QSignalSpy changed(m_store.get(), &CalendarStore::changed);
        QVERIFY(put("BEGIN:VEVENT\r\nUID:elsewhere\r\nDTSTAMP:20250101T000000Z\r\n"
                    "DTSTART:20250402T080000Z\r\nDTEND:20250402T090000Z\r\nSUMMARY:From elsewhere\r\nEND:VEVENT\r\n"));
        // The view's news arrives through the event loop, which QTRY_VERIFY keeps running between
        // attempts. A plain QVERIFY would look too early.
        QTRY_VERIFY(m_store->eventWithIdentifier(QStringLiteral("elsewhere")));
        // Late news of the store's own start may add more: at least this one was told.
        QVERIFY(!changed.isEmpty());

        ICalComponent *edited = i_cal_component_new_from_string(
            "BEGIN:VEVENT\r\nUID:elsewhere\r\nDTSTAMP:20250101T000000Z\r\n"
            "DTSTART:20250402T080000Z\r\nDTEND:20250402T090000Z\r\nSUMMARY:Edited elsewhere\r\nEND:VEVENT\r\n");
        // The server finds the event by the UID inside the component, so the replacement repeats
        // it. E_CAL_OBJ_MOD_ALL replaces the event as a whole.
        QVERIFY(
            e_cal_client_modify_object_sync(m_client, edited, E_CAL_OBJ_MOD_ALL, E_CAL_OPERATION_FLAG_NONE, nullptr, nullptr));
        g_object_unref(edited);
        QTRY_COMPARE(m_store->eventWithIdentifier(QStringLiteral("elsewhere"))->title,
                     std::optional<QString>(QStringLiteral("Edited elsewhere")));

        // The null recurrence id together with E_CAL_OBJ_MOD_ALL removes the event itself rather
        // than one occurrence of it.
        QVERIFY(e_cal_client_remove_object_sync(m_client, "elsewhere", nullptr, E_CAL_OBJ_MOD_ALL, E_CAL_OPERATION_FLAG_NONE,
                                                nullptr, nullptr));
        QTRY_VERIFY(!m_store->eventWithIdentifier(QStringLiteral("elsewhere")));

        // Our own write: the view's echo of it leaves the index as it is.
        StoreEvent e = timedEvent(*m_store, QStringLiteral("Ours"), at(2025, 4, 3, 8));
        Alarm alarm;
        // Ten minutes before the start, in seconds. The alarm is there so that the last check can
        // tell whether the echo doubled or dropped it.
        alarm.relativeOffset = -600;
        e.alarms = {alarm};
        const auto saved = m_store->saveEvent(e, Span::thisEvent);
        QVERIFY(saved.ok());
        const auto &backend = static_cast<EdsCalendarStore &>(*m_store).edsBackend();
        // The index's entry as our save left it, kept to compare with the entry found once the
        // echo has been handled.
        const RecordPtr written = backend.eventRecord(saved->eventIdentifier);
        // The view reports in order: once another program's later write is in, so is the echo.
        QVERIFY(put("BEGIN:VEVENT\r\nUID:after-echo\r\nDTSTAMP:20250101T000000Z\r\n"
                    "DTSTART:20250405T080000Z\r\nDTEND:20250405T090000Z\r\nSUMMARY:After\r\nEND:VEVENT\r\n"));
        QTRY_VERIFY(m_store->eventWithIdentifier(QStringLiteral("after-echo")));
        // Must be the very entry taken before, so an echo that replaced it in the index would fail
        // here even if the visible fields had stayed equal.
        QCOMPARE(backend.eventRecord(saved->eventIdentifier), written);
        QCOMPARE(m_store->eventWithIdentifier(saved->eventIdentifier)->alarms.size(), 1);
    }

    // A large calendar is read on several threads: every event, series and override reads as
    // it does one at a time.
    void largeCalendarReadsWhole()
    {
        // A calendar of its own keeps these events apart from the system calendar, and its
        // identifier limits the query below to them.
        const QString calendar = edsSession().addLocalCalendar(QStringLiteral("Large"));
        ECalClient *client = connect(calendar);
        QVERIFY(client);
        GSList *components = nullptr;
        // Adding 100 and keeping two digits pads the hour: event 7 gives 107, then "07", and so
        // starts at 07:00. The hours run from 00 to 11 and then begin again.
        for (int i = 0; i < 1500; ++i) {
            const QByteArray n = QByteArray::number(i);
            QByteArray text = "BEGIN:VEVENT\r\nUID:large-" + n + "\r\nDTSTAMP:20250101T000000Z\r\nDTSTART:20250301T" +
                QByteArray::number(100 + i % 12).right(2) + "0000Z\r\nDURATION:PT30M\r\nSUMMARY:Large " + n + "\r\n";
            // Events 0, 100, 200 and so on up to 1400 become two-day series, 15 in number, each
            // adding one occurrence on 2 March.
            if (i % 100 == 0)
                text += "RRULE:FREQ=DAILY;COUNT=2\r\n";
            // Prepending avoids walking the list for each event. The list therefore runs
            // backwards, with the override that is added last standing ahead of its series.
            components = g_slist_prepend(components, i_cal_component_new_from_string(text + "END:VEVENT\r\n"));
        }
        // The second day of the first series is moved.
        components =
            g_slist_prepend(components,
                            i_cal_component_new_from_string("BEGIN:VEVENT\r\nUID:large-0\r\nDTSTAMP:20250101T000000Z\r\n"
                                                            "RECURRENCE-ID:20250302T000000Z\r\nDTSTART:20250303T000000Z\r\n"
                                                            "DURATION:PT30M\r\nSUMMARY:Large moved\r\nEND:VEVENT\r\n"));
        const bool created =
            e_cal_client_create_objects_sync(client, components, E_CAL_OPERATION_FLAG_NONE, nullptr, nullptr, nullptr);
        // Released before created is checked, because QVERIFY returns from the function on failure
        // and would skip whatever follows it.
        g_slist_free_full(components, g_object_unref);
        g_object_unref(client);
        QVERIFY(created);

        auto store = reopened();
        const auto march = store->events(at(2025, 3, 1), at(2025, 4, 1), QSet<QString>{calendar});
        // One occurrence for each of the 1500 events and one more for each of the 15 series. The
        // override moves an occurrence from 2 to 3 March, so it stays in the window and does not
        // change the sum.
        QCOMPARE(march.size(), std::size_t(1500 + 15));
        QStringList titles;
        for (const auto &e : march)
            titles << e.title.value_or(QString());
        for (int i : {1, 749, 1499})
            QVERIFY(titles.contains(QStringLiteral("Large %1").arg(i)));
        // The list counts exact titles. Series 0 shows its own title once, as its second day is
        // now "Large moved", while series 100 has no override and shows its title twice.
        QCOMPARE(titles.count(QStringLiteral("Large 0")), 1);
        QCOMPARE(titles.count(QStringLiteral("Large moved")), 1);
        QCOMPARE(titles.count(QStringLiteral("Large 100")), 2);
        // The identifier of a series leads to the series itself, not to its override, even though
        // both carry the same UID.
        QCOMPARE(store->eventWithIdentifier(QStringLiteral("large-0"))->title, std::optional<QString>(QStringLiteral("Large 0")));
    }

    // Another program's override of one occurrence, and its removal, reach the series' other
    // occurrences as the view delivers them.
    void otherProgramsOverridesShowUp()
    {
        // Asks m_store afresh each time, which is what lets the QTRY checks below see the index
        // change.
        auto january = [&] { return texts(m_store->events(at(2025, 1, 1), at(2025, 2, 1))); };
        QVERIFY(put("BEGIN:VEVENT\r\nUID:weekly-elsewhere\r\nDTSTAMP:20250101T000000Z\r\n"
                    "DTSTART:20250106T090000Z\r\nDTEND:20250106T100000Z\r\nRRULE:FREQ=WEEKLY;COUNT=3\r\n"
                    "SUMMARY:Choir\r\nEND:VEVENT\r\n"));
        // The series must be in the index before the override is written, so that the override
        // arrives as a change to a series already known. The occurrences are 6, 13 and 20 January.
        QTRY_COMPARE(january().size(), 3);

        ICalComponent *moved = i_cal_component_new_from_string(
            "BEGIN:VEVENT\r\nUID:weekly-elsewhere\r\nDTSTAMP:20250101T000000Z\r\n"
            "RECURRENCE-ID:20250113T090000Z\r\nDTSTART:20250114T180000Z\r\nDTEND:20250114T190000Z\r\n"
            "SUMMARY:Choir moved\r\nEND:VEVENT\r\n");
        // E_CAL_OBJ_MOD_THIS applies the component to the occurrence named by its RECURRENCE-ID,
        // 13 January, and leaves the rest of the series alone.
        QVERIFY(
            e_cal_client_modify_object_sync(m_client, moved, E_CAL_OBJ_MOD_THIS, E_CAL_OPERATION_FLAG_NONE, nullptr, nullptr));
        g_object_unref(moved);
        const QStringList withOverride{QStringLiteral("2025-01-06T09:00:00Z Choir"),
                                       QStringLiteral("2025-01-14T18:00:00Z Choir moved"),
                                       QStringLiteral("2025-01-20T09:00:00Z Choir")};
        // The moved occurrence must replace the one on the 13th. If the index only added it, there
        // would be four entries.
        QTRY_COMPARE(january(), withOverride);
        QCOMPARE(texts(reopened()->events(at(2025, 1, 1), at(2025, 2, 1))), withOverride);

        // Here the recurrence id picks out one occurrence, written in the same UTC form as in the
        // override.
        QVERIFY(e_cal_client_remove_object_sync(m_client, "weekly-elsewhere", "20250113T090000Z", E_CAL_OBJ_MOD_ONLY_THIS,
                                                E_CAL_OPERATION_FLAG_NONE, nullptr, nullptr));
        QTRY_VERIFY(!january().contains(withOverride[1]));
        // The test does not say what becomes of the slot on the 13th. It asks that the index,
        // updated piece by piece, ends up the same as one read from the server afresh.
        QCOMPARE(january(), texts(reopened()->events(at(2025, 1, 1), at(2025, 2, 1))));

        // Removing the whole series must clear the remaining occurrences from the index too.
        QVERIFY(e_cal_client_remove_object_sync(m_client, "weekly-elsewhere", nullptr, E_CAL_OBJ_MOD_ALL,
                                                E_CAL_OPERATION_FLAG_NONE, nullptr, nullptr));
        QTRY_VERIFY(january().isEmpty());
    }

    // Alarms are VALARMs the desktop's alarm notifier fires: relative to the start, or at a
    // UTC date-time.
    void alarmsAreValarms()
    {
        StoreEvent e = timedEvent(*m_store, QStringLiteral("Tide turns"), at(2025, 3, 5, 14));
        Alarm absolute;
        absolute.absoluteDate = at(2025, 3, 5, 12, 30);
        // One alarm is an offset of -900 seconds, written as -PT15M, and the other a fixed moment,
        // 12:30 UTC, which needs VALUE=DATE-TIME because a trigger is a duration by default.
        e.alarms = {testing::relativeAlarm(-900), absolute};
        const auto saved = m_store->saveEvent(e, Span::thisEvent);
        QVERIFY(saved.ok());
        const QByteArray ical = stored(saved->eventIdentifier);
        QCOMPARE(ical.count("BEGIN:VALARM"), 2);
        // DESCRIPTION is the event's title, since the alarm has no text of its own to give.
        for (const char *line :
             {"ACTION:DISPLAY", "DESCRIPTION:Tide turns", "TRIGGER:-PT15M", "TRIGGER;VALUE=DATE-TIME:20250305T123000Z"})
            QVERIFY2(ical.contains(line), ical.constData());
    }

    // A VALARM that is no alarm of ours (repeating, an unknown action, a mail with an
    // attachment) stays as it is; one relative to the end is read as an offset from the
    // start, kept while that holds and rewritten from the start when the end moves; another
    // program's text stays.
    void foreignAlarmsSurviveAnEdit()
    {
        // Five alarms: two that can be read as ours, the first and the one relative to the end,
        // and three that cannot, which repeat, use an unknown action or send a mail with an
        // attachment.
        QVERIFY(put("BEGIN:VEVENT\r\nUID:alarms-1\r\nDTSTAMP:20250101T000000Z\r\n"
                    "DTSTART:20250205T100000Z\r\nDTEND:20250205T110000Z\r\nSUMMARY:Bake\r\n"
                    "BEGIN:VALARM\r\nACTION:DISPLAY\r\nDESCRIPTION:Take the cake\r\nTRIGGER:-PT15M\r\nEND:VALARM\r\n"
                    "BEGIN:VALARM\r\nACTION:DISPLAY\r\nDESCRIPTION:Again\r\nTRIGGER:-PT5M\r\nREPEAT:3\r\n"
                    "DURATION:PT1M\r\nEND:VALARM\r\n"
                    "BEGIN:VALARM\r\nACTION:DISPLAY\r\nDESCRIPTION:Bake\r\nTRIGGER;RELATED=END:-PT10M\r\nEND:VALARM\r\n"
                    "BEGIN:VALARM\r\nACTION:X-BUZZ\r\nTRIGGER:-PT1M\r\nEND:VALARM\r\n"
                    "BEGIN:VALARM\r\nACTION:EMAIL\r\nSUMMARY:Bake\r\nDESCRIPTION:Bake\r\nTRIGGER:-PT2H\r\n"
                    "ATTENDEE:mailto:baker@example.org\r\nATTACH:https://example.org/recipe.pdf\r\nEND:VALARM\r\n"
                    "END:VEVENT\r\n"));
        auto store = reopened();
        StoreEvent e = *store->eventWithIdentifier(QStringLiteral("alarms-1"));
        // The event lasts 3600 seconds, so ten minutes before its end is 3600 - 600 = 3000 seconds
        // after its start. The three foreign alarms do not appear in the list.
        QCOMPARE(e.alarms, (QList<Alarm>{testing::relativeAlarm(-900), testing::relativeAlarm(3000)}));

        // A change that leaves the times alone. The alarm text that repeated the old title follows
        // to "Bake bread", while "Take the cake" stays as the other program wrote it.
        e.title = QStringLiteral("Bake bread");
        QVERIFY(store->saveEvent(e, Span::thisEvent).ok());
        QByteArray ical = stored(QStringLiteral("alarms-1"));
        for (const char *kept :
             {"DESCRIPTION:Take the cake", "TRIGGER;RELATED=END:-PT10M", "DESCRIPTION:Bake bread", "REPEAT:3", "ACTION:X-BUZZ"})
            QVERIFY2(ical.contains(kept), kept);

        // The event now lasts 7200 seconds, so ten minutes before the end would be 6600 while the
        // alarm still says 3000. The end-relative trigger no longer holds and has to be rewritten.
        e.end = e.end + Seconds(3600);
        // Drops the alarm of -900 seconds, the first in the list. Its VALARM must leave the server
        // without taking along those that were never listed.
        e.alarms.removeFirst();
        QVERIFY(store->saveEvent(e, Span::thisEvent).ok());
        ical = stored(QStringLiteral("alarms-1"));
        QVERIFY(!ical.contains("TRIGGER:-PT15M") && !ical.contains("RELATED=END"));
        // 3000 seconds after the start is PT50M. The three foreign alarms are still there after a
        // save that removed one alarm and rewrote another.
        for (const char *kept : {"TRIGGER:PT50M", "REPEAT:3", "ACTION:X-BUZZ", "ATTACH:https://example.org/recipe.pdf"})
            QVERIFY2(ical.contains(kept), kept);
        QCOMPARE(reopened()->eventWithIdentifier(QStringLiteral("alarms-1"))->alarms, e.alarms);
    }

    // A person who stays keeps the parameters we have no field for.
    void peopleKeepWhatWeHaveNoFieldFor()
    {
        // The organizer and the first attendee carry parameters such as SENT-BY, ROLE and RSVP,
        // and the second attendee is a room. The edit below keeps the first attendee and replaces
        // the second.
        QVERIFY(put("BEGIN:VEVENT\r\nUID:people-1\r\nDTSTAMP:20250101T000000Z\r\n"
                    "DTSTART:20250205T100000Z\r\nDTEND:20250205T110000Z\r\nSUMMARY:Moot\r\n"
                    "ORGANIZER;CN=Boss;SENT-BY=\"mailto:aide@example.org\":mailto:boss@example.org\r\n"
                    "ATTENDEE;CN=Ann;ROLE=OPT-PARTICIPANT;RSVP=TRUE;PARTSTAT=NEEDS-ACTION:mailto:ann@example.org\r\n"
                    "ATTENDEE;CUTYPE=ROOM;CN=Hall:mailto:hall@example.org\r\n"
                    "END:VEVENT\r\n"));
        auto store = reopened();
        StoreEvent e = *store->eventWithIdentifier(QStringLiteral("people-1"));
        QCOMPARE(e.organizer->name, std::optional<QString>(QStringLiteral("Boss")));
        QCOMPARE(e.attendees.size(), 2);
        QCOMPARE(e.attendees[0].url, QUrl(QStringLiteral("mailto:ann@example.org")));
        // NEEDS-ACTION is read as pending.
        QCOMPARE(e.attendees[0].participantStatus, ParticipantStatus::pending);
        QCOMPARE(e.attendees[1].name, std::optional<QString>(QStringLiteral("Hall")));

        // Ann keeps her address and changes only her answer, so her line must be updated in place,
        // with ROLE and RSVP left on it.
        e.attendees[0].participantStatus = ParticipantStatus::accepted;
        // A new address makes this another attendee, although the position in the list is the
        // same. What was known of the hall must not pass to Bo.
        e.attendees[1].url = QUrl(QStringLiteral("mailto:bo@example.org"));
        e.attendees[1].name = QStringLiteral("Bo");
        QVERIFY(store->saveEvent(e, Span::thisEvent).ok());
        const QByteArray ical = stored(QStringLiteral("people-1"));
        for (const char *kept :
             {"SENT-BY=\"mailto:aide@example.org\"", "ROLE=OPT-PARTICIPANT", "RSVP=TRUE", "PARTSTAT=ACCEPTED", "CN=Bo"})
            QVERIFY2(ical.contains(kept), kept);
        // The old address, the room type and Ann's former answer have to be gone. Matching
        // attendees by position instead of by address would leave CUTYPE=ROOM on Bo's line.
        QVERIFY(!ical.contains("hall@example.org") && !ical.contains("CUTYPE=ROOM") && !ical.contains("NEEDS-ACTION"));
        QCOMPARE(reopened()->eventWithIdentifier(QStringLiteral("people-1"))->attendees, e.attendees);
    }

    // Another program (libecal alone, in a process of its own) reads what we wrote.
    void anotherProgramReadsOurEvent()
    {
        // 18:00 UTC is 20:00 in Oslo during summer time, which is the wall-clock time expected in
        // the other program's output.
        StoreEvent e = timedEvent(*m_store, QStringLiteral("Harvest moon walk"), at(2025, 9, 1, 18));
        e.timeZone = QStringLiteral("Europe/Oslo");
        e.location = QStringLiteral("Ridge, north side");
        e.notes = QStringLiteral("Bring a lamp");
        // Four weeks in a row: 1, 8, 15 and 22 September.
        e.recurrenceRules = {rule(RecurrenceFrequency::weekly, 1, RecurrenceEnd{std::nullopt, 4})};
        e.alarms = {testing::relativeAlarm(-1800)};
        Participant guest;
        guest.name = QStringLiteral("Ann");
        guest.url = QUrl(QStringLiteral("mailto:ann@example.org"));
        guest.participantStatus = ParticipantStatus::accepted;
        e.attendees = {guest};
        const auto saved = m_store->saveEvent(e, Span::thisEvent);
        QVERIFY(saved.ok());
        const auto september = m_store->events(at(2025, 9, 1), at(2025, 10, 1));
        QCOMPARE(september.size(), std::size_t(4));
        // Index 1 is 8 September, which becomes the EXDATE below, written in the event's own zone
        // at 20:00 like the start.
        QVERIFY(m_store->removeEvent(september[1], Span::thisEvent).ok());

        QProcess reader;
        // EDS_WRITER is a helper program supplied by the build. As a separate process it shares no
        // memory or connection with this store, so what it prints can only have come through the
        // server.
        reader.start(QStringLiteral(EDS_WRITER), {QStringLiteral("--read"), saved->eventIdentifier});
        // Gives up after 30 seconds. It also returns false if the helper never started, so the
        // exit code is looked at only after a real run.
        QVERIFY(reader.waitForFinished(30000));
        QCOMPARE(reader.exitCode(), 0);
        const QByteArray output = reader.readAllStandardOutput();
        const QList<QByteArray> lines = output.split('\n');
        // Whole lines are compared, so an extra parameter would fail the check. Commas in text are
        // escaped in iCalendar, hence the backslash in LOCATION.
        for (const char *line : {"SUMMARY:Harvest moon walk", "LOCATION:Ridge\\, north side", "DESCRIPTION:Bring a lamp",
                                 "DTSTART;TZID=Europe/Oslo:20250901T200000", "DTEND;TZID=Europe/Oslo:20250901T210000",
                                 "EXDATE;TZID=Europe/Oslo:20250908T200000", "VALARM/ACTION:DISPLAY", "VALARM/TRIGGER:-PT30M",
                                 "ATTENDEE;CN=Ann;PARTSTAT=ACCEPTED:mailto:ann@example.org"})
            QVERIFY2(lines.contains(line), qPrintable(QLatin1String(line) + QLatin1String(" not in\n") + output));
        // The server adds its own parameter (the end date it works out) to the rule.
        QVERIFY2(std::any_of(lines.begin(), lines.end(),
                             [](const QByteArray &l) { return l.startsWith("RRULE") && l.endsWith(":FREQ=WEEKLY;COUNT=4"); }),
                 output.constData());
    }

    // An event copied into a second calendar is two records: the first calendar read (the
    // desktop's own first) keeps the UID as its id, the other gets one of its own, the same
    // on every start. Each is written back to its own calendar.
    void sameUidInTwoCalendars()
    {
        // Here the calendars differ while the UID is the same, so an index keyed by UID alone
        // would lose one of the two events.
        const QString second = edsSession().addLocalCalendar(QStringLiteral("Second"));
        QVERIFY(!second.isEmpty());
        ECalClient *other = connect(second);
        QVERIFY(other);
        // Builds the same event with a different summary, which is how the copies are told apart
        // below.
        auto twin = [](const char *summary) {
            return QByteArray("BEGIN:VEVENT\r\nUID:twin\r\nDTSTAMP:20250101T000000Z\r\nDTSTART:20250610T100000Z\r\n"
                              "DTEND:20250610T110000Z\r\nSUMMARY:") +
                summary + "\r\nEND:VEVENT\r\n";
        };
        QVERIFY(put(twin("In system").constData()));
        QVERIFY(put(twin("In second").constData(), other));
        // Opened after both copies are written, so they are found together on start rather than
        // one after the other through the views.
        auto store = reopened();
        auto june = [](const CalendarStore &s) { return s.events(at(2025, 6, 10), at(2025, 6, 11)); };
        auto found = june(*store);
        QCOMPARE(found.size(), std::size_t(2));
        const StoreEvent mine = *store->eventWithIdentifier(QStringLiteral("twin"));
        QCOMPARE(mine.title, std::optional<QString>(QStringLiteral("In system")));
        QCOMPARE(mine.calendarIdentifier, QStringLiteral("system-calendar"));
        // Points into found, so that list has to stay as it is while copy is in use.
        const auto copy = std::find_if(found.begin(), found.end(), [](const auto &e) { return e.eventIdentifier != "twin"; });
        QCOMPARE(copy->calendarIdentifier, second);
        QCOMPARE(copy->title, std::optional<QString>(QStringLiteral("In second")));
        // Opens yet another store and looks up the copy by the identifier the first one gave it.
        // An identifier invented anew on each start would find nothing.
        QCOMPARE(reopened()->eventWithIdentifier(copy->eventIdentifier)->title, copy->title);

        // Written back under its UID, to its own calendar; the other stays.
        StoreEvent edited = *copy;
        edited.title = QStringLiteral("Edited in second");
        QVERIFY(store->saveEvent(edited, Span::thisEvent).ok());
        ICalComponent *component = nullptr;
        // Asks the second calendar directly for the plain UID. The identifier our store gave the
        // copy must not have reached the server as a new event.
        QVERIFY(e_cal_client_get_object_sync(other, "twin", nullptr, &component, nullptr, nullptr));
        QCOMPARE(QString::fromUtf8(i_cal_component_get_summary(component)), QStringLiteral("Edited in second"));
        g_object_unref(component);
        // stored() looks in the system calendar, whose event has to keep its own summary after the
        // copy was edited.
        QVERIFY(stored(QStringLiteral("twin")).contains("SUMMARY:In system"));

        // Removes the copy by its own identifier. The lookup that follows must fail in the second
        // calendar, while the first event stays in the index and on the server.
        QVERIFY(store->removeEvent(edited, Span::thisEvent).ok());
        QVERIFY(!e_cal_client_get_object_sync(other, "twin", nullptr, &component, nullptr, nullptr));
        QCOMPARE(texts(june(*store)), QStringList{QStringLiteral("2025-06-10T10:00:00Z In system")});
        QCOMPARE(texts(june(*reopened())), QStringList{QStringLiteral("2025-06-10T10:00:00Z In system")});

        // A copy another program makes while we run shows up beside the first.
        QVERIFY(put(twin("Copied again").constData(), other));
        // This time the copy arrives while the store is running, through the second calendar's
        // view, and must be added instead of replacing the event with the same UID.
        QTRY_COMPARE(june(*store).size(), std::size_t(2));
        // The plain UID still leads to the event in the system calendar. The late copy must not
        // take over an identifier already in use.
        QCOMPARE(store->eventWithIdentifier(QStringLiteral("twin"))->title, std::optional<QString>(QStringLiteral("In system")));
        g_object_unref(other);
    }

    // Like the in-process case, but the write comes from a separate process, so nothing within
    // this program can tell the store about it.
    void separateProgramsWriteShowsUp()
    {
        QProcess writer;
        writer.start(QStringLiteral(EDS_WRITER), {QStringLiteral("from-writer"), QStringLiteral("Written apart")});
        QVERIFY(writer.waitForFinished(30000));
        QCOMPARE(writer.exitCode(), 0);
        QTRY_VERIFY(m_store->eventWithIdentifier(QStringLiteral("from-writer")));
        QCOMPARE(m_store->eventWithIdentifier(QStringLiteral("from-writer"))->title,
                 std::optional<QString>(QStringLiteral("Written apart")));
    }

    void zonesResolveToTheZoneDatabase()
    {
        // Some programs write zones with a long prefix before the usual name. The prefix has to be
        // dropped for the zone to be found.
        QVERIFY(put("BEGIN:VEVENT\r\nUID:zone-long\r\nDTSTAMP:20250101T000000Z\r\n"
                    "DTSTART;TZID=/freeassociation.sourceforge.net/Europe/Oslo:20250610T090000\r\n"
                    "DTEND;TZID=/freeassociation.sourceforge.net/Europe/Oslo:20250610T100000\r\nSUMMARY:Long\r\nEND:VEVENT\r\n"));
        const auto oslo = reopened()->eventWithIdentifier(QStringLiteral("zone-long"));
        QVERIFY(oslo);
        QCOMPARE(oslo->timeZone, std::optional<QString>(QStringLiteral("Europe/Oslo")));
        // 09:00 in Oslo is 07:00 UTC in June. Had the zone been ignored, the time would come out
        // differently on a machine set to UTC.
        QCOMPARE(text(oslo->start), QStringLiteral("2025-06-10T07:00:00Z"));
    }

    // The server turns a TZID it doesn't know into UTC as it takes an event in, but one in a
    // calendar file it reads (as a synced calendar's) reaches us as written.
    void unknownZonesAreReported()
    {
        const QString uid = edsSession().addLocalCalendar(QStringLiteral("Synced"));
        QVERIFY(!uid.isEmpty());
        // The folder in which the server keeps a local calendar's file, named after the calendar's
        // identifier. Writing there bypasses the conversion done when an event is handed to the
        // server.
        const QString folder = qEnvironmentVariable("XDG_DATA_HOME") + QStringLiteral("/evolution/calendar/") + uid;
        QVERIFY(QDir().mkpath(folder));
        QFile file(folder + QStringLiteral("/calendar.ics"));
        QVERIFY(file.open(QIODevice::WriteOnly));
        // The file has no VTIMEZONE for the zone it names, so there is nothing from which its
        // offset could be worked out.
        file.write("BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//Test//EN\r\nBEGIN:VEVENT\r\nUID:zone-unknown\r\n"
                   "DTSTAMP:20250101T000000Z\r\nDTSTART;TZID=Olympus Mons Standard:20250610T090000\r\n"
                   "SUMMARY:Nowhere\r\nEND:VEVENT\r\nEND:VCALENDAR\r\n");
        // Closing writes out the buffered text, which has to be on disk before the store opens the
        // calendar.
        file.close();

        auto opened = EdsCalendarStore::open();
        QVERIFY(opened.ok());
        // Opened here rather than through reopened(), because edsBackend() belongs to the concrete
        // type. The reference is good as long as opened lives.
        auto &store = *opened.value();
        store.requestFullAccess(EntityType::event).waitForFinished();
        // Not UTC in silence: reported, and read on the local clock.
        QCOMPARE(store.edsBackend().unknownZones(), QStringList{QStringLiteral("Olympus Mons Standard")});
        const auto nowhere = store.eventWithIdentifier(QStringLiteral("zone-unknown"));
        QVERIFY(nowhere);
        QCOMPARE(nowhere->timeZone, std::nullopt);
        // The expected start is built from the machine's own local time, so the check holds
        // whatever zone the test runs in.
        QCOMPARE(nowhere->start, fromDateTime(QDateTime(QDate(2025, 6, 10), QTime(9, 0))));
    }

    // Reminders are VTODOs of the desktop's task lists, which another program reads; a
    // reopened store reads them back as saved.
    void reminderIsATaskOthersRead()
    {
        StoreReminder r;
        // A reminder names its list, and the default one has to be the desktop's own task list.
        r.calendarIdentifier = m_store->defaultCalendarForNewReminders()->calendarIdentifier;
        QCOMPARE(r.calendarIdentifier, QStringLiteral("system-task-list"));
        r.title = QStringLiteral("Plant the beans");
        r.notes = QStringLiteral("By the fence,\nnorth side");
        r.priority = 3;
        // A day without a time, so it is written as VALUE=DATE, while the due date has a time and
        // a zone and is written with a TZID.
        r.startDateComponents = testing::dayComponents(2025, 5, 28);
        r.dueDateComponents = testing::timeComponents(2025, 6, 1, 18, 30, 0, QStringLiteral("Europe/Oslo"));
        // Fifteen minutes before the due time, 18:15 in Oslo. A task's end is its due time, so the
        // trigger needs RELATED=END; without it the offset would count from the start date, 28
        // May.
        r.alarms = {testing::relativeAlarm(-900)};
        auto saved = m_store->saveReminder(r);
        QVERIFY(saved.ok());
        const QString id = saved->calendarItemIdentifier;

        // Runs the helper anew on each call, so the output reflects the server at that moment. A
        // helper that reports failure gives an empty list, and the searches for expected lines
        // then fail.
        const auto readByAnother = [&] {
            QProcess reader;
            reader.start(QStringLiteral(EDS_WRITER), {QStringLiteral("--read-task"), id});
            reader.waitForFinished(30000);
            return reader.exitCode() == 0 ? reader.readAllStandardOutput().split('\n') : QList<QByteArray>();
        };
        QList<QByteArray> lines = readByAnother();
        for (const char *line :
             {"SUMMARY:Plant the beans", "DESCRIPTION:By the fence\\,\\nnorth side", "PRIORITY:3", "DTSTART;VALUE=DATE:20250528",
              "DUE;TZID=Europe/Oslo:20250601T183000", "VALARM/ACTION:DISPLAY", "VALARM/TRIGGER;RELATED=END:-PT15M"})
            QVERIFY2(lines.contains(line), qPrintable(QLatin1String(line) + QLatin1String(" not in\n") + lines.join('\n')));
        QVERIFY(!lines.contains("STATUS:COMPLETED"));

        // Begins from the saved reminder, which has the identifier, so the next save updates the
        // task instead of adding a second one.
        StoreReminder done = *saved;
        done.isCompleted = true;
        done.completionDate = at(2025, 5, 30, 7, 15);
        QVERIFY(m_store->saveReminder(done).ok());
        lines = readByAnother();
        // Completion is spread over three properties, and another program may look at just one of
        // them. The time is written in UTC: 07:15 on 30 May.
        for (const char *line : {"STATUS:COMPLETED", "COMPLETED:20250530T071500Z", "PERCENT-COMPLETE:100"})
            QVERIFY2(lines.contains(line), qPrintable(QLatin1String(line) + QLatin1String(" not in\n") + lines.join('\n')));

        auto again = reopened();
        const auto &backend = static_cast<EdsCalendarStore &>(*again).edsBackend();
        // Compared in full with what was saved, so the notes, both dates and the alarm have to
        // survive the way through the server too.
        QCOMPARE(backend.reminder(id), std::optional<StoreReminder>(done));
        // Open again: it is due once more, for the reopened store too.
        done.isCompleted = false;
        // The completion date is cleared along with the flag, as the reminder read back below must
        // equal this one in every field.
        done.completionDate.reset();
        QVERIFY(again->saveReminder(done).ok());
        auto open = reopened()->incompleteReminders({}, {});
        open.waitForFinished();
        // Expects exactly this one reminder from a query without date bounds, so the test relies
        // on the lists holding no other open tasks.
        QCOMPARE(open.result(), std::vector<StoreReminder>{done});
    }

    // A task written by another program is a reminder; our edit keeps what we have no field
    // for, and its removal reaches us.
    void separateProgramsTaskShowsUp()
    {
        QProcess writer;
        // The arguments give the task's UID and title. The notes, priority and due date checked
        // below are the helper's own.
        writer.start(QStringLiteral(EDS_WRITER),
                     {QStringLiteral("--task"), QStringLiteral("task-apart"), QStringLiteral("Mend the net")});
        QVERIFY(writer.waitForFinished(30000));
        QCOMPARE(writer.exitCode(), 0);
        const auto &backend = static_cast<EdsCalendarStore &>(*m_store).edsBackend();
        QTRY_VERIFY(backend.reminder(QStringLiteral("task-apart")));
        StoreReminder r = *backend.reminder(QStringLiteral("task-apart"));
        QCOMPARE(r.calendarIdentifier, QStringLiteral("system-task-list"));
        QCOMPARE(r.title, std::optional<QString>(QStringLiteral("Mend the net")));
        QCOMPARE(r.notes, std::optional<QString>(QStringLiteral("Written by another program")));
        QCOMPARE(r.priority, 1);
        // The due date has no time of day and must stay a plain day, not turn into midnight in
        // some zone.
        QCOMPARE(r.dueDateComponents, std::optional<DateComponents>(testing::dayComponents(2025, 6, 3)));
        QCOMPARE(r.startDateComponents, std::nullopt);
        // The task is in process and 40 percent done, as the later check shows, and that still
        // reads as not completed.
        QVERIFY(!r.isCompleted);

        r.title = QStringLiteral("Mend the big net");
        QVERIFY(m_store->saveReminder(r).ok());
        // The type has to be given here, since connect() asks for an event calendar by default.
        ECalClient *tasks = connect(QStringLiteral("system-task-list"), E_CAL_CLIENT_SOURCE_TYPE_TASKS);
        QVERIFY(tasks);
        ICalComponent *component = nullptr;
        QVERIFY(e_cal_client_get_object_sync(tasks, "task-apart", nullptr, &component, nullptr, nullptr));
        gchar *text = i_cal_component_as_ical_string(component);
        const QByteArray ical(text);
        g_free(text);
        g_object_unref(component);
        // The status and the percentage have no field in a reminder. A save that worked out the
        // status from isCompleted alone would lose both.
        for (const char *kept : {"SUMMARY:Mend the big net", "STATUS:IN-PROCESS", "PERCENT-COMPLETE:40"})
            QVERIFY2(ical.contains(kept), ical.constData());

        QVERIFY(e_cal_client_remove_object_sync(tasks, "task-apart", nullptr, E_CAL_OBJ_MOD_ALL, E_CAL_OPERATION_FLAG_NONE,
                                                nullptr, nullptr));
        // The removal has to travel through the task list's view, so the check waits for it.
        QTRY_VERIFY(!backend.reminder(QStringLiteral("task-apart")));
        g_object_unref(tasks);
    }

    // A reminder moved to another list leaves the first one.
    void reminderMovesBetweenLists()
    {
        const QString errands = edsSession().addLocalTaskList(QStringLiteral("Errands"));
        QVERIFY(!errands.isEmpty());
        // Opened after the list was added, so that the new list is among its calendars. The next
        // line makes sure of that before a reminder is put there.
        auto store = reopened();
        QVERIFY(store->calendarWithIdentifier(errands));
        StoreReminder r;
        r.calendarIdentifier = errands;
        r.title = QStringLiteral("Buy rope");
        auto saved = store->saveReminder(r);
        QVERIFY(saved.ok());
        StoreReminder moved = *saved;
        // Changing the list is the whole edit. To the server it is a removal from one list and a
        // creation in another, under the same UID.
        moved.calendarIdentifier = QStringLiteral("system-task-list");
        QVERIFY(store->saveReminder(moved).ok());

        const QByteArray uid = saved->calendarItemIdentifier.toUtf8();
        ICalComponent *component = nullptr;
        // Looks for the task in both lists. Finding it only in the new one would not show that the
        // old copy is gone.
        for (const auto &[list, held] : {std::pair{errands, false}, std::pair{QStringLiteral("system-task-list"), true}}) {
            ECalClient *tasks = connect(list, E_CAL_CLIENT_SOURCE_TYPE_TASKS);
            QVERIFY(tasks);
            const bool found = e_cal_client_get_object_sync(tasks, uid.constData(), nullptr, &component, nullptr, nullptr);
            // The component is set only by a successful lookup, so it is released only then. Both
            // releases come before the comparison, which returns from the function on failure.
            if (found)
                g_object_unref(component);
            g_object_unref(tasks);
            QCOMPARE(found, held);
        }
        auto again = reopened();
        QCOMPARE(static_cast<EdsCalendarStore &>(*again).edsBackend().reminder(saved->calendarItemIdentifier),
                 std::optional<StoreReminder>(moved));
    }

    // The store's settings outlive it; a damaged file is moved aside, reported and read as
    // none, and what is saved next goes to a new file beside it.
    void settingsSurviveReopening()
    {
        const QStringList addresses{QStringLiteral("me@example.org"), QStringLiteral("moon@example.org")};
        QVERIFY(m_store->setUserAddresses(addresses).ok());
        // The first store is gone before the next one opens, so the addresses can only come from
        // what was saved.
        m_store.reset();
        auto opened = EdsCalendarStore::open();
        QVERIFY(opened.ok());
        auto &store = *opened.value();
        // No access is requested from this store. The status has to come from the settings the
        // earlier store left behind.
        QCOMPARE(store.authorizationStatus(EntityType::event), AuthorizationStatus::fullAccess);
        QCOMPARE(store.authorizationStatus(EntityType::reminder), AuthorizationStatus::fullAccess);
        QCOMPARE(store.userAddresses(), addresses);
        QCOMPARE(store.defaultCalendarForNewReminders()->calendarIdentifier, QStringLiteral("system-task-list"));

        const QByteArray typo = "{\"userAddresses\": ";
        QFile file(edssettings::path());
        // Replaces the good settings with JSON that breaks off after the colon, as an interrupted
        // write or a slip in an editor might.
        QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(typo);
        file.close();
        // Registered before the store opens, since the file is read and the warning given during
        // open().
        QTest::ignoreMessage(QtWarningMsg,
                             QRegularExpression(QStringLiteral("\\ASettings file ") +
                                                QRegularExpression::escape(edssettings::path()) +
                                                QStringLiteral(" could not be read; kept it as .*\\.broken-")));
        auto damaged = EdsCalendarStore::open();
        QVERIFY(damaged.ok());
        // Access was granted in the settings that could not be read, so it falls back to undecided
        // instead of being assumed.
        QCOMPARE(damaged.value()->authorizationStatus(EntityType::event), AuthorizationStatus::notDetermined);
        QVERIFY(damaged.value()->userAddresses().isEmpty());

        // Writes a settings file again at the usual path. The damaged one has been renamed by then
        // and is not touched.
        QVERIFY(damaged.value()->setUserAddresses({QStringLiteral("new@example.org")}).ok());
        const QFileInfo info(edssettings::path());
        const QStringList aside = info.dir().entryList({info.fileName() + QStringLiteral(".broken-*")});
        // Exactly one, so neither saving nor the earlier open made a further copy.
        QCOMPARE(aside.size(), 1);
        QFile kept(info.dir().filePath(aside.at(0)));
        QVERIFY(kept.open(QIODevice::ReadOnly));
        QVERIFY(kept.readAll() == typo);
        // The new file loads like any other, and the damaged one beside it has no influence on
        // what is read.
        QCOMPARE(reopened()->userAddresses(), QStringList{QStringLiteral("new@example.org")});
    }
};

// Runs under a QCoreApplication, so no display is needed, yet there is an event loop for the
// views' news.
QTEST_GUILESS_MAIN(EdsStoreTest)
#include "tst_eds_store.moc"
