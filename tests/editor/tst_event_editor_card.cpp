// The event card: its state over a draft (suggestions, focus and expansion, dates, actions)
// and the card drawn offscreen.
#include "support/ManualTimer.h"
#include "support/TabWalk.h"
#include "support/TextContrast.h"
#include "support/ViewHarness.h"

#include "app/shell/AppearancePalette.h"
#include "core/DayKeys.h"
#include "core/views/ThemeColors.h"
#include "editor/EditorActions.h"
#include "editor/views/EventEditorModel.h"

#include <QScopeGuard>
#include <QSignalSpy>
#include <QTest>
#include <QtQml/qqmlextensionplugin.h>

Q_IMPORT_QML_PLUGIN(BrisvanePlugin)

using namespace brisvane;
using namespace brisvane::testing;
using Field = EventEditorModel::Field;

namespace {

const QTimeZone kOslo("Europe/Oslo");

StoreCalendar calendar(const QString &id, const QString &title, bool writable = true)
{
    StoreCalendar c;
    c.calendarIdentifier = id;
    c.title = title;
    c.allowsContentModifications = writable;
    return c;
}

// 10:00-11:00 Oslo on 3 March 2025 in "home".
EventDraft newDraft()
{
    EventDraft d;
    d.startDate = utc::instant(2025, 3, 3, 9);
    d.endDate = utc::instant(2025, 3, 3, 10);
    d.calendarIdentifier = QStringLiteral("home");
    d.advancedEdit.timeZoneChoice = TimeZoneChoice::specific;
    d.advancedEdit.timeZoneIdentifier = QStringLiteral("Europe/Oslo");
    return d;
}

EventDraft existingDraft(bool recurring, bool readOnly = false)
{
    EventDraft d = newDraft();
    d.title = QStringLiteral("Choir");
    d.sourceEventID = QStringLiteral("e1");
    d.sourceName = QStringLiteral("Home");
    d.isReadOnly = readOnly;
    d.advancedMetadata.isRecurring = recurring;
    return d;
}

EventSearchResult result(int n)
{
    EventSearchResult r;
    r.eventID = QStringLiteral("old%1").arg(n);
    r.title = QStringLiteral("Choir %1").arg(n);
    r.start = utc::instant(2024, 1, 1 + n, 17);
    r.end = r.start + Seconds(5400);
    r.calendarName = QStringLiteral("Home");
    return r;
}

} // namespace

class EventEditorCardTest : public QObject
{
    Q_OBJECT

    std::unique_ptr<EventEditorModel> m_card;
    std::shared_ptr<ManualTimer::Shared> m_timer;
    QStringList m_asked;
    int m_results = 12;
    std::optional<QString> m_findFailure;
    std::optional<QString> m_useFailure;

    void make(const EventDraft &draft, std::vector<StoreCalendar> calendars = {calendar("home", "Home")})
    {
        m_card = std::make_unique<EventEditorModel>();
        m_card->setSystemZoneForTesting(kOslo);
        m_timer = std::make_shared<ManualTimer::Shared>();
        m_card->setSuggestionTimer(std::make_unique<ManualTimer>(m_timer));
        m_asked.clear();
        m_card->setSuggestionSource(
            [this](QString query, std::stop_token) -> QCoro::Task<EventEditorModel::Suggestions> {
                m_asked << query;
                if (m_findFailure)
                    co_return EventEditorModel::Suggestions::failure(*m_findFailure);
                std::vector<EventSearchResult> found;
                for (int i = 0; i < m_results; ++i)
                    found.push_back(result(i));
                co_return found;
            },
            [this](const EventSearchResult &r, const EventDraft &d) -> Result<EventDraft, QString> {
                if (m_useFailure)
                    return Result<EventDraft, QString>::failure(*m_useFailure);
                EventDraft filled = d;
                filled.title = r.title;
                filled.location = QStringLiteral("Hall");
                return filled;
            });
        m_card->setCalendars(std::move(calendars));
        m_card->setDraft(draft);
    }

    // The card drawn over the state, with a theme that outlives the view.
    ThemeColors m_theme;
    bool show(ViewHarness &view)
    {
        return view.load(QStringLiteral("EventEditorCard.qml"),
                         {{QStringLiteral("card"), QVariant::fromValue(m_card.get())},
                          {QStringLiteral("theme"), QVariant::fromValue(&m_theme)}},
                         QSize(470, 700));
    }

    // Where a control sits on the card read as one page: the scrolling sections, then the bar
    // under them.
    static QRectF placeOnPage(QQuickItem *sections, QQuickItem *control)
    {
        const QRectF at = control->mapRectToItem(sections, control->boundingRect());
        for (QQuickItem *up = control; up; up = up->parentItem())
            if (up == sections)
                return at;
        return at.translated(0, sections->height() + 10000);
    }
    static QString nameOf(const QQuickItem *item)
    {
        if (!item)
            return QStringLiteral("(nothing)");
        return item->objectName().isEmpty() ? QString::fromLatin1(item->metaObject()->className()) : item->objectName();
    }

