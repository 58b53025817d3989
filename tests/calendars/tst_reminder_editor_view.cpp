// The reminder form over a draft the model made, with the model's writable lists.
#include "ModelCoreFixture.h"
#include "support/TabWalk.h"
#include "support/ViewHarness.h"

#include "calendars/views/ReminderEditorModel.h"
#include "calendars/views/ReminderEditorRules.h"
#include "core/views/DatePickerModel.h"

#include <QGuiApplication>
#include <QPalette>
#include <QScopeGuard>
#include <QtMath>
#include <QtQml/qqmlextensionplugin.h>

// Runs the reminder form in a real window, sends it clicks and keys, and checks what reaches the
// editor's draft and signals, and what is drawn. For the form's tests show() builds an editor over
// a draft from the harness's model and loads the QML form on it. Edits go from the form into that
// draft, while saving and cancelling come out only as signals, so a test that wants a saved
// reminder passes the draft to the model itself. Two tests skip the form and call the list and
// saving rules directly. The import links the statically built QML plugin, which nothing else here
// refers to.
Q_IMPORT_QML_PLUGIN(BrisvanePlugin)

using namespace brisvane;
using namespace brisvane::testing;

namespace {

// The title is the id in capitals, so a test can tell which of the two a row shows: "b" must
// appear as "B".
StoreCalendar list(const QString &id, bool writable)
{
    StoreCalendar c = calendarNamed(id, id.toUpper(), EntityType::reminder);
    c.allowsContentModifications = writable;
    return c;
}

// Asks the combo box for the text of each row through textAt, so the result is what the user
// reads, whatever model or text role lies behind it.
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
    // The loaded form holds a plain pointer to this editor, so it has to outlive m_view.
    std::unique_ptr<ReminderEditorModel> m_editor;
    std::unique_ptr<ViewHarness> m_view;

    // Builds the editor completely before the form is loaded, so the form's first bindings already
    // see the lists and the draft. With hasTime false the draft is due on 12 June 2025 with no
    // time shown; with true the time and alert rows are there too. Tests that spy on signals do so
    // after this call, and so count only what happens from then on.
    void show(std::vector<StoreCalendar> calendars, bool hasTime = false)
    {
        m_editor = std::make_unique<ReminderEditorModel>();
        m_editor->setCalendar(m_h->model().calendar());
        m_editor->setCalendars(std::move(calendars));
        m_editor->setDraft(m_h->model().makeReminderDraft(utc::instant(2025, 6, 12), hasTime));
        m_view = std::make_unique<ViewHarness>();
        QVERIFY(m_view->load(QStringLiteral("ReminderEditorView.qml"),
                             {{QStringLiteral("editor"), QVariant::fromValue(m_editor.get())}}, QSize(380, 520)));
    }

    QObject *control(const char *identifier) { return m_view->find(QLatin1String(identifier)); }

    // Finds a day cell by its ISO date, not by its place in the grid, so it also reaches days of a
    // neighbouring month that the grid shows.
    QQuickItem *day(const char *iso) { return m_view->item(QStringLiteral("datePickerDay ") + QLatin1String(iso)); }
    bool pickerOpen() { return control("mac-reminder-date")->property("opened").toBool(); }
    // Reads the day marked in the picker's own model. The draft keeps its old day until one is
    // chosen, so moves by arrow key can only be seen here.
    QString pickerSelection() { return m_view->find(QStringLiteral("datePickerModel"))->property("selectedDay").toString(); }

    // The picker has to be closed when this is called, since a click on the field while it is open
    // closes it. Waits for the popup to report itself open and then for its title to show, so that
    // the clicks and keys that follow land in the month.
    void openPicker()
    {
        m_view->click(m_view->item(QStringLiteral("mac-reminder-date")));
        QTRY_VERIFY(pickerOpen());
        QTRY_VERIFY(m_view->shows(QStringLiteral("datePickerTitle")));
    }

