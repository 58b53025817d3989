// Calendar and reminder access: the status text, the start-up requests and the explicit
// requests with their refreshes.
#include "ModelCoreFixture.h"

#include "support/StoreValues.h"
#include "support/TaskRunner.h"

#include <QSignalSpy>

using namespace brisvane;
using namespace brisvane::testing;

// Cases set the store's authorization for events and for reminders, make a model on it, run its
// access requests to completion with runTask(), and compare the status with what was fetched. Most
// begin with seed(), which fills the store under full access; the case then lowers access to the
// state it wants. make() hands back a model that has done its opening load, while make(false)
// hands it back before that load, so that signal spies can be attached in time. Events and
// reminders are asked for, answered and refreshed separately, and several cases check that one
// does not disturb the other.
class ModelAccessTest : public QObject
{
    Q_OBJECT

    // Seeds through a granted store, then leaves access as the test wants it.
    static void seed(CoreHarness &h)
    {
        // Full access comes first so that the default calendars can be read and written to. A
        // caller that wants less has to lower it after seed() returns, or this line would undo its
        // setting.
        h.grantAll();
        const QString calendar = h.memory.defaultCalendarForNewEvents()->calendarIdentifier;
        const QString list = h.memory.defaultCalendarForNewReminders()->calendarIdentifier;
        // Each item has a day of its own: this event on the 11th, the reminder on the 12th, the
        // invitation on the 13th. Lookups by day key can therefore tell them apart.
        QVERIFY(
            h.memory.seedEvent(eventAt(calendar, QStringLiteral("Dentist"), local(2025, 6, 11, 9), local(2025, 6, 11, 10))).ok());
        StoreReminder r;
        r.calendarIdentifier = list;
        r.title = QStringLiteral("Call Ann");
        r.dueDateComponents = dayComponents(2025, 6, 12);
        h.memory.seedReminder(r);
        h.memory.setUserAddresses({QStringLiteral("me@example.org")});
        // An ordinary event on 13 June that is also an invitation, because its pending attendee
        // matches the address registered just above.
        StoreEvent invite = eventAt(calendar, QStringLiteral("Review"), local(2025, 6, 13, 9), local(2025, 6, 13, 10));
        invite.attendees = {
            Participant{QStringLiteral("Me"), QUrl(QStringLiteral("mailto:me@example.org")), ParticipantStatus::pending}};
        QVERIFY(h.memory.seedEvent(invite).ok());
    }

private Q_SLOTS:
    void statusText_data()
    {
        // The number is cast straight to AuthorizationStatus, so the rows depend on the order of
        // that enumeration; a value inserted in the middle would shift them.
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("access");
        QTest::newRow("not determined") << 0 << "Calendars on this computer not connected" << false;
        QTest::newRow("restricted") << 1 << "Access to calendars on this computer restricted" << false;
        QTest::newRow("denied") << 2 << "Access to calendars on this computer denied" << false;
        QTest::newRow("full") << 3 << "Calendars on this computer connected" << true;
        // Write-only access lets an application add events but not read them, so it counts as no
        // access, just like denied.
        QTest::newRow("write-only") << 4 << "Calendar write-only access is not enough" << false;
    }

    void statusText()
    {
        QFETCH(int, status);
        QFETCH(QString, text);
        QFETCH(bool, access);
        CoreHarness h;
        h.memory.setAuthorizationStatus(EntityType::event, static_cast<AuthorizationStatus>(status));
        h.memory.setAuthorizationStatus(EntityType::reminder, static_cast<AuthorizationStatus>(status));
        // No load is needed here: the label and both access flags must be right as soon as the
        // model exists.
        auto &model = h.make(false);
        QCOMPARE(model.authorizationLabel(), text);
        QCOMPARE(model.hasCalendarAccess(), access);
        QCOMPARE(model.hasReminderAccess(), access);
    }

    // A decided status is not asked again: the start-up path refreshes, which empties what
    // was shown. (Asking would turn write-only into full access on this store.)
    void decidedStatusesAreNotAsked_data()
    {
        QTest::addColumn<int>("status");
        QTest::newRow("write-only") << 4;
        QTest::newRow("denied") << 2;
    }