    // Presses Tab until the named control has the keyboard, at most `presses` times.
    static bool tabTo(ViewHarness &view, const QString &name, int presses = 60)
    {
        for (int i = 0; i < presses && nameOf(focusedControl(view.window())) != name; ++i)
            view.key(Qt::Key_Tab);
        return nameOf(focusedControl(view.window())) == name;
    }

    void fire()
    {
        QVERIFY(m_timer->fired);
        std::exchange(m_timer->fired, nullptr)();
    }

private Q_SLOTS:
    // Typing in a new event's title: one lookup per rested query, eight rows shown of twelve,
    // the keys move within them, Return uses the highlighted one and moves on to the time.
    void suggestionsFollowTheTitle()
    {
        make(newDraft());
        m_card->setFocusedField(Field::Title);
        QVERIFY(!m_card->isExpanded());
        m_card->setTitle(QStringLiteral(" Ch"));
        m_card->setTitle(QStringLiteral(" Cho "));
        QCOMPARE(m_timer->starts, 2);
        fire();
        QCOMPARE(m_asked, QStringList{QStringLiteral("Cho")});
        QVERIFY(m_card->showsSuggestionMenu());
        QCOMPARE(m_card->suggestionRows().size(), 8);

        for (int i = 0; i < 10; ++i)
            QVERIFY(m_card->handleSuggestionKey(Qt::Key_Down, Qt::NoModifier));
        QCOMPARE(m_card->highlightedSuggestion(), 7);
        QVERIFY(m_card->handleSuggestionKey(Qt::Key_Up, Qt::NoModifier));
        QCOMPARE(m_card->highlightedSuggestion(), 6);
        // Ctrl+Return is the save shortcut's.
        QVERIFY(!m_card->handleSuggestionKey(Qt::Key_Return, Qt::ControlModifier));

        QVERIFY(m_card->handleSuggestionKey(Qt::Key_Return, Qt::NoModifier));
        QCOMPARE(m_card->title(), QStringLiteral("Choir 6"));
        QCOMPARE(m_card->draft().location, QStringLiteral("Hall"));
        QCOMPARE(m_card->focusedField(), Field::Time);
        QVERIFY(m_card->isExpanded());
        QVERIFY(!m_card->showsSuggestionMenu());

        // Back in the unchanged title: nothing; one more letter looks up again.
        m_card->setFocusedField(Field::Title);
        QVERIFY(!m_timer->fired);
        m_card->setTitle(QStringLiteral("Choir 6x"));
        fire();
        QCOMPARE(m_asked.last(), QStringLiteral("Choir 6x"));
    }

    void suggestionsOnlyForANewEventWithTheTitleFocused()
    {
        make(existingDraft(false));
        m_card->setFocusedField(Field::Title);
        m_card->setTitle(QStringLiteral("Choir practice"));
        QVERIFY(!m_timer->fired);

        make(newDraft());
        m_card->setTitle(QStringLiteral("Choir"));
        QVERIFY(!m_timer->fired);
        m_card->setFocusedField(Field::Title);
        fire();
        QVERIFY(m_card->showsSuggestionMenu());
        // Keys outside the title are not the suggestions'.
        m_card->setFocusedField(Field::Notes);
        QVERIFY(!m_card->handleSuggestionKey(Qt::Key_Down, Qt::NoModifier));
        QVERIFY(!m_card->showsSuggestionMenu());
    }

    void suggestionFailures()
    {
        make(newDraft());
        m_findFailure = QStringLiteral("The calendar store could not be read.");
        m_card->setFocusedField(Field::Title);
        m_card->setTitle(QStringLiteral("Ch"));
        fire();
        QCOMPARE(m_card->suggestionError(), QStringLiteral("Previous events: The calendar store could not be read."));
        m_findFailure.reset();
        m_card->setTitle(QStringLiteral("Cho"));
        QVERIFY(!m_card->hasSuggestionError());
        fire();

        // A reuse that fails keeps the typed draft and the menu.
        m_useFailure = QStringLiteral("The event no longer exists.");
        m_card->useSuggestion(0);
        QCOMPARE(m_card->suggestionError(), QStringLiteral("The event no longer exists."));
        QCOMPARE(m_card->title(), QStringLiteral("Cho"));
        QVERIFY(m_card->showsSuggestionMenu());
        QCOMPARE(m_card->focusedField(), Field::Title);
        m_findFailure.reset();
        m_useFailure.reset();
    }

