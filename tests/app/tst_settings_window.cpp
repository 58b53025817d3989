// The settings panel of a real main window: Ctrl+, makes it once and brings the same panel
// back after it is closed; its Calendar and Icon tabs change what the main window shows, and
// the main window's changes show in the panel; its Account tab drives the application's
// account store.

#include "WindowFixture.h"

#include "account/CalendarIdentityLink.h"
#include "account/CalendarIdentityStore.h"
#include "app/shell/CalendarStoreChoice.h"
#include "app/shell/LocalWeather.h"
#include "core/BrisvaneAppearance.h"
#include "platform/keychain/SecretStore.h"
#include "support/FakeLocationProvider.h"
#include "support/LocalHttpServer.h"
#include "support/TabWalk.h"
#include "weather/FakeAmbientFetches.h"

#include <QGuiApplication>
#include <QQuickItem>
#include <QSignalSpy>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QTest>

using namespace brisvane;
using namespace brisvane::testing;

namespace {

// Walks the visual tree depth first, putting an item before its descendants and siblings in child
// order, so the first hit is the earliest in the tree. A match does not stop the descent: named
// items inside a named item are found too. The starting item must not be null.
QList<QQuickItem *> itemsNamedFrom(QQuickItem *at, const QString &prefix)
{
    QList<QQuickItem *> found;
    if (at->objectName().startsWith(prefix))
        found.append(at);
    for (QQuickItem *child : at->childItems())
        found += itemsNamedFrom(child, prefix);
    return found;
}

// Starts at the parent, so a flickable handed in is never its own answer, and returns the nearest
// one outwards. Null means nothing around the item scrolls, and clickItem then clicks without
// scrolling. The check by class name also catches list and grid views, which derive from
// QQuickFlickable.
QQuickItem *flickableAround(QQuickItem *item)
{
    for (QQuickItem *at = item->parentItem(); at; at = at->parentItem())
        if (at->inherits("QQuickFlickable"))
            return at;
    return nullptr;
}

} // namespace

// Each test builds its own main window with open(), brings the panel up with openPanel(), and then
// works on the panel through the static helpers. The members are declared so that destruction in
// reverse order ends the window before the objects it was handed.
class TstSettingsWindow : public QObject
{
    Q_OBJECT

    // Before the window, which reads it to the end.
    std::unique_ptr<CalendarStoreChoice> m_choice;
    // The account the window links to, as the application's is; outlives the window.
    std::unique_ptr<CalendarIdentityStore> m_account;
    // The widget record of a window's own weather; outlives the window.
    QTemporaryDir m_widgetDir;
    // Its file lies in m_widgetDir, so it is declared after the directory and goes before it.
    // cleanup() leaves it alone; the weather test replaces it before opening a window.
    std::unique_ptr<UserDefaults> m_widgetGroup;
    // Null until open() has run and again after cleanup(). w() dereferences it unchecked, so a
    // test must call open() before anything that goes through w().
    std::unique_ptr<WindowHarness> m_w;

    WindowHarness &w() { return *m_w; }

    // The hook runs when the harness exists but its window does not, so stored defaults, calendars
    // and factories set there are in place when the window first reads them. A failed check here
    // returns from this function only: the test is marked as failed, but its body runs on.
    void open(std::function<void(RootHarness &)> before = {})
    {
        m_w = std::make_unique<WindowHarness>();
        m_w->h.realSettingsWindow = true;
        if (before)
            before(m_w->h);
        QVERIFY(m_w->open());
    }

    // Hidden windows are in Qt's list of top-level windows too, so a closed panel is still
    // counted. That is how a test can tell a panel that was hidden from one that was destroyed.
    static QList<QQuickWindow *> panels()
    {
        QList<QQuickWindow *> found;
        for (QWindow *window : QGuiApplication::topLevelWindows())
            if (window->objectName() == QLatin1String("settingsWindow"))
                found.append(qobject_cast<QQuickWindow *>(window));
        return found;
    }

    // Ctrl+, in the main window, as the user gives it there.
    QQuickWindow *openPanel()
    {
        // On a second call the panel may be the active window, and the shortcut has to arrive in
        // the main window. Activation is asynchronous, so the key is held back until it has
        // happened.
        w().window().requestActivate();
        if (!QTest::qWaitForWindowActive(&w().window()))
            return nullptr;
        w().key(Qt::Key_Comma, Qt::ControlModifier);
        // Requiring exactly one makes each call check as well that the shortcut did not create a
        // second panel: with two of them the caller gets null and fails its own check.
        const QList<QQuickWindow *> all = panels();
        if (all.size() != 1 || !QTest::qWaitForWindowExposed(all.first()))
            return nullptr;
        // Exposed means the window system shows the window, not that the scene has been drawn.
        // Waiting for a frame lets the layout settle before a caller measures or clicks items.
        waitForFrame(*all.first());
        return all.first();
    }

    // The panel on its Year tab, "Add start point" shown; none when it does not come.
    QQuickWindow *openYearTab()
    {
        open();
        // Set before the panel exists, so it comes up on the Year page without a click on the tab
        // bar, and no focus from such a click disturbs the ring checks.
        w().root().setSettingsTab(1);
        QQuickWindow *panel = openPanel();
        // The tests that start here send keys straight away, so the panel has to be active and not
        // merely exposed.
        if (!panel || !QTest::qWaitForWindowActive(panel) ||
            !QTest::qWaitFor([panel] { return showsIn(panel, QStringLiteral("addStartPointButton")); }))
            return nullptr;
        return panel;
    }

    // Gives null both when nothing has the name and when the object found is not an item. A popup
    // is a plain QObject, so the tests that need "addYearStartPopup" call firstNamed themselves.
    static QQuickItem *itemIn(QQuickWindow *panel, const QString &name)
    {
        return qobject_cast<QQuickItem *>(firstNamed(panel->contentItem(), name));
    }
    // isVisible() is the effective state: an item inside a hidden parent counts as not shown,
    // while one merely scrolled out of view counts as shown. A missing item is not shown either.
    static bool showsIn(QQuickWindow *panel, const QString &name)
    {
        QQuickItem *item = itemIn(panel, name);
        return item && item->isVisible();
    }
    // A missing item gives a marker such as "<no weatherStatus>" instead of an empty text, so a
    // failed comparison says which item was absent.
    static QString textIn(QQuickWindow *panel, const QString &name)
    {
        QQuickItem *item = itemIn(panel, name);
        return item ? item->property("text").toString() : QStringLiteral("<no %1>").arg(name);
    }

