// The calendar details sheet over calendars of an in-memory store, saving through the model.
#include "ModelCoreFixture.h"
#include "support/ViewHarness.h"

#include "calendars/views/CalendarEditorModel.h"

#include <QtQml/qqmlextensionplugin.h>

// Drives CalendarPropertiesEditor.qml with key presses and clicks and checks the result at both
// ends, in the sheet's texts and in the store. open() copies a stored calendar into a draft, wraps
// it in a CalendarEditorModel and hands that to the sheet. A save runs from the button or Return
// through the editor to the function it was given, then to the model's saveCalendarProperties()
// and the store. Success shows as one `dismissed` signal, refusal as a message in `errorText` with
// the sheet's edits kept.
Q_IMPORT_QML_PLUGIN(BrisvanePlugin)

using namespace brisvane;
using namespace brisvane::testing;

class CalendarPropertiesViewTest : public QObject
{
    Q_OBJECT

    std::unique_ptr<CoreHarness> m_h;
    // The editor and the view are declared after the harness they depend on, so members destroyed
    // in reverse order go view, editor, harness, as in cleanup().
    std::unique_ptr<CalendarEditorModel> m_editor;
    std::unique_ptr<ViewHarness> m_view;

    // Opens the sheet for a stored calendar, saving through the model as the sidebar does.
    QQuickItem *open(const QString &identifier)
    {
        // A test may open the sheet twice. The old view has to go before its editor is replaced
        // below, or it would stay bound to a deleted object.
        m_view.reset();
        // The identifier must be in the store, as the result is dereferenced unchecked. The copy
        // fixes what the draft starts from: reopening after a save starts from the saved values.
        const StoreCalendar calendar = *m_h->memory.calendarWithIdentifier(identifier);
        BrisvaneModel *model = &m_h->model();
        m_editor = std::make_unique<CalendarEditorModel>(
            CalendarEditDraft(calendar, calendar.entityType),
            [model](const CalendarEditDraft &draft) { return model->saveCalendarProperties(draft); });
        m_view = std::make_unique<ViewHarness>();
        return m_view->load(QStringLiteral("CalendarPropertiesEditor.qml"),
                            {{QStringLiteral("editor"), QVariant::fromValue(m_editor.get())}}, QSize(420, 420));
    }

    // Replaces the whole name as a user would: focus, select all, delete, type. The separate
    // Backspace matters for an empty text, where there is nothing to type over the selection.
    void typeName(const QString &text)
    {
        QQuickItem *field = m_view->item(QStringLiteral("nameField"));
        field->forceActiveFocus();
        m_view->key(Qt::Key_A, Qt::ControlModifier);
        m_view->key(Qt::Key_Backspace);
        m_view->type(text);
    }

    // Reads the store and not the editor, so it tells whether a save really arrived there.
    QString storedTitle(const QString &identifier) { return m_h->memory.calendarWithIdentifier(identifier)->title; }

private Q_SLOTS:
    void init()
    {
        m_h = std::make_unique<CoreHarness>();
        m_h->grantAll();
        StoreCalendar work = calendarNamed(QStringLiteral("work"), QStringLiteral("Work"));
        work.sourceTitle = QStringLiteral("Office");
        work.type = CalendarType::calDAV;
        work.color = CalendarColor{0.2, 0.6, 0.4, 1};
        m_h->memory.putCalendar(work);
        StoreCalendar birthdays = calendarNamed(QStringLiteral("birthdays"), QStringLiteral("Birthdays"));
        birthdays.type = CalendarType::birthday;
        birthdays.isImmutable = true;
        birthdays.isSubscribed = true;
        birthdays.allowsContentModifications = false;
        m_h->memory.putCalendar(birthdays);
        m_h->make();
    }

    // The view uses the editor, and the editor's save function holds a plain pointer to the
    // harness's model, so each goes before what it points to.
    void cleanup()
    {
        m_view.reset();
        m_editor.reset();
        m_h.reset();
    }

