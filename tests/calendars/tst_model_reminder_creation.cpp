// Reminder creation through the model: the offered lists, a new draft for a day, and the
// save with its ordered refusals. Runs in Oslo.
#include "ModelCoreFixture.h"

#include <QSignalSpy>

using namespace brisvane;
using namespace brisvane::testing;

namespace {

// Follows a reminder from makeReminderDraft() through saveReminder() into a store held in memory,
// and from there back into the model's selection and day index. Each test gets a new CoreHarness
// with access granted, changes the store or the draft, saves, and looks at three places: the
// result, the selected date and the stored reminder. Days are passed to the model as midnight UTC,
// while due dates are instants in Oslo time, two hours ahead in June. A refusal is compared by its
// text, and an empty optional stands for success.
std::optional<QString> errorText(const Result<Done, WriteError> &r)
{
    return r.ok() ? std::nullopt : std::optional(r.error().localizedDescription());
}

} // namespace

class ModelReminderCreationTest : public QObject
{
    Q_OBJECT

    std::unique_ptr<CoreHarness> m_h;
    // The list new reminders go to, read from the store before the model is made; saved reminders
    // are checked against it.
    QString m_default;

    BrisvaneModel &model() { return m_h->model(); }

    std::vector<StoreReminder> stored()
    {
        // No date limits on either side. The wait blocks until the store has answered, so the
        // result can be read straight away.
        auto future = m_h->memory.incompleteReminders(std::nullopt, std::nullopt);
        future.waitForFinished();
        return future.result();
    }

    ReminderDraft draftTitled(const QString &title)
    {
        // Due on 20 June 2025 without a time, in whichever list the model offers at the moment of
        // the call; set up the lists before calling this.
        ReminderDraft d = model().makeReminderDraft(utc::instant(2025, 6, 20));
        d.title = title;
        return d;
    }

private Q_SLOTS:
    void init()
    {
        m_h = std::make_unique<CoreHarness>();
        m_h->grantAll();
        m_default = m_h->memory.defaultCalendarForNewReminders()->calendarIdentifier;
        m_h->make();
    }

    void cleanup() { m_h.reset(); }

    void aNewDraftForADay()
    {
        const ReminderDraft d = model().makeReminderDraft(utc::instant(2025, 6, 12));
        QCOMPARE(d.calendarIdentifier, m_default);
        // The day comes in as 00:00 UTC, which is 02:00 in Oslo; the draft takes the civil day
        // from it and sets 09:00 there, that is 07:00 UTC.
        QCOMPARE(d.dueDate, local(2025, 6, 12, 9)); // 09:00 of the civil day
        QVERIFY(d.hasDueDate);
        QVERIFY(!d.hasTime);
        QVERIFY(d.title.isEmpty());
        QCOMPARE(d.priority, ReminderPriority::none);
        QCOMPARE(d.alert, ReminderAlert::atDueTime);
        const Instant exact = utc::instant(2025, 6, 12, 13, 20);
        // With the second argument true the instant is kept as it is: 13:20 UTC stays 15:20 in
        // Oslo rather than becoming 09:00.
        QCOMPARE(model().makeReminderDraft(exact, true).dueDate, exact);
    }

