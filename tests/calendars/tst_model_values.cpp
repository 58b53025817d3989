// The event and reminder values with their detail texts, the reminder draft with its
// choices, and the preparation of a draft for the store. Runs in Oslo, in US English.
#include "calendars/CalendarEvent.h"
#include "calendars/ReminderDraft.h"
#include "core/DayKeys.h"
#include "support/StoreValues.h"

#include <QTest>
#include <cmath>

using namespace brisvane;
using namespace brisvane::testing;

// The macro has to stand at global scope, ahead of the first use of the type in a test column,
// hence the fully qualified name. preparedAlarms passes its alerts through QVariant this way.
Q_DECLARE_METATYPE(brisvane::ReminderAlert)

namespace {

// Builds test instants from Oslo wall-clock time. The calendar's result is dereferenced without a
// check, so pass only dates and times that it can turn into an instant.
Instant oslo(int year, int month, int day, int hour = 0, int minute = 0, int second = 0)
{
    return *CivilCalendar(QTimeZone("Europe/Oslo")).instant(CivilDate{year, month, day}, hour, minute, second);
}

// The fields are filled by position, so a member inserted into CalendarEvent shifts the ones after
// it. "Home" is the text the detail line shows after the dot, and the empty braces at the end
// leave the metadata at its default, which eventEquality relies on.
CalendarEvent dinner(Instant start, Instant end, bool allDay)
{
    return CalendarEvent{QStringLiteral("E1"),
                         QStringLiteral("Dinner"),
                         start,
                         end,
                         allDay,
                         QColor(Qt::red),
                         std::nullopt,
                         QStringLiteral("Home"),
                         QStringLiteral("cal"),
                         true,
                         {},
                         {},
                         {}};
}

// A wall-clock time in the current locale's short style.
QString clock(int hour, int minute) { return QLocale().toString(QTime(hour, minute), QLocale::ShortFormat); }

// The due time carries 45 seconds on purpose. Preparation is expected to cut them, so 14:37:45
// must come out as 14:37:00 in the components and in the alarm.
ReminderDraft timedDraft(ReminderAlert alert)
{
    ReminderDraft d;
    d.title = QStringLiteral("Call");
    d.dueDate = oslo(2025, 6, 20, 14, 37, 45);
    d.hasTime = true;
    d.alert = alert;
    return d;
}

} // namespace

class ModelValuesTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Has to run before the tests, since both clock() and the detail texts read the default
    // locale. With another locale the literal "9:30" and "PM" checks below would not hold.
    void initTestCase() { QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates)); }

    void eventDetailText()
    {
        // Past midnight: the two local clock times and no dates.
        const QString text = dinner(oslo(2025, 6, 20, 21, 30), oslo(2025, 6, 21, 1, 15), false).detailText();
        // The expected text is built with the same locale call the value is compared against. The
        // two checks after it pin the result to a 12-hour clock, and they look for "9:30" and "PM"
        // apart so that the kind of space between them does not matter.
        QCOMPARE(text, clock(21, 30) + QStringLiteral(" \u2013 ") + clock(1, 15) + QStringLiteral(" \u00B7 Home"));
        QVERIFY(text.startsWith(QStringLiteral("9:30")));
        QVERIFY(text.contains(QStringLiteral("PM")));
        // Three days long, yet the text is the same as for a single day: an all-day event names
        // neither dates nor length.
        QCOMPARE(dinner(oslo(2025, 6, 20), oslo(2025, 6, 23), true).detailText(), QStringLiteral("All day \u00B7 Home"));
    }

    void reminderDetailText()
    {
        CalendarReminder r{QStringLiteral("R1"), QStringLiteral("Call"),   oslo(2025, 6, 20, 9, 5), true,
                           QColor(Qt::blue),     QStringLiteral("Errands")};
        QCOMPARE(r.detailText(), clock(9, 5) + QStringLiteral(" \u00B7 Errands \u00B7 opens Reminders"));
        // The due instant still says 09:05. Only the flag decides whether the time is shown.
        r.hasTime = false;
        QCOMPARE(r.detailText(), QStringLiteral("All day \u00B7 Errands \u00B7 opens Reminders"));
    }

    void eventEquality()
    {
        const CalendarEvent plain = dinner(oslo(2025, 6, 20, 9), oslo(2025, 6, 20, 10), false);
        CalendarEvent withMetadata = plain;
        QCOMPARE(withMetadata, plain); // made without metadata: the empty metadata
        QCOMPARE(plain.advancedMetadata.availability, QStringLiteral("Not specified"));
        // One alert text is the sole difference here, so this shows that equality reaches into the
        // metadata.
        withMetadata.advancedMetadata.alerts = {QStringLiteral("15 minutes before")};
        QVERIFY(withMetadata != plain);
        // Same id, same title, other day. Values are compared by content, so a matching id alone
        // must not make two of them equal.
        CalendarEvent nextDay = plain;
        nextDay.start = oslo(2025, 6, 21, 9);
        nextDay.end = oslo(2025, 6, 21, 10);
        QCOMPARE(nextDay.id, plain.id);
        QVERIFY(nextDay != plain);
    }

    void priorityChoices()
    {
        // Only exact numbers are taken. 2 and 3 lie between high (1) and medium (5) and are
        // refused rather than rounded to a neighbour, as are values outside the range.
        QCOMPARE(reminderPriority::fromNumber(5), std::optional(ReminderPriority::medium));
        for (int raw : {2, 3, 10, -1})
            QVERIFY(!reminderPriority::fromNumber(raw));
        QList<int> raws;
        QStringList titles;
        for (ReminderPriority p : reminderPriority::allValues()) {
            raws << static_cast<int>(p);
            titles << reminderPriority::title(p);
        }
        // Pins both the order of the choices and the stored numbers. Apart from 0 for none, a
        // smaller number means a higher priority, so the list does not run from low to high.
        QCOMPARE(raws, (QList<int>{0, 1, 5, 9}));
        QCOMPARE(titles, (QStringList{"None", "High", "Medium", "Low"}));
    }

    void alertChoices()
    {
        QStringList labels;
        // Seconds relative to the due time, negative when earlier: 5 minutes before is -300. An
        // empty optional means no alarm, which must stay distinct from 0.0, an alarm at the due
        // time itself.
        QList<std::optional<double>> offsets;
        for (ReminderAlert a : reminderAlert::allValues()) {
            labels << reminderAlert::toString(a);
            offsets << reminderAlert::offset(a);
        }
        QCOMPARE(
            labels,
            (QStringList{"None", "At due time", "5 minutes before", "15 minutes before", "30 minutes before", "1 hour before"}));
        QCOMPARE(offsets, (QList<std::optional<double>>{std::nullopt, 0.0, -300.0, -900.0, -1800.0, -3600.0}));
        QCOMPARE(reminderAlert::fromString(QStringLiteral("At due time")), std::optional(ReminderAlert::atDueTime));
        // Texts are matched exactly: a different case or a trailing blank yields nothing instead
        // of a near match.
        QVERIFY(!reminderAlert::fromString(QStringLiteral("at due time")));
        QVERIFY(!reminderAlert::fromString(QStringLiteral("At due time ")));
    }

    void draftIdentity()
    {
        ReminderDraft draft;
        // Set by hand so that the twin below can share the very same instant. Then nothing but the
        // id is left to tell the two apart.
        draft.dueDate = oslo(2025, 6, 20);
        QVERIFY(draft.title.isEmpty());
        QVERIFY(draft.calendarIdentifier.isEmpty());
        QVERIFY(draft.hasDueDate);
        QVERIFY(!draft.hasTime);
        QCOMPARE(draft.priority, ReminderPriority::none);
        QCOMPARE(draft.alert, ReminderAlert::atDueTime);
        // A copy takes the id along and so equals its source until a field changes.
        ReminderDraft copy = draft;
        QCOMPARE(copy, draft);
        copy.alert = ReminderAlert::none;
        QVERIFY(copy != draft);
        ReminderDraft twin;
        twin.dueDate = draft.dueDate;
        QVERIFY(twin != draft); // a fresh id each
    }

    void preparedTexts()
    {
        ReminderDraft d;
        d.dueDate = oslo(2025, 6, 20);
        // Blanks, line breaks and tabs count as empty, so this title is refused even though the
        // string has characters.
        d.title = QStringLiteral(" \n\t");
        QCOMPARE(PreparedReminder::prepare(d).error(), ReminderSaveError::emptyTitle);
        d.title = QStringLiteral("  Buy milk\n");
        // Title and notes are treated differently. The title loses its outer blanks, while notes
        // are dropped when wholly blank and otherwise kept character by character, as the last
        // check of this test shows.
        d.notes = QStringLiteral(" \n ");
        d.priority = ReminderPriority::low;
        auto prepared = PreparedReminder::prepare(d);
        QCOMPARE(prepared->title, QStringLiteral("Buy milk"));
        QVERIFY(!prepared->notes);
        QCOMPARE(prepared->priority, 9);
        d.notes = QStringLiteral("\n two litres ");
        QCOMPARE(PreparedReminder::prepare(d)->notes, std::optional<QString>(QStringLiteral("\n two litres ")));
    }

    void preparedDates()
    {
        // The alert stays at the due time, so the missing alarm can only come from the missing
        // time. The components must then hold the day alone.
        ReminderDraft dateOnly = timedDraft(ReminderAlert::atDueTime);
        dateOnly.hasTime = false;
        const auto day = PreparedReminder::prepare(dateOnly);
        QCOMPARE(day->dueDateComponents, std::optional(dayComponents(2025, 6, 20)));
        QVERIFY(!day->alarmDate); // no time, no alarm, whatever the alert

        ReminderDraft undated = timedDraft(ReminderAlert::oneHour);
        // hasTime and the one-hour alert are still set. Without a due date both are without
        // effect, and preparation succeeds with neither components nor alarm.
        undated.hasDueDate = false;
        undated.dueDate = instantFromUnixSeconds(NAN); // not looked at
        const auto none = PreparedReminder::prepare(undated);
        QVERIFY(!none->dueDateComponents);
        QVERIFY(!none->alarmDate);

        ReminderDraft broken = timedDraft(ReminderAlert::none);
        // Unlike the undated draft, this one uses its date, so a value that is not finite is
        // refused. The alert is none, which ties the error to the date and not to the alarm.
        broken.dueDate = instantFromUnixSeconds(INFINITY);
        QCOMPARE(PreparedReminder::prepare(broken).error(), ReminderSaveError::invalidDate);

        // The components are Gregorian in the calendar's zone, whatever zone the draft came from.
        const auto tokyo = PreparedReminder::prepare(timedDraft(ReminderAlert::none), CivilCalendar(QTimeZone("Asia/Tokyo")));
        // 14:37 in Oslo in June is 12:37 UTC and 21:37 in Tokyo. The day stays the 20th, the 45
        // seconds are gone and the zone's name goes along with the components.
        QCOMPARE(tokyo->dueDateComponents, std::optional(DateComponents{2025, 6, 20, 21, 37, 0, QStringLiteral("Asia/Tokyo")}));
    }

    void preparedAlarms_data()
    {
        QTest::addColumn<ReminderAlert>("alert");
        QTest::addColumn<std::optional<Instant>>("alarm");
        QTest::newRow("none") << ReminderAlert::none << std::optional<Instant>();
        QTest::newRow("at due time") << ReminderAlert::atDueTime << std::optional(oslo(2025, 6, 20, 14, 37));
        // Counted back from the full minute: 14:37:00 less 900 seconds is 14:22:00. Counting from
        // the draft's own 14:37:45 would give 14:22:45.
        QTest::newRow("15 minutes") << ReminderAlert::fifteenMinutes << std::optional(oslo(2025, 6, 20, 14, 22));
        QTest::newRow("1 hour") << ReminderAlert::oneHour << std::optional(oslo(2025, 6, 20, 13, 37));
    }

    void preparedAlarms()
    {
        QFETCH(ReminderAlert, alert);
        QFETCH(std::optional<Instant>, alarm);
        const auto prepared = PreparedReminder::prepare(timedDraft(alert), CivilCalendar(QTimeZone("Europe/Oslo")));
        QCOMPARE(prepared->dueDateComponents,
                 std::optional(DateComponents{2025, 6, 20, 14, 37, 0, QStringLiteral("Europe/Oslo")}));
        QCOMPARE(prepared->alarmDate, alarm);

        StoreReminder reminder;
        // Two alarms from before, so that apply() must replace the list. Appending would leave
        // three for a timed alert and two for none, where the size check below wants one and zero.
        reminder.alarms = {relativeAlarm(-60), relativeAlarm(-120)};
        prepared->apply(reminder);
        QCOMPARE(reminder.title, std::optional<QString>(QStringLiteral("Call")));
        // The start gets the same components as the due date, not only the due date itself.
        QCOMPARE(reminder.startDateComponents, prepared->dueDateComponents);
        QCOMPARE(reminder.dueDateComponents, prepared->dueDateComponents);
        QCOMPARE(reminder.alarms.size(), alarm ? 1 : 0);
        if (alarm)
            QCOMPARE(reminder.alarms.first().absoluteDate, alarm);
    }
};

// A core application is enough here, as QColor values need no GUI.
QTEST_GUILESS_MAIN(ModelValuesTest)
#include "tst_model_values.moc"
