// Events made from the keyboard alone in a real main window: Ctrl+N, Return on "New Event",
// the title typed, Ctrl+Return. Whatever an earlier card or a reminder left behind, the next
// card opens on "New Event" with the caret in its title, and nothing prints a QML message.
#include "WindowFixture.h"

#include "support/TabWalk.h"
#include "support/ViewHarness.h"

#include <QtQml/qqmlextensionplugin.h>

Q_IMPORT_QML_PLUGIN(BrisvanePlugin)

using namespace brisvane;
using namespace brisvane::testing;

// A helper's failed check ends the test there.
#define STEP(call)                  \
    call;                           \
    if (QTest::currentTestFailed()) \
        return;

class KeyboardCreationTest : public QObject
{
    Q_OBJECT

    std::unique_ptr<WindowHarness> m_w;
    // The events in the store as the window opened.
    QStringList m_before;

    QQuickWindow &window() { return m_w->window(); }
    bool isOpen(const QString &popover) const
    {
        QObject *p = m_w->find(popover);
        return p && p->property("opened").toBool();
    }
    QQuickItem *title() const { return m_w->item(QStringLiteral("eventTitleField")); }
    QString focusedName()
    {
        QQuickItem *control = focusedControl(window());
        return control ? control->objectName() : QStringLiteral("(nothing)");
    }
    // The titles of the events stored since the window opened, in alphabetical order.
    QStringList addedTitles() const
    {
        QStringList titles;
        for (const StoreEvent &e : m_w->h.store.events(local(2025, 1, 1), local(2026, 1, 1)))
            if (!m_before.contains(e.eventIdentifier))
                titles << e.title.value_or(QString());
        titles.sort();
        return titles;
    }
    // Opens the window, noting what the store held.
    bool open()
    {
        for (const StoreEvent &e : m_w->h.store.events(local(2025, 1, 1), local(2026, 1, 1)))
            m_before << e.eventIdentifier;
        return m_w->open();
    }

    // Ctrl+N, then Return on the choice the chooser opens on.
    void openNewEvent()
    {
        m_w->key(Qt::Key_N, Qt::ControlModifier);
        QTRY_VERIFY(isOpen(QStringLiteral("creationChooser")));
        m_w->key(Qt::Key_Return);
        QTRY_VERIFY(isOpen(QStringLiteral("creationPopover")));
        QCOMPARE(m_w->root().creation().creationKind(), QStringLiteral("Event"));
        QTRY_VERIFY(m_w->shows(QStringLiteral("eventTitleField")));
    }
    // Types the title and saves it with Ctrl+Return.
    void addTitled(const QString &text)
    {
        for (const QChar c : text)
            QTest::keyClick(&window(), c.toLatin1());
        QCOMPARE(m_w->root().creation().eventTitle(), text);
        m_w->key(Qt::Key_Return, Qt::ControlModifier);
        QTRY_VERIFY(!m_w->root().creation().isPresented());
        QTRY_VERIFY(m_w->root().model().idle());
    }
    // Tab until the named control has the keyboard, at most `presses` times.
    bool tabTo(const QString &name, int presses = 40)
    {
        for (int i = 0; i < presses && focusedName() != name; ++i)
            m_w->key(Qt::Key_Tab);
        return focusedName() == name;
    }

private Q_SLOTS:
    void init()
    {
        failOnQmlWarnings();
        m_w = std::make_unique<WindowHarness>();
        m_before.clear();
    }
    void cleanup() { m_w.reset(); }

    // The first event straight away, the second after a card was tabbed into and closed with
    // Escape, the third after one New Reminder: all three are stored with their titles.
    void threeEventsFromTheKeyboardAlone()
    {
        QVERIFY(open());
        STEP(openNewEvent())
        STEP(addTitled(QStringLiteral("Alpha")))

        STEP(openNewEvent())
        for (int i = 0; i < 3; ++i)
            m_w->key(Qt::Key_Tab);
        QVERIFY(focusedName() != QLatin1String("eventTitleField"));
        m_w->key(Qt::Key_Escape);
        QTRY_VERIFY(!m_w->root().creation().isPresented());
        STEP(openNewEvent())
        STEP(addTitled(QStringLiteral("Beta")))

        m_w->key(Qt::Key_N, Qt::ControlModifier);
        QTRY_VERIFY(isOpen(QStringLiteral("creationChooser")));
        m_w->key(Qt::Key_Right);
        m_w->key(Qt::Key_Return);
        QTRY_VERIFY(m_w->shows(QStringLiteral("mac-reminder-title")));
        m_w->key(Qt::Key_Escape);
        QTRY_VERIFY(!m_w->root().creation().isPresented());
        STEP(openNewEvent())
        STEP(addTitled(QStringLiteral("Gamma")))

        QCOMPARE(addedTitles(), (QStringList{QStringLiteral("Alpha"), QStringLiteral("Beta"), QStringLiteral("Gamma")}));
    }