    // The card is kept for the next event: another draft starts its own state over.
    void anotherEventStartsOver()
    {
        make(existingDraft(true));
        m_card->setFocusedField(Field::Notes);
        m_card->setConfirmingDelete(true);
        QSignalSpy resets(m_card.get(), &EventEditorModel::viewStateReset);
        m_card->setDraft(existingDraft(false));
        QCOMPARE(resets.size(), 1);
        QCOMPARE(m_card->focusedField(), Field::None);
        QVERIFY(!m_card->confirmingDelete());
        // The same draft edited elsewhere keeps it.
        m_card->setFocusedField(Field::Title);
        EventDraft same = m_card->draft();
        same.notes = QStringLiteral("changed");
        m_card->setDraft(same);
        QCOMPARE(m_card->focusedField(), Field::Title);
    }

    void focusOnTimeOrNotesExpands()
    {
        make(newDraft());
        m_card->setFocusedField(Field::Title);
        QVERIFY(!m_card->isExpanded());
        m_card->setFocusedField(Field::Time);
        QVERIFY(m_card->isExpanded());
        m_card->setFocusedField(Field::None);
        QVERIFY(m_card->isExpanded());

        make(newDraft());
        m_card->expand(Field::Notes);
        QVERIFY(m_card->isExpanded());
        QCOMPARE(m_card->focusedField(), Field::Notes);
    }

    // The pickers show and write wall-clock values in the editor's zone (Oslo, UTC+1 in March).
    void datesInTheEditorZone()
    {
        make(newDraft());
        QCOMPARE(m_card->startDay(), QStringLiteral("2025-03-03"));
        QCOMPARE(m_card->startHour(), 10);
        m_card->pickStartTime(8, 30);
        QCOMPARE(m_card->draft().startDate, utc::instant(2025, 3, 3, 7, 30));
        QCOMPARE(m_card->draft().endDate, utc::instant(2025, 3, 3, 10)); // the end stays
        m_card->pickEndDay(QStringLiteral("2025-03-05"));
        QCOMPARE(m_card->draft().endDate, utc::instant(2025, 3, 5, 10));

        // All Day keeps the last day: 3 to 5 March.
        m_card->setAllDay(true);
        QCOMPARE(m_card->timeRange(), QStringLiteral("All day"));
        QCOMPARE(m_card->draft().startDate, utc::instant(2025, 3, 2, 23));
        QCOMPARE(m_card->draft().endDate, utc::instant(2025, 3, 5, 23));
        QCOMPARE(m_card->endDay(), QStringLiteral("2025-03-05"));
        // An end day before the start makes the start's day alone, and shows so.
        m_card->pickEndDay(QStringLiteral("2025-03-01"));
        QCOMPARE(m_card->endDay(), QStringLiteral("2025-03-03"));
        QCOMPARE(m_card->draft().endDate, utc::instant(2025, 3, 3, 23));
    }

    // The advanced section writes into the draft; a zone change keeps an all-day event's days
    // only while the time section shows.
    void advancedEditsReachTheDraft()
    {
        make(newDraft());
        AdvancedFieldsModel *advanced = m_card->advanced();
        advanced->setRepeatChoice(3); // Weekly
        advanced->setWeekday(0, true); // Monday
        advanced->setWeekday(2, true); // Wednesday
        QCOMPARE(m_card->draft().advancedEdit.repeatChoice, RepeatChoice::weekly);
        QCOMPARE(m_card->draft().advancedEdit.repeatWeekdays, (std::set<int>{2, 4}));
        QCOMPARE(advanced->weekdayChecked().at(0).toBool(), true);

        EventDraft allDay = newDraft();
        allDay.isAllDay = true;
        allDay.startDate = utc::instant(2025, 3, 2, 23); // 3 March in Oslo
        allDay.endDate = utc::instant(2025, 3, 3, 23);
        make(allDay);
        m_card->setExpanded(true);
        m_card->advanced()->setZoneIdentifier(QStringLiteral("America/New_York"));
        QCOMPARE(m_card->draft().startDate, utc::instant(2025, 3, 3, 5));
        QCOMPARE(m_card->startDay(), QStringLiteral("2025-03-03"));
    }