    // Scrolls the item into the panel, then clicks its middle.
    static void clickIn(QQuickWindow *panel, const QString &name)
    {
        // Changes made by the previous step may still be waiting for layout. Looking the item up
        // before they are applied could give a click at its old position.
        waitForFrame(*panel);
        QQuickItem *target = itemIn(panel, name);
        QVERIFY2(target, qPrintable(name));
        clickItem(panel, target);
    }
    // The switch of a calendar's row.
    static void toggleRow(QQuickWindow *panel, const QString &calendar)
    {
        // The switches share one object name, so the row is found first, by the calendar's
        // identifier, and the search for the switch stays inside that row.
        waitForFrame(*panel);
        QQuickItem *row = itemIn(panel, QStringLiteral("calendarRow.") + calendar);
        QVERIFY2(row, qPrintable(calendar));
        clickItem(panel, qobject_cast<QQuickItem *>(firstNamed(row, QStringLiteral("calendarToggle"))));
    }
    // Scrolls the nearest flickable, if there is one, and then sends a real mouse click through
    // the window, so whatever lies on top at that point receives it.
    static void clickItem(QQuickWindow *panel, QQuickItem *target)
    {
        QVERIFY(target);
        if (QQuickItem *flickable = flickableAround(target)) {
            // Positions are taken relative to the content item, which itself moves when the view
            // scrolls. The result is therefore the same wherever the page currently stands.
            auto *content = flickable->property("contentItem").value<QQuickItem *>();
            const qreal top = target->mapToItem(content, QPointF(0, 0)).y();
            // Content shorter than the view would give a negative limit, and std::clamp needs its
            // lower bound not to exceed the upper one, hence the floor of 0.
            const qreal most = std::max<qreal>(0, flickable->property("contentHeight").toReal() - flickable->height());
            // Leaves 40 pixels above the item where the range allows. With content 1200 high in a
            // view of 600 the limit is 600: an item at 300 scrolls to 260, one at 900 stops at
            // 600, and one at 20 would give -20 and stays at 0.
            flickable->setProperty("contentY", std::clamp<qreal>(top - 40, 0, most));
            waitForFrame(*panel);
        }
        // Worked out only after scrolling, which has moved the item. Scene coordinates are the
        // window's own, as mouseClick expects.
        const QPointF centre = target->mapToScene(QPointF(target->width() / 2, target->height() / 2));
        QTest::mouseClick(panel, Qt::LeftButton, {}, centre.toPoint());
    }

    // Where the keyboard's focus is, by the one focus ring shown: the ringed control's name (a
    // calendar's switch by its row's), or what is wrong with the ring (the rule every Tab walk
    // checks).
    static QString ringed(QQuickWindow *panel)
    {
        waitForFrame(*panel);
        QQuickItem *control = nullptr;
        // A fault comes back in angle brackets, so it cannot be mistaken for a control's name; "<0
        // rings>" is the answer tests expect when focus shows no ring. Returning here also keeps
        // the code below from using a control that was not set.
        if (const QString fault = focusRingFault(*panel, &control); !fault.isEmpty())
            return QLatin1Char('<') + fault + QLatin1Char('>');
        QString name = control->objectName();
        // The switches share one object name, so the calendar's title is added, giving for example
        // "calendarToggle.Home". This relies on the switch being a direct visual child of the row
        // that holds the calendar.
        if (name == QLatin1String("calendarToggle"))
            name = QStringLiteral("calendarToggle.") +
                control->parentItem()->property("calendar").toMap().value(QStringLiteral("title")).toString();
        return name;
    }
    // Presses Tab (or Backtab) `count` times and names where each press lands.
    static QStringList tabThrough(QQuickWindow *panel, qsizetype count, Qt::Key key = Qt::Key_Tab)
    {
        // Reads the ring after each press and not just at the end, so a stop without a ring
        // appears in the list at its own place. The list has `count` entries, and the focus stays
        // where the last press put it.
        QStringList visited;
        for (qsizetype i = 0; i < count; ++i) {
            QTest::keyClick(panel, key);
            visited << ringed(panel);
        }
        return visited;
    }

    // Works for segments, switches and calendar rows alike, because it reads a property by name. A
    // missing item reads as not checked.
    static bool checked(QQuickWindow *panel, const QString &name)
    {
        QQuickItem *item = itemIn(panel, name);
        return item && item->property("checked").toBool();
    }

    // The header at index 0 changes with the start of the week. Tests compare it with an earlier
    // reading, so no weekday name is written into them.
    QString firstWeekdayTitle() const { return m_w->find(QStringLiteral("weekdayHeader-0"))->property("title").toString(); }

    // Reads what the main window's discs really carry, not the stored setting. The list is empty
    // when no disc is a full moon, so a test has to check for that before relying on the first
    // hue.
    QStringList fullMoonHues() const
    {
        QStringList hues;
        for (QQuickItem *disc : itemsNamedFrom(m_w->window().contentItem(), QStringLiteral("moonDisc-")))
            if (disc->property("isFullMoon").toBool())
                hues.append(disc->property("hue").toString());
        return hues;
    }

private Q_SLOTS:
    void cleanup()
    {
        // Qt Test runs this after each test function and each data row, also after a failure. The
        // window goes first because it still refers to the account store and the store choice.
        m_w.reset();
        m_account.reset();
        m_choice.reset();
    }

    void commandMakesOnePanelAndBringsItBack()
    {
        open();
        // Nothing is created along with the main window; the first Ctrl+, makes the panel.
        QVERIFY(panels().isEmpty());
        QQuickWindow *panel = openPanel();
        QVERIFY(panel);
        QCOMPARE(panel->title(), QStringLiteral("Brisvane Settings"));
        QCOMPARE(panel->size(), QSize(680, 640));
        QCOMPARE(panel->minimumSize(), QSize(560, 480));
        // Qt::Tool is made of several bits, and testFlag wants all of them set. Together with the
        // transient parent it ties the panel to the main window instead of leaving it an
        // independent window.
        QVERIFY(panel->flags().testFlag(Qt::Tool));
        QCOMPARE(panel->transientParent(), &w().window());
        QVERIFY(showsIn(panel, QStringLiteral("calendarTab")));
        QCOMPARE(itemIn(panel, QStringLiteral("settingsHeader"))->property("text").toString(), QStringLiteral("Settings"));

        // A second request only brings the same panel forward.
        QCOMPARE(openPanel(), panel);

        // The tab picked survives closing; the panel comes back as it was.
        clickIn(panel, QStringLiteral("settingsTabs.4"));
        QTRY_VERIFY(showsIn(panel, QStringLiteral("iconTab")));
        QCOMPARE(w().root().settingsTab(), 4);
        panel->close();
        QTRY_VERIFY(!panel->isVisible());
        // The closed panel is still among the top-level windows: closing hid it and did not delete
        // it, which is why the pointer may be used again below.
        QCOMPARE(panels(), QList<QQuickWindow *>{panel});
        QCOMPARE(openPanel(), panel);
        QVERIFY(panel->isVisible());
        QVERIFY(showsIn(panel, QStringLiteral("iconTab")));
        QVERIFY(checked(panel, QStringLiteral("settingsTabs.4")));
    }

