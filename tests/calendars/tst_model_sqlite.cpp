// The calendar model over the SQLite store in a folder of its own: asking for access,
// fetching, visibility, invitations, a calendar rename and a new reminder, end to end.
#include "ModelCoreFixture.h"

#include "platform/calendarstore/SqliteCalendarStore.h"
#include "support/TaskRunner.h"

using namespace brisvane;
using namespace brisvane::testing;

namespace {

QStringList titlesOn(const BrisvaneModel &model, const QString &key)
{
    QStringList out;
    for (const auto &e : model.calendarEvents(key))
        out << e.title;
    return out;
}

} // namespace

class ModelSqliteTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // One long test on one store: each stage builds on what the stages before it left there, so a
    // new step belongs where its events and calendar visibility suit the checks that follow.
    void endToEnd()
    {
        // Declared first and so destroyed last, after the stores that keep a file open in it.
        QTemporaryDir folder;
        auto opened = SqliteCalendarStore::open(folder.filePath(QStringLiteral("calendar.sqlite")));
        QVERIFY(opened.ok());
        std::unique_ptr<SqliteCalendarStore> store = std::move(opened).value();

        CoreHarness h(store.get());
        auto &model = h.make();
        QVERIFY(!model.hasCalendarAccess());
        QCOMPARE(model.authorizationLabel(), QStringLiteral("Calendars on this computer not connected"));
        runTask(model.requestCalendarAccessIfNeededOnStartup());
        runTask(model.requestReminderAccessIfNeededOnStartup());
        QVERIFY(model.hasCalendarAccess());
        QVERIFY(model.hasReminderAccess());
        QVERIFY(model.allCalendarEvents().isEmpty());

        StoreCalendar work;
        work.title = QStringLiteral("Work");
        work.color = CalendarColor{0.2, 0.4, 0.6, 1};
        // The saved copy replaces the local one, as the identifier that the events below refer to
        // comes from the store.
        work = store->saveCalendar(work).value();
        const QString home = store->defaultCalendarForNewEvents()->calendarIdentifier;
        // Tells the store which attendee is the user. The review's attendee carries this address
        // with a pending status, and that is what makes the event an incoming invitation below.
        QVERIFY(store->setUserAddresses({QStringLiteral("me@example.org")}).ok());

        // Monday 9 June 2025, repeating weekly, so the check on the 16th sees a computed
        // occurrence rather than the stored start.
        StoreEvent standup =
            eventAt(work.calendarIdentifier, QStringLiteral("Standup"), local(2025, 6, 9, 9), local(2025, 6, 9, 9, 15));
        RecurrenceRule weekly;
        weekly.frequency = RecurrenceFrequency::weekly;
        standup.recurrenceRules = {weekly};
        standup.timeZone = QStringLiteral("Europe/Oslo");
        QVERIFY(store->saveEvent(standup, Span::thisEvent).ok());
        QVERIFY(store
                    ->saveEvent(eventAt(home, QStringLiteral("Midsummer"), local(2025, 6, 20), local(2025, 6, 23), true),
                                Span::thisEvent)
                    .ok());
        // 22:00 to 06:30 crosses midnight; the event must be listed on the 13th too, the day it
        // ends.
        StoreEvent review = eventAt(home, QStringLiteral("Review"), local(2025, 6, 12, 22), local(2025, 6, 13, 6, 30));
        review.attendees = {
            Participant{QStringLiteral("Me"), QUrl(QStringLiteral("mailto:me@example.org")), ParticipantStatus::pending}};
        QVERIFY(store->saveEvent(review, Span::thisEvent).ok());

        // The events went straight into the store, not through the model. Running the refresh to
        // its end lets the checks below compare without waiting.
        runTask(model.refreshCalendarEvents());
        QCOMPARE(titlesOn(model, QStringLiteral("2025-06-16")), QStringList{"Standup"});
        QCOMPARE(titlesOn(model, QStringLiteral("2025-06-21")), QStringList{"Midsummer"});
        QCOMPARE(titlesOn(model, QStringLiteral("2025-06-13")), QStringList{"Review"});
        QCOMPARE(model.incomingInvitations().size(), 1);
        QCOMPARE(model.incomingInvitations().first().title, QStringLiteral("Review"));

        // Hiding a calendar, then renaming it while hidden and showing it again.
        model.setEventCalendar(work, false);
        QTRY_VERIFY(titlesOn(model, QStringLiteral("2025-06-16")).isEmpty());
        CalendarEditDraft rename(work, EntityType::event);
        rename.title = QStringLiteral("Office");
        QVERIFY(model.saveCalendarProperties(rename).ok());
        // The local copy still holds the old title here. That the events come back shows that
        // visibility follows the calendar and not its name.
        model.setEventCalendar(work, true);
        QTRY_COMPARE(titlesOn(model, QStringLiteral("2025-06-16")), QStringList{"Standup"});
        QCOMPARE(model.calendarEvents(QStringLiteral("2025-06-16")).first().sourceName, QStringLiteral("Office"));

        ReminderDraft reminder = model.makeReminderDraft(utc::instant(2025, 6, 18));
        reminder.title = QStringLiteral("Buy flowers");
        QVERIFY(model.saveReminder(reminder).ok());
        QCOMPARE(model.selectedDayKey(), QStringLiteral("2025-06-18"));
        QTRY_COMPARE(model.reminders(QStringLiteral("2025-06-18")).size(), 1);
        // A reminder without a time is due on its date, not at the draft's 09:00.
        QCOMPARE(model.reminders(QStringLiteral("2025-06-18")).first().dueDate, local(2025, 6, 18));
        QVERIFY(!model.reminders(QStringLiteral("2025-06-18")).first().hasTime);

        // A second window's model over the same file sees the same state.
        h.destroyModel();
        // The first store is still open at this point, so two stores work on the same file.
        auto reopened = SqliteCalendarStore::open(folder.filePath(QStringLiteral("calendar.sqlite")));
        QVERIFY(reopened.ok());
        CoreHarness again(reopened.value().get());
        auto &second = again.make();
        // Nothing is requested, saved or refreshed through the second model. Access, the user's
        // address that the invitation depends on, and the reminder all have to come from the file.
        QVERIFY(second.hasCalendarAccess());
        QCOMPARE(titlesOn(second, QStringLiteral("2025-06-16")), QStringList{"Standup"});
        QCOMPARE(second.reminders(QStringLiteral("2025-06-18")).size(), 1);
        QCOMPARE(second.incomingInvitations().size(), 1);
    }
};

QTEST_GUILESS_MAIN(ModelSqliteTest)
#include "tst_model_sqlite.moc"