    // The draft as the typed ISO day left it.
    ReminderDraft typed(const QString &isoDay)
    {
        // A second editor with the same calendar and a copy of the draft takes the typed day, so
        // m_editor stays as it was. A day picked in the form can then be compared with the same
        // day typed.
        ReminderEditorModel field;
        field.setCalendar(m_h->model().calendar());
        field.setDraft(m_editor->draft());
        field.setDueDateText(isoDay);
        return field.draft();
    }

private Q_SLOTS:
    // Each test, and each data row, gets a new harness, so savedReminders.back() can only be a
    // reminder saved by the test that is running.
    void init()
    {
        m_h = std::make_unique<CoreHarness>();
        m_h->grantAll();
        m_h->make();
    }

    void cleanup()
    {
        // The form goes first because its bindings still point at the editor; the editor goes
        // before the harness that gave it its calendar, lists and draft.
        m_view.reset();
        m_editor.reset();
        m_h.reset();
    }

    // The first row is the one that may be saved. The others each spoil one thing, so a failure
    // names the condition that broke.
    void canSave_data()
    {
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("list");
        QTest::addColumn<bool>("expected");
        QTest::newRow("title and writable list") << QStringLiteral("Buy milk") << QStringLiteral("home") << true;
        // White space alone counts as no title, line breaks and tabs included.
        QTest::newRow("blank title") << QStringLiteral(" \n\t ") << QStringLiteral("home") << false;
        // "gone" is in neither list the test passes, while "shared" in the next row is passed but
        // is read-only.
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
        // The leading :: is needed: the fetched column named list hides the helper function of the
        // same name.
        QCOMPARE(reminderCanSave(draft, {::list(QStringLiteral("home"), true), ::list(QStringLiteral("shared"), false)}),
                 expected);
    }

