// Before Qt's headers, whose keywords (signals, slots) are names in GLib's.
#include <libecal/libecal.h>

#include "StoreFixture.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QSignalSpy>

using namespace brisvane;
using namespace brisvane::test;

// What the store leaves in Evolution Data Server and reads back from it: another program
// (here, libecal called directly) sees our writes, and we see what it holds.
class EdsStoreTest : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;
    std::unique_ptr<CalendarStore> m_store;
    ECalClient *m_client = nullptr; // the system calendar, as another program has it

    // A second store that reads everything from the server afresh.
    std::unique_ptr<CalendarStore> reopened() { return makeStoreKeepingData(); }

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
        if (!e_cal_client_get_objects_for_uid_sync(m_client, uid.toUtf8().constData(), &components, nullptr, nullptr))
            return {};
        QByteArray out;
        for (GSList *at = components; at; at = at->next) {
            gchar *text = e_cal_component_get_as_string(static_cast<ECalComponent *>(at->data));
            out += text;
            g_free(text);
        }
        g_slist_free_full(components, g_object_unref);
        return out.replace("\r\n ", "").replace("\n ", "");
    }

    bool put(const char *vevent)
    {
        ICalComponent *component = i_cal_component_new_from_string(vevent);
        const bool ok =
            e_cal_client_create_object_sync(m_client, component, E_CAL_OPERATION_FLAG_NONE, nullptr, nullptr, nullptr);
        g_object_unref(component);
        return ok;
    }

