// The reminder form over a draft the model made, with the model's writable lists.
#include "CalendarViewFixture.h"
#include "ModelCoreFixture.h"

#include "calendars/views/ReminderEditorRules.h"
#include "calendars/views/ReminderEditorState.h"

#include <QtQml/qqmlextensionplugin.h>

Q_IMPORT_QML_PLUGIN(BrisvanePlugin)

using namespace brisvane;
using namespace brisvane::testing;

namespace {

StoreCalendar list(const QString &id, bool writable)
{
    StoreCalendar c = calendarNamed(id, id.toUpper(), EntityType::reminder);
    c.allowsContentModifications = writable;
    return c;
}

QStringList comboTexts(QObject *combo)
{
    QStringList out;
    const int count = combo->property("count").toInt();
    for (int i = 0; i < count; ++i) {
        QString text;
        QMetaObject::invokeMethod(combo, "textAt", Q_RETURN_ARG(QString, text), Q_ARG(int, i));
        out << text;
    }
    return out;
}

} // namespace

class ReminderEditorViewTest : public QObject
{
    Q_OBJECT

    std::unique_ptr<CoreHarness> m_h;
    std::unique_ptr<ReminderEditorState> m_editor;
    std::unique_ptr<ViewHarness> m_view;

    void show(std::vector<StoreCalendar> calendars, bool hasTime = false)
    {
        m_editor = std::make_unique<ReminderEditorState>();
        m_editor->setCalendar(m_h->model().calendar());
        m_editor->setCalendars(std::move(calendars));
        m_editor->setDraft(m_h->model().makeReminderDraft(utc::instant(2025, 6, 12), hasTime));
        m_view = std::make_unique<ViewHarness>();
        QVERIFY(m_view->load(QStringLiteral("ReminderEditorView.qml"),
                             {{QStringLiteral("editor"), QVariant::fromValue(m_editor.get())}}, QSize(380, 520)));
    }

    QObject *control(const char *identifier) { return m_view->find(QLatin1String(identifier)); }

private Q_SLOTS:
    void init()
    {
        m_h = std::make_unique<CoreHarness>();
        m_h->grantAll();
        m_h->make();
    }

    void cleanup()
    {
        m_view.reset();
        m_editor.reset();
        m_h.reset();
    }

    void canSave_data()
    {
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("list");
        QTest::addColumn<bool>("expected");
        QTest::newRow("title and writable list") << QStringLiteral("Buy milk") << QStringLiteral("home") << true;
        QTest::newRow("blank title") << QStringLiteral(" \n\t ") << QStringLiteral("home") << false;
        QTest::newRow("list not offered") << QStringLiteral("Buy milk") << QStringLiteral("gone") << false;
        QTest::newRow("read-only list") << QStringLiteral("Buy milk") << QStringLiteral("shared") << false;
        QTest::newRow("no list") << QStringLiteral("Buy milk") << QString() << false;
    }

    void canSave()
    {
        QFETCH(QString, title);
        QFETCH(QString, list);
        QFETCH(bool, expected);
        ReminderDraft draft;
        draft.title = title;
        draft.calendarIdentifier = list;
        draft.hasDueDate = false; // the due date plays no part
        QCOMPARE(reminderCanSave(draft, {::list(QStringLiteral("home"), true), ::list(QStringLiteral("shared"), false)}), expected);
    }

    void listRows()
    {
        using Rows = std::vector<ReminderListRow>;
        QCOMPARE(reminderListRows({}), (Rows{{QStringLiteral("No writable lists"), QString()}}));
        QCOMPARE(reminderListRows({list(QStringLiteral("a"), false), list(QStringLiteral("b"), true)}),
                 (Rows{{QStringLiteral("B"), QStringLiteral("b")}}));
        QCOMPARE(reminderListRows({list(QStringLiteral("a"), false)}), Rows{});
    }

    void showsTheDraftAndOffersSavingOnlyWithATitle()
    {
        show(m_h->model().writableReminderCalendars());
        QObject *title = control("mac-reminder-title");
        QCOMPARE(title->property("placeholderText").toString(), QStringLiteral("Reminder title"));
        QVERIFY(title->property("activeFocus").toBool());
        QCOMPARE(comboTexts(control("mac-reminder-list")), QStringList{"Reminders"});
        QCOMPARE(control("mac-reminder-list")->property("currentIndex").toInt(), 0);
        QVERIFY(control("mac-reminder-has-date")->property("checked").toBool());
        QCOMPARE(m_view->text(QStringLiteral("mac-reminder-date")), QStringLiteral("2025-06-12"));
        QVERIFY(!control("mac-reminder-has-time")->property("checked").toBool());
        QVERIFY(!m_view->shows(QStringLiteral("mac-reminder-time")));
        QVERIFY(!m_view->shows(QStringLiteral("mac-reminder-alert")));
        QCOMPARE(comboTexts(control("mac-reminder-priority")), (QStringList{"None", "High", "Medium", "Low"}));
        QVERIFY(!m_view->shows(QStringLiteral("mac-reminder-error")));

        QSignalSpy saves(m_editor.get(), &ReminderEditorState::saveRequested);
        QSignalSpy cancels(m_editor.get(), &ReminderEditorState::cancelRequested);
        QVERIFY(!m_view->enabled(QStringLiteral("mac-reminder-save")));
        m_view->type(QStringLiteral("   "));
        QVERIFY(!m_view->enabled(QStringLiteral("mac-reminder-save")));
        m_view->key(Qt::Key_Return); // nothing while disabled
        QCOMPARE(saves.size(), 0);

        m_view->type(QStringLiteral("Buy milk"));
        QCOMPARE(m_editor->draft().title, QStringLiteral("   Buy milk"));
        QVERIFY(m_view->enabled(QStringLiteral("mac-reminder-save")));
        m_view->key(Qt::Key_Return);
        QCOMPARE(saves.size(), 1);
        m_view->key(Qt::Key_Escape);
        QCOMPARE(cancels.size(), 1);

        // The host saves the draft the form edited.
        QVERIFY(m_h->model().saveReminder(m_editor->draft()).ok());
        QCOMPARE(m_h->memory.savedReminders.back().title, QStringLiteral("Buy milk"));
    }