    // Where the keyboard was in an earlier card closed with Escape stays with it: the next
    // card opens with the caret in its title and no ring.
    void aLaterCardStartsAtItsTitle_data()
    {
        QTest::addColumn<QString>("left");
        QTest::newRow("end hour") << QStringLiteral("hour");
        QTest::newRow("notes") << QStringLiteral("notesField");
        QTest::newRow("Cancel") << QStringLiteral("dismissButton");
    }
    void aLaterCardStartsAtItsTitle()
    {
        QFETCH(QString, left);
        QVERIFY(open());
        STEP(openNewEvent())
        QVERIFY(tabTo(left));
        if (left == QLatin1String("hour")) {
            // The end's hour, the second hour field from the title.
            m_w->key(Qt::Key_Tab);
            QVERIFY(tabTo(left));
            QVERIFY(m_w->item(QStringLiteral("endsPicker"))->isAncestorOf(focusedControl(window())));
        }
        QCOMPARE(shownFocusRings(window()).size(), 1);
        m_w->key(Qt::Key_Escape);
        QTRY_VERIFY(!m_w->root().creation().isPresented());

        STEP(openNewEvent())
        QTRY_VERIFY(title()->hasActiveFocus());
        QVERIFY(shownFocusRings(window()).isEmpty());
        STEP(addTitled(QStringLiteral("Delta")))
        QCOMPARE(addedTitles(), QStringList{QStringLiteral("Delta")});
    }

    // Escape with the ring round a control closes the event card or the reminder form, the
    // ring with it, and prints nothing.
    void escapeWithTheRingShowing_data()
    {
        QTest::addColumn<bool>("reminder");
        QTest::newRow("event") << false;
        QTest::newRow("reminder") << true;
    }
    void escapeWithTheRingShowing()
    {
        QFETCH(bool, reminder);
        QVERIFY(open());
        m_w->key(Qt::Key_N, Qt::ControlModifier);
        QTRY_VERIFY(isOpen(QStringLiteral("creationChooser")));
        if (reminder)
            m_w->key(Qt::Key_Right);
        m_w->key(Qt::Key_Return);
        QTRY_VERIFY(isOpen(QStringLiteral("creationPopover")));
        m_w->key(Qt::Key_Tab);
        QCOMPARE(shownFocusRings(window()).size(), 1);
        m_w->key(Qt::Key_Escape);
        QTRY_VERIFY(!m_w->root().creation().isPresented());
        QVERIFY(shownFocusRings(window()).isEmpty());
    }

    // Typed into a new card's title, the first card or a later one, the start of an earlier
    // event's title brings the menu; Return takes the first suggestion and Ctrl+Return stores
    // it. Before the menu, Up and Down leave the title where it is.
    void suggestionsComeInEveryNewCard()
    {
        QVERIFY(m_w->h.store
                    .seedEvent(eventAt(QStringLiteral("home"), QStringLiteral("Gym session"), local(2025, 6, 3, 7),
                                       local(2025, 6, 3, 8)))
                    .ok());
        QVERIFY(open());
        for (int card = 0; card < 2; ++card) {
            STEP(openNewEvent())
            for (const int key : {Qt::Key_Down, Qt::Key_Down, Qt::Key_Down, Qt::Key_Up, Qt::Key_Down})
                m_w->key(key);
            auto *scroller = m_w->item(QStringLiteral("editorScroller"))->property("contentItem").value<QQuickItem *>();
            QCOMPARE(scroller->property("contentY").toReal(), 0.0);
            QVERIFY(title()->hasActiveFocus());
            for (const char c : {'G', 'y', 'm'})
                QTest::keyClick(&window(), c);
            QTRY_VERIFY(m_w->shows(QStringLiteral("previousEvent-0")));
            QVERIFY(m_w->shows(QStringLiteral("previousEventMenu")));
            if (card == 0) {
                m_w->key(Qt::Key_Escape);
                QTRY_VERIFY(!m_w->root().creation().isPresented());
            }
        }
        m_w->key(Qt::Key_Return);
        QTRY_COMPARE(m_w->root().creation().eventTitle(), QStringLiteral("Gym session"));
        m_w->key(Qt::Key_Return, Qt::ControlModifier);
        QTRY_VERIFY(!m_w->root().creation().isPresented());
        QTRY_VERIFY(m_w->root().model().idle());
        QCOMPARE(addedTitles(), QStringList{QStringLiteral("Gym session")});
    }

    // An opened event starts with its title selected: what is typed replaces it.
    void anOpenedEventStartsWithItsTitleSelected()
    {
        QVERIFY(m_w->h.store
                    .seedEvent(
                        eventAt(QStringLiteral("home"), QStringLiteral("Choir"), local(2025, 6, 10, 18), local(2025, 6, 10, 19)))
                    .ok());
        QVERIFY(open());
        const CalendarEvent choir = m_w->root().model().calendarEvents(QStringLiteral("2025-06-10")).value(0);
        QCOMPARE(choir.title, QStringLiteral("Choir"));
        for (int opening = 0; opening < 2; ++opening) {
            m_w->root().creation().openEvent(choir);
            QTRY_VERIFY(isOpen(QStringLiteral("creationPopover")));
            QTRY_VERIFY(title()->hasActiveFocus());
            QTRY_COMPARE(title()->property("selectedText").toString(), QStringLiteral("Choir"));
            // The first time round, the keyboard leaves the title for the notes before Escape.
            if (opening == 0) {
                QVERIFY(tabTo(QStringLiteral("notesField")));
                m_w->key(Qt::Key_Escape);
                QTRY_VERIFY(!m_w->root().creation().isPresented());
            }
        }
        STEP(addTitled(QStringLiteral("Quartet")))
        QCOMPARE(m_w->h.store.events(local(2025, 6, 10), local(2025, 6, 11)).front().title, QStringLiteral("Quartet"));
    }
};

QTEST_MAIN(KeyboardCreationTest)
#include "tst_keyboard_creation.moc"