    // Escape and the desktop's Close key hide the panel as they do a secondary window; it
    // comes back with Ctrl+, as before.
    void keysClosePanel_data()
    {
        // The key and its modifiers travel together as one value, so a row may be a bare key or a
        // shortcut.
        QTest::addColumn<QKeyCombination>("key");
        QTest::newRow("Escape") << QKeyCombination(Qt::Key_Escape);
        QTest::newRow("Ctrl+W") << QKeyCombination(Qt::ControlModifier, Qt::Key_W);
    }
    void keysClosePanel()
    {
        QFETCH(QKeyCombination, key);
        open();
        QQuickWindow *panel = openPanel();
        QVERIFY(panel);
        // Shortcuts are matched in the active window, and openPanel() waits for exposure only.
        QVERIFY(QTest::qWaitForWindowActive(panel));
        QTest::keyClick(panel, key.key(), key.keyboardModifiers());
        QTRY_VERIFY(!panel->isVisible());
        // The same pointer must come back: the key hid the panel just as its close button would,
        // without destroying it.
        QCOMPARE(openPanel(), panel);
    }

    // An open sheet takes the first Escape; only the next one closes the panel.
    void escapeClosesAnOpenSheetFirst()
    {
        open();
        QQuickWindow *panel = openPanel();
        QVERIFY(panel);
        QVERIFY(QTest::qWaitForWindowActive(panel));
        QObject *view = panel->property("view").value<QObject *>();
        QVERIFY(view);
        // Opens the sheet through the view's own state instead of its button, so the keyboard
        // focus is not moved by a click first.
        view->setProperty("isAddingYearEra", true);
        QObject *sheet = firstNamed(panel->contentItem(), QStringLiteral("addYearStartPopup"));
        QVERIFY(sheet);
        // A popup's "opened" turns true when its enter transition has ended, and "visible" turns
        // false when its exit transition has. Waiting on these keeps Escape from arriving halfway
        // through an animation.
        QTRY_VERIFY(sheet->property("opened").toBool());
        // As a click into one of its fields leaves it.
        QVERIFY(QMetaObject::invokeMethod(sheet, "forceActiveFocus"));

        QTest::keyClick(panel, Qt::Key_Escape);
        QTRY_VERIFY(!sheet->property("visible").toBool());
        // The view's flag has to follow the sheet down. Were it to stay true, setting it to true
        // again would be no change and would open nothing.
        QTRY_VERIFY(!view->property("isAddingYearEra").toBool());
        QVERIFY(panel->isVisible());

        // With the sheet gone the same key now reaches the panel. The check just above shows that
        // the first press was not handled twice.
        QTest::keyClick(panel, Qt::Key_Escape);
        QTRY_VERIFY(!panel->isVisible());
    }

    // The Weather tab over a window's own weather: the panel hands the tab that weather's
    // model, and the tab shows the model's status.
    void weatherTabShowsTheWindowsWeatherModel()
    {
        m_widgetGroup = std::make_unique<UserDefaults>(m_widgetDir.filePath(QStringLiteral("group.json")));
        LocalWeather *weather = nullptr;
        open([this, &weather](RootHarness &h) {
            // The window calls this factory while it opens and owns the result, so `weather` is a
            // borrowed pointer, good until cleanup() destroys the window. Capturing the local by
            // reference is enough because the factory has run by the time open() returns, as the
            // check after it confirms.
            h.makeWeather = [this, &weather](UserDefaults &defaults) -> std::unique_ptr<AmbientWeather> {
                LocalWeather::Parts parts;
                parts.location = std::make_unique<FakeLocationProvider>(LocationAuthorization::notDetermined);
                parts.fetches = std::make_unique<FakeAmbientFetches>();
                // Handed over as a bare pointer: the test object keeps the record and has to
                // outlive the weather made here.
                parts.widgetStore = m_widgetGroup.get();
                auto local = std::make_unique<LocalWeather>(defaults, std::move(parts));
                weather = local.get();
                return local;
            };
        });
        QVERIFY(weather);
        w().root().setSettingsTab(3);
        QQuickWindow *panel = openPanel();
        QVERIFY(panel);
        QObject *view = panel->property("view").value<QObject *>();
        QVERIFY(view);
        // Compares addresses: the tab must have the very model the window uses, not a second one
        // that happens to hold equal values.
        QCOMPARE(view->property("ambientModel").value<QObject *>(), &weather->model());
        // Without this the comparison below could succeed with two empty texts.
        QVERIFY(!weather->model().statusSummary().isEmpty());
        QTRY_COMPARE(textIn(panel, QStringLiteral("weatherStatus")), weather->model().statusSummary());
    }

    void tabsShowTheirPages()
    {
        open();
        QQuickWindow *panel = openPanel();
        QVERIFY(panel);
        // Calendar comes last because the panel opens on it; in this order each click really
        // changes the page.
        const std::pair<int, QString> pages[] = {{1, QStringLiteral("yearTab")},
                                                 {3, QStringLiteral("weatherTab")},
                                                 {4, QStringLiteral("iconTab")},
                                                 {5, QStringLiteral("accountTab")},
                                                 {0, QStringLiteral("calendarTab")}};
        for (const auto &[tag, page] : pages) {
            clickIn(panel, QStringLiteral("settingsTabs.%1").arg(tag));
            QTRY_VERIFY2(showsIn(panel, page), qPrintable(page));
            QVERIFY(checked(panel, QStringLiteral("settingsTabs.%1").arg(tag)));
        }
        // No segment carries 2: the Calendar page with none of them selected.
        w().root().setSettingsTab(2);
        // The page alone does not prove that the value was taken, so the loop below also checks
        // that no segment is selected.
        QTRY_VERIFY(showsIn(panel, QStringLiteral("calendarTab")));
        for (int tag : {0, 1, 3, 4, 5})
            QVERIFY(!checked(panel, QStringLiteral("settingsTabs.%1").arg(tag)));
        // The placeholders name their tab; the Icon tab shows the light icon.
        w().root().setSettingsTab(5);
        QTRY_VERIFY(showsIn(panel, QStringLiteral("accountTab")));
        QCOMPARE(itemIn(panel, QStringLiteral("accountTab"))->property("title").toString(), QStringLiteral("Account"));
        w().root().setSettingsTab(4);
        QTRY_VERIFY(showsIn(panel, QStringLiteral("applicationIcon")));
        // Compares the end of the address only, so the place where the pictures are kept may
        // change without touching the test.
        QVERIFY(itemIn(panel, QStringLiteral("applicationIcon"))
                    ->property("source")
                    .toUrl()
                    .toString()
                    .endsWith(QLatin1String("/calendar-app-icon.png")));
    }