    void actionsAndTheDeleteQuestion_data()
    {
        QTest::addColumn<bool>("readOnly");
        QTest::addColumn<bool>("existing");
        QTest::addColumn<bool>("hasCalendars");
        QTest::addColumn<QString>("dismiss");
        QTest::addColumn<bool>("showsDelete");
        QTest::addColumn<QString>("save"); // empty: no save button
        QTest::addColumn<bool>("canSave");
        QTest::newRow("new") << false << false << true << "Cancel" << false << "Add Event" << true;
        QTest::newRow("new, no calendars") << false << false << false << "Cancel" << false << "Add Event" << false;
        QTest::newRow("existing") << false << true << true << "Cancel" << true << "Save Event" << true;
        QTest::newRow("read-only") << true << true << true << "Close" << false << "" << false;
    }
    void actionsAndTheDeleteQuestion()
    {
        QFETCH(bool, readOnly);
        QFETCH(bool, existing);
        QFETCH(bool, hasCalendars);
        const auto bar = editoractions::barState(readOnly, existing, hasCalendars);
        QTEST(bar.dismissLabel, "dismiss");
        QTEST(bar.showsDelete, "showsDelete");
        QFETCH(QString, save);
        QCOMPARE(bar.showsSave, !save.isEmpty());
        if (bar.showsSave)
            QCOMPARE(bar.saveLabel, save);
        QTEST(bar.canSave, "canSave");

        EventDraft draft = existing ? existingDraft(false, readOnly) : newDraft();
        make(draft, hasCalendars ? std::vector{calendar("home", "Home")} : std::vector<StoreCalendar>{});
        QSignalSpy saves(m_card.get(), &EventEditorModel::saveRequested);
        m_card->save();
        QCOMPARE(saves.size(), bar.canSave ? 1 : 0);
    }

    void deleteScopes()
    {
        QCOMPARE(editoractions::deleteMessage(false, QString()),
                 QStringLiteral("Are you sure you want to delete this event from its calendar?"));
        make(existingDraft(true));
        QCOMPARE(m_card->deleteChoices(),
                 (QStringList{QStringLiteral("Delete this event only"), QStringLiteral("Delete this and future events")}));
        QSignalSpy deletes(m_card.get(), &EventEditorModel::deleteRequested);
        m_card->setConfirmingDelete(true);
        m_card->confirmDelete(1);
        QVERIFY(!m_card->confirmingDelete());
        QCOMPARE(deletes.size(), 1);
        QCOMPARE(deletes.at(0).at(0).value<OccurrenceScope>(), OccurrenceScope::futureEvents);

        // A read-only event has no delete to confirm.
        make(existingDraft(true, true));
        m_card->setConfirmingDelete(true);
        QVERIFY(!m_card->confirmingDelete());
    }

    // Drawn: a new collapsed card, then expanded by its button with the cursor in the notes.
    void newCardOnScreen()
    {
        make(newDraft());
        ViewHarness view(QStringLiteral("editor/views/"));
        QVERIFY(show(view));
        QCOMPARE(view.find(QStringLiteral("eventTitleField"))->property("placeholderText").toString(),
                 QStringLiteral("New Event"));
        QVERIFY(view.shows(QStringLiteral("calendarPicker")));
        QVERIFY(!view.shows(QStringLiteral("readOnlyCalendar")));
        QCOMPARE(view.text(QStringLiteral("timeRange")), m_card->timeRange());
        QVERIFY(view.shows(QStringLiteral("expandButton")));
        QVERIFY(!view.shows(QStringLiteral("timeSection")));
        QVERIFY(!view.shows(QStringLiteral("notesField")));
        QCOMPARE(view.text(QStringLiteral("saveButton")), QStringLiteral("Add Event"));
        QVERIFY(!view.shows(QStringLiteral("deleteButton")));

        view.click(view.item(QStringLiteral("expandButton")));
        QTRY_VERIFY(view.shows(QStringLiteral("notesField")));
        QVERIFY(view.shows(QStringLiteral("timeSection")));
        QTRY_VERIFY(view.item(QStringLiteral("notesField"))->hasActiveFocus());
        view.type(QStringLiteral("Bring music"));
        QCOMPARE(m_card->notes(), QStringLiteral("Bring music"));

        // Ctrl+Return saves; Escape cancels.
        QSignalSpy saves(m_card.get(), &EventEditorModel::saveRequested);
        QSignalSpy cancels(m_card.get(), &EventEditorModel::cancelRequested);
        view.key(Qt::Key_Return, Qt::ControlModifier);
        QCOMPARE(saves.size(), 1);
        view.key(Qt::Key_Escape);
        QCOMPARE(cancels.size(), 1);
    }