    void listRows()
    {
        using Rows = std::vector<ReminderListRow>;
        // The placeholder row, with an empty id, stands for having been given no lists at all.
        // Lists that are all read-only give no rows instead, as the last check here shows.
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
        // The title already has the keyboard, which is why the typing below needs no click first.
        QVERIFY(title->property("activeFocus").toBool());
        QCOMPARE(comboTexts(control("mac-reminder-list")), QStringList{"Reminders"});
        QCOMPARE(control("mac-reminder-list")->property("currentIndex").toInt(), 0);
        QVERIFY(control("mac-reminder-has-date")->property("checked").toBool());
        QCOMPARE(m_view->text(QStringLiteral("mac-reminder-date")), QStringLiteral("Jun 12, 2025"));
        QVERIFY(!control("mac-reminder-has-time")->property("checked").toBool());
        // A draft without a time shows neither the time nor the alert.
        QVERIFY(!m_view->shows(QStringLiteral("mac-reminder-time")));
        QVERIFY(!m_view->shows(QStringLiteral("mac-reminder-alert")));
        QCOMPARE(comboTexts(control("mac-reminder-priority")), (QStringList{"None", "High", "Medium", "Low"}));
        QVERIFY(!m_view->shows(QStringLiteral("mac-reminder-error")));

        QSignalSpy saves(m_editor.get(), &ReminderEditorModel::saveRequested);
        QSignalSpy cancels(m_editor.get(), &ReminderEditorModel::cancelRequested);
        QVERIFY(!m_view->enabled(QStringLiteral("mac-reminder-save")));
        m_view->type(QStringLiteral("   "));
        QVERIFY(!m_view->enabled(QStringLiteral("mac-reminder-save")));
        m_view->key(Qt::Key_Return); // nothing while disabled
        QCOMPARE(saves.size(), 0);

        m_view->type(QStringLiteral("Buy milk"));
        // The three blanks typed earlier are still in front: the form keeps the title as typed,
        // and trimming shows only in the saved reminder at the end of this test.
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
        QCOMPARE(
            comboTexts(control("mac-reminder-alert")),
            (QStringList{"None", "At due time", "5 minutes before", "15 minutes before", "30 minutes before", "1 hour before"}));
        // A draft made with a time starts with row 1, "At due time". Row 5 is "1 hour before", the
        // one chosen further down.
        QCOMPARE(control("mac-reminder-alert")->property("currentIndex").toInt(), 1);

        // The date and the time edit the one due date.
        m_view->item(QStringLiteral("mac-reminder-time"))->forceActiveFocus();
        // Selects the old time, so that the typing replaces it instead of adding to it.
        m_view->key(Qt::Key_A, Qt::ControlModifier);
        m_view->type(QStringLiteral("07:45"));
        // Leaves the field, so the time edit is finished before the picker changes the day.
        m_view->key(Qt::Key_Tab);
        openPicker();
        m_view->click(m_view->item(QStringLiteral("datePickerNext")));
        m_view->click(day("2025-07-01"));
        // The picker changes only the day: 07:45 typed before it opened is still there on 1 July.
        QCOMPARE(m_editor->draft().dueDate, local(2025, 7, 1, 7, 45));

        // Sends the signal the combo box gives when a user picks a row. Setting currentIndex from
        // code would not send it, and the draft would not hear of the choice.
        QMetaObject::invokeMethod(control("mac-reminder-alert"), "activated", Q_ARG(int, 5));
        QCOMPARE(m_editor->draft().alert, ReminderAlert::oneHour);

        // Off hides the date, time and alert; on again shows what was chosen.
        m_view->click(m_view->item(QStringLiteral("mac-reminder-has-date")));
        QVERIFY(!m_editor->draft().hasDueDate);
        QVERIFY(!m_view->shows(QStringLiteral("mac-reminder-date")));
        QVERIFY(!m_view->shows(QStringLiteral("mac-reminder-has-time")));
        QVERIFY(!m_view->shows(QStringLiteral("mac-reminder-alert")));
        m_view->click(m_view->item(QStringLiteral("mac-reminder-has-date")));
        QCOMPARE(m_view->text(QStringLiteral("mac-reminder-date")), QStringLiteral("Jul 1, 2025"));
        QCOMPARE(m_view->text(QStringLiteral("mac-reminder-time")), QStringLiteral("07:45"));
        QCOMPARE(control("mac-reminder-alert")->property("currentIndex").toInt(), 5);

        // The alert depends on the time, so switching off the time alone hides both and leaves the
        // date.
        m_view->click(m_view->item(QStringLiteral("mac-reminder-has-time")));
        QVERIFY(!m_view->shows(QStringLiteral("mac-reminder-time")));
        QVERIFY(!m_view->shows(QStringLiteral("mac-reminder-alert")));
        QVERIFY(m_view->shows(QStringLiteral("mac-reminder-date")));
    }

    // A day of the picker's month out of its grid, as when the grid goes before its days
    // (the editor closing with its popover): its size follows no parent then, and nothing is
    // printed (the harness fails the test on a QML warning).
    void aDayOutOfItsGridIsQuiet()
    {
        show(m_h->model().writableReminderCalendars());
        openPicker();
        QQuickItem *cell = day("2025-06-12");
        QVERIFY(cell);
        QQuickItem *grid = cell->parentItem();
        const QSizeF size = cell->size();
        QVERIFY(!size.isEmpty());
        // Only the visual parent is taken away. The QObject parent still owns the cell, so the
        // pointer stays good and the cell can be put back.
        cell->setParentItem(nullptr);
        QCOMPARE(cell->size(), QSizeF(0, 0));
        cell->setParentItem(grid);
        QCOMPARE(cell->size(), size);
        // The picker is still open here, so this takes the form down together with its popover
        // while the test can still fail on a warning.
        m_view->unload();
    }