    // Tab walks the tab bar and then every control of the page shown, and comes round again;
    // each control it reaches wears the focus ring and is scrolled into view. Backtab goes
    // back. Focus from a click shows no ring.
    void tabReachesEveryControlWithItsRing_data()
    {
        // "page" lists the stops after the tab bar in the exact order Tab visits them. A control
        // added to a page or moved within it has to be entered here at the same place.
        QTest::addColumn<int>("tab");
        QTest::addColumn<QStringList>("page");
        // Each segment of a picker is a Tab stop of its own, and so is the switch of each calendar
        // the harness provides; a change to those calendars changes this list.
        QTest::newRow("Calendar") << 0
                                  << QStringList{QStringLiteral("appearancePicker.system"),
                                                 QStringLiteral("appearancePicker.light"),
                                                 QStringLiteral("appearancePicker.dark"),
                                                 QStringLiteral("gregorianButtonBox"),
                                                 QStringLiteral("weekStartPicker.monday"),
                                                 QStringLiteral("weekStartPicker.sunday"),
                                                 QStringLiteral("moonColorPicker.default"),
                                                 QStringLiteral("moonColorPicker.golden"),
                                                 QStringLiteral("moonColorPicker.silver"),
                                                 QStringLiteral("moonColorPicker.ethereal"),
                                                 QStringLiteral("showWeatherSwitch"),
                                                 QStringLiteral("calendarToggle.Calendar"),
                                                 QStringLiteral("calendarToggle.Home"),
                                                 QStringLiteral("calendarToggle.Reminders"),
                                                 QStringLiteral("privacyLink"),
                                                 QStringLiteral("supportLink"),
                                                 QStringLiteral("placeDataCredit")};
        QTest::newRow("Year") << 1 << QStringList{QStringLiteral("yearCountPicker"), QStringLiteral("addStartPointButton")};
        QTest::newRow("Weather") << 3
                                 << QStringList{QStringLiteral("useWeatherButton"), QStringLiteral("sourceLink0"),
                                                QStringLiteral("sourceLink1"), QStringLiteral("sourceLink2")};
        // The Icon page has nothing to focus, so its round is the five segments of the bar alone.
        QTest::newRow("Icon") << 4 << QStringList{};
        QTest::newRow("Account") << 5 << QStringList{QStringLiteral("calendar-account-signin")};
    }
    void tabReachesEveryControlWithItsRing()
    {
        QFETCH(int, tab);
        QFETCH(QStringList, page);
        open();
        w().root().setSettingsTab(tab);
        QQuickWindow *panel = openPanel();
        QVERIFY(panel);
        QVERIFY(QTest::qWaitForWindowActive(panel));
        // Opening the panel must not show a ring; one appears when the keyboard moves the focus.
        QCOMPARE(ringed(panel), QStringLiteral("<0 rings>"));

        const QStringList bar{QStringLiteral("settingsTabs.0"), QStringLiteral("settingsTabs.1"),
                              QStringLiteral("settingsTabs.3"), QStringLiteral("settingsTabs.4"),
                              QStringLiteral("settingsTabs.5")};
        const QStringList round = bar + page;
        // One press more than there are stops shows that the walk wraps. On the Icon tab six
        // presses visit the five segments and then the first one again.
        QCOMPARE(tabThrough(panel, round.size() + 1), round + QStringList{bar.first()});
        // The focus is on the first segment here, so going back twice gives the last stop and the
        // one before it. On the Year tab that is "addStartPointButton" and then "yearCountPicker".
        QCOMPARE(tabThrough(panel, 2, Qt::Key_Backtab), (QStringList{round.last(), round.at(round.size() - 2)}));

        // Space on a segment the keyboard reached picks it.
        QCOMPARE(tabThrough(panel, 1), QStringList{round.last()});
        // From the last stop the first press wraps to segment 0 and the second lands on segment 1.
        QTest::keyClick(panel, Qt::Key_Tab);
        QTest::keyClick(panel, Qt::Key_Tab);
        QCOMPARE(ringed(panel), QStringLiteral("settingsTabs.1"));
        QTest::keyClick(panel, Qt::Key_Space);
        QTRY_COMPARE(w().root().settingsTab(), 1);

        clickIn(panel, QStringLiteral("settingsTabs.4"));
        QTRY_VERIFY(showsIn(panel, QStringLiteral("iconTab")));
        // Both halves matter: the click did move the focus to the segment, and yet no ring is
        // drawn for it.
        QVERIFY(itemIn(panel, QStringLiteral("settingsTabs.4"))->hasActiveFocus());
        QCOMPARE(ringed(panel), QStringLiteral("<0 rings>"));
    }

    // Return and Enter pick the tab the keyboard is on, as Space does.
    void returnPicksTheTabTheKeyboardIsOn_data()
    {
        QTest::addColumn<int>("key");
        QTest::addColumn<Qt::KeyboardModifiers>("modifiers");
        QTest::newRow("Return") << int(Qt::Key_Return) << Qt::KeyboardModifiers();
        // A real Enter from the number pad carries the keypad modifier, and a shortcut or handler
        // that compares modifiers exactly would treat it differently from Return.
        QTest::newRow("Enter") << int(Qt::Key_Enter) << Qt::KeyboardModifiers(Qt::KeypadModifier);
    }
    void returnPicksTheTabTheKeyboardIsOn()
    {
        QFETCH(int, key);
        QFETCH(Qt::KeyboardModifiers, modifiers);
        open();
        QQuickWindow *panel = openPanel();
        QVERIFY(panel);
        QVERIFY(QTest::qWaitForWindowActive(panel));
        // Two presses put the focus on the Year segment without choosing it; the setting changes
        // only with the key sent next.
        QCOMPARE(tabThrough(panel, 2), (QStringList{QStringLiteral("settingsTabs.0"), QStringLiteral("settingsTabs.1")}));
        QTest::keyClick(panel, Qt::Key(key), modifiers);
        QTRY_COMPARE(w().root().settingsTab(), 1);
        QTRY_VERIFY(showsIn(panel, QStringLiteral("yearCountPicker")));
    }

