/*
 * Drives one in-memory store per test through the access, save, query and reminder calls, using
 * its setter hooks to force states and failures. Each test sets or requests access before it
 * depends on data. Answers and change signals arrive through the event loop, so the tests check
 * what holds before it runs and then wait with the QTRY macros or waitForFinished.
 */
#include "StoreFixture.h"

#include <QSignalSpy>

using namespace brisvane;
using namespace brisvane::test;

// The in-memory store's hooks, which other subsystems' model tests lean on.
class InMemoryStoreTest : public QObject
{
    Q_OBJECT

private slots:
    void accessStatesAndAnswers()
    {
        InMemoryCalendarStore store;
        store.setAuthorizationStatus(EntityType::event, AuthorizationStatus::writeOnly);
        QCOMPARE(store.authorizationStatus(EntityType::event), AuthorizationStatus::writeOnly);
        QVERIFY(store.calendars(EntityType::event).empty()); // write-only reads nothing
        store.setAuthorizationStatus(EntityType::event, AuthorizationStatus::denied);
        // A request does not overturn a status set to denied: the answer is a refusal and the
        // status stays as it was.
        auto refused = store.requestFullAccess(EntityType::event);
        refused.waitForFinished();
        QCOMPARE(refused.result().granted, false);
        QCOMPARE(store.authorizationStatus(EntityType::event), AuthorizationStatus::denied);

        const AccessAnswer failed{false, CalendarStoreError{CalendarStoreErrorCode::storageFailure}};
        store.setAccessAnswer(EntityType::reminder, failed, AuthorizationStatus::notDetermined);
        auto answer = store.requestFullAccess(EntityType::reminder);
        // Has to be checked before anything runs the event loop; QTRY_VERIFY below runs it until
        // the answer comes.
        QVERIFY(!answer.isFinished()); // arrives later, like the platform's
        QTRY_VERIFY(answer.isFinished());
        QCOMPARE(answer.result(), failed);
    }

    void commitFailureChangesNothing()
    {
        InMemoryCalendarStore store;
        store.requestFullAccess(EntityType::event).waitForFinished();
        const auto saved = *store.saveEvent(timedEvent(store, QStringLiteral("kept"), at(2025, 1, 1, 9)), Span::thisEvent);
        store.setCommitFailure(CalendarStoreError{CalendarStoreErrorCode::storageFailure});
        StoreEvent changed = saved;
        changed.title = QStringLiteral("lost");
        QCOMPARE(store.saveEvent(changed, Span::thisEvent).error().code, CalendarStoreErrorCode::storageFailure);
        store.setCommitFailure(std::nullopt);
        // The argument carries the title "lost", so "kept" can only have come from the store: the
        // failed save left no trace there.
        QCOMPARE(store.refreshed(changed)->title, std::optional<QString>(QStringLiteral("kept")));
    }

    void seedingBypassesTheCalendarRules()
    {
        InMemoryCalendarStore store;
        store.requestFullAccess(EntityType::event).waitForFinished();
        StoreCalendar shared;
        shared.calendarIdentifier = QStringLiteral("shared");
        shared.title = QStringLiteral("Shared");
        shared.type = CalendarType::calDAV;
        shared.allowsContentModifications = false;
        store.putCalendar(shared);
        StoreEvent invite = timedEvent(store, QStringLiteral("invite"), at(2025, 2, 2, 10));
        invite.calendarIdentifier = shared.calendarIdentifier;
        // The calendar forbids changes, yet seeding succeeds; the calendar is put in first so the
        // invite's identifier names one the store holds.
        QVERIFY(store.seedEvent(invite).ok());
        QCOMPARE(store.events(at(2025, 2, 2), at(2025, 2, 3)).size(), std::size_t(1));
        store.removeCalendar(shared.calendarIdentifier);
        // Same window that held the invite a moment ago: removing a calendar takes its events with
        // it.
        QVERIFY(store.events(at(2025, 2, 2), at(2025, 2, 3)).empty());
        QVERIFY(!store.calendarWithIdentifier(shared.calendarIdentifier));
    }

    void heldReminderFetchesReleaseInAnyOrder()
    {
        InMemoryCalendarStore store;
        store.requestFullAccess(EntityType::reminder).waitForFinished();
        StoreReminder r;
        r.calendarIdentifier = store.defaultCalendarForNewReminders()->calendarIdentifier;
        r.title = QStringLiteral("due");
        r.dueDateComponents = DateComponents{2025, 3, 3, {}, {}, {}, {}};
        store.seedReminder(r);
        store.setHoldReminderFetches(true);
        auto first = store.incompleteReminders(at(2025, 3, 1), at(2025, 4, 1));
        auto second = store.incompleteReminders(at(2025, 3, 1), at(2025, 4, 1));
        QCOMPARE(store.heldReminderFetchCount(), 2);
        // The higher index goes first, so index 0 still names the first fetch afterwards, whether
        // or not the held list closes up.
        store.releaseReminderFetch(1);
        QVERIFY(second.isFinished() && !first.isFinished());
        store.releaseReminderFetch(0);
        QCOMPARE(first.result().size(), std::size_t(1));
    }

    void externalChangeIsAnnounced()
    {
        InMemoryCalendarStore store;
        QSignalSpy spy(&store, &CalendarStore::changed);
        // Both posts come before the event loop runs and must merge into one signal; if each
        // signalled at once, the count would already be 2.
        store.postExternalChange();
        store.postExternalChange();
        QTRY_COMPARE(spy.count(), 1);
    }
};

QTEST_GUILESS_MAIN(InMemoryStoreTest)
#include "tst_inmemory_store.moc"