    void theListOfANewDraft()
    {
        // The default list stays the default but can no longer be written to, so the draft has to
        // look for another.
        StoreCalendar readOnly = *m_h->memory.calendarWithIdentifier(m_default);
        readOnly.allowsContentModifications = false;
        m_h->memory.putCalendar(readOnly);
        m_h->memory.putCalendar(calendarNamed(QStringLiteral("z"), QStringLiteral("Zoo"), EntityType::reminder));
        m_h->memory.putCalendar(calendarNamed(QStringLiteral("e"), QStringLiteral("errands"), EntityType::reminder));
        // "errands" comes before "Zoo" although Zoo was added first and a plain character order
        // would put the capital Z ahead of the small e.
        QCOMPARE(model().makeReminderDraft(utc::instant(2025, 6, 12)).calendarIdentifier, QStringLiteral("e"));
        m_h->memory.setDefaultCalendar(EntityType::reminder, QStringLiteral("z"));
        // A writable default wins over the order of the titles.
        QCOMPARE(model().makeReminderDraft(utc::instant(2025, 6, 12)).calendarIdentifier, QStringLiteral("z"));

        // Only the read-only list is left. The draft is still made, with an empty list identifier,
        // and the refusal waits until it is saved.
        m_h->memory.removeCalendar(QStringLiteral("z"));
        m_h->memory.removeCalendar(QStringLiteral("e"));
        const ReminderDraft none = draftTitled(QStringLiteral("Buy milk"));
        QCOMPARE(none.calendarIdentifier, QString());
        QCOMPARE(errorText(model().saveReminder(none)),
                 std::optional<QString>(QStringLiteral("Choose a writable reminder list.")));
    }

    void refusalsInOrder()
    {
        // Two faults at once, a blank title and an unknown list: the title must be the one
        // reported. The next two drafts have one fault each, so the order between list and date is
        // not tested here.
        ReminderDraft emptyNoList = draftTitled(QStringLiteral(" \n"));
        emptyNoList.calendarIdentifier = QStringLiteral("nowhere");
        ReminderDraft noList = draftTitled(QStringLiteral("Buy milk"));
        noList.calendarIdentifier = QStringLiteral("nowhere");
        ReminderDraft badDate = draftTitled(QStringLiteral("Buy milk"));
        // Not a number gives an instant that is no point in time, while the title and the list are
        // in order.
        badDate.dueDate = instantFromUnixSeconds(std::numeric_limits<double>::quiet_NaN());

        QCOMPARE(errorText(model().saveReminder(emptyNoList)), std::optional<QString>(QStringLiteral("Enter a reminder title.")));
        QCOMPARE(errorText(model().saveReminder(noList)),
                 std::optional<QString>(QStringLiteral("Choose a writable reminder list.")));
        QCOMPARE(errorText(model().saveReminder(badDate)),
                 std::optional<QString>(QStringLiteral("Choose a valid due date and time.")));

        // Access is tested first, and read again on every save.
        m_h->memory.setAuthorizationStatus(EntityType::reminder, AuthorizationStatus::writeOnly);
        // The same draft was refused for its title a moment ago. Being allowed to write only does
        // not count as access to reminders.
        QCOMPARE(errorText(model().saveReminder(emptyNoList)),
                 std::optional<QString>(QStringLiteral("Reminder access is not authorized.")));
        // The refused save also leaves the status it has just read in the model, without a
        // refresh.
        QCOMPARE(model().reminderAuthorization(), AuthorizationStatus::writeOnly);
        QVERIFY(m_h->memory.savedReminders.empty());
    }