    // The sheet that adds a year start point gives the keyboard back to "Add start point" as
    // it closes: with the ring when the keyboard opened it, without when a click did.
    void theRingComesBackFromTheYearSheet()
    {
        QQuickWindow *panel = openYearTab();
        QVERIFY(panel);
        QQuickItem *button = itemIn(panel, QStringLiteral("addStartPointButton"));
        // A popup is not an item, so itemIn() would give null for it.
        QObject *popup = firstNamed(panel->contentItem(), QStringLiteral("addYearStartPopup"));
        QVERIFY(popup);

        clickIn(panel, QStringLiteral("addStartPointButton"));
        QTRY_VERIFY(popup->property("opened").toBool());
        QTest::keyClick(panel, Qt::Key_Escape);
        QTRY_VERIFY(!popup->property("visible").toBool());
        // Focus returns as the popup finishes closing, which may be a moment after it stopped
        // being visible, so this is waited for.
        QTRY_VERIFY(button->hasActiveFocus());
        QCOMPARE(ringed(panel), QStringLiteral("<0 rings>"));

        // This press leaves the button, so that the keyboard and not the earlier click brings the
        // focus back to it.
        QTest::keyClick(panel, Qt::Key_Tab);
        // The Year tab has seven stops: five segments, the picker and the button. The press above
        // lands on segment 0, so six more reach the button. The limit of 12 ends the loop if it is
        // never reached, and the comparison below then fails.
        for (int i = 0; i < 12 && ringed(panel) != QLatin1String("addStartPointButton"); ++i)
            QTest::keyClick(panel, Qt::Key_Tab);
        QCOMPARE(ringed(panel), QStringLiteral("addStartPointButton"));
        QTest::keyClick(panel, Qt::Key_Space);
        QTRY_VERIFY(popup->property("opened").toBool());
        QTest::keyClick(panel, Qt::Key_Escape);
        QTRY_VERIFY(!popup->property("visible").toBool());
        QTRY_VERIFY(button->hasActiveFocus());
        QCOMPARE(ringed(panel), QStringLiteral("addStartPointButton"));
    }

    // Each opening of the sheet starts in its name, ringed, wherever the last one left the
    // keyboard.
    void theYearSheetStartsInItsName()
    {
        QQuickWindow *panel = openYearTab();
        QVERIFY(panel);
        QObject *popup = firstNamed(panel->contentItem(), QStringLiteral("addYearStartPopup"));
        QVERIFY(popup);
        // The first round leaves the keyboard on Cancel, so the second shows that the sheet does
        // not resume there.
        for (int opening = 0; opening < 2; ++opening) {
            clickIn(panel, QStringLiteral("addStartPointButton"));
            QTRY_VERIFY(popup->property("opened").toBool());
            QTRY_COMPARE(ringed(panel), QStringLiteral("yearStartName"));
            // The name is the first stop, so Backtab wraps to the last one. That is Cancel, since
            // "Add" is disabled while the name is empty.
            QCOMPARE(tabThrough(panel, 1, Qt::Key_Backtab), QStringList{QStringLiteral("cancelYearStart")});
            QTest::keyClick(panel, Qt::Key_Escape);
            QTRY_VERIFY(!popup->property("visible").toBool());
        }
    }

    // The sheet that adds a year start point: every control inside its edges, the panel
    // dimmed behind it, and Tab going round its controls with the ring, "Add" among them once
    // there is a name.
    void addYearSheetFitsDimsAndTakesTab()
    {
        QQuickWindow *panel = openYearTab();
        QVERIFY(panel);
        // Taken before the click, as the measure for the dimming check further down.
        const QImage before = panel->grabWindow();
        clickIn(panel, QStringLiteral("addStartPointButton"));
        QObject *popup = firstNamed(panel->contentItem(), QStringLiteral("addYearStartPopup"));
        QVERIFY(popup);
        QTRY_VERIFY(popup->property("opened").toBool());
        waitForFrame(*panel);

        QQuickItem *sheet = itemIn(panel, QStringLiteral("addYearStartSheet"));
        QVERIFY(sheet);
        // Sheet and controls are both mapped to the scene, which makes their rectangles comparable
        // however deeply a control is nested.
        const QRectF bounds = sheet->mapRectToScene(sheet->boundingRect());
        QCOMPARE(bounds.size(), QSizeF(440, 500));
        for (const char *name :
             {"cancelYearStart", "yearStartName", "yearStartYear", "yearStartMonth", "yearStartDay", "yearStartRollover",
              "yearStartAtOne", "yearStartExplanationField", "yearStartHint", "addYearStart"}) {
            QQuickItem *control = itemIn(panel, QString::fromLatin1(name));
            QVERIFY2(control, name);
            const QRectF area = control->mapRectToScene(control->boundingRect());
            // A control may touch the sheet's edge; QRectF::contains counts that as inside. On
            // failure the message gives the control's name and place.
            QVERIFY2(bounds.contains(area),
                     qPrintable(QStringLiteral("%1 at %2,%3 %4x%5")
                                    .arg(QLatin1String(name))
                                    .arg(area.x())
                                    .arg(area.y())
                                    .arg(area.width())
                                    .arg(area.height())));
        }
        // Behind the sheet the panel is dimmed: its corner much darker than before.
        const QImage after = panel->grabWindow();
        // A point at the panel's very edge, which the sheet does not cover, so it shows the
        // dimming and not the sheet's own colour.
        const QPoint corner(3, 3);
        // The corner must lose at least 30 percent of its grey value: from 240 it has to fall to
        // 168 or lower. Asking for a proportion leaves the theme's exact colours open.
        QVERIFY2(qGray(after.pixel(corner)) <= qGray(before.pixel(corner)) * 0.7,
                 qPrintable(QStringLiteral("%1 then %2").arg(qGray(before.pixel(corner))).arg(qGray(after.pixel(corner)))));

        // The sheet's fields in Tab order. The last is the text control itself,
        // "yearStartExplanation", which takes the focus; the edge check above measured
        // "yearStartExplanationField" instead.
        const QStringList fields{QStringLiteral("yearStartName"),       QStringLiteral("yearStartYear"),
                                 QStringLiteral("yearStartMonth"),      QStringLiteral("yearStartDay"),
                                 QStringLiteral("yearStartRollover"),   QStringLiteral("yearStartAtOne"),
                                 QStringLiteral("yearStartExplanation")};
        // It opens in the name; without one "Add" is off and Tab passes it by.
        QTRY_COMPARE(ringed(panel), QStringLiteral("yearStartName"));
        // Eight presses: the six other fields, Cancel, and the name again. Ending on the name
        // matters, because the letters typed next go to whatever has the focus.
        QCOMPARE(tabThrough(panel, fields.size() + 1),
                 (fields.mid(1) + QStringList{QStringLiteral("cancelYearStart"), QStringLiteral("yearStartName")}));
        for (const QChar c : QStringLiteral("Harvest"))
            QTest::keyClick(panel, c.toLatin1());
        QCOMPARE(itemIn(panel, QStringLiteral("yearStartName"))->property("text").toString(), QStringLiteral("Harvest"));
        // Seven presses from the name: the six other fields and then "Add", which now comes before
        // Cancel.
        QCOMPARE(tabThrough(panel, fields.size()), fields.mid(1) + QStringList{QStringLiteral("addYearStart")});
        // A text area would normally take Tab as a character. The empty text shows that the
        // presses moved the focus on and typed nothing.
        QCOMPARE(itemIn(panel, QStringLiteral("yearStartExplanation"))->property("text").toString(), QString());
    }