    void decidedStatusesAreNotAsked()
    {
        QFETCH(int, status);
        CoreHarness h;
        seed(h);
        // Filled under full access first, so that the empty lists at the end prove a refresh took
        // place and were not empty all along.
        auto &model = h.make();
        QVERIFY(!model.allCalendarEvents().isEmpty());
        QVERIFY(!model.incomingInvitations().isEmpty());
        QVERIFY(!model.remindersByDay().isEmpty());

        // Changed in the store alone, after the model has loaded; the start-up calls have to pick
        // up the new status themselves.
        h.memory.setAuthorizationStatus(EntityType::event, static_cast<AuthorizationStatus>(status));
        h.memory.setAuthorizationStatus(EntityType::reminder, static_cast<AuthorizationStatus>(status));
        runTask(model.requestCalendarAccessIfNeededOnStartup());
        runTask(model.requestReminderAccessIfNeededOnStartup());
        QCOMPARE(int(model.eventAuthorization()), status);
        QCOMPARE(int(model.reminderAuthorization()), status);
        // The store is checked as well as the model: in the write-only row a request would have
        // left 3, full access, here instead of 4.
        QCOMPARE(int(h.memory.authorizationStatus(EntityType::event)), status);
        QVERIFY(model.allCalendarEvents().isEmpty());
        QVERIFY(model.calendarEventsByDay().isEmpty());
        QVERIFY(model.incomingInvitations().isEmpty());
        QVERIFY(model.remindersByDay().isEmpty());
    }

    void undecidedStartupAsksAndFills()
    {
        CoreHarness h;
        seed(h);
        h.memory.setAuthorizationStatus(EntityType::event, AuthorizationStatus::notDetermined);
        h.memory.setAuthorizationStatus(EntityType::reminder, AuthorizationStatus::notDetermined);
        auto &model = h.make();
        // The store already holds the seeded events, so this emptiness comes from the undecided
        // access alone.
        QVERIFY(model.allCalendarEvents().isEmpty());
        runTask(model.requestCalendarAccessIfNeededOnStartup());
        QVERIFY(model.hasCalendarAccess());
        QCOMPARE(model.authorizationLabel(), QStringLiteral("Calendars on this computer connected"));
        QCOMPARE(model.calendarEvents(QStringLiteral("2025-06-11")).size(), 1);
        QCOMPARE(model.incomingInvitations().size(), 1);
        // The event grant neither changes the reminder status nor fetches reminders.
        QCOMPARE(model.reminderAuthorization(), AuthorizationStatus::notDetermined);
        QVERIFY(model.remindersByDay().isEmpty());
        // Gives any refresh still queued the chance to run, so that a late fetch of reminders
        // would be caught by the next check.
        h.settle();
        QVERIFY(model.remindersByDay().isEmpty());

        runTask(model.requestReminderAccessIfNeededOnStartup());
        QVERIFY(model.hasReminderAccess());
        // The reminders may arrive after the request's own task has ended, so this waits, whereas
        // the events above are there at once.
        QTRY_COMPARE(model.reminders(QStringLiteral("2025-06-12")).size(), 1);
    }

