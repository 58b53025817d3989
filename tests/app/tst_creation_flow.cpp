// New events and reminders of a window, their request token, the kind switcher, opened
// events and the popover's save and dismissal, over a model on an in-memory store (Oslo).
#include "app/shell/CreationFlow.h"

#include "calendars/ModelCoreFixture.h"
#include "support/TaskRunner.h"

#include <QPromise>

using namespace brisvane;
using namespace brisvane::testing;

namespace {

// A store whose access prompts wait for the test to answer them.
class PromptingStore : public MemoryStore
{
public:
    // While false, requests go straight to MemoryStore; while true, they queue up until answer()
    // is called.
    bool holdPrompts = false;

    QFuture<AccessAnswer> requestFullAccess(EntityType type) override
    {
        if (!holdPrompts)
            return MemoryStore::requestFullAccess(type);
        // The future handed out stays unfinished for as long as the promise is kept in the queue,
        // which is how an open prompt looks to the code waiting on it.
        auto promise = std::make_shared<QPromise<AccessAnswer>>();
        promise->start();
        m_prompts.push_back({type, promise});
        return promise->future();
    }
    int waitingPrompts() const { return int(m_prompts.size()); }
    void answer(bool granted)
    {
        // The queue is emptied before the loop, so a request made by code that runs on an answer
        // joins a new queue instead of changing the one being walked.
        for (auto &[type, promise] : std::exchange(m_prompts, {})) {
            // The status is set before the future finishes, so that code continuing on the answer
            // already finds the matching status in the store.
            setAuthorizationStatus(type, granted ? AuthorizationStatus::fullAccess : AuthorizationStatus::denied);
            promise->addResult(AccessAnswer{granted, std::nullopt});
            promise->finish();
        }
    }

private:
    std::vector<std::pair<EntityType, std::shared_ptr<QPromise<AccessAnswer>>>> m_prompts;
};

// A fixed pattern in the current zone, so that expected times can be written as plain text
// whatever the locale.
QString localText(Instant t) { return CivilCalendar::current().toLocal(t).toString(QStringLiteral("yyyy-MM-dd HH:mm")); }

} // namespace

// Each test builds its objects with make(), calls the flow, lets settle() run the deferred work
// and then checks the flow's state. Checks placed before settle() are about what holds in the same
// turn as the call.
class CreationFlowTest : public QObject
{
    Q_OBJECT

    std::unique_ptr<PromptingStore> m_store;
    // The harness is given the bare store pointer and the flow is given the harness's model, so
    // they are built in this order and released in reverse.
    std::unique_ptr<CoreHarness> m_h;
    std::unique_ptr<CreationFlow> m_flow;

    const Instant june10 = utc::instant(2025, 6, 10);

    // With `grant` false neither status is set here, so a creation has to ask for access first;
    // `grantReminders` then has no effect. With `grant` true and `grantReminders` false, events
    // are allowed and reminders are already denied.
    void make(bool grant = true, bool grantReminders = true)
    {
        m_store = std::make_unique<PromptingStore>();
        m_store->putCalendar(calendarNamed(QStringLiteral("home"), QStringLiteral("Home")));
        m_store->putCalendar(calendarNamed(QStringLiteral("todo"), QStringLiteral("To do"), EntityType::reminder));
        m_store->setDefaultCalendar(EntityType::event, QStringLiteral("home"));
        m_store->setDefaultCalendar(EntityType::reminder, QStringLiteral("todo"));
        m_h = std::make_unique<CoreHarness>(m_store.get());
        if (grant) {
            m_store->setAuthorizationStatus(EntityType::event, AuthorizationStatus::fullAccess);
            m_store->setAuthorizationStatus(EntityType::reminder,
                                            grantReminders ? AuthorizationStatus::fullAccess : AuthorizationStatus::denied);
        }
        m_h->make();
        m_flow = std::make_unique<CreationFlow>(m_h->model());
    }

    // The flow's own deferred work (past the click's turn) has no idle state to wait on yet:
    // a few turns for it, then the model's tasks to their end.
    void settle()
    {
        // Each wait runs the event loop for about 2 ms, some 24 ms together, so that work which
        // queues further work gets its turns as well.
        for (int i = 0; i < 12; ++i)
            QTest::qWait(2);
        m_h->settle();
    }

private Q_SLOTS:
    void cleanup()
    {
        m_flow.reset();
        m_h.reset();
        m_store.reset();
    }