    void aDayClickedInThePickerGoesToTheDraft()
    {
        show(m_h->model().writableReminderCalendars());
        openPicker();
        QCOMPARE(m_view->text(QStringLiteral("datePickerTitle")), QStringLiteral("June 2025"));
        QVERIFY(day("2025-06-12")->property("selected").toBool());
        QVERIFY(!day("2025-06-11")->property("selected").toBool());

        // Worked out before the click, as typed() starts from the draft as it stands at that
        // moment.
        const ReminderDraft expected = typed(QStringLiteral("2025-06-20"));
        m_view->click(day("2025-06-20"));
        QTRY_VERIFY(!pickerOpen());
        QCOMPARE(m_editor->draft(), expected);
        // The draft carries 9:00 even while its time is switched off, and choosing another day
        // leaves that hour alone.
        QCOMPARE(m_editor->draft().dueDate, local(2025, 6, 20, 9, 0));
        QCOMPARE(m_view->text(QStringLiteral("mac-reminder-date")), QStringLiteral("Jun 20, 2025"));

        // A second click on the field closes the month and opens nothing.
        openPicker();
        m_view->click(m_view->item(QStringLiteral("mac-reminder-date")));
        QTRY_VERIFY(!pickerOpen());
        // The press that closes the popup falls on the field that opens it. Settling gives a late
        // reopening the chance to happen before the second check.
        m_view->settle();
        QVERIFY(!pickerOpen());

        // The months around, and a day of the month before in the first row.
        openPicker();
        m_view->click(m_view->item(QStringLiteral("datePickerPrevious")));
        QCOMPARE(m_view->text(QStringLiteral("datePickerTitle")), QStringLiteral("May 2025"));
        // 1 May 2025 is a Thursday, so the first row of May begins in April, with Monday the 28th.
        m_view->click(day("2025-04-28"));
        QCOMPARE(m_editor->dueDateText(), QStringLiteral("2025-04-28"));

        m_editor->setTitle(QStringLiteral("Buy milk"));
        QVERIFY(m_h->model().saveReminder(m_editor->draft()).ok());
        const auto saved = m_h->memory.savedReminders.back().dueDateComponents;
        QVERIFY(saved);
        QCOMPARE((QList<int>{int(saved->year), saved->month, saved->day}), (QList<int>{2025, 4, 28}));
    }

    void thePickerByKeyboard()
    {
        show(m_h->model().writableReminderCalendars());
        QSignalSpy saves(m_editor.get(), &ReminderEditorModel::saveRequested);
        QSignalSpy cancels(m_editor.get(), &ReminderEditorModel::cancelRequested);
        // Kept to show that moving about in the picker and then leaving it with Escape changes
        // nothing in the draft.
        const ReminderDraft before = m_editor->draft();
        openPicker();
        m_view->key(Qt::Key_Right);
        m_view->key(Qt::Key_Down);
        // Right goes one day on, from the 12th to the 13th, and Down one week, to the 20th. Left
        // and Up then undo both.
        QCOMPARE(pickerSelection(), QStringLiteral("2025-06-20"));
        m_view->key(Qt::Key_Left);
        m_view->key(Qt::Key_Up);
        QCOMPARE(pickerSelection(), QStringLiteral("2025-06-12"));
        m_view->key(Qt::Key_Down);
        m_view->key(Qt::Key_Down);
        m_view->key(Qt::Key_Down);
        // Three weeks from 12 June pass the 19th and the 26th and end on 3 July, and the month
        // shown follows the selection over the boundary.
        QCOMPARE(pickerSelection(), QStringLiteral("2025-07-03"));
        QCOMPARE(m_view->text(QStringLiteral("datePickerTitle")), QStringLiteral("July 2025"));

        // Escape closes the month only: the draft and the form stay.
        m_view->key(Qt::Key_Escape);
        QTRY_VERIFY(!pickerOpen());
        QCOMPARE(m_editor->draft(), before);
        QCOMPARE(cancels.size(), 0);

        // Opened again it starts from the draft's day; Return chooses without saving.
        openPicker();
        QCOMPARE(pickerSelection(), QStringLiteral("2025-06-12"));
        m_view->key(Qt::Key_PageDown);
        QCOMPARE(m_view->text(QStringLiteral("datePickerTitle")), QStringLiteral("July 2025"));
        // Page Down turned the page but left the selection on 12 June, so Left steps back from
        // there to the 11th and not from a day in July.
        m_view->key(Qt::Key_Left);
        QCOMPARE(pickerSelection(), QStringLiteral("2025-06-11"));
        m_view->key(Qt::Key_Return);
        QTRY_VERIFY(!pickerOpen());
        QCOMPARE(m_editor->draft(), typed(QStringLiteral("2025-06-11")));
        // Return on the form itself would save, so the open picker has to keep the key to itself.
        QCOMPARE(saves.size(), 0);
        QCOMPARE(cancels.size(), 0);
    }