    void readOnlyCardOnScreen()
    {
        EventDraft draft = existingDraft(false, true);
        draft.notes = QStringLiteral("Stored notes");
        make(draft);
        m_card->setExpanded(true);
        ViewHarness view(QStringLiteral("editor/views/"));
        QVERIFY(show(view));
        QVERIFY(view.shows(QStringLiteral("readOnlyCalendar")));
        QVERIFY(!view.shows(QStringLiteral("calendarPicker")));
        QVERIFY(view.shows(QStringLiteral("readOnlyNotice")));
        QVERIFY(!view.enabled(QStringLiteral("eventTitleField")));
        QCOMPARE(view.text(QStringLiteral("dismissButton")), QStringLiteral("Close"));
        QVERIFY(!view.shows(QStringLiteral("saveButton")));
        QVERIFY(!view.shows(QStringLiteral("deleteButton")));
        QVERIFY(!view.shows(QStringLiteral("notesField")));
        QVERIFY(view.shows(QStringLiteral("readOnlyNotes")));
        QSignalSpy saves(m_card.get(), &EventEditorModel::saveRequested);
        view.key(Qt::Key_Return, Qt::ControlModifier);
        QCOMPARE(saves.size(), 0);
    }

    // Tab from the start reaches the title first, then every other control of the card once,
    // in reading order, each in sight with its ring, and comes round to the title again.
    void tabReachesEveryControlInReadingOrder_data()
    {
        QTest::addColumn<bool>("existing");
        QTest::addColumn<bool>("expanded");
        QTest::newRow("new, collapsed") << false << false;
        QTest::newRow("new, expanded") << false << true;
        QTest::newRow("existing, expanded") << true << true;
    }
    void tabReachesEveryControlInReadingOrder()
    {
        QFETCH(bool, existing);
        QFETCH(bool, expanded);
        EventDraft draft = existing ? existingDraft(true) : newDraft();
        draft.notes = QStringLiteral("Sheet music at https://example.org/choir");
        draft.url = QStringLiteral("https://example.org/hall");
        make(draft);
        m_card->setExpanded(expanded);
        ViewHarness view(QStringLiteral("editor/views/"));
        QVERIFY(show(view));
        view.settle();
        QQuickWindow &window = view.window();
        QQuickItem *sections = view.item(QStringLiteral("editorSections"));
        QVERIFY(sections);
        const QList<QQuickItem *> controls = controlsUnder(view.root());
        QVERIFY2(controls.size() >= (expanded ? 15 : 5), qPrintable(QString::number(controls.size())));

        QStringList faults;
        QList<QRectF> places;
        const QList<QQuickItem *> stops = tabThrough(window, int(controls.size()) + 1, [&](QQuickItem *control) {
            if (!control)
                return;
            places << placeOnPage(sections, control);
            if (!showsFocusRing(window, control))
                faults << nameOf(control) + QStringLiteral(": no ring in sight");
        });
        QCOMPARE(nameOf(stops.first()), QStringLiteral("eventTitleField"));
        QCOMPARE(stops.last(), stops.first());
        faults << tabWalkFaults(controls, stops, places, nameOf);
        QVERIFY2(faults.isEmpty(), qPrintable(faults.join(QLatin1Char('\n'))));

        // Backtab walks the same way back; a click shows no ring.
        view.key(Qt::Key_Backtab);
        QCOMPARE(focusedControl(window), stops[stops.size() - 2]);
        QVERIFY(showsFocusRing(window, focusedControl(window)));
        view.click(view.item(QStringLiteral("eventTitleField")));
        QTRY_COMPARE(nameOf(focusedControl(window)), QStringLiteral("eventTitleField"));
        QVERIFY(!showsFocusRing(window, focusedControl(window)));
    }

    // What is typed after Tab goes into the field Tab reached, and nowhere else; the ring shows
    // the field's frame.
    void typingFollowsTab()
    {
        make(newDraft());
        m_card->setExpanded(true);
        ViewHarness view(QStringLiteral("editor/views/"));
        QVERIFY(show(view));
        QQuickWindow &window = view.window();
        const auto tabTo = [&](const QString &name) {
            for (int i = 0; i < 60 && nameOf(focusedControl(window)) != name; ++i)
                view.key(Qt::Key_Tab);
            return nameOf(focusedControl(window)) == name;
        };
        // A frameless text is ringed round its framed row, the notes round their frame rather
        // than the text that scrolls in it.
        const auto ringsItsFrame = [&]() {
            view.settle();
            QQuickItem *control = focusedControl(window);
            const QList<QQuickItem *> rings = shownFocusRings(window);
            if (!control || rings.size() != 1)
                return false;
            for (QObject *found : objectsNamed(window.contentItem(), QStringLiteral("fieldEdge")))
                if (auto *edge = qobject_cast<QQuickItem *>(found);
                    edge && edge->isVisible() && wholeRect(edge).contains(wholeRect(control)))
                    return wholeRect(rings.first()).contains(wholeRect(edge));
            return false;
        };
        QVERIFY(tabTo(QStringLiteral("eventTitleField")));
        view.type(QStringLiteral("12"));
        QVERIFY(tabTo(QStringLiteral("locationText")));
        QVERIFY(ringsItsFrame());
        view.type(QStringLiteral("34"));
        QVERIFY(tabTo(QStringLiteral("notesField")));
        QVERIFY(ringsItsFrame());
        view.type(QStringLiteral("56"));
        QVERIFY(tabTo(QStringLiteral("urlField")));
        view.type(QStringLiteral("78"));
        QCOMPARE(m_card->title(), QStringLiteral("12"));
        QCOMPARE(m_card->draft().location, QStringLiteral("34"));
        QCOMPARE(m_card->notes(), QStringLiteral("56"));
        QCOMPARE(m_card->url(), QStringLiteral("78"));
    }