    void newEventOnTheSelectedDay()
    {
        make();
        m_flow->beginAddingEvent(june10);
        // Never in the same turn as the click.
        QVERIFY(!m_flow->isPresented());
        settle();
        QVERIFY(m_flow->addEventDraft());
        // A day given without exact times starts at 09:00 local time and lasts one hour.
        QCOMPARE(localText(m_flow->addEventDraft()->startDate), QStringLiteral("2025-06-10 09:00"));
        QCOMPARE(localText(m_flow->addEventDraft()->endDate), QStringLiteral("2025-06-10 10:00"));
        // The C locale's short time has seconds; the editor's line never does.
        QVERIFY2(m_flow->eventTimeText().endsWith(QStringLiteral(", 09:00 – 10:00")), qPrintable(m_flow->eventTimeText()));
        QCOMPARE(m_flow->creationKind(), QStringLiteral("Event"));
        QVERIFY(m_flow->addEventExpanded());
        QVERIFY(m_flow->showsKindSwitcher());
        QCOMPARE(m_flow->editor(), QStringLiteral("event"));
        QCOMPARE(m_flow->eventTitle(), QStringLiteral("New Event"));
    }

    void exactTimes_data()
    {
        QTest::addColumn<int>("hour");
        QTest::addColumn<int>("minute");
        QTest::addColumn<QString>("start");
        QTest::addColumn<QString>("end");
        QTest::newRow("afternoon") << 14 << 30 << "2025-06-10 14:30"
                                   << "2025-06-10 15:30";
        // The hour's length is kept across midnight: 23:30 ends at 00:30 on the 11th.
        QTest::newRow("late evening") << 23 << 30 << "2025-06-10 23:30"
                                      << "2025-06-11 00:30";
    }

    void exactTimes()
    {
        QFETCH(int, hour);
        QFETCH(int, minute);
        QFETCH(QString, start);
        QFETCH(QString, end);
        make();
        // The `true` keeps the time of day of the given instant instead of placing the event at
        // 09:00.
        m_flow->beginAddingEvent(local(2025, 6, 10, hour, minute), true);
        settle();
        QCOMPARE(localText(m_flow->addEventDraft()->startDate), start);
        QCOMPARE(localText(m_flow->addEventDraft()->endDate), end);
        QCOMPARE(localText(m_flow->creationDate()), start);
    }

    void anOpenEventDraftIsKept()
    {
        make();
        m_flow->beginAddingEvent(june10);
        settle();
        EventDraft edited = *m_flow->addEventDraft();
        edited.title = QStringLiteral("Typed");
        m_flow->updateEventDraft(edited);
        const QUuid token = m_flow->creationRequest();
        m_flow->beginAddingEvent(utc::instant(2025, 6, 12));
        settle();
        // An unchanged token shows that the second call made no new request, so the typed title
        // stays and the 12th is ignored.
        QCOMPARE(m_flow->creationRequest(), token);
        QCOMPARE(m_flow->addEventDraft()->title, QStringLiteral("Typed"));
    }

    void aReminderReplacesAnEventDraft()
    {
        make();
        m_flow->beginAddingEvent(june10);
        settle();
        m_flow->beginAddingReminder(utc::instant(2025, 6, 12));
        settle();
        QVERIFY(!m_flow->addEventDraft());
        QVERIFY(m_flow->addReminderDraft());
        QCOMPARE(m_flow->creationKind(), QStringLiteral("Reminder"));
        QCOMPARE(m_flow->editor(), QStringLiteral("reminder"));
        // Switching back to an event starts on the reminder's own day in this zone.
        QCOMPARE(localText(m_flow->creationDate()), QStringLiteral("2025-06-12 09:00"));
    }

    void onlyTheLatestBeginOpens()
    {
        make();
        m_flow->beginAddingEvent(june10);
        // Both calls come in one turn, before either has opened anything. The later one makes the
        // earlier request stale, so no event draft may appear, even briefly behind the reminder.
        m_flow->beginAddingReminder(june10);
        settle();
        QVERIFY(!m_flow->addEventDraft());
        QVERIFY(m_flow->addReminderDraft());
    }