    void timeAndAlertFollowTheSwitches()
    {
        show(m_h->model().writableReminderCalendars(), true);
        QVERIFY(m_view->shows(QStringLiteral("mac-reminder-time")));
        QVERIFY(m_view->shows(QStringLiteral("mac-reminder-alert")));
        QCOMPARE(comboTexts(control("mac-reminder-alert")),
                 (QStringList{"None", "At due time", "5 minutes before", "15 minutes before", "30 minutes before", "1 hour before"}));
        QCOMPARE(control("mac-reminder-alert")->property("currentIndex").toInt(), 1);

        // The date and the time edit the one due date.
        m_view->item(QStringLiteral("mac-reminder-time"))->forceActiveFocus();
        m_view->key(Qt::Key_A, Qt::ControlModifier);
        m_view->type(QStringLiteral("07:45"));
        m_view->key(Qt::Key_Tab);
        m_view->item(QStringLiteral("mac-reminder-date"))->forceActiveFocus();
        m_view->key(Qt::Key_A, Qt::ControlModifier);
        m_view->type(QStringLiteral("2025-07-01"));
        m_view->key(Qt::Key_Tab);
        QCOMPARE(m_editor->draft().dueDate, local(2025, 7, 1, 7, 45));

        QMetaObject::invokeMethod(control("mac-reminder-alert"), "activated", Q_ARG(int, 5));
        QCOMPARE(m_editor->draft().alert, ReminderAlert::oneHour);

        // Off hides the date, time and alert; on again shows what was chosen.
        m_view->click(m_view->item(QStringLiteral("mac-reminder-has-date")));
        QVERIFY(!m_editor->draft().hasDueDate);
        QVERIFY(!m_view->shows(QStringLiteral("mac-reminder-date")));
        QVERIFY(!m_view->shows(QStringLiteral("mac-reminder-has-time")));
        QVERIFY(!m_view->shows(QStringLiteral("mac-reminder-alert")));
        m_view->click(m_view->item(QStringLiteral("mac-reminder-has-date")));
        QCOMPARE(m_view->text(QStringLiteral("mac-reminder-date")), QStringLiteral("2025-07-01"));
        QCOMPARE(m_view->text(QStringLiteral("mac-reminder-time")), QStringLiteral("07:45"));
        QCOMPARE(control("mac-reminder-alert")->property("currentIndex").toInt(), 5);

        m_view->click(m_view->item(QStringLiteral("mac-reminder-has-time")));
        QVERIFY(!m_view->shows(QStringLiteral("mac-reminder-time")));
        QVERIFY(!m_view->shows(QStringLiteral("mac-reminder-alert")));
        QVERIFY(m_view->shows(QStringLiteral("mac-reminder-date")));
    }

    void withoutWritableListsItCannotSave()
    {
        show({});
        QCOMPARE(comboTexts(control("mac-reminder-list")), QStringList{"No writable lists"});
        m_view->type(QStringLiteral("Buy milk"));
        QVERIFY(!m_view->enabled(QStringLiteral("mac-reminder-save")));
        // A list id that names none of the offered lists: still nothing to save into.
        m_editor->setCalendars({list(QStringLiteral("shared"), false)});
        QVERIFY(!m_view->enabled(QStringLiteral("mac-reminder-save")));
    }

    void anErrorTextEvenEmptyAddsItsRow()
    {
        show(m_h->model().writableReminderCalendars());
        m_editor->setErrorMessage(QString());
        QVERIFY(m_view->shows(QStringLiteral("mac-reminder-error")));
        m_editor->setErrorMessage(QStringLiteral("Choose a valid due date and time."));
        QCOMPARE(m_view->text(QStringLiteral("mac-reminder-error")), QStringLiteral("Choose a valid due date and time."));
        m_editor->setErrorMessage(std::nullopt);
        QVERIFY(!m_view->shows(QStringLiteral("mac-reminder-error")));
    }
};

QTEST_MAIN(ReminderEditorViewTest)
#include "tst_reminder_editor_view.moc"