    void todayIsMarkedInTheFormsZone()
    {
        // 00:30 on 13 June in Kiritimati, still 12 June in Oslo where the test runs.
        DatePickerModel::setClockForTesting([] { return utc::instant(2025, 6, 12, 10, 30); });
        // The clock is shared by all picker models, so it has to be put back even when a check
        // returns early; otherwise later tests would run on the fixed time.
        const auto realClock = qScopeGuard([] { DatePickerModel::setClockForTesting({}); });
        show(m_h->model().writableReminderCalendars());
        // Replaces the calendar that show() set, so the form's zone differs from that of the test
        // process.
        m_editor->setCalendar(CivilCalendar(QTimeZone("Pacific/Kiritimati")));
        openPicker();
        QVERIFY(day("2025-06-13")->property("today").toBool());
        QVERIFY(!day("2025-06-12")->property("today").toBool());
    }

    void theMonthTakesTheFormsColours()
    {
        show(m_h->model().writableReminderCalendars());
        // A darker palette after the form was made, as when the desktop turns dark.
        QPalette dark;
        dark.setColor(QPalette::Window, QColor(0x29, 0x29, 0x29));
        dark.setColor(QPalette::WindowText, QColor(0xf0, 0xf0, 0xf0));
        QGuiApplication::setPalette(dark);
        // The palette belongs to the whole application and would colour the tests after this one,
        // so the guard resets it on every way out.
        const auto lightAgain = qScopeGuard([] { QGuiApplication::setPalette(QPalette()); });
        openPicker();
        QQuickItem *popupBackground =
            m_view->find(QStringLiteral("datePickerPopup"))->property("background").value<QQuickItem *>();
        QCOMPARE(popupBackground->property("color").value<QColor>(), QColor(0x29, 0x29, 0x29));
        // The 20th is used because it is not the selected day, which is the 12th; its first child
        // item should take the palette's plain text colour.
        QCOMPARE(day("2025-06-20")->childItems().value(0)->property("color").value<QColor>(), QColor(0xf0, 0xf0, 0xf0));
    }

