// Before Qt's headers, whose keywords (signals, slots) are names in GLib's.
#include <libecal/libecal.h>

#include "support/EdsTestSession.h"

#include <QTest>

using namespace brisvane::test;

// The data server the EDS store tests run against: up on the test's own bus, its calendars
// made and dropped per test, and writable through libecal.
class EdsSessionTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { QVERIFY2(m_eds.error().isEmpty(), qPrintable(m_eds.error())); }

    void freshCalendarTakesAnEventAndGoesAway()
    {
        const QString uid = m_eds.addLocalCalendar(QStringLiteral("Scratch"));
        QVERIFY2(!uid.isEmpty(), qPrintable(m_eds.error()));
        ESource *source = e_source_registry_ref_source(m_eds.registry(), uid.toUtf8().constData());
        QVERIFY(source);
        QCOMPARE(QString::fromUtf8(e_source_get_display_name(source)), QStringLiteral("Scratch"));

        g_object_unref(source);
        ECalClient *client = m_eds.connect(uid);
        QVERIFY2(client, qPrintable(m_eds.error()));

        GSList *objects = nullptr;
        QVERIFY(e_cal_client_get_object_list_sync(client, "#t", &objects, nullptr, nullptr));
        QCOMPARE(g_slist_length(objects), 0u); // a new calendar is empty
        g_slist_free_full(objects, g_object_unref);

        ICalComponent *event = i_cal_component_new_from_string(
            "BEGIN:VEVENT\r\nUID:session-check\r\nDTSTAMP:20260101T000000Z\r\n"
            "DTSTART:20260105T090000Z\r\nDTEND:20260105T100000Z\r\nSUMMARY:Check\r\nEND:VEVENT\r\n");
        gchar *made = nullptr;
        QVERIFY(e_cal_client_create_object_sync(client, event, E_CAL_OPERATION_FLAG_NONE, &made, nullptr, nullptr));
        QCOMPARE(QByteArray(made), QByteArray("session-check"));
        g_free(made);
        g_object_unref(event);

        QVERIFY(e_cal_client_get_object_list_sync(client, "#t", &objects, nullptr, nullptr));
        QCOMPARE(g_slist_length(objects), 1u);
        g_slist_free_full(objects, g_object_unref);
        g_object_unref(client);

        QVERIFY(m_eds.removeSource(uid));
        QVERIFY(!e_source_registry_ref_source(m_eds.registry(), uid.toUtf8().constData()));
    }

private:
    EdsTestSession m_eds;
};

QTEST_GUILESS_MAIN(EdsSessionTest)
#include "tst_eds_session.moc"