    // The row that changes whose calendars are used: shown where the desktop offers its own
    // or they are in use, fixed while the variable names the store.
    void calendarStoreRow_data()
    {
        // The first three columns are what goes in: the store named by the variable, the stored
        // choice, and whether the desktop offers calendars. The other three are what the row must
        // show. An empty text in the first two stands for "not set".
        QTest::addColumn<QString>("forced");
        QTest::addColumn<QString>("remembered");
        QTest::addColumn<bool>("offered");
        QTest::addColumn<bool>("shown");
        QTest::addColumn<bool>("changeable");
        QTest::addColumn<QString>("selected");
        QTest::newRow("no desktop calendars") << QString() << QString() << false << false << false << QString();
        QTest::newRow("offered") << QString() << QStringLiteral("local") << true << true << true << QStringLiteral("local");
        QTest::newRow("in use, no longer offered")
            << QString() << QStringLiteral("desktop") << false << true << true << QStringLiteral("desktop");
        // The forced store wins over the remembered one: "local" is stored, but "desktop" is
        // selected and the picker is disabled.
        QTest::newRow("forced") << QStringLiteral("desktop") << QStringLiteral("local") << true << true << false
                                << QStringLiteral("desktop");
    }
    void calendarStoreRow()
    {
        QFETCH(QString, forced);
        QFETCH(QString, remembered);
        QFETCH(bool, offered);
        QFETCH(bool, shown);
        QFETCH(bool, changeable);
        QFETCH(QString, selected);
        open([&](RootHarness &h) {
            // With nothing remembered the key is left absent instead of being stored as an empty
            // text, so decide() sees a first start.
            if (!remembered.isEmpty())
                h.defaults().setString(QLatin1String(calendarStoreRules::kChoiceKey), remembered);
            const auto decision =
                calendarStoreRules::decide(forced.isEmpty() ? std::nullopt : std::optional(forced),
                                           h.defaults().string(QLatin1String(calendarStoreRules::kChoiceKey)), offered);
            // The harness gets a bare pointer, so the test object keeps the choice alive until
            // cleanup() has ended the window.
            m_choice = std::make_unique<CalendarStoreChoice>(h.defaults(), decision, offered);
            h.storeChoice = m_choice.get();
        });
        QQuickWindow *panel = openPanel();
        QVERIFY(panel);
        QCOMPARE(showsIn(panel, QStringLiteral("calendarStoreRow")), shown);
        // The checks below need the picker's segments, which are not on show in the row without
        // desktop calendars.
        if (!shown)
            return;
        QVERIFY(checked(panel, QStringLiteral("calendarStorePicker.") + selected));
        QCOMPARE(itemIn(panel, QStringLiteral("calendarStorePicker"))->isEnabled(), changeable);
        // The note about the forced store and the disabled picker go together: whichever case
        // applies, exactly one of "changeable" and the note holds.
        QCOMPARE(showsIn(panel, QStringLiteral("calendarStoreForced")), !changeable);

        // Picking the other store remembers it and asks the application to switch.
        const QString other = selected == QLatin1String("local") ? QStringLiteral("desktop") : QStringLiteral("local");
        QSignalSpy switched(m_choice.get(), &CalendarStoreChoice::switchRequested);
        // Also clicked when the picker is disabled, to show that the click then has no effect.
        clickIn(panel, QStringLiteral("calendarStorePicker.") + other);
        const QString stored = w().h.defaults().string(QLatin1String(calendarStoreRules::kChoiceKey)).value_or(QString());
        QCOMPARE(stored, changeable ? other : remembered);
        // In the forced row the segment clicked is "local", which is already the remembered value.
        // The stored text would look the same either way, so the absence of a signal is what shows
        // that nothing was picked.
        QCOMPARE(switched.size(), changeable ? 1 : 0);
        if (changeable)
            QTRY_VERIFY(checked(panel, QStringLiteral("calendarStorePicker.") + other));
    }