    void notesHaveAFrameAndScroll()
    {
        show(m_h->model().writableReminderCalendars());
        auto *notes = m_view->item(QStringLiteral("mac-reminder-notes"));
        auto *frame = notes->property("background").value<QQuickItem *>();
        QVERIFY(frame && frame->isVisible());
        QObject *border = frame->property("border").value<QObject *>();
        QVERIFY(border->property("width").toReal() >= 1);
        const QColor line = border->property("color").value<QColor>();
        QVERIFY(line.alpha() > 0);
        // A line in the colour of its own fill would be there but could not be seen.
        QVERIFY(line != frame->property("color").value<QColor>());

        // Drawn: the frame's edge differs from the form just outside it.
        m_view->settle();
        const QImage shot = m_view->window().grabWindow();
        // Half a pixel in from the left side, at mid-height, is the centre of the frame's first
        // pixel column; rounding down gives that pixel. Scene positions serve directly as image
        // positions, which holds at a device pixel ratio of 1. The pixel four to the left is taken
        // as the form outside.
        const QPointF edge = frame->mapToScene(QPointF(0.5, frame->height() / 2));
        const QPoint onEdge(qFloor(edge.x()), qFloor(edge.y()));
        QVERIFY(shot.pixelColor(onEdge) != shot.pixelColor(onEdge - QPoint(4, 0)));

        // Focus shows on the frame.
        notes->forceActiveFocus();
        QTRY_VERIFY(border->property("color").value<QColor>() != line);

        // Long notes scroll inside a frame of at most six lines.
        const qreal shortHeight = frame->height();
        m_editor->setNotes(QStringLiteral("line\n").repeated(40));
        QQuickItem *flickable = notes->parentItem();
        // Walks up until it meets the scrolling item, so the test does not depend on how many
        // items lie between it and the notes.
        while (flickable && !flickable->inherits("QQuickFlickable"))
            flickable = flickable->parentItem();
        QVERIFY(flickable);
        QTRY_VERIFY(flickable->property("contentHeight").toReal() > flickable->height());
        // Forty lines may make the frame at most twice its empty height, with one pixel to spare
        // for rounding.
        QVERIFY(frame->height() <= 2 * shortHeight + 1);
    }

    void withoutWritableListsItCannotSave()
    {
        show({});
        QCOMPARE(comboTexts(control("mac-reminder-list")), QStringList{"No writable lists"});
        // With a title typed, the missing list is the only thing left that can keep Save disabled.
        m_view->type(QStringLiteral("Buy milk"));
        QVERIFY(!m_view->enabled(QStringLiteral("mac-reminder-save")));
        // A list id that names none of the offered lists: still nothing to save into.
        m_editor->setCalendars({list(QStringLiteral("shared"), false)});
        QVERIFY(!m_view->enabled(QStringLiteral("mac-reminder-save")));
    }

    void anErrorTextEvenEmptyAddsItsRow()
    {
        show(m_h->model().writableReminderCalendars());
        // The row depends on whether the optional holds a value, not on whether the text has any
        // characters. An empty string is still a value; only nullopt takes the row away.
        m_editor->setErrorMessage(QString());
        QVERIFY(m_view->shows(QStringLiteral("mac-reminder-error")));
        m_editor->setErrorMessage(QStringLiteral("Choose a valid due date and time."));
        QCOMPARE(m_view->text(QStringLiteral("mac-reminder-error")), QStringLiteral("Choose a valid due date and time."));
        m_editor->setErrorMessage(std::nullopt);
        QVERIFY(!m_view->shows(QStringLiteral("mac-reminder-error")));
    }

    // Return and Enter press the button the keyboard is on before the form's own Return,
    // which saves: Return on Cancel cancels.
    void returnPressesTheFocusedButton_data()
    {
        addButtonPressRows({QStringLiteral("cancelButton"), QStringLiteral("mac-reminder-save")});
    }
    void returnPressesTheFocusedButton()
    {
        QFETCH(QString, button);
        QFETCH(int, key);
        QFETCH(Qt::KeyboardModifiers, modifiers);
        show(m_h->model().writableReminderCalendars());
        // Save is disabled without a title, and Tab could not stop on it.
        m_editor->setTitle(QStringLiteral("Buy milk"));
        QSignalSpy saves(m_editor.get(), &ReminderEditorModel::saveRequested);
        QSignalSpy cancels(m_editor.get(), &ReminderEditorModel::cancelRequested);
        QQuickItem *target = m_view->item(button);
        // The limit ends the loop if Tab does not reach the button; the ring check after it then
        // fails.
        for (int i = 0; i < 20 && focusedControl(m_view->window()) != target; ++i)
            m_view->key(Qt::Key_Tab);
        QVERIFY(showsFocusRing(m_view->window(), target));
        m_view->key(Qt::Key(key), modifiers);
        const bool cancelling = button == QLatin1String("cancelButton");
        // Exact counts on both signals also catch a key handled twice: Return on Save must save
        // once, not once for the button and again for the form.
        QCOMPARE(cancels.size(), cancelling ? 1 : 0);
        QCOMPARE(saves.size(), cancelling ? 0 : 1);
    }

