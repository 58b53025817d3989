// Reminder fetching: which reminders, on which local day, in which order, and which answers
// are dropped. Runs in New York; the window runs from 23 May to 3 July 2025.
#include "ModelCoreFixture.h"

#include "support/LocalHttpServer.h"
#include "support/StoreValues.h"
#include "support/TaskRunner.h"

#include <QSignalSpy>

using namespace brisvane;
using namespace brisvane::testing;

namespace {

// Seeds reminders into a store held in memory, has the model fetch them and reads back its index
// of reminders by local day. Plain tests go through add() and refresh(), which runs the fetch to
// its end. The tests about overlapping work have the store hold its answers instead: they start
// fetches, change the selection, the access or the hidden lists, and release the answers in a
// chosen order. A spy on remindersByDayChanged then tells which of them were published.
QStringList titles(const QList<CalendarReminder> &reminders)
{
    QStringList out;
    for (const auto &r : reminders)
        out << r.title;
    return out;
}

} // namespace

class ModelRemindersTest : public QObject
{
    Q_OBJECT

    std::unique_ptr<CoreHarness> m_h;
    // The default reminder list, used by add() when no list is named.
    QString m_list;

    BrisvaneModel &model() { return m_h->model(); }

    StoreReminder add(const QString &title, DateComponents due, const QString &list = QString())
    {
        StoreReminder r;
        r.calendarIdentifier = list.isEmpty() ? m_list : list;
        r.title = title;
        r.dueDateComponents = due;
        // Returns the reminder as the store holds it, so that a test can alter it and seed it
        // again in place of the first.
        return m_h->memory.seedReminder(r);
    }

    void refresh() { runTask(model().refreshReminders()); }

private Q_SLOTS:
    void init()
    {
        m_h = std::make_unique<CoreHarness>();
        m_h->grantAll();
        m_list = m_h->memory.defaultCalendarForNewReminders()->calendarIdentifier;
        m_h->make();
    }

    void cleanup()
    {
        m_h.reset();
        // Undoes what the cancelled-selection test sets. It is done here because a failed check
        // leaves a test early, and the address would otherwise reach the tests after it.
        qunsetenv("BRISVANE_CALENDAR_SERVICE_URL");
    }

    void remindersByLocalDueDay()
    {
        add(QStringLiteral("Dated"), dayComponents(2025, 6, 12));
        add(QStringLiteral("Late"), timeComponents(2025, 6, 12, 23, 30, 0));
        // 02:00 in Tokyo on 13 June is 13:00 on 12 June in New York.
        add(QStringLiteral("Tokyo"), DateComponents{2025, 6, 13, 2, 0, 0, QStringLiteral("Asia/Tokyo")});
        refresh();
        const auto day = model().reminders(QStringLiteral("2025-06-12"));
        // Ordered by due time, not by seeding: a reminder without a time counts from 00:00, then
        // come 13:00 and 23:30.
        QCOMPARE(titles(day), (QStringList{"Dated", "Tokyo", "Late"}));
        QVERIFY(!day.at(0).hasTime);
        QVERIFY(day.at(1).hasTime);
        QCOMPARE(day.at(0).dueDate, local(2025, 6, 12));
        QCOMPARE(day.at(2).dueDate, local(2025, 6, 12, 23, 30));
        // Tokyo's own date must not show: the reminder is filed only under the local day.
        QVERIFY(model().reminders(QStringLiteral("2025-06-13")).isEmpty());
    }

    void sameDueTimeByTitleInCharacterOrder()
    {
        add(QStringLiteral("apples"), timeComponents(2025, 6, 14, 9, 0, 0));
        add(QStringLiteral("Zinc"), timeComponents(2025, 6, 14, 9, 0, 0));
        add(QStringLiteral("Éclair"), timeComponents(2025, 6, 14, 9, 0, 0));
        refresh();
        // With equal times the titles decide by character code: Z is 0x5A, a is 0x61 and É is
        // 0xC9. A dictionary order would start with apples.
        QCOMPARE(titles(model().reminders(QStringLiteral("2025-06-14"))), (QStringList{"Zinc", "apples", "Éclair"}));
    }

