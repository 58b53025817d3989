// Reading ahead: asked to, the model reads the lunations either side of the selection, and
// moving there publishes their events and reminders at once; a commit or a hidden calendar
// since has them read again. Runs in New York in the lunation of 29 May to 26 June 2025; the
// next one opens on 27 June.
#include "ModelCoreFixture.h"

#include "support/StoreValues.h"
#include "support/TaskRunner.h"

#include <QSignalSpy>

using namespace brisvane;
using namespace brisvane::testing;

class ModelReadAheadTest : public QObject
{
    Q_OBJECT

    std::unique_ptr<CoreHarness> m_h;
    QString m_calendar;

    BrisvaneModel &model() { return m_h->model(); }

    void seed(const QString &title, Instant start)
    {
        QVERIFY(m_h->memory.seedEvent(eventAt(m_calendar, title, start, start + Seconds(3600))).ok());
    }
    void seedReminder(const QString &title, DateComponents due)
    {
        StoreReminder r;
        r.calendarIdentifier = m_h->memory.defaultCalendarForNewReminders()->calendarIdentifier;
        r.title = title;
        r.dueDateComponents = due;
        m_h->memory.seedReminder(r);
    }
    QStringList titles(const QString &dayKey)
    {
        QStringList out;
        for (const CalendarEvent &e : model().calendarEvents(dayKey))
            out << e.title;
        for (const CalendarReminder &r : model().reminders(dayKey))
            out << r.title;
        return out;
    }
    // The model has read the lunation `by` steps away.
    bool readAhead(int by) { return model().readWindow(*model().cycleStepTarget(by)).has_value(); }

private Q_SLOTS:
    void init()
    {
        m_h = std::make_unique<CoreHarness>();
        m_h->grantAll();
        m_calendar = m_h->memory.defaultCalendarForNewEvents()->calendarIdentifier;
        seed(QStringLiteral("Before"), local(2025, 5, 20, 9));
        seed(QStringLiteral("After"), local(2025, 7, 10, 9));
        seedReminder(QStringLiteral("Pay"), dayComponents(2025, 7, 10));
        m_h->make();
    }
    void cleanup() { m_h.reset(); }

    void neighboursShowAtOnce_data()
    {
        QTest::addColumn<int>("step");
        QTest::addColumn<QString>("day");
        QTest::addColumn<QStringList>("shown");
        QTest::newRow("next") << 1 << "2025-07-10" << QStringList{"After", "Pay"};
        QTest::newRow("previous") << -1 << "2025-05-20" << QStringList{"Before"};
    }

    void neighboursShowAtOnce()
    {
        QFETCH(int, step);
        QFETCH(QString, day);
        QFETCH(QStringList, shown);
        QVERIFY(!readAhead(1));
        QSignalSpy announced(&model(), &BrisvaneModel::windowsReadAhead);
        model().readAhead();
        QTRY_VERIFY(readAhead(1) && readAhead(-1));
        QVERIFY(!announced.isEmpty());
        QVERIFY(titles(day).isEmpty()); // outside the window shown
        QSignalSpy events(&model(), &BrisvaneModel::calendarEventsByDayChanged);
        model().moveCycle(step);
        // Within the move itself, before the selection's task has run.
        QCOMPARE(events.size(), 1);
        QCOMPARE(titles(day), shown);
        m_h->settle();
        QCOMPARE(events.size(), 1);
        QCOMPARE(titles(day), shown);
    }

    void changesSinceAreReadAgain_data()
    {
        QTest::addColumn<bool>("hide");
        QTest::newRow("a commit") << false;
        QTest::newRow("a hidden calendar") << true;
    }

    void changesSinceAreReadAgain()
    {
        QFETCH(bool, hide);
        model().readAhead();
        QTRY_VERIFY(readAhead(1));
        if (hide)
            model().setEventCalendar(*m_h->memory.calendarWithIdentifier(m_calendar), false);
        else
            seed(QStringLiteral("Later"), local(2025, 7, 10, 12));
        QVERIFY(!readAhead(1));
        model().moveCycle(1);
        m_h->settle();
        const QStringList expected = hide ? QStringList{"Pay"} : QStringList{"After", "Later", "Pay"};
        QCOMPARE(titles(QStringLiteral("2025-07-10")), expected);
    }

    // Without access to reminders the events alone are read ahead, and the move shows no
    // reminders, as a refresh would.
    void eventsAloneWithoutReminderAccess()
    {
        m_h->memory.setAuthorizationStatus(EntityType::reminder, AuthorizationStatus::denied);
        runTask(model().refreshReminders());
        model().readAhead();
        QTRY_VERIFY(readAhead(1));
        model().moveCycle(1);
        QCOMPARE(titles(QStringLiteral("2025-07-10")), QStringList{"After"});
        m_h->settle();
        QCOMPARE(titles(QStringLiteral("2025-07-10")), QStringList{"After"});
    }

    void noAccessNothingAhead()
    {
        m_h->memory.setAuthorizationStatus(EntityType::event, AuthorizationStatus::denied);
        runTask(model().refreshCalendarEvents());
        model().readAhead();
        QVERIFY(!readAhead(1));
        model().moveCycle(1);
        m_h->settle();
        QVERIFY(model().allCalendarEvents().isEmpty());
    }
};

QTEST_MAIN(ModelReadAheadTest)
#include "tst_model_read_ahead.moc"
