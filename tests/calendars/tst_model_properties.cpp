// Calendar properties: the edit draft, its checks against the stored calendar and the
// model's save; and the hand-off of a reminder to the program that shows it.
#include "ModelCoreFixture.h"

#include "support/TaskRunner.h"

#include <QSignalSpy>

using namespace brisvane;
using namespace brisvane::testing;

// Exercises the edit draft twice over: apply() called directly on copies of a stored calendar,
// then saveCalendarProperties() on a model built by CoreHarness over a store held in memory. The
// tests start from m_work, which init() puts in the store before the model is made; a draft
// remembers the values it was opened with, and a conflict is staged by altering the stored side
// afterwards. Refusals are read as WriteError values or as their texts, and signal spies tell
// whether a save announced anything. The last test turns to openReminder() and the applications it
// opens.
Q_DECLARE_METATYPE(brisvane::CalendarType)

namespace {

// Differs in every channel but alpha from the colour init() gives m_work, so setting it always
// counts as a change.
const CalendarDisplayColor kRed{1, 0, 0, 1};

// The error of a save expected to fail (a default one, and a failed check, when it did not).
WriteError failureOf(const Result<Done, WriteError> &r)
{
    // QVERIFY would expand to a bare return, which a function with a result cannot hold, so the
    // check is called directly. It records the failure at this line, not the caller's, and the
    // test then carries on with a default error.
    if (r.ok()) {
        QTest::qVerify(false, "refused", "the save succeeded", __FILE__, __LINE__);
        return {};
    }
    return r.error();
}

} // namespace

class ModelPropertiesTest : public QObject
{
    Q_OBJECT

    std::unique_ptr<CoreHarness> m_h;
    // The calendar exactly as init() stored it. Tests compare the store with it after a refused
    // save, so they edit copies and leave this one alone.
    StoreCalendar m_work;

    BrisvaneModel &model() { return m_h->model(); }
    // The lookup is dereferenced without a check: call this only while "w" is still in the store.
    StoreCalendar storedWork() const { return *m_h->memory.calendarWithIdentifier(m_work.calendarIdentifier); }

private Q_SLOTS:
    void init()
    {
        m_h = std::make_unique<CoreHarness>();
        // Access and the calendar are set up before make(), so the model starts with both in
        // place.
        m_h->grantAll();
        m_work = calendarNamed(QStringLiteral("w"), QStringLiteral("Work"));
        m_work.color = CalendarColor{0.2, 0.4, 0.6, 1};
        m_work.sourceTitle = QStringLiteral("Office account");
        m_work.type = CalendarType::calDAV;
        m_h->memory.putCalendar(m_work);
        m_h->make();
    }

    void cleanup() { m_h.reset(); }

    void draftFacts_data()
    {
        // The column's type must be known to Qt's meta-type system, which is what the declaration
        // at the top of the file is for.
        QTest::addColumn<CalendarType>("type");
        QTest::addColumn<QString>("typeName");
        QTest::newRow("local") << CalendarType::local << "On this computer";
        QTest::newRow("caldav") << CalendarType::calDAV << "CalDAV";
        QTest::newRow("exchange") << CalendarType::exchange << "Exchange";
        QTest::newRow("subscription") << CalendarType::subscription << "Subscription";
        QTest::newRow("birthday") << CalendarType::birthday << "Birthdays";
    }

    void draftFacts()
    {
        QFETCH(CalendarType, type);
        QFETCH(QString, typeName);
        StoreCalendar c = calendarNamed(QStringLiteral("x"), QStringLiteral("X"));
        c.type = type;
        c.isSubscribed = true;
        c.allowsContentModifications = false;
        const CalendarEditDraft draft(c, EntityType::event);
        QCOMPARE(draft.typeName, typeName);
        // The same in all five rows, Exchange and CalDAV included: the test sets no source title,
        // and the name does not follow from the type.
        QCOMPARE(draft.sourceName, QStringLiteral("Local"));
        QCOMPARE(draft.originalColor, CalendarDisplayColor::systemBlue());
        QVERIFY(draft.isSubscribed);
        QVERIFY(!draft.allowsEvents);
        QVERIFY(!draft.hasChanges());
    }