    // A window's model loads the lunation it opens on once, without the year-round invitations
    // scan; the start-up access path, run once the window shows, scans them and reads the
    // lunation again only when the store or the visible calendars moved since.
    void startupLoadsTheLunationOnceAndInvitationsAfter_data()
    {
        QTest::addColumn<int>("change");
        QTest::newRow("nothing changed") << 0;
        QTest::newRow("a commit") << 1;
        QTest::newRow("a calendar hidden") << 2;
    }
    void startupLoadsTheLunationOnceAndInvitationsAfter()
    {
        QFETCH(int, change);
        CoreHarness h;
        seed(h);
        // Set before make(), so that the model is built with the invitations scan put off.
        h.invitationsAfterStartup = true;
        // Returned before the opening load, which leaves time to attach the spies and count its
        // signals from the first one.
        auto &model = h.make(false);
        QSignalSpy events(&model, &BrisvaneModel::calendarEventsByDayChanged);
        QSignalSpy reminders(&model, &BrisvaneModel::remindersByDayChanged);
        QSignalSpy loaded(&model, &BrisvaneModel::startupLoadedChanged);
        QVERIFY(!model.startupLoaded());
        h.settle();
        QCOMPARE(events.size(), 1);
        QCOMPARE(reminders.size(), 1);
        QCOMPARE(loaded.size(), 1);
        QVERIFY(model.startupLoaded());
        QCOMPARE(model.calendarEvents(QStringLiteral("2025-06-11")).size(), 1);
        QCOMPARE(model.reminders(QStringLiteral("2025-06-12")).size(), 1);
        QVERIFY(model.incomingInvitations().isEmpty());

        const QString calendar = h.memory.defaultCalendarForNewEvents()->calendarIdentifier;
        // Lies on 14 June, inside the window already loaded, so a second reading of the lunation
        // is bound to show it.
        const StoreEvent late = eventAt(calendar, QStringLiteral("Late"), local(2025, 6, 14, 9), local(2025, 6, 14, 10));
        if (change == 1)
            QVERIFY(h.memory.seedEvent(late).ok());
        if (change == 2)
            h.defaults().setStringList(BrisvaneModel::hiddenEventCalendarsKey, {calendar});
        runTask(model.requestCalendarAccessIfNeededOnStartup());
        runTask(model.requestReminderAccessIfNeededOnStartup());
        h.settle();
        // Traced by row: with no change the events were announced once, by the opening load. A
        // commit or a hidden calendar brings a second reading, so 2.
        QCOMPARE(events.size(), change == 0 ? 1 : 2);
        // Only a commit can touch the reminders. Hiding an event calendar leaves their count at 1,
        // although the events are read again.
        QCOMPARE(reminders.size(), change == 1 ? 2 : 1);
        QCOMPARE(model.calendarEvents(QStringLiteral("2025-06-14")).size(), change == 1 ? 1 : 0);
        // Holds in all three rows, including the one with the calendar hidden: hiding affects the
        // days, not the invitations.
        QCOMPARE(model.incomingInvitations().size(), 1);
        QCOMPARE(loaded.size(), 1);
    }

    void eventsGrantedRemindersRefused()
    {
        CoreHarness h;
        seed(h);
        h.memory.setAuthorizationStatus(EntityType::event, AuthorizationStatus::notDetermined);
        h.memory.setAuthorizationStatus(EntityType::reminder, AuthorizationStatus::notDetermined);
        // The answer is a refusal without an error, and the last argument is the status the store
        // reports once it has been asked.
        h.memory.setAccessAnswer(EntityType::reminder, AccessAnswer{false, std::nullopt}, AuthorizationStatus::denied);
        auto &model = h.make();
        runTask(model.requestCalendarAccess());
        runTask(model.requestReminderAccess());
        h.settle();
        QCOMPARE(model.calendarEvents(QStringLiteral("2025-06-11")).size(), 1);
        QVERIFY(model.remindersByDay().isEmpty());
        QCOMPARE(model.reminderAuthorization(), AuthorizationStatus::denied);
        // A refusal is the user's decision, not a failure, so no error may be shown for it.
        QVERIFY(!model.showingCalendarError());
    }

    void refusalLeavesTheErrorAlone()
    {
        CoreHarness h;
        h.memory.setAccessAnswer(EntityType::event, AccessAnswer{false, std::nullopt}, AuthorizationStatus::denied);
        auto &model = h.make();
        // Attached after make(), so it counts only what the request causes. A refused request must
        // not announce a new list of events.
        QSignalSpy events(&model, &BrisvaneModel::allCalendarEventsChanged);
        runTask(model.requestCalendarAccess());
        QVERIFY(!model.showingCalendarError());
        QCOMPARE(model.authorizationLabel(), QStringLiteral("Access to calendars on this computer denied"));
        QCOMPARE(events.size(), 0);
    }

    void failedRequestShowsItsText()
    {
        CoreHarness h;
        const CalendarStoreError failure{CalendarStoreErrorCode::storageFailure};
        // Failure and changed status arrive together: the model has to show the error's text and
        // still take over the restricted status.
        h.memory.setAccessAnswer(EntityType::reminder, AccessAnswer{false, failure}, AuthorizationStatus::restricted);
        auto &model = h.make();
        QSignalSpy reminders(&model, &BrisvaneModel::remindersByDayChanged);
        runTask(model.requestReminderAccess());
        QCOMPARE(model.showingCalendarErrorText(), failure.localizedDescription());
        QCOMPARE(model.reminderAuthorization(), AuthorizationStatus::restricted);
        // Without settling, a refresh that was merely queued would slip past the count below.
        h.settle();
        QCOMPARE(reminders.size(), 0); // no refresh after an error
        model.clearShowingCalendarError();
        QVERIFY(!model.showingCalendarError());
    }
};

QTEST_GUILESS_MAIN(ModelAccessTest)
#include "tst_model_access.moc"