    void showsTheCalendarsFacts_data()
    {
        QTest::addColumn<QString>("identifier");
        QTest::addColumn<QStringList>("facts"); // account, type, subscription, items
        QTest::newRow("account calendar") << QStringLiteral("work") << QStringList{"Office", "CalDAV", "No", "Editable"};
        // init() gives this calendar no account title, and the sheet is expected to show "Local"
        // for it.
        QTest::newRow("birthdays") << QStringLiteral("birthdays") << QStringList{"Local", "Birthdays", "Yes", "Read-only"};
    }

    void showsTheCalendarsFacts()
    {
        QFETCH(QString, identifier);
        QFETCH(QStringList, facts);
        QVERIFY(open(identifier));
        QCOMPARE(m_view->text(QStringLiteral("heading")), QStringLiteral("Calendar Details"));
        QCOMPARE((QStringList{m_view->text(QStringLiteral("accountValue")), m_view->text(QStringLiteral("typeValue")),
                              m_view->text(QStringLiteral("subscriptionValue")), m_view->text(QStringLiteral("itemsValue"))}),
                 facts);
        QCOMPARE(m_view->root()->width(), 420.0);
        QVERIFY(!m_view->shows(QStringLiteral("errorText")));
    }

    void anImmutableCalendarOnlyShowsItsProperties()
    {
        QVERIFY(open(QStringLiteral("birthdays")));
        QVERIFY(!m_view->enabled(QStringLiteral("nameField")));
        QVERIFY(!m_view->enabled(QStringLiteral("colorButton")));
        QVERIFY(m_view->shows(QStringLiteral("readOnlyNote")));
        QCOMPARE(m_view->text(QStringLiteral("readOnlyNote")), QStringLiteral("This calendar's properties are read-only."));
        QCOMPARE(m_view->text(QStringLiteral("dismissButton")), QStringLiteral("Close"));
        QVERIFY(!m_view->shows(QStringLiteral("saveButton")));
        // The spy has to exist before the key press, since it records just the signals emitted
        // after it is made.
        QSignalSpy dismissed(m_editor.get(), &CalendarEditorModel::dismissed);
        m_view->key(Qt::Key_Escape);
        QCOMPARE(dismissed.size(), 1);
    }

    void aBlankNameIsRefusedAndTheEditsStay()
    {
        QVERIFY(open(QStringLiteral("work")));
        QCOMPARE(m_view->text(QStringLiteral("dismissButton")), QStringLiteral("Cancel"));
        QVERIFY(m_view->shows(QStringLiteral("saveButton")));
        QVERIFY(!m_view->enabled(QStringLiteral("saveButton")));
        QVERIFY(!m_view->shows(QStringLiteral("readOnlyNote")));

        typeName(QString());
        QCOMPARE(m_editor->title(), QString());
        // An empty name differs from "Work", so it counts as an edit and enables Save; the refusal
        // comes when saving.
        QVERIFY(m_view->enabled(QStringLiteral("saveButton")));
        QSignalSpy dismissed(m_editor.get(), &CalendarEditorModel::dismissed);
        m_view->click(m_view->item(QStringLiteral("saveButton")));
        QVERIFY(m_view->shows(QStringLiteral("errorText")));
        QCOMPARE(m_view->text(QStringLiteral("errorText")), QStringLiteral("Enter a calendar name."));
        QCOMPARE(dismissed.size(), 0);
        QCOMPARE(m_view->text(QStringLiteral("nameField")), QString());
        QCOMPARE(storedTitle(QStringLiteral("work")), QStringLiteral("Work"));

        // Editing leaves the message until the next failed save.
        typeName(QStringLiteral("   "));
        QVERIFY(m_view->shows(QStringLiteral("errorText")));
        // Three spaces are refused like an empty name, and Return takes the same path as a click
        // on Save.
        m_view->key(Qt::Key_Return);
        QCOMPARE(m_view->text(QStringLiteral("errorText")), QStringLiteral("Enter a calendar name."));
        QCOMPARE(dismissed.size(), 0);
    }