    // The title has the keyboard as the form opens, with no ring (no key put it there). Tab
    // then goes through every other control once, in reading order, each with its ring, and
    // round to the title; Backtab goes back; what is typed lands where Tab went.
    void tabReachesEveryControlInReadingOrder()
    {
        // Asks for a time so that the time and alert controls are in the walk, and the title set
        // next enables Save as a stop.
        show(m_h->model().writableReminderCalendars(), true);
        m_editor->setTitle(QStringLiteral("Buy milk"));
        m_view->settle();
        QQuickWindow &window = m_view->window();
        // Names an item for the failure text, falling back on its class when it has no object
        // name.
        const auto nameOf = [](const QQuickItem *item) {
            return !item                       ? QStringLiteral("(nothing)")
                : item->objectName().isEmpty() ? QString::fromLatin1(item->metaObject()->className())
                                               : item->objectName();
        };
        QQuickItem *title = m_view->item(QStringLiteral("mac-reminder-title"));
        QTRY_COMPARE(focusedControl(window), title);
        QVERIFY(!showsFocusRing(window, title));
        const QList<QQuickItem *> controls = controlsUnder(m_view->root());
        // Guards against a walk that passes because few controls were found. A form with a time
        // has eleven: title, list, date switch, date, time switch, time, alert, priority, notes,
        // Cancel and Save.
        QVERIFY2(controls.size() >= 11, qPrintable(QString::number(controls.size())));

        // Faults are gathered and reported together, so one run shows everything that is wrong
        // with the order and the rings.
        QStringList faults;
        QList<QRectF> places;
        const QList<QQuickItem *> stops = tabThrough(window, int(controls.size()), [&](QQuickItem *control) {
            if (!control)
                return;
            // Taken in scene coordinates at the moment of the stop, so that controls with
            // different parents can be compared by place.
            places << control->mapRectToScene(control->boundingRect());
            if (!showsFocusRing(window, control))
                faults << nameOf(control) + QStringLiteral(": no ring in sight");
        });
        // The walk takes as many steps as there are controls, so ending on the title means it has
        // gone round exactly once.
        QCOMPARE(stops.last(), title);
        faults << tabWalkFaults(controls, stops, places, nameOf);
        QVERIFY2(faults.isEmpty(), qPrintable(faults.join(QLatin1Char('\n'))));

        m_view->key(Qt::Key_Backtab);
        // The last stop is the title, so the one before it in the list is where Backtab has to go.
        QCOMPARE(focusedControl(window), stops[stops.size() - 2]);
        QVERIFY(showsFocusRing(window, focusedControl(window)));

        // From the notes Tab goes on; it leaves no tab in them.
        QQuickItem *notes = m_view->item(QStringLiteral("mac-reminder-notes"));
        for (int i = 0; i < 20 && focusedControl(window) != notes; ++i)
            m_view->key(Qt::Key_Tab);
        QCOMPARE(focusedControl(window), notes);
        m_view->type(QStringLiteral("12"));
        m_view->key(Qt::Key_Tab);
        QVERIFY(focusedControl(window) != notes);
        // A tab character taken as text would make this "12" and a tab, and keys sent to the wrong
        // field would have changed the title.
        QCOMPARE(m_editor->notes(), QStringLiteral("12"));
        QCOMPARE(m_editor->title(), QStringLiteral("Buy milk"));
    }
};

// The generated main calls init() and cleanup() round each test and takes rows from the slot of
// the same name ending in _data. The moc file is included because the class with Q_OBJECT is
// defined in this source file.
QTEST_MAIN(ReminderEditorViewTest)
#include "tst_reminder_editor_view.moc"