private slots:
    void init()
    {
        m_store = makeStore(QStringLiteral("eds"), m_dir);
        ESource *source = e_source_registry_ref_source(edsSession().registry(), "system-calendar");
        m_client = reinterpret_cast<ECalClient *>(
            e_cal_client_connect_sync(source, E_CAL_CLIENT_SOURCE_TYPE_EVENTS, guint32(-1), nullptr, nullptr));
        g_object_unref(source);
        QVERIFY(m_client);
    }
    void cleanup()
    {
        m_store.reset();
        g_clear_object(&m_client);
    }

    void savedEventReadsBackFromTheServer()
    {
        StoreEvent e = timedEvent(*m_store, QStringLiteral("Lantern walk"), at(2025, 3, 10, 17));
        e.timeZone = QStringLiteral("Europe/Oslo");
        e.location = QStringLiteral("Harbour");
        e.notes = QStringLiteral("Bring a lantern\nand tea");
        e.url = QUrl(QStringLiteral("https://example.org/walk"));
        e.availability = EventAvailability::free;
        e.status = EventStatus::confirmed;
        e.recurrenceRules = {rule(RecurrenceFrequency::weekly, 2, RecurrenceEnd{std::nullopt, 5})};
        const auto saved = m_store->saveEvent(e, Span::thisEvent);
        QVERIFY(saved.ok());
        const QByteArray ical = stored(saved->eventIdentifier);
        QVERIFY(ical.contains("DTSTART;TZID=Europe/Oslo:20250310T180000"));
        QVERIFY2(ical.contains("FREQ=WEEKLY;COUNT=5;INTERVAL=2"), ical.constData());

        auto again = reopened();
        const auto read = again->eventWithIdentifier(saved->eventIdentifier);
        QVERIFY(read);
        QCOMPARE(*read, *saved);
        QCOMPARE(texts(again->events(at(2025, 3, 1), at(2025, 6, 1))), texts(m_store->events(at(2025, 3, 1), at(2025, 6, 1))));
        QCOMPARE(again->events(at(2025, 3, 1), at(2025, 6, 1)).size(), std::size_t(5));
    }

    void allDayEventsAreDates()
    {
        StoreEvent e =
            timedEvent(*m_store, QStringLiteral("Moon festival"), fromDateTime(QDateTime(QDate(2025, 10, 6), QTime(0, 0))), 48);
        e.isAllDay = true;
        e.timeZone.reset();
        const auto saved = m_store->saveEvent(e, Span::thisEvent);
        QVERIFY(saved.ok());
        const QByteArray ical = stored(saved->eventIdentifier);
        QVERIFY(ical.contains("DTSTART;VALUE=DATE:20251006"));
        QVERIFY(ical.contains("DTEND;VALUE=DATE:20251008"));
        QCOMPARE(*reopened()->eventWithIdentifier(saved->eventIdentifier), *saved);
    }

    // A "this event" change is the series' RECURRENCE-ID override; removing one occurrence
    // is an EXDATE.
    void occurrenceChangesAreOverrides()
    {
        StoreEvent e = timedEvent(*m_store, QStringLiteral("standup"), at(2025, 1, 6, 9));
        e.recurrenceRules = {rule(RecurrenceFrequency::weekly)};
        const StoreEvent series = *m_store->saveEvent(e, Span::thisEvent);
        auto january = [](const CalendarStore &store) { return texts(store.events(at(2025, 1, 1), at(2025, 2, 1))); };
        auto occurrence = [&](int index) { return m_store->events(at(2025, 1, 1), at(2025, 2, 1)).at(index); };

        StoreEvent second = occurrence(1);
        second.title = QStringLiteral("retro");
        second.start = at(2025, 1, 14, 10);
        second.end = at(2025, 1, 14, 11);
        QVERIFY(m_store->saveEvent(second, Span::thisEvent).ok());
        QVERIFY(m_store->removeEvent(occurrence(2), Span::thisEvent).ok());

        // The server keeps UTC times as Etc/UTC.
        const QByteArray ical = stored(series.eventIdentifier);
        QVERIFY2(ical.contains("SUMMARY:retro") && ical.contains("RECURRENCE-ID;TZID=Etc/UTC:20250113T090000"), ical.constData());
        QVERIFY(ical.contains("EXDATE;TZID=Etc/UTC:20250120T090000"));

        const QStringList expected{QStringLiteral("2025-01-06T09:00:00Z standup"), QStringLiteral("2025-01-14T10:00:00Z retro"),
                                   QStringLiteral("2025-01-27T09:00:00Z standup")};
        QCOMPARE(january(*m_store), expected);
        QCOMPARE(january(*reopened()), expected);
    }

    // What the server holds beyond our fields is kept through our edits.
    void foreignPropertiesSurviveAnEdit()
    {
        QVERIFY(put("BEGIN:VEVENT\r\nUID:foreign-1\r\nDTSTAMP:20250101T000000Z\r\n"
                    "DTSTART:20250205T100000Z\r\nDTEND:20250205T110000Z\r\nSUMMARY:Old\r\n"
                    "RDATE:20250301T100000Z\r\nCATEGORIES:Harvest\r\nCLASS:PRIVATE\r\nPRIORITY:2\r\n"
                    "ATTACH:https://example.org/map.png\r\nX-LUNAR-PHASE:waxing\r\n"
                    "BEGIN:VALARM\r\nACTION:DISPLAY\r\nDESCRIPTION:soon\r\nTRIGGER:-PT15M\r\nEND:VALARM\r\n"
                    "END:VEVENT\r\n"));
        auto store = reopened();
        StoreEvent e = *store->eventWithIdentifier(QStringLiteral("foreign-1"));
        QCOMPARE(e.title, std::optional<QString>(QStringLiteral("Old")));
        e.title = QStringLiteral("New");
        QVERIFY(store->saveEvent(e, Span::thisEvent).ok());
        const QByteArray ical = stored(QStringLiteral("foreign-1"));
        for (const char *kept : {"SUMMARY:New", "RDATE:20250301T100000Z", "CATEGORIES:Harvest", "CLASS:PRIVATE", "PRIORITY:2",
                                 "ATTACH:https://example.org/map.png", "X-LUNAR-PHASE:waxing", "TRIGGER:-PT15M"})
            QVERIFY2(ical.contains(kept), kept);
    }

    // Another program's writes reach the index through the calendar's view; the view's echo of
    // our own write changes nothing.
    void otherProgramsChangesShowUp()
    {
        QSignalSpy changed(m_store.get(), &CalendarStore::changed);
        QVERIFY(put("BEGIN:VEVENT\r\nUID:elsewhere\r\nDTSTAMP:20250101T000000Z\r\n"
                    "DTSTART:20250402T080000Z\r\nDTEND:20250402T090000Z\r\nSUMMARY:From elsewhere\r\nEND:VEVENT\r\n"));
        QTRY_VERIFY(m_store->eventWithIdentifier(QStringLiteral("elsewhere")));
        QTRY_COMPARE(changed.size(), 1);

        ICalComponent *edited = i_cal_component_new_from_string(
            "BEGIN:VEVENT\r\nUID:elsewhere\r\nDTSTAMP:20250101T000000Z\r\n"
            "DTSTART:20250402T080000Z\r\nDTEND:20250402T090000Z\r\nSUMMARY:Edited elsewhere\r\nEND:VEVENT\r\n");
        QVERIFY(
            e_cal_client_modify_object_sync(m_client, edited, E_CAL_OBJ_MOD_ALL, E_CAL_OPERATION_FLAG_NONE, nullptr, nullptr));
        g_object_unref(edited);
        QTRY_COMPARE(m_store->eventWithIdentifier(QStringLiteral("elsewhere"))->title,
                     std::optional<QString>(QStringLiteral("Edited elsewhere")));

        QVERIFY(e_cal_client_remove_object_sync(m_client, "elsewhere", nullptr, E_CAL_OBJ_MOD_ALL, E_CAL_OPERATION_FLAG_NONE,
                                                nullptr, nullptr));
        QTRY_VERIFY(!m_store->eventWithIdentifier(QStringLiteral("elsewhere")));

        // Our own write: its alarm (which the server is not given) stays in the index.
        StoreEvent e = timedEvent(*m_store, QStringLiteral("Ours"), at(2025, 4, 3, 8));
        Alarm alarm;
        alarm.relativeOffset = -600;
        e.alarms = {alarm};
        const auto saved = m_store->saveEvent(e, Span::thisEvent);
        QVERIFY(saved.ok());
        QTest::qWait(300);
        QCOMPARE(m_store->eventWithIdentifier(saved->eventIdentifier)->alarms.size(), 1);
    }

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
        QVERIFY(put("BEGIN:VEVENT\r\nUID:zone-long\r\nDTSTAMP:20250101T000000Z\r\n"
                    "DTSTART;TZID=/freeassociation.sourceforge.net/Europe/Oslo:20250610T090000\r\n"
                    "DTEND;TZID=/freeassociation.sourceforge.net/Europe/Oslo:20250610T100000\r\nSUMMARY:Long\r\nEND:VEVENT\r\n"));
        const auto oslo = reopened()->eventWithIdentifier(QStringLiteral("zone-long"));
        QVERIFY(oslo);
        QCOMPARE(oslo->timeZone, std::optional<QString>(QStringLiteral("Europe/Oslo")));
        QCOMPARE(text(oslo->start), QStringLiteral("2025-06-10T07:00:00Z"));
    }

    // The server turns a TZID it doesn't know into UTC as it takes an event in, but one in a
    // calendar file it reads (as a synced calendar's) reaches us as written.
    void unknownZonesAreReported()
    {
        const QString uid = edsSession().addLocalCalendar(QStringLiteral("Synced"));
        QVERIFY(!uid.isEmpty());
        const QString folder = qEnvironmentVariable("XDG_DATA_HOME") + QStringLiteral("/evolution/calendar/") + uid;
        QVERIFY(QDir().mkpath(folder));
        QFile file(folder + QStringLiteral("/calendar.ics"));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//Test//EN\r\nBEGIN:VEVENT\r\nUID:zone-unknown\r\n"
                   "DTSTAMP:20250101T000000Z\r\nDTSTART;TZID=Olympus Mons Standard:20250610T090000\r\n"
                   "SUMMARY:Nowhere\r\nEND:VEVENT\r\nEND:VCALENDAR\r\n");
        file.close();

        auto opened = EdsCalendarStore::open();
        QVERIFY(opened.ok());
        auto &store = *opened.value();
        store.requestFullAccess(EntityType::event).waitForFinished();
        // Not UTC in silence: reported, and read on the local clock.
        QCOMPARE(store.edsBackend().unknownZones(), QStringList{QStringLiteral("Olympus Mons Standard")});
        const auto nowhere = store.eventWithIdentifier(QStringLiteral("zone-unknown"));
        QVERIFY(nowhere);
        QCOMPARE(nowhere->timeZone, std::nullopt);
        QCOMPARE(nowhere->start, fromDateTime(QDateTime(QDate(2025, 6, 10), QTime(9, 0))));
    }
};

QTEST_GUILESS_MAIN(EdsStoreTest)
#include "tst_eds_store.moc"