    void accessPrompts_data()
    {
        QTest::addColumn<bool>("reminder");
        QTest::addColumn<bool>("granted");
        QTest::addColumn<bool>("opens");
        QTest::newRow("event granted") << false << true << true;
        QTest::newRow("event refused") << false << false << false;
        QTest::newRow("reminder granted") << true << true << true;
        QTest::newRow("reminder refused") << true << false << false;
    }

    void accessPrompts()
    {
        QFETCH(bool, reminder);
        QFETCH(bool, granted);
        QFETCH(bool, opens);
        make(false);
        // Set after make(), so only requests made from here on are held.
        m_store->holdPrompts = true;
        reminder ? m_flow->beginAddingReminder(june10) : m_flow->beginAddingEvent(june10);
        settle();
        // settle() returns although the prompt is still open; exactly one request may be waiting,
        // and the popover stays closed until it is answered.
        QCOMPARE(m_store->waitingPrompts(), 1);
        QVERIFY(!m_flow->isPresented());
        m_store->answer(granted);
        settle();
        QCOMPARE(m_flow->isPresented(), opens);
        // A refused reminder leaves the kind at "Event"; it changes only once access is given.
        QCOMPARE(m_flow->creationKind(), QString(reminder && granted ? "Reminder" : "Event"));
    }

    // A dismissal while the prompt is up: whatever the answer, nothing opens afterwards.
    void dismissedWhileThePromptWaits()
    {
        make(false);
        m_store->holdPrompts = true;
        m_flow->beginAddingEvent(june10);
        settle();
        m_flow->dismissAddEvent();
        // Access is granted here because a refusal would open nothing anyway; only this answer
        // shows that the dismissal cancelled the request.
        m_store->answer(true);
        settle();
        QVERIFY(!m_flow->isPresented());
    }

    void switchingKindsGivesFreshDrafts()
    {
        make();
        m_flow->beginAddingEvent(june10);
        settle();
        EventDraft edited = *m_flow->addEventDraft();
        edited.title = QStringLiteral("Typed");
        m_flow->updateEventDraft(edited);

        m_flow->chooseKind(QStringLiteral("Reminder"));
        // Only the switcher until the reminder arrives.
        QCOMPARE(m_flow->editor(), QString());
        QVERIFY(m_flow->showsKindSwitcher());
        settle();
        QCOMPARE(m_flow->editor(), QStringLiteral("reminder"));
        QVERIFY(!m_flow->addEventDraft());

        m_flow->chooseKind(QStringLiteral("Event"));
        // The reminder form stays until the event draft arrives.
        QCOMPARE(m_flow->editor(), QStringLiteral("reminder"));
        settle();
        QCOMPARE(m_flow->editor(), QStringLiteral("event"));
        // The title typed before the switch is gone, while the day is carried over through the
        // creation date.
        QCOMPARE(m_flow->addEventDraft()->title, QString());
        QCOMPARE(localText(m_flow->addEventDraft()->startDate), QStringLiteral("2025-06-10 09:00"));
    }

    // Reminders refused while switching: the kind goes back to "Event", and the switcher's
    // reaction starts a fresh event at the creation date in place of the open one.
    void aRefusedReminderSwitchComesBackAsAnEvent()
    {
        make(true, false);
        m_flow->beginAddingEvent(june10);
        settle();
        // The id tells a new draft from the old one, as both would otherwise hold the same day and
        // times.
        const QUuid first = m_flow->addEventDraft()->id;
        m_flow->chooseKind(QStringLiteral("Reminder"));
        settle();
        QCOMPARE(m_flow->creationKind(), QStringLiteral("Event"));
        QVERIFY(m_flow->addEventDraft());
        QVERIFY(m_flow->addEventDraft()->id != first);
        QVERIFY(!m_flow->addReminderDraft());
    }