    void calendarTabDrivesTheMainWindow()
    {
        open();
        QQuickWindow *panel = openPanel();
        QVERIFY(panel);
        QVERIFY(checked(panel, QStringLiteral("weekStartPicker.monday")));
        // Kept for both directions: the title has to differ once Sunday is chosen and be the same
        // again after the return to Monday.
        const QString mondayFirst = firstWeekdayTitle();

        clickIn(panel, QStringLiteral("weekStartPicker.sunday"));
        // The setting is compared at once, because the click is handled before clickIn returns.
        // What the main window draws may follow later and is therefore waited for.
        QCOMPARE(w().root().settings().weekStart(), QStringLiteral("sunday"));
        QTRY_VERIFY(firstWeekdayTitle() != mondayFirst);
        QVERIFY(checked(panel, QStringLiteral("weekStartPicker.sunday")));

        QVERIFY(!fullMoonHues().isEmpty());
        clickIn(panel, QStringLiteral("moonColorPicker.golden"));
        QCOMPARE(w().root().settings().fullMoonHueRaw(), QStringLiteral("golden"));
        // value(0) gives an empty text if the list is empty at that moment, so the wait goes on
        // instead of reading past the end.
        QTRY_COMPARE(fullMoonHues().value(0), QStringLiteral("golden"));

        const QColor lightPanel = panel->color();
        clickIn(panel, QStringLiteral("appearancePicker.dark"));
        QCOMPARE(w().root().calendarAppearance(), QStringLiteral("dark"));
        // The main window must take the theme's exact background, while for the panel it is enough
        // that its colour has changed.
        QTRY_COMPARE(w().window().color(), calendarTheme::background(BrisvaneColorScheme::dark));
        QTRY_VERIFY(panel->color() != lightPanel);
        QVERIFY(checked(panel, QStringLiteral("appearancePicker.dark")));

        // The weather switch and the one below it start on, so a single click turns each of them
        // off.
        clickIn(panel, QStringLiteral("showWeatherSwitch"));
        QCOMPARE(w().root().settings().showWeather(), false);
        clickIn(panel, QStringLiteral("gregorianButtonBox"));
        QCOMPARE(w().root().settings().showGregorianButton(), false);
        QTRY_VERIFY(!w().item(QStringLiteral("gregorianButton"))->isVisible());

        // And the other way: what the main window changes shows in the panel at once.
        w().root().settings().setWeekStart(QStringLiteral("monday"));
        QTRY_VERIFY(checked(panel, QStringLiteral("weekStartPicker.monday")));
        QTRY_COMPARE(firstWeekdayTitle(), mondayFirst);
        // The appearance is dark at this point, and the next step of the cycle is system.
        w().root().cycleAppearance();
        QTRY_VERIFY(checked(panel, QStringLiteral("appearancePicker.system")));
        // A stored text no segment stands for selects none and is kept.
        w().root().settings().setFullMoonHueRaw(QStringLiteral("crimson"));
        QTRY_VERIFY(!checked(panel, QStringLiteral("moonColorPicker.golden")));
        for (const char *hue : {"default", "golden", "silver", "ethereal"})
            QVERIFY(!checked(panel, QStringLiteral("moonColorPicker.") + QLatin1String(hue)));
        QCOMPARE(w().root().settings().fullMoonHueRaw(), QStringLiteral("crimson"));
    }

    void calendarRowsHideAndShowCalendars()
    {
        open([](RootHarness &h) {
            StoreCalendar holidays = calendarNamed(QStringLiteral("holidays"), QStringLiteral("holidays"));
            // A calendar that cannot be changed is the one whose row shows the lock.
            holidays.allowsContentModifications = false;
            h.store.putCalendar(holidays);
            h.store.putCalendar(calendarNamed(QStringLiteral("lists"), QStringLiteral("Lists"), EntityType::reminder));
        });
        QQuickWindow *panel = openPanel();
        QVERIFY(panel);
        // By title, letter case aside: "holidays" before "Home".
        auto *holidaysRow = itemIn(panel, QStringLiteral("calendarRow.holidays"));
        auto *homeRow = itemIn(panel, QStringLiteral("calendarRow.home"));
        QVERIFY(holidaysRow && homeRow);
        // "hol" sorts before "hom" when case is ignored. A comparison by character code would put
        // "Home" first, since capital letters have lower codes.
        QVERIFY(holidaysRow->mapToScene(QPointF()).y() < homeRow->mapToScene(QPointF()).y());
        QVERIFY(qobject_cast<QQuickItem *>(firstNamed(holidaysRow, QStringLiteral("calendarLock")))->isVisible());
        QVERIFY(!qobject_cast<QQuickItem *>(firstNamed(homeRow, QStringLiteral("calendarLock")))->isVisible());

        toggleRow(panel, QStringLiteral("holidays"));
        QTRY_VERIFY(!checked(panel, QStringLiteral("calendarRow.holidays")));
        // The stored list holds the identifiers of hidden calendars, not of shown ones.
        QCOMPARE(w().h.defaults().stringList(QStringLiteral("mac.hiddenEventCalendars")).value_or(QStringList()),
                 QStringList{QStringLiteral("holidays")});
        toggleRow(panel, QStringLiteral("holidays"));
        QTRY_VERIFY(checked(panel, QStringLiteral("calendarRow.holidays")));
        // Showing the calendar again may leave an empty list or no entry at all; value_or makes
        // both count as nothing hidden.
        QCOMPARE(w().h.defaults().stringList(QStringLiteral("mac.hiddenEventCalendars")).value_or(QStringList()), QStringList());

        toggleRow(panel, QStringLiteral("lists"));
        QTRY_VERIFY(!checked(panel, QStringLiteral("calendarRow.lists")));
        // Reminder lists are kept under a key of their own, so hiding one leaves the list of
        // hidden event calendars alone.
        QCOMPARE(w().h.defaults().stringList(QStringLiteral("mac.hiddenReminderCalendars")).value_or(QStringList()),
                 QStringList{QStringLiteral("lists")});
        QVERIFY(!showsIn(panel, QStringLiteral("calendarAccessRow")));
        QVERIFY(!showsIn(panel, QStringLiteral("reminderAccessRow")));
    }

    void accessRowAsksTheStore()
    {
        // Write-only access lets an application add events but not read them, so there are no
        // calendars to list and the access row stands in their place.
        open([](RootHarness &h) { h.store.setAuthorizationStatus(EntityType::event, AuthorizationStatus::writeOnly); });
        QQuickWindow *panel = openPanel();
        QVERIFY(panel);
        QVERIFY(showsIn(panel, QStringLiteral("calendarAccessRow")));
        // The row must not exist at all, which is stricter than being hidden.
        QVERIFY(!itemIn(panel, QStringLiteral("calendarRow.home")));
        clickIn(panel, QStringLiteral("calendarAccessRow.open"));
        QTRY_VERIFY(w().root().model().hasCalendarAccess());
        QTRY_VERIFY(showsIn(panel, QStringLiteral("calendarRow.home")));
        QVERIFY(!showsIn(panel, QStringLiteral("calendarAccessRow")));
        // Nothing was sent to the system's settings.
        QVERIFY(w().h.workspace().openedUrls.isEmpty());
    }

    // A sign-in from the Account tab while the account service cannot be reached: the tab
    // shows the attempt, then the store's failure text under the sign-in button, both when
    // nothing listens and when the service takes the connection and never answers (the
    // client's own deadline ends the wait).
    void accountTabShowsASignInThatCannotReachTheService_data()
    {
        QTest::addColumn<bool>("silent");
        QTest::newRow("connection refused") << false;
        QTest::newRow("no answer") << true;
    }