    void aDatedReminderSelectsItsDay()
    {
        // Starts on another day, so that the save has to move the selection; settling first keeps
        // this move out of the count below.
        model().setSelectedDate(utc::instant(2025, 6, 12));
        m_h->settle();
        ReminderDraft d = model().makeReminderDraft(utc::instant(2025, 6, 20));
        d.title = QStringLiteral("  Buy milk\n");
        d.notes = QStringLiteral("  two litres\n");
        d.hasTime = true;
        // The due time is 14:37:45. The stored components stop at the minute, 14:37:00, and the
        // alert fifteen minutes earlier falls at 14:22:00.
        d.dueDate = local(2025, 6, 20, 14, 37) + Seconds(45);
        d.alert = ReminderAlert::fifteenMinutes;
        d.priority = ReminderPriority::high;
        const ReminderDraft before = d;
        QSignalSpy selected(&model(), &BrisvaneModel::selectedDateChanged);
        QVERIFY(model().saveReminder(d).ok());
        // Trimming happens on the way to the store: the caller's draft keeps its spaces and
        // seconds.
        QCOMPARE(d, before);
        QCOMPARE(selected.size(), 1);
        // The day's midnight UTC, not the 14:37 the reminder is due.
        QCOMPARE(model().selectedDate(), utc::instant(2025, 6, 20));
        QTRY_COMPARE(model().reminders(QStringLiteral("2025-06-20")).size(), 1);

        const StoreReminder saved = stored().front();
        QCOMPARE(saved.calendarIdentifier, m_default);
        QCOMPARE(saved.title, std::optional<QString>(QStringLiteral("Buy milk")));
        // Only the title is trimmed; the notes keep their spaces and line break.
        QCOMPARE(saved.notes, std::optional<QString>(QStringLiteral("  two litres\n")));
        QCOMPARE(saved.priority, 1);
        const DateComponents due{2025, 6, 20, 14, 37, 0, QStringLiteral("Europe/Oslo")};
        QCOMPARE(saved.dueDateComponents, std::optional(due));
        // The start is stored equal to the due time, zone included.
        QCOMPARE(saved.startDateComponents, std::optional(due));
        QCOMPARE(saved.alarms.size(), 1);
        QCOMPARE(saved.alarms.first().absoluteDate, std::optional(local(2025, 6, 20, 14, 22)));
    }

    void theSameDayStillRefreshes()
    {
        // Already on the reminder's day, so nothing about the date will change; the save must
        // announce the selection all the same and bring the new reminder in.
        model().setSelectedDate(utc::instant(2025, 6, 20));
        m_h->settle();
        QSignalSpy selected(&model(), &BrisvaneModel::selectedDateChanged);
        QVERIFY(model().saveReminder(draftTitled(QStringLiteral("Call Ann"))).ok());
        QCOMPARE(selected.size(), 1);
        QTRY_COMPARE(model().reminders(QStringLiteral("2025-06-20")).size(), 1);
        // The draft's 09:00 is only a placeholder: without hasTime the reminder is stored by its
        // day.
        QVERIFY(!model().reminders(QStringLiteral("2025-06-20")).first().hasTime);
    }

    void anUndatedReminderStaysPut()
    {
        const Instant day = model().selectedDate();
        ReminderDraft d = draftTitled(QStringLiteral("Someday"));
        d.hasDueDate = false;
        // A time and an alert mean nothing without a due date. Both are set to show that neither
        // leaves a trace in the stored reminder.
        d.hasTime = true;
        d.alert = ReminderAlert::oneHour;
        QSignalSpy selected(&model(), &BrisvaneModel::selectedDateChanged);
        QVERIFY(model().saveReminder(d).ok());
        QCOMPARE(selected.size(), 0);
        QCOMPARE(model().selectedDate(), day);
        QCOMPARE(m_h->memory.savedReminders.size(), 1u);
        const StoreReminder saved = m_h->memory.savedReminders.front();
        QCOMPARE(saved.title, std::optional<QString>(QStringLiteral("Someday")));
        QVERIFY(!saved.dueDateComponents);
        QVERIFY(!saved.startDateComponents);
        QVERIFY(saved.alarms.isEmpty());
        QVERIFY(!saved.notes);
    }

    void aRefusedCommitChangesNothing()
    {
        // Taken before the save, since the draft is due on 20 June and a successful save would
        // have moved the selection there.
        const Instant day = model().selectedDate();
        const CalendarStoreError failure{CalendarStoreErrorCode::storageFailure};
        m_h->memory.setCommitFailure(failure);
        const auto result = model().saveReminder(draftTitled(QStringLiteral("Buy milk")));
        QVERIFY(!result.ok());
        QCOMPARE(result.error(), (WriteError{failure}));
        QCOMPARE(model().selectedDate(), day);
        // Lifted before the store is read again, so that the list below shows what the failed
        // commit left.
        m_h->memory.setCommitFailure(std::nullopt);
        QVERIFY(stored().empty());
    }
};

QTEST_GUILESS_MAIN(ModelReminderCreationTest)
#include "tst_model_reminder_creation.moc"