    void applyChecks()
    {
        CalendarEditDraft draft(m_work, EntityType::event);
        QCOMPARE(draft.sourceName, QStringLiteral("Office account"));
        draft.title = QStringLiteral("Office");
        QVERIFY(draft.hasChanges());
        draft.title = QStringLiteral("Work");
        // Changes are judged by comparing values, not by noting that a field was set: going from
        // Work to Office and back to Work leaves nothing to save.
        QVERIFY(!draft.hasChanges());

        StoreCalendar other = m_work;
        other.calendarIdentifier = QStringLiteral("elsewhere");
        draft.title = QStringLiteral("Office");
        // Title and colour still match what the draft was opened with; the other identifier alone
        // makes the calendar count as missing.
        QCOMPARE(draft.apply(other).error(), CalendarPropertyError::missing);
        StoreCalendar locked = m_work;
        locked.isImmutable = true;
        QCOMPARE(draft.apply(locked).error(), CalendarPropertyError::immutable);

        // Renamed elsewhere: a rename is refused, a colour change alone goes through and
        // keeps the other program's name.
        StoreCalendar renamed = m_work;
        renamed.title = QStringLiteral("Job");
        // The draft was opened on "Work" and wants "Office", but the calendar now says "Job": the
        // stored title no longer equals the one the draft began with.
        QCOMPARE(draft.apply(renamed).error(), CalendarPropertyError::changed);
        CalendarEditDraft colourOnly(m_work, EntityType::event);
        colourOnly.color = kRed;
        // apply() writes into the calendar it is given, and only the fields the draft changed: the
        // colour becomes red while "Job" stays.
        QVERIFY(colourOnly.apply(renamed).ok());
        QCOMPARE(renamed.title, QStringLiteral("Job"));
        QCOMPARE(renamed.color, kRed.storeColor());
        // Recoloured elsewhere: a colour change is refused.
        StoreCalendar recoloured = m_work;
        // Neither the blue the draft was opened with nor the red it asks for, so saving would
        // overwrite someone else's choice.
        recoloured.color = CalendarColor{0, 1, 0, 1};
        QCOMPARE(colourOnly.apply(recoloured).error(), CalendarPropertyError::changed);

        // A blank stored name cannot be kept, even when only the colour changes.
        StoreCalendar blank = m_work;
        blank.title = QStringLiteral("  ");
        // Opened on the blank name itself, so the title is neither edited nor in conflict; the
        // refusal comes from the blank name alone.
        CalendarEditDraft blankDraft(blank, EntityType::event);
        blankDraft.color = kRed;
        QCOMPARE(blankDraft.apply(blank).error(), CalendarPropertyError::emptyTitle);
        // The name is checked before anything is written, so a refused calendar keeps its old
        // colour too.
        QCOMPARE(blank.color, m_work.color);
    }

    void savingNothingWritesNothing()
    {
        QSignalSpy changed(&model(), &BrisvaneModel::calendarsChanged);
        QSignalSpy events(&model(), &BrisvaneModel::allCalendarEventsChanged);
        // An unchanged draft is a success, not an error. Settling before the counts are read
        // catches signals that would come from later work.
        QVERIFY(model().saveCalendarProperties(CalendarEditDraft(m_work, EntityType::event)).ok());
        m_h->settle();
        QCOMPARE(changed.size(), 0);
        QCOMPARE(events.size(), 0);
    }

    void savedNamesReachTheEvents()
    {
        QVERIFY(
            m_h->memory
                .seedEvent(eventAt(QStringLiteral("w"), QStringLiteral("Standup"), local(2025, 6, 11, 9), local(2025, 6, 11, 10)))
                .ok());
        // The event was seeded after init() made the model, so it is read here first, still under
        // the name "Work". The new name seen below must then come from the save.
        runTask(model().refreshCalendarEvents());
        CalendarEditDraft draft(m_work, EntityType::event);
        // The spaces at the ends are trimmed on saving, so "Office" is stored.
        draft.title = QStringLiteral("  Office  ");
        draft.color = kRed;
        QSignalSpy changed(&model(), &BrisvaneModel::calendarsChanged);
        QVERIFY(model().saveCalendarProperties(draft).ok());
        // Counted without waiting: the signal has been sent, once, by the time the save returns.
        QCOMPARE(changed.size(), 1);
        QCOMPARE(storedWork().title, QStringLiteral("Office"));
        QCOMPARE(storedWork().color, kRed.storeColor());
        // The events catch up after the save has returned, hence the wait. They carry their
        // calendar's name and colour, so both must follow the edit.
        QTRY_COMPARE(model().calendarEvents(QStringLiteral("2025-06-11")).first().sourceName, QStringLiteral("Office"));
        QCOMPARE(model().calendarEvents(QStringLiteral("2025-06-11")).first().color, kRed.color());
    }