    void onlyOpenRemindersInTheWindow()
    {
        StoreReminder done = add(QStringLiteral("Done"), dayComponents(2025, 6, 14));
        done.isCompleted = true;
        // Seeding the altered copy replaces the open reminder; were it added beside it, "Done"
        // would still be fetched.
        m_h->memory.seedReminder(done);
        // The window's end is not part of it. A day-only reminder on 3 July falls at 00:00,
        // exactly on the end, and is left out, while 23:59 on 2 July is the last minute that can
        // be.
        add(QStringLiteral("Too late"), dayComponents(2025, 7, 3));
        add(QStringLiteral("Last day"), timeComponents(2025, 7, 2, 23, 59, 0));
        // Without a due date there is no day to file it under.
        StoreReminder undated;
        undated.calendarIdentifier = m_list;
        undated.title = QStringLiteral("Someday");
        m_h->memory.seedReminder(undated);
        refresh();
        QStringList all;
        // Goes through all days rather than the expected one, so a reminder filed under a wrong
        // day would show up as well.
        for (const auto &list : model().remindersByDay())
            all << titles(list);
        QCOMPARE(all, QStringList{"Last day"});
    }

    void valuesFromStoredReminders()
    {
        m_h->memory.putCalendar(calendarNamed(QStringLiteral("plain"), QStringLiteral("Errands"), EntityType::reminder));
        // Neither a title here nor a colour on its list, so both have to be filled in by the
        // model.
        StoreReminder r;
        r.calendarIdentifier = QStringLiteral("plain");
        r.dueDateComponents = dayComponents(2025, 6, 15);
        m_h->memory.seedReminder(r);
        add(QStringLiteral("Coloured"), dayComponents(2025, 6, 16));
        refresh();
        const CalendarReminder untitled = model().reminders(QStringLiteral("2025-06-15")).first();
        QCOMPARE(untitled.title, QStringLiteral("Untitled reminder"));
        QCOMPARE(untitled.sourceName, QStringLiteral("Errands"));
        QCOMPARE(untitled.calendarColor, QColor(255, 149, 0));
        const CalendarReminder coloured = model().reminders(QStringLiteral("2025-06-16")).first();
        QCOMPARE(coloured.sourceName, QStringLiteral("Reminders"));
        // Built from fractions like the stored colour. QColor keeps 16 bits a channel: 0.584 gives
        // 38272, whereas 149 of 255 gives 38293, so QColor(255, 149, 0) would not compare equal.
        QCOMPARE(coloured.calendarColor, QColor::fromRgbF(1.0f, 0.584f, 0.0f, 1.0f));
    }

    void hiddenListsEmptyTheIndexAtOnce()
    {
        add(QStringLiteral("Call"), dayComponents(2025, 6, 12));
        refresh();
        QCOMPARE(model().remindersByDay().size(), 1);
        const StoreCalendar list = *m_h->memory.calendarWithIdentifier(m_list);
        model().setReminderCalendar(list, false);
        // The choice is in the defaults as soon as the call returns; the index is waited for on
        // the next line.
        QCOMPARE(m_h->defaults().stringList(BrisvaneModel::hiddenReminderCalendarsKey), QStringList{m_list});
        QTRY_VERIFY(model().remindersByDay().isEmpty());
        model().setReminderCalendar(list, true);
        QTRY_COMPARE(model().remindersByDay().size(), 1);
    }

    // Of two overlapping fetches only the later one publishes, whichever answers last.
    void onlyTheLatestFetchPublishes()
    {
        m_h->memory.putCalendar(calendarNamed(QStringLiteral("other"), QStringLiteral("Other"), EntityType::reminder));
        add(QStringLiteral("Mine"), dayComponents(2025, 6, 12));
        add(QStringLiteral("Theirs"), dayComponents(2025, 6, 12), QStringLiteral("other"));
        m_h->memory.setHoldReminderFetches(true);
        // Written straight to the defaults, not through the model's setter, which would start a
        // fetch of its own. The first fetch thus asks for "Mine" only and the second for "Theirs"
        // only, so the titles tell whose answer was published.
        m_h->defaults().setStringList(BrisvaneModel::hiddenReminderCalendarsKey, {QStringLiteral("other")});
        auto first = model().refreshReminders();
        m_h->defaults().setStringList(BrisvaneModel::hiddenReminderCalendarsKey, {m_list});
        auto second = model().refreshReminders();
        // Checked without waiting: each call runs as far as its fetch before it returns, so both
        // are already held, the older at index 0.
        QCOMPARE(m_h->memory.heldReminderFetchCount(), 2);

        // The later fetch is answered first, so that the older answer arrives last and could
        // overwrite it.
        m_h->memory.releaseReminderFetch(1);
        runTask(std::move(second));
        QCOMPARE(titles(model().reminders(QStringLiteral("2025-06-12"))), QStringList{"Theirs"});
        // Set up only after the second fetch has published, so whatever it counts comes from the
        // first.
        QSignalSpy published(&model(), &BrisvaneModel::remindersByDayChanged);
        m_h->memory.releaseReminderFetch(0);
        runTask(std::move(first));
        QCOMPARE(published.size(), 0);
        QCOMPARE(titles(model().reminders(QStringLiteral("2025-06-12"))), QStringList{"Theirs"});
    }