    void accountTabShowsASignInThatCannotReachTheService()
    {
        QFETCH(bool, silent);
        LocalHttpServer service;
        QUrl origin;
        if (silent) {
            // The connection is accepted and the request read, but no reply follows, so nothing
            // but the client's own deadline can end the attempt.
            service.setHandler([](const LocalHttpServer::Request &) { return LocalHttpServer::Response::hanging(); });
            QVERIFY(service.listen());
            origin = service.baseUrl();
        } else {
            // A port that was free a moment ago: nothing listens there now.
            QTcpServer probe;
            // With no port given the system picks a free one. It has to be read before close(),
            // after which the server no longer reports it.
            QVERIFY(probe.listen(QHostAddress::LocalHost));
            origin = QUrl(QStringLiteral("http://127.0.0.1:%1").arg(probe.serverPort()));
            probe.close();
        }
        // The hook is the place for this because the window asks for its link while it opens. The
        // store stays with the test object; the link made for the window only refers to it.
        open([this, origin](RootHarness &h) {
            CalendarIdentityStore::Parts parts;
            parts.client = std::make_unique<CalendarIdentityClient>(CalendarAccountService::local(origin));
            // Shortens the client's wait to three seconds, well inside the thirty allowed further
            // down.
            parts.client->setRequestTimeout(std::chrono::milliseconds(3000));
            parts.defaults = &h.defaults();
            m_account = std::make_unique<CalendarIdentityStore>(std::move(parts));
            h.makeIdentity = [store = m_account.get()] { return std::make_unique<CalendarIdentityLink>(*store); };
        });
        QQuickWindow *panel = openPanel();
        QVERIFY(panel);
        clickIn(panel, QStringLiteral("settingsTabs.5"));
        QTRY_VERIFY(showsIn(panel, QStringLiteral("accountTab")));
        QVERIFY(showsIn(panel, QStringLiteral("calendar-account-signin")));
        // Checked before the click, so that the progress and the error seen later are known to
        // come from this attempt.
        QVERIFY(!showsIn(panel, QStringLiteral("signInProgress")));
        QVERIFY(!showsIn(panel, QStringLiteral("accountError")));

        // Set up before the click. A refused connection may end the attempt before the test looks
        // again, and the recorded signal still proves that there was one.
        QSignalSpy busy(m_account.get(), &CalendarIdentityStore::busyChanged);
        clickIn(panel, QStringLiteral("calendar-account-signin"));
        // The click started an attempt (a refusal may already have ended it).
        QVERIFY(!busy.isEmpty());
        if (silent) {
            // No such check is possible for a refused connection, which may be over already; with
            // a silent service the attempt has to be still running.
            QVERIFY(m_account->busy());
            QVERIFY(showsIn(panel, QStringLiteral("signInProgress")));
            // Sign-in begins by fetching the provider's OpenID configuration. As that is never
            // answered, it stays the only request.
            QTRY_COMPARE(service.requests().size(), 1);
            QCOMPARE(service.requests().first().url().path(), QStringLiteral("/o/.well-known/openid-configuration"));
            // Asked again now that the request has arrived: reaching the service must not end the
            // progress display while the answer is outstanding.
            QVERIFY(showsIn(panel, QStringLiteral("signInProgress")));
        }
        // The usual wait of five seconds would leave little room beyond the three-second deadline
        // on a slow machine.
        QTRY_VERIFY_WITH_TIMEOUT(!m_account->busy(), 30000);
        QVERIFY(showsIn(panel, QStringLiteral("accountError")));
        QCOMPARE(textIn(panel, QStringLiteral("accountError")), CalendarIdentityStore::fallbackText);
        QVERIFY(!showsIn(panel, QStringLiteral("signInProgress")));
        // The button is back, so the user can try again after the failure.
        QVERIFY(showsIn(panel, QStringLiteral("calendar-account-signin")));
        QVERIFY(!m_account->signedIn());
    }

    void aboutLinksAndCredits()
    {
        open();
        QQuickWindow *panel = openPanel();
        QVERIFY(panel);
        // Looks for the name of the data source only, so the rest of the credit may be reworded.
        QVERIFY(
            itemIn(panel, QStringLiteral("placeDataCredit"))->property("text").toString().contains(QLatin1String("GeoNames")));
        // What it says of this desktop is true here: no other platform's calendars or programs.
        QCOMPARE(
            textIn(panel, QStringLiteral("aboutDescription")),
            QStringLiteral("Brisvane is a native moon and sun calendar timepiece. Real lunations, a living Year, calendars on "
                           "this computer, dated reminders, and optional local MET Norway weather."));
        QVERIFY(showsIn(panel, QStringLiteral("reminderNote")));
        QCOMPARE(textIn(panel, QStringLiteral("reminderNote")), QStringLiteral("Use Plus to create a reminder."));
        // The About picture of the scheme in effect.
        QTRY_VERIFY(showsIn(panel, QStringLiteral("aboutPicture")));
        // Finds the item anew at each call, so the wait below sees the current source and would
        // cope with a picture item that had been replaced.
        const auto brandPicture = [panel] {
            return itemIn(panel, QStringLiteral("brandPicture"))->property("source").toUrl().path();
        };
        QVERIFY(brandPicture().endsWith(QLatin1String("/calendar-brand.png")));
        w().root().appearance().setSelection(BrisvaneCalendarAppearance::dark);
        // The two file names differ at the end, and the leading slash makes the whole name count,
        // so neither check can pass with the other scheme's picture.
        QTRY_VERIFY(brandPicture().endsWith(QLatin1String("/calendar-brand-dark.png")));
        QTRY_VERIFY(showsIn(panel, QStringLiteral("aboutPicture")));
        clickIn(panel, QStringLiteral("privacyLink"));
        clickIn(panel, QStringLiteral("supportLink"));
        // Comparing the whole list checks the order too, and that each click opened exactly one
        // address.
        QCOMPARE(w().h.workspace().openedUrls,
                 (QList<QUrl>{QUrl(QStringLiteral("https://brisvane.fenwarden.com/privacy")),
                              QUrl(QStringLiteral("https://brisvane.fenwarden.com/support"))}));
    }
};

// Supplies main() with the application object that the windows need. The include below is required
// because a Q_OBJECT class declared in a .cpp file has its generated code compiled along with that
// file.
QTEST_MAIN(TstSettingsWindow)
#include "tst_settings_window.moc"