    // A failed save says why at the end of the sections and brings that into sight; scrolled
    // sections pass under the card's outline, not over it.
    void failedSaveComesIntoSight()
    {
        EventDraft draft = existingDraft(true);
        draft.notes = QStringLiteral("1\n2\n3\n4\n5\n6\n7");
        draft.url = QStringLiteral("https://");
        make(draft);
        m_card->setExpanded(true);
        const QString message = QStringLiteral("Choose whether to change this event or this and future events.");
        connect(m_card.get(), &EventEditorModel::saveRequested, m_card.get(),
                [this, message] { m_card->setErrorMessage(message); });
        ViewHarness view(QStringLiteral("editor/views/"));
        QVERIFY(show(view));
        view.settle();
        QQuickItem *scroller = view.item(QStringLiteral("editorScroller"));
        QObject *flick = scroller->property("contentItem").value<QObject *>();
        QVERIFY2(flick->property("contentHeight").toReal() > flick->property("height").toReal() + 100,
                 "the sections must be taller than the card shows");

        view.click(view.item(QStringLiteral("saveButton")));
        QTRY_VERIFY(view.shows(QStringLiteral("editorError")));
        QCOMPARE(view.text(QStringLiteral("editorError")), message);
        QQuickItem *error = view.item(QStringLiteral("editorError"));
        const auto sceneRect = [](QQuickItem *item) { return item->mapRectToScene(item->boundingRect()); };
        QTRY_VERIFY2(
            sceneRect(scroller).contains(sceneRect(error)),
            qPrintable(
                QStringLiteral("error at %1, scroll area %2").arg(sceneRect(error).top()).arg(sceneRect(scroller).bottom())));

        // Scrolled down, the header lies partly above the outline: only what is inside shows.
        QQuickItem *header = view.item(QStringLiteral("headerBlock"));
        QQuickItem *frame = view.item(QStringLiteral("cardFrame"));
        QVERIFY(sceneRect(header).top() < sceneRect(frame).top());
        const qreal outline = frame->property("border").value<QObject *>()->property("width").toReal();
        QVERIFY(outline > 0);
        QVERIFY(shownRect(header).isEmpty() || shownRect(header).top() >= sceneRect(frame).top() + outline);
    }

    // A card shown again, for the same event or another, has the caret in its title, the
    // title selected, and stays collapsed; nothing focused in it before keeps the keyboard.
    // So has a card handed another event while it is shown.
    void aCardShownAgainStartsAtItsTitle_data()
    {
        QTest::addColumn<QString>("left");
        QTest::addColumn<QString>("next");
        QTest::newRow("calendar, same event") << QStringLiteral("calendarPicker") << QStringLiteral("same");
        QTest::newRow("calendar, another event") << QStringLiteral("calendarPicker") << QStringLiteral("another");
        QTest::newRow("Cancel, same event") << QStringLiteral("dismissButton") << QStringLiteral("same");
        QTest::newRow("Delete, another event") << QStringLiteral("deleteButton") << QStringLiteral("another");
        QTest::newRow("Delete, another event while shown") << QStringLiteral("deleteButton") << QStringLiteral("shown");
    }
    void aCardShownAgainStartsAtItsTitle()
    {
        QFETCH(QString, left);
        QFETCH(QString, next);
        make(existingDraft(false));
        ViewHarness view(QStringLiteral("editor/views/"));
        QVERIFY(show(view));
        // As its popover gives it the keyboard.
        view.root()->forceActiveFocus();
        QQuickItem *title = view.item(QStringLiteral("eventTitleField"));
        QTRY_VERIFY(title->hasActiveFocus());
        QCOMPARE(title->property("selectedText").toString(), QStringLiteral("Choir"));
        QVERIFY(tabTo(view, left));

        const bool hides = next != QLatin1String("shown");
        if (hides)
            view.root()->setVisible(false);
        if (next != QLatin1String("same")) {
            EventDraft band = existingDraft(false);
            band.title = QStringLiteral("Band");
            m_card->setDraft(band);
        }
        if (hides)
            view.root()->setVisible(true);
        QTRY_VERIFY(title->hasActiveFocus());
        QCOMPARE(title->property("selectedText").toString(),
                 next == QLatin1String("same") ? QStringLiteral("Choir") : QStringLiteral("Band"));
        QCOMPARE(m_card->focusedField(), Field::Title);
        QVERIFY(!m_card->isExpanded());
        QVERIFY(shownFocusRings(view.window()).isEmpty());
        view.type(QStringLiteral("Solo"));
        QCOMPARE(m_card->title(), QStringLiteral("Solo"));
    }