    // A selection that is cancelled while its reminder fetch waits publishes nothing, even
    // before a newer fetch has begun.
    void aCancelledSelectionDropsItsReminders()
    {
        LocalHttpServer server;
        QVERIFY(server.listen());
        qputenv("BRISVANE_CALENDAR_SERVICE_URL", server.baseUrl().toString().toUtf8());
        server.setHandler([](const LocalHttpServer::Request &) {
            LocalHttpServer::Response r = LocalHttpServer::Response::reply(503);
            // The delay keeps the newer selection's task waiting long enough for the older fetch
            // to be released and to end. The refusal is enough, as the task goes on to fetch its
            // reminders after a failed download too.
            r.delayMs = 300;
            return r;
        });
        add(QStringLiteral("Call"), dayComponents(2025, 6, 12));
        m_h->memory.setHoldReminderFetches(true);
        model().setSelectedDate(utc::instant(2025, 6, 11));
        // The first selection's task has reached its fetch and hangs there; only now is there
        // something to cancel.
        QTRY_COMPARE(m_h->memory.heldReminderFetchCount(), 1);
        QSignalSpy published(&model(), &BrisvaneModel::remindersByDayChanged);
        // The next day needs a download, so its task waits before fetching anything.
        model().setSelectedDate(utc::instant(2031, 2, 10));
        // The request has arrived, so the newer task is running and has not yet asked the store
        // for anything.
        QTRY_COMPARE(server.requests().size(), 1);
        m_h->memory.releaseReminderFetch(0);
        // The newer task fetches only after its download: by then the released one has ended.
        QTRY_COMPARE(m_h->memory.heldReminderFetchCount(), 1);
        QCOMPARE(published.size(), 0);
        m_h->memory.releaseReminderFetch(0);
        // The newer task does publish, once. The result is empty because the only reminder is due
        // in June 2025, far outside the window around February 2031.
        QTRY_COMPARE(published.size(), 1);
        QVERIFY(model().remindersByDay().isEmpty());
    }

    // Losing access while a fetch waits shows the new status and an empty index, not the
    // reminders fetched before.
    void accessLostWhileWaiting()
    {
        add(QStringLiteral("Call"), dayComponents(2025, 6, 12));
        refresh();
        QCOMPARE(model().remindersByDay().size(), 1);
        add(QStringLiteral("Write"), dayComponents(2025, 6, 13)); // a change: the refresh fetches
        m_h->memory.setHoldReminderFetches(true);
        auto waiting = model().refreshReminders();
        QCOMPARE(m_h->memory.heldReminderFetchCount(), 1);
        // Withdrawn after the fetch was allowed and before it is answered, so access has to be
        // read again once the answer is there.
        m_h->memory.setAuthorizationStatus(EntityType::reminder, AuthorizationStatus::denied);
        m_h->memory.releaseReminderFetch(0);
        runTask(std::move(waiting));
        QCOMPARE(model().reminderAuthorization(), AuthorizationStatus::denied);
        QVERIFY(model().remindersByDay().isEmpty());
    }

    void theModelMayGoWhileAFetchWaits()
    {
        add(QStringLiteral("Call"), dayComponents(2025, 6, 12));
        m_h->memory.setHoldReminderFetches(true);
        model().setSelectedDate(utc::instant(2025, 6, 11));
        QTRY_COMPARE(m_h->memory.heldReminderFetchCount(), 1);
        // Only the model goes. The harness and its store stay, which is why the held answer can
        // still be released below.
        m_h->destroyModel();
        m_h->memory.releaseReminderFetch(0);
        // There is nothing to compare: the test passes if delivering the answer does not touch the
        // destroyed model.
        QCoreApplication::processEvents(); // the answer arrives for a model that is gone
    }

    void withoutAccessTheIndexIsEmpty()
    {
        add(QStringLiteral("Call"), dayComponents(2025, 6, 12));
        refresh();
        m_h->memory.setAuthorizationStatus(EntityType::reminder, AuthorizationStatus::writeOnly);
        refresh();
        // The reminder fetched while there was access must go too; keeping the old index would
        // still show it.
        QVERIFY(model().remindersByDay().isEmpty());
        QVERIFY(!model().hasReminderAccess());
    }
};

QTEST_GUILESS_MAIN(ModelRemindersTest)
#include "tst_model_reminders.moc"