    void restoringTheNameDisablesSaveAndReturnSavesATrimmedName()
    {
        QVERIFY(open(QStringLiteral("work")));
        typeName(QStringLiteral("Job"));
        QVERIFY(m_view->enabled(QStringLiteral("saveButton")));
        // Save follows the difference from the calendar as opened, not whether anything was typed:
        // "Job" enables it, "Work" again disables it.
        typeName(QStringLiteral("Work"));
        QVERIFY(!m_view->enabled(QStringLiteral("saveButton")));
        QSignalSpy dismissed(m_editor.get(), &CalendarEditorModel::dismissed);
        m_view->key(Qt::Key_Return); // nothing while Save is disabled
        QCOMPARE(dismissed.size(), 0);

        // The two trailing spaces are dropped on the way to the store, which ends up with "Job".
        typeName(QStringLiteral("Job  "));
        m_view->key(Qt::Key_Return);
        QCOMPARE(dismissed.size(), 1);
        QCOMPARE(storedTitle(QStringLiteral("work")), QStringLiteral("Job"));
    }

    void aColourPickKeepsItsComponents()
    {
        QVERIFY(open(QStringLiteral("work")));
        QCOMPARE(m_view->item(QStringLiteral("colorWell"))->property("color").value<QColor>(),
                 QColor::fromRgbF(0.2f, 0.6f, 0.4f));
        // Stands for a choice in a colour dialog by calling the editor directly; the sheet has to
        // pick up the change from there.
        m_editor->pickColor(QColor(255, 0, 0));
        QVERIFY(m_view->enabled(QStringLiteral("saveButton")));
        QCOMPARE(m_view->item(QStringLiteral("colorWell"))->property("color").value<QColor>(), QColor(255, 0, 0));
        m_view->click(m_view->item(QStringLiteral("saveButton")));
        // 255 of 255 is exactly 1 and 0 stays 0, so the stored components can be compared without
        // a tolerance.
        QCOMPARE(m_h->memory.calendarWithIdentifier(QStringLiteral("work"))->color, (CalendarColor{1, 0, 0, 1}));

        // Picking the colour it has, to the last digit, is no change.
        QVERIFY(open(QStringLiteral("work")));
        // The reopened draft starts from the saved red, so picking red again leaves nothing to
        // save.
        m_editor->pickColor(QColor(255, 0, 0));
        QVERIFY(!m_view->enabled(QStringLiteral("saveButton")));
    }

    void aRefusedCommitShowsTheStoresText()
    {
        QVERIFY(open(QStringLiteral("work")));
        // Set after opening, so it is the save that meets the failure; it stays in force until
        // cleared with nullopt below.
        m_h->memory.setCommitFailure(CalendarStoreError{CalendarStoreErrorCode::storageFailure});
        typeName(QStringLiteral("Job"));
        m_view->click(m_view->item(QStringLiteral("saveButton")));
        QCOMPARE(m_view->text(QStringLiteral("errorText")),
                 CalendarStoreError{CalendarStoreErrorCode::storageFailure}.localizedDescription());
        // The typed name survives the refusal, so the same sheet can try again, while the store
        // keeps "Work".
        QCOMPARE(m_view->text(QStringLiteral("nameField")), QStringLiteral("Job"));
        QCOMPARE(storedTitle(QStringLiteral("work")), QStringLiteral("Work"));
        // Removed meanwhile: the model's own text replaces the earlier one.
        m_h->memory.setCommitFailure(std::nullopt);
        // With the commit failure already cleared, the missing calendar is the one reason left for
        // the second save to fail.
        m_h->memory.removeCalendar(QStringLiteral("work"));
        m_view->click(m_view->item(QStringLiteral("saveButton")));
        QCOMPARE(m_view->text(QStringLiteral("errorText")), QStringLiteral("This calendar is no longer available."));
    }
};

QTEST_MAIN(CalendarPropertiesViewTest)
#include "tst_calendar_properties_view.moc"