    void refusals()
    {
        CalendarEditDraft blank(m_work, EntityType::event);
        // Line breaks count as blank space too, so this title is empty once trimmed.
        blank.title = QStringLiteral(" \n ");
        QCOMPARE(failureOf(model().saveCalendarProperties(blank)), (WriteError{CalendarPropertyError::emptyTitle}));
        QCOMPARE(failureOf(model().saveCalendarProperties(blank)).localizedDescription(),
                 QStringLiteral("Enter a calendar name."));
        QCOMPARE(storedWork(), m_work);

        // Opened while the store still says "Work"; the calendar is replaced with "Job" only
        // afterwards, which makes this draft out of date.
        CalendarEditDraft rename(m_work, EntityType::event);
        rename.title = QStringLiteral("Office");
        StoreCalendar elsewhere = m_work;
        elsewhere.title = QStringLiteral("Job");
        m_h->memory.putCalendar(elsewhere);
        QCOMPARE(
            failureOf(model().saveCalendarProperties(rename)).localizedDescription(),
            QStringLiteral("This calendar changed while you were editing it. Reopen its properties to use the latest values."));
        QCOMPARE(storedWork().title, QStringLiteral("Job"));

        // Shown as a reminder list, the calendar is not among the lists.
        CalendarEditDraft asList(elsewhere, EntityType::reminder);
        // Opened on the current "Job" values, so that an outdated draft cannot be the reason for
        // the refusal.
        asList.title = QStringLiteral("Errands");
        QCOMPARE(failureOf(model().saveCalendarProperties(asList)), (WriteError{CalendarPropertyError::missing}));

        // From here on storedWork() has nothing to return. The draft below matches the last stored
        // values, so only the removal can stop it.
        m_h->memory.removeCalendar(QStringLiteral("w"));
        CalendarEditDraft gone(elsewhere, EntityType::event);
        gone.title = QStringLiteral("Office");
        QCOMPARE(failureOf(model().saveCalendarProperties(gone)).localizedDescription(),
                 QStringLiteral("This calendar is no longer available."));
    }

    void reminderListsNeedReminderAccess()
    {
        // Only reminder access is withdrawn. The calendar is the default one for events, but the
        // draft's entity type decides which access the save needs.
        m_h->memory.setAuthorizationStatus(EntityType::reminder, AuthorizationStatus::denied);
        runTask(model().refreshReminders());
        CalendarEditDraft list(*m_h->memory.defaultCalendarForNewEvents(), EntityType::reminder);
        list.title = QStringLiteral("Errands");
        QCOMPARE(failureOf(model().saveCalendarProperties(list)), (WriteError{CalendarSaveError::notAuthorized}));
        QCOMPARE(failureOf(model().saveCalendarProperties(list)).localizedDescription(),
                 QStringLiteral("Calendar access is not authorized."));
    }

    void aRefusedCommitKeepsTheStoredCalendar()
    {
        const CalendarStoreError failure{CalendarStoreErrorCode::storageFailure};
        // The draft itself passes the checks; it is the store's commit that fails, and its error
        // must come back unaltered inside the WriteError.
        m_h->memory.setCommitFailure(failure);
        CalendarEditDraft draft(m_work, EntityType::event);
        draft.title = QStringLiteral("Office");
        QSignalSpy changed(&model(), &BrisvaneModel::calendarsChanged);
        QCOMPARE(failureOf(model().saveCalendarProperties(draft)), (WriteError{failure}));
        QCOMPARE(changed.size(), 0);
        // Lifted before the store is read, so that the comparison shows what the failed commit
        // left behind: the title must still be "Work".
        m_h->memory.setCommitFailure(std::nullopt);
        QCOMPARE(storedWork(), m_work);
    }

    // With the desktop's calendars a reminder is a task the desktop's calendar program shows;
    // Brisvane's own reminders are in no other program. No link is handed on: none opens here.
    void reminderHandOff_data()
    {
        QTest::addColumn<bool>("desktopCalendars");
        QTest::addColumn<QStringList>("opened");
        QTest::newRow("the desktop's calendars") << true << QStringList{"com.apple.reminders"};
        QTest::newRow("Brisvane's own calendars") << false << QStringList{};
    }

    void reminderHandOff()
    {
        QFETCH(bool, desktopCalendars);
        QFETCH(QStringList, opened);
        // Set on the store just before the call, so the choice is made when the reminder is
        // opened, not when the model is built.
        m_h->memory.desktopCalendars = desktopCalendars;
        CalendarReminder reminder;
        // No title, list or due date is filled in; the hand-off has to manage with the identifier.
        reminder.id = QStringLiteral("5E0F1A2B-33C4-4D55-8E66-77F8091A2B3C");
        model().openReminder(reminder);
        QCOMPARE(m_h->workspace().openedApplications, opened);
        QCOMPARE(m_h->workspace().openedUrls, QList<QUrl>{});
    }
};

// Runs without a display, but still with an application object, whose event loop the tasks and the
// waiting checks need.
QTEST_GUILESS_MAIN(ModelPropertiesTest)
#include "tst_model_properties.moc"
