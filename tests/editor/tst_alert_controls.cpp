/*
 * Checks the functions behind the alert controls directly on an AdvancedEventEdit, without a model
 * or a view. choose() sets the alert choice and makes a first row when there is none, addAlert()
 * and removeAlert() change the list, and the text functions read a single AlertEdit or convert
 * what is typed. The last test hands the edit on to PreparedEventEdit::prepare, where a negative
 * count is refused.
 */
#include "editor/AlertControls.h"
#include "editor/PreparedEventEdit.h"

#include <QTest>

using namespace brisvane;
using namespace brisvane::alertcontrols;

namespace {

// The tests use this instant just as a base for differences in seconds, so no time zone plays a
// part in the results.
const Instant kStart = instantFromUnixSeconds(1'710'000'000);

// The date is the same for every row, as the wording depends on the timing and the minutes alone.
AlertEdit row(AlertTiming timing, double minutes) { return AlertEdit(timing, minutes, kStart); }

} // namespace

class AlertControlsTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Without stored alerts there is still one line, "None", so the section has something to show.
    // Stored lines pass through unchanged and in order.
    void keptLines()
    {
        QCOMPARE(keptAlertLines(EventAdvancedMetadata()), QStringList{"None"});
        EventAdvancedMetadata stored;
        stored.alerts = {QStringLiteral("15 minutes before"), QStringLiteral("At event time · open file")};
        QCOMPARE(keptAlertLines(stored), stored.alerts);
    }

    void choosingSetAlertsMakesOneRowOnce()
    {
        AdvancedEventEdit edit;
        choose(edit, AlertChoice::replace, kStart);
        QCOMPARE(edit.alerts.size(), 1);
        const AlertEdit first = edit.alerts.first();
        QCOMPARE(first.timing, AlertTiming::before);
        QCOMPARE(first.minutes, 15.0);
        // 15 minutes are 900 seconds, so the row's date and its minutes describe the same moment
        // from the beginning.
        QCOMPARE(first.date, kStart - Seconds(900));
        QCOMPARE(minutesText(first), "minutes before");

        choose(edit, AlertChoice::none, kStart);
        // The start is an hour later this time, but the row already exists and keeps its old date.
        // Making a fresh row here would lose what the user had entered.
        choose(edit, AlertChoice::replace, kStart + Seconds(3600));
        QCOMPARE(edit.alerts, QList<AlertEdit>{first});

        choose(edit, AlertChoice::keep, kStart);
        QCOMPARE(edit.alertChoice, AlertChoice::keep);
        QCOMPARE(edit.alerts, QList<AlertEdit>{first});
    }

    void addAndRemove()
    {
        AdvancedEventEdit edit;
        choose(edit, AlertChoice::replace, kStart);
        addAlert(edit, kStart);
        addAlert(edit, kStart);
        QCOMPARE(edit.alerts.size(), 3);
        // New rows have equal minutes, so the id is what tells them apart, and removeAlert needs
        // it to take out the right one.
        QVERIFY(edit.alerts[0].id != edit.alerts[1].id && edit.alerts[1].id != edit.alerts[2].id);
        QCOMPARE(edit.alerts[1].minutes, edit.alerts[0].minutes);

        const QList<AlertEdit> before = edit.alerts;
        removeAlert(edit, before[1].id);
        QCOMPARE(edit.alerts, (QList<AlertEdit>{before[0], before[2]}));

        removeAlert(edit, before[0].id);
        removeAlert(edit, before[2].id);
        QVERIFY(edit.alerts.isEmpty());
        QCOMPARE(edit.alertChoice, AlertChoice::replace);
    }

    // The singular is for exactly 1: both 0 and 1.5 take the plural. An alert with a date of its
    // own has no caption, even with its minutes at 1.
    void rowText_data()
    {
        QTest::addColumn<AlertEdit>("alert");
        QTest::addColumn<bool>("datePicker");
        QTest::addColumn<QString>("text");
        QTest::newRow("before") << row(AlertTiming::before, 15) << false << "minutes before";
        QTest::newRow("after") << row(AlertTiming::after, 15) << false << "minutes after";
        QTest::newRow("exactly one") << row(AlertTiming::before, 1) << false << "minute before";
        QTest::newRow("one and a half") << row(AlertTiming::after, 1.5) << false << "minutes after";
        QTest::newRow("zero") << row(AlertTiming::before, 0) << false << "minutes before";
        QTest::newRow("at date and time") << row(AlertTiming::absolute, 1) << true << "";
    }

    void rowText()
    {
        QFETCH(AlertEdit, alert);
        QFETCH(bool, datePicker);
        QFETCH(QString, text);
        QCOMPARE(editsDate(alert), datePicker);
        QCOMPARE(minutesText(alert), text);
    }

    // Switching timing keeps both values; a negative count is the save's to refuse.
    void minutesField_data()
    {
        QTest::addColumn<QString>("locale");
        QTest::addColumn<QString>("text");
        QTest::addColumn<std::optional<double>>("minutes");
        QTest::newRow("whole") << "C"
                               << "15" << std::optional<double>(15);
        // The save checks these, not the field.
        QTest::newRow("negative") << "C"
                                  << "-5" << std::optional<double>(-5);
        QTest::newRow("fraction") << "C"
                                  << "2.5" << std::optional<double>(2.5);
        QTest::newRow("decimal comma") << "de_DE"
                                       << "2,5" << std::optional<double>(2.5);
        QTest::newRow("not a number") << "C"
                                      << "soon" << std::optional<double>();
        // An empty field is no value rather than 0, which would mean an alert at the event time.
        QTest::newRow("empty") << "C"
                               << "" << std::optional<double>();
    }

    void minutesField()
    {
        QFETCH(QString, locale);
        QFETCH(QString, text);
        QFETCH(std::optional<double>, minutes);
        QCOMPARE(parsedMinutes(text, QLocale(locale)), minutes);
        // An accepted text has to come back the same in its own locale, so "2,5" keeps its comma
        // and 15 gets no decimals.
        if (minutes)
            QCOMPARE(minutesFieldText(*minutes, QLocale(locale)), text);
    }

    void timingSwitchKeepsValuesAndSaveChecks()
    {
        AdvancedEventEdit edit;
        choose(edit, AlertChoice::replace, kStart);
        // A reference into the list, so the changes below land in the edit that prepare()
        // receives. Adding or removing rows while it is held could leave it dangling.
        AlertEdit &alert = edit.alerts.first();
        alert.timing = AlertTiming::absolute;
        QCOMPARE(alert.date, kStart - Seconds(900));
        alert.timing = AlertTiming::after;
        QCOMPARE(alert.minutes, 15.0);
        QCOMPARE(minutesText(alert), "minutes after");

        alert.minutes = -5;
        // The end is an hour after the start, so the times are in order and the error checked
        // below comes from the -5 minutes.
        const auto prepared = PreparedEventEdit::prepare(kStart, kStart + Seconds(3600), false, QString(), edit, std::nullopt, 0);
        QVERIFY(!prepared);
        QCOMPARE(prepared.error(), CalendarSaveError::invalidAlert);
    }
};

QTEST_MAIN(AlertControlsTest)
#include "tst_alert_controls.moc"