    // Return and Enter press the button the keyboard is on, as Space does: Delete asks which
    // events to delete and "Delete this event only" deletes it; "Add Event" saves.
    void returnPressesTheFocusedButton_data()
    {
        addButtonPressRows({QStringLiteral("deleteButton"), QStringLiteral("saveButton")});
    }
    void returnPressesTheFocusedButton()
    {
        QFETCH(QString, button);
        QFETCH(int, key);
        QFETCH(Qt::KeyboardModifiers, modifiers);
        const bool deleting = button == QLatin1String("deleteButton");
        make(deleting ? existingDraft(true) : newDraft());
        ViewHarness view(QStringLiteral("editor/views/"));
        QVERIFY(show(view));
        QSignalSpy saves(m_card.get(), &EventEditorModel::saveRequested);
        QSignalSpy deletes(m_card.get(), &EventEditorModel::deleteRequested);
        QVERIFY(tabTo(view, button));
        view.key(Qt::Key(key), modifiers);
        if (!deleting) {
            QCOMPARE(saves.size(), 1);
            return;
        }
        QVERIFY(m_card->confirmingDelete());
        QTRY_VERIFY(view.find(QStringLiteral("deleteEventDialog"))->property("opened").toBool());
        // The question has the keyboard; Tab comes to its first button.
        QVERIFY(tabTo(view, QStringLiteral("deleteChoice-0"), 3));
        QCOMPARE(view.text(QStringLiteral("deleteChoice-0")), QStringLiteral("Delete this event only"));
        view.key(Qt::Key(key), modifiers);
        QCOMPARE(deletes.size(), 1);
        QCOMPARE(deletes.first().first().value<OccurrenceScope>(), OccurrenceScope::thisEvent);
    }

    // Each opening of "Delete event?" starts on Cancel, ringed, whichever choice the last one
    // was left on: a Return at once deletes nothing. Escape cancels as well.
    void theDeleteQuestionStartsOnCancel()
    {
        make(existingDraft(true));
        ViewHarness view(QStringLiteral("editor/views/"));
        QVERIFY(show(view));
        QSignalSpy deletes(m_card.get(), &EventEditorModel::deleteRequested);
        QObject *question = view.find(QStringLiteral("deleteEventDialog"));
        const auto ask = [&] {
            QVERIFY(tabTo(view, QStringLiteral("deleteButton")));
            view.key(Qt::Key_Return);
            QTRY_VERIFY(question->property("opened").toBool());
            QTRY_COMPARE(startFault(view.window(), QStringLiteral("deleteCancel")), QString());
        };
        ask();
        if (QTest::currentTestFailed())
            return;
        QVERIFY(tabTo(view, QStringLiteral("deleteChoice-1"), 3));
        QVERIFY(showsFocusRing(view.window(), focusedControl(view.window())));
        view.key(Qt::Key_Escape);
        QTRY_VERIFY(!question->property("visible").toBool());
        QVERIFY(!m_card->confirmingDelete());

        ask();
        if (QTest::currentTestFailed())
            return;
        view.key(Qt::Key_Return);
        QTRY_VERIFY(!question->property("visible").toBool());
        QVERIFY(!m_card->confirmingDelete());
        QCOMPARE(deletes.size(), 0);
    }

    // A day picked in the month from the keyboard hands the keyboard back to its field, ringed
    // as it was when the month opened.
    void theRingComesBackFromThePicker_data()
    {
        QTest::addColumn<int>("choose");
        QTest::newRow("Return") << int(Qt::Key_Return);
        QTest::newRow("Escape") << int(Qt::Key_Escape);
    }
    void theRingComesBackFromThePicker()
    {
        QFETCH(int, choose);
        make(newDraft());
        m_card->setExpanded(true);
        ViewHarness view(QStringLiteral("editor/views/"));
        QVERIFY(show(view));
        QQuickWindow &window = view.window();
        QVERIFY(tabTo(view, QStringLiteral("day")));
        QQuickItem *start = focusedControl(window);
        QVERIFY(view.item(QStringLiteral("startsPicker"))->isAncestorOf(start));
        QVERIFY(showsFocusRing(window, start));
        view.key(Qt::Key_Space);
        QTRY_VERIFY(start->property("opened").toBool());
        QVERIFY(shownFocusRings(window).isEmpty());
        view.key(Qt::Key_Right);
        view.key(Qt::Key(choose));
        QTRY_VERIFY(!start->property("opened").toBool());
        QTRY_VERIFY(start->hasActiveFocus());
        QVERIFY(showsFocusRing(window, start));
        QCOMPARE(m_card->startDay(), choose == Qt::Key_Return ? QStringLiteral("2025-03-04") : QStringLiteral("2025-03-03"));

        // Opened with a click, the month gives the keyboard back without a ring.
        view.click(start);
        QTRY_VERIFY(start->property("opened").toBool());
        view.key(Qt::Key_Escape);
        QTRY_VERIFY(!start->property("opened").toBool());
        QTRY_VERIFY(start->hasActiveFocus());
        QVERIFY(shownFocusRings(window).isEmpty());
    }