    // The kind left at "Reminder" by an earlier creation changes with the next event's draft;
    // the switcher only appears with that draft, so its reaction does not run.
    void theSwitcherReactsOnlyWhileShown()
    {
        make();
        m_flow->beginAddingReminder(june10);
        settle();
        m_flow->dismissAddEvent();
        // Dismissing drops the draft but not the kind, which sets up the mismatch the next
        // creation has to resolve.
        QCOMPARE(m_flow->creationKind(), QStringLiteral("Reminder"));
        m_flow->beginAddingEvent(june10);
        // Taken before settle(), while the kind is still "Reminder". If the switcher reacted when
        // the kind changes, it would begin another creation and the token would differ afterwards.
        const QUuid token = m_flow->creationRequest();
        settle();
        QCOMPARE(m_flow->creationKind(), QStringLiteral("Event"));
        QCOMPARE(m_flow->creationRequest(), token);
        QCOMPARE(localText(m_flow->addEventDraft()->startDate), QStringLiteral("2025-06-10 09:00"));
    }

    void openingAnEventEditsIt()
    {
        make();
        const auto stored = m_store->seedEvent(
            eventAt(QStringLiteral("home"), QStringLiteral("Dentist"), local(2025, 6, 10, 11), local(2025, 6, 10, 12)));
        QVERIFY(stored.ok());
        // The event was put straight into the store, so the model has to read it again before it
        // can list it.
        runTask(m_h->model().refreshCalendarEvents());
        m_flow->beginAddingReminder(june10);
        settle();
        const QUuid token = m_flow->creationRequest();
        // value(0) gives a default event when the list is empty, so a missing event fails the
        // title check instead of reading out of range.
        const CalendarEvent event = m_h->model().calendarEvents(QStringLiteral("2025-06-10")).value(0);
        QCOMPARE(event.title, QStringLiteral("Dentist"));
        m_flow->openEvent(event);
        // Checked without settle(): opening an existing event needs no deferred step, drops the
        // reminder draft at once and is no new creation request.
        QVERIFY(!m_flow->addReminderDraft());
        QCOMPARE(m_flow->eventTitle(), QStringLiteral("Dentist"));
        QVERIFY(!m_flow->showsKindSwitcher());
        QVERIFY(m_flow->addEventExpanded());
        QCOMPARE(m_flow->creationRequest(), token);
    }

    void aFailedSaveKeepsThePopover()
    {
        make();
        m_flow->beginAddingEvent(june10);
        settle();
        EventDraft draft = *m_flow->addEventDraft();
        draft.title = QStringLiteral("Walk");
        // The end lies a minute before the start, 08:59 against 09:00, which the save has to
        // refuse.
        draft.endDate = draft.startDate - Seconds(60);
        m_flow->updateEventDraft(draft);
        m_flow->saveDraft();
        QVERIFY(m_flow->isPresented());
        QCOMPARE(m_flow->addEventErrorText(), QStringLiteral("The end must be after the start."));

        // The same draft with a valid end, 09:30. Saving it closes the popover and clears the
        // earlier error.
        draft.endDate = draft.startDate + Seconds(1800);
        m_flow->updateEventDraft(draft);
        m_flow->saveDraft();
        QVERIFY(!m_flow->isPresented());
        QVERIFY(!m_flow->hasAddEventError());
        // One event in all for the day: the refused save wrote nothing and the second wrote once.
        QCOMPARE(m_store->events(june10, utc::addDays(june10, 1)).size(), size_t(1));

        m_flow->beginAddingEvent(june10);
        settle();
        QVERIFY(!m_flow->hasAddEventError());
    }

    void writesAfterADismissalAreDropped()
    {
        make();
        m_flow->beginAddingReminder(june10);
        settle();
        // This copy outlives the dismissal, like an editor field that delivers its text late.
        // Writing it back must not bring the draft to life again.
        ReminderDraft late = *m_flow->addReminderDraft();
        m_flow->dismissAddEvent();
        late.title = QStringLiteral("late");
        m_flow->updateReminderDraft(late);
        QVERIFY(!m_flow->addReminderDraft());
        // Saving without a draft of its kind does nothing.
        m_flow->saveReminderDraft();
        m_flow->saveDraft();
        QVERIFY(m_store->savedReminders.empty());
    }
};

QTEST_MAIN(CreationFlowTest)
#include "tst_creation_flow.moc"