    // What shows where a field is, where the keyboard is and that a question waits stands 3:1
    // off what lies beside it (WCAG's non-text contrast), in light and dark: the edges of the
    // location, notes and URL fields, the ring of every control Tab reaches, the frame of
    // "Delete event?" over the dimmed card.
    void fieldsRingsAndQuestionStandOut_data()
    {
        QTest::addColumn<bool>("dark");
        QTest::newRow("light") << false;
        QTest::newRow("dark") << true;
    }
    void fieldsRingsAndQuestionStandOut()
    {
        QFETCH(bool, dark);
        m_theme.setDark(dark);
        const auto light = qScopeGuard([this] { m_theme.setDark(false); });
        make(existingDraft(false));
        m_card->setExpanded(true);
        ViewHarness view(QStringLiteral("editor/views/"));
        // In the application's colours, which the style's controls take.
        setWindowPalette(view.window(), appearancePalette(dark ? BrisvaneColorScheme::dark : BrisvaneColorScheme::light));
        QVERIFY(show(view));
        view.settle();
        QQuickWindow &window = view.window();

        QStringList poor;
        const auto measure = [&](const QString &what, QQuickItem *rectangle) {
            const std::optional<TextContrast> found = borderContrast(window, rectangle);
            if (!found)
                poor << what + QStringLiteral(": nothing drawn");
            else if (found->ratio < kMinimumNonTextContrast)
                poor << QStringLiteral("%1: %2:1, %3 on %4")
                            .arg(what, QString::number(found->ratio, 'f', 2), found->color.name(QColor::HexArgb),
                                 found->ground.name());
        };
        // Each field's edge as drawn, on every side: Location, Notes and URL, the days and the
        // times.
        QList<QQuickItem *> fields;
        for (const QString &picker : {QStringLiteral("startsPicker"), QStringLiteral("endsPicker")})
            for (const QString &name : {QStringLiteral("day"), QStringLiteral("hour"), QStringLiteral("minute")}) {
                QQuickItem *control = view.item(name, view.find(picker));
                QVERIFY2(control && control->isVisible(), qPrintable(picker + QLatin1Char('.') + name));
                auto *frame = control->property("background").value<QQuickItem *>();
                fields.append(frame ? frame : control);
            }
        for (QObject *found : objectsNamed(window.contentItem(), QStringLiteral("fieldEdge")))
            if (auto *edge = qobject_cast<QQuickItem *>(found); edge && edge->isVisible() && !fields.contains(edge))
                fields.append(edge);
        QCOMPARE(fields.size(), 9);
        poor << edgeShortfalls(window, fields, view.item(QStringLiteral("editorScroller")));

        const int controls = int(controlsUnder(view.root()).size());
        tabThrough(window, controls, [&](QQuickItem *control) {
            view.settle();
            for (QQuickItem *ring : shownFocusRings(window))
                measure(nameOf(control) + QStringLiteral(" ring"), ring);
        });

        view.click(view.item(QStringLiteral("deleteButton")));
        QTRY_VERIFY(view.find(QStringLiteral("deleteEventDialog"))->property("opened").toBool());
        QVERIFY(view.shows(QStringLiteral("sheetScrim")));
        measure(QStringLiteral("delete question"), view.item(QStringLiteral("deleteQuestionFrame")));
        // The ring round the choice the keyboard starts on.
        QTRY_COMPARE(startFault(window, QStringLiteral("deleteCancel")), QString());
        measure(QStringLiteral("delete question ring"), shownFocusRings(window).constFirst());
        // Nothing of the sheet covers its frame: the title has no band of its own.
        auto *title = view.find(QStringLiteral("deleteEventDialog"))->property("header").value<QQuickItem *>();
        QVERIFY(title && !title->property("background").value<QQuickItem *>());
        QVERIFY2(poor.isEmpty(), qPrintable(QStringLiteral("\n") + poor.join(QLatin1Char('\n'))));
    }
};

QTEST_MAIN(EventEditorCardTest)
#include "tst_event_editor_card.moc"
