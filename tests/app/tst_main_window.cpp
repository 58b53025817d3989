// The main window offscreen, driven by keys and the mouse: the toolbar's navigation and
// surface picker, the sidebar and the search panel, the held Space key and the Gregorian
// capsule, the creation chooser, new windows and the settings command; and the real
// application's first frame.
#include "RootFixture.h"

#include "app/shell/BrisvaneApplication.h"
#include "support/QuickItems.h"
#include "support/TabWalk.h"
#include "support/TaskRunner.h"

#include <QImage>
#include <QKeyEvent>
#include <QProcess>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSet>
#include <QSignalSpy>
#include <QtQml/qqmlextensionplugin.h>

Q_IMPORT_QML_PLUGIN(BrisvanePlugin)

using namespace brisvane;
using namespace brisvane::testing;

// Every test calls open() itself and so gets its own store, engine, application and first window;
// nothing carries over from one test to the next.
class MainWindowTest : public QObject
{
    Q_OBJECT

    std::unique_ptr<RootHarness> m_h;
    std::unique_ptr<QQmlEngine> m_engine;
    std::unique_ptr<BrisvaneApplication> m_app;
    // The first window, borrowed from the application. It is valid from open() until cleanup(),
    // and the helpers below rely on it.
    QQuickWindow *m_window = nullptr;

    // Dereferences what the application finds for the first window, so it may be used only while
    // that window is open.
    BrisvaneRootModel &root() const { return *m_app->rootOf(m_window); }

    // Searches the tree under the window's content item, the first window's unless another is
    // given. The result is null when nothing has the name, which tests use to tell a view that is
    // gone from one that is hidden.
    QQuickItem *item(const QString &name, QQuickWindow *window = nullptr)
    {
        return qobject_cast<QQuickItem *>(firstNamed((window ? window : m_window)->contentItem(), name));
    }
    // An item's visible flag also takes in its parents, so an item inside a hidden panel does not
    // count as shown.
    bool shows(const QString &name)
    {
        QQuickItem *i = item(name);
        return i && i->isVisible() && i->window();
    }
    QString title() { return item(QStringLiteral("headerTitle"))->property("text").toString(); }
    // The texts of every item of that name (delegates repeat their names).
    QStringList textsOf(const QString &name)
    {
        QStringList texts;
        for (QObject *o : objectsNamed(m_window->contentItem(), name))
            texts << o->property("text").toString();
        return texts;
    }

    void settle() { waitForFrame(*m_window); }
    // Waits for a frame first, so the position is the laid-out one. An item 40 by 20 whose top
    // left corner is at (100, 50) in the scene gives (120, 60); a missing item gives the null
    // point, which click() reports by name.
    QPoint centreOf(const QString &name)
    {
        settle();
        QQuickItem *target = item(name);
        if (!target)
            return {};
        return target->mapToScene(QPointF(target->width() / 2, target->height() / 2)).toPoint();
    }
    void click(const QString &name)
    {
        const QPoint at = centreOf(name);
        QVERIFY2(!at.isNull(), qPrintable(name));
        QTest::mouseClick(m_window, Qt::LeftButton, {}, at);
    }
    // Builds the event by hand because the tests must set the auto-repeat flag and send press and
    // release apart. sendEvent() delivers it before returning.
    void space(QEvent::Type type, bool repeat = false, Qt::KeyboardModifiers modifiers = {})
    {
        QKeyEvent event(type, Qt::Key_Space, modifiers, QStringLiteral(" "), repeat);
        QCoreApplication::sendEvent(m_window, &event);
    }

    // Sets up the store first, with full access and one default calendar, because the application
    // reads it from the moment it is built. The waits at the end bring the window to a known
    // state: exposed, active and with its model idle.
    void open(bool countingSettings = true)
    {
        m_h = std::make_unique<RootHarness>();
        m_h->store.setAuthorizationStatus(EntityType::event, AuthorizationStatus::fullAccess);
        m_h->store.setAuthorizationStatus(EntityType::reminder, AuthorizationStatus::fullAccess);
        m_h->store.putCalendar(calendarNamed(QStringLiteral("home"), QStringLiteral("Home")));
        m_h->store.setDefaultCalendar(EntityType::event, QStringLiteral("home"));
        BrisvaneRootEnvironment base = m_h->environment();
        // Without the harness's counting factory the application makes its real settings window,
        // which settingsPanelOverTheWindow() needs.
        if (!countingSettings)
            base.makeSettingsWindow = {};
        m_engine = std::make_unique<QQmlEngine>();
        m_app = std::make_unique<BrisvaneApplication>(*m_engine, base);
        m_window = m_app->openWindow();
        QVERIFY(m_window);
        QVERIFY(QTest::qWaitForWindowExposed(m_window));
        // The keyboard tests need an active window: a Space press in an inactive one does not
        // start a hold.
        m_window->requestActivate();
        QVERIFY(QTest::qWaitForWindowActive(m_window));
        QTRY_COMPARE(root().scenePhase(), ScenePhase::active);
        QTRY_VERIFY(root().model().idle());
    }

private Q_SLOTS:
    // Takes things down in the reverse order of open(): the application was built on the engine
    // and on the harness's environment, so it has to go before both. Qt Test runs this after a
    // failed test too.
    void cleanup()
    {
        m_app.reset();
        m_engine.reset();
        m_h.reset();
        m_window = nullptr;
    }

    void opensOnTheMonthOfTheCurrentLunation()
    {
        open();
        QCOMPARE(m_window->title(), QStringLiteral("Brisvane"));
        QCOMPARE(m_window->minimumSize(), QSize(1120, 760));
        // The harness's current day is 10 June 2025, which falls in this lunation.
        QCOMPARE(title(), QStringLiteral("Moon 6"));
        QVERIFY(shows(QStringLiteral("monthView")));
        QVERIFY(!shows(QStringLiteral("calendarSidebar")));
        QVERIFY(!shows(QStringLiteral("searchPanel")));
    }

    void toolbarNavigation()
    {
        open();
        click(QStringLiteral("nextButton"));
        QTRY_COMPARE(title(), QStringLiteral("Moon 7"));
        // A step to another lunation moves the selected day along with the title, here from 10 to
        // 27 June.
        QCOMPARE(root().selectedDayKey(), QStringLiteral("2025-06-27"));
        click(QStringLiteral("previousButton"));
        QTRY_COMPARE(title(), QStringLiteral("Moon 6"));
        click(QStringLiteral("previousButton"));
        QTRY_COMPARE(title(), QStringLiteral("Moon 5"));
        // Pressed from Moon 5, so that Today has to travel. It must restore the day as well as the
        // title.
        click(QStringLiteral("todayButton"));
        QTRY_COMPARE(title(), QStringLiteral("Moon 6"));
        QCOMPARE(root().selectedDayKey(), QStringLiteral("2025-06-10"));
    }

    void surfacePicker()
    {
        open();
        click(QStringLiteral("surface-Day"));
        QTRY_VERIFY(shows(QStringLiteral("dayView")));
        // Asks for the item itself and not for shows(): the month view must be gone from the tree,
        // not just hidden.
        QVERIFY(!item(QStringLiteral("monthView")));
        click(QStringLiteral("nextButton"));
        // On the Day surface the same button moves by one day, from 10 to 11 June, where on the
        // Month surface it moves by a lunation.
        QCOMPARE(root().selectedDayKey(), QStringLiteral("2025-06-11"));
        click(QStringLiteral("surface-Year"));
        QTRY_COMPARE(title(), QStringLiteral("Year"));
        click(QStringLiteral("surface-Month"));
        QTRY_VERIFY(shows(QStringLiteral("monthView")));
    }

    // The Day surface is the schedule over the window's own model: the selected day's events
    // show, and a double click on empty time begins a new event there.
    void daySurfaceShowsTheSchedule()
    {
        open();
        StoreEvent dentist;
        dentist.calendarIdentifier = QStringLiteral("home");
        dentist.title = QStringLiteral("Dentist");
        dentist.timeZone = QStringLiteral("Europe/Oslo");
        dentist.start = utc::instant(2025, 6, 10, 8); // 10:00 in Oslo
        dentist.end = dentist.start + Seconds(3600.0);
        // Saved once the window is already open and idle, so the event was not there for the first
        // load.
        QVERIFY(m_h->store.saveEvent(dentist, Span::thisEvent).ok());

        click(QStringLiteral("surface-Day"));
        QTRY_VERIFY(shows(QStringLiteral("dayView")));
        // Looks through all the titles, since each event's delegate uses the same object name.
        QTRY_VERIFY(textsOf(QStringLiteral("eventTitle")).contains(QStringLiteral("Dentist")));

        QVERIFY(!root().creation().isPresented());
        QQuickItem *column = item(QStringLiteral("timelineColumn-2"));
        QVERIFY(column);
        // The column's place in the scene is read next, so the new surface must have been laid out
        // by then.
        settle();
        // Near the window's foot the visible timeline is hours after the event.
        const QPoint empty(qRound(column->mapToScene(QPointF(column->width() / 2, 0)).x()), m_window->height() - 40);
        // Only the horizontal position comes from the column; the height is measured up from the
        // window's foot.
        QTest::mouseDClick(m_window, Qt::LeftButton, {}, empty);
        // The check before the click showed no card open, so this one comes from the double click.
        QTRY_VERIFY(root().creation().isPresented());
    }

    void sidebarAndSearchPanelOpenAndClose()
    {
        open();
        click(QStringLiteral("calendarsButton"));
        QTRY_VERIFY(shows(QStringLiteral("calendarSidebar")));
        click(QStringLiteral("calendarsButton"));
        QTRY_VERIFY(!shows(QStringLiteral("calendarSidebar")));

        // The panel is opened by the shortcut first and by the toolbar button at the end. In
        // between, the close button must clear the model's flag as well as hide the panel.
        QTest::keyClick(m_window, Qt::Key_F, Qt::ControlModifier);
        QTRY_VERIFY(shows(QStringLiteral("searchPanel")));
        QVERIFY(root().model().searchIsPresented());
        click(QStringLiteral("closeButton"));
        QTRY_VERIFY(!shows(QStringLiteral("searchPanel")));
        QVERIFY(!root().model().searchIsPresented());

        click(QStringLiteral("searchButton"));
        QTRY_VERIFY(shows(QStringLiteral("searchPanel")));
    }

    void heldSpaceShowsTheGregorianMonths()
    {
        open();
        space(QEvent::KeyPress);
        // Moon 6 begins in May and ends in June, so the header names both months during the hold.
        QTRY_COMPARE(title(), QStringLiteral("May to Jun"));
        // The desktop's repeats keep the hold.
        space(QEvent::KeyRelease, true);
        space(QEvent::KeyPress, true);
        QCOMPARE(title(), QStringLiteral("May to Jun"));
        // Without the repeat flag this is the real key-up, the one that ends the hold.
        space(QEvent::KeyRelease);
        QTRY_COMPARE(title(), QStringLiteral("Moon 6"));

        // Shift-Space is not a hold; nor is Space while the search field has the keyboard.
        space(QEvent::KeyPress, false, Qt::ShiftModifier);
        // Compared at once, with no retry, since the title is expected never to have changed.
        QCOMPARE(title(), QStringLiteral("Moon 6"));
        space(QEvent::KeyRelease, false, Qt::ShiftModifier);
        click(QStringLiteral("searchButton"));
        QTRY_VERIFY(shows(QStringLiteral("searchPanel")));
        QTest::keyClick(m_window, Qt::Key_Space);
        QCOMPARE(title(), QStringLiteral("Moon 6"));
        // The field received the space, so the key was passed on and not eaten by the hold.
        QCOMPARE(item(QStringLiteral("queryField"))->property("text").toString(), QStringLiteral(" "));
    }

    // Another window takes the keyboard while Space is held: its key-up will not come here,
    // so the hold ends at once.
    void focusLossEndsTheSpaceHold()
    {
        open();
        // Searched among the window's QObject children, because item() starts lower, at the
        // content item.
        auto *capture = m_window->findChild<QObject *>(QStringLiteral("gregorianKeyCapture"));
        QVERIFY(capture);
        space(QEvent::KeyPress);
        QTRY_COMPARE(title(), QStringLiteral("May to Jun"));
        QVERIFY(capture->property("ownsSpace").toBool());
        // Space is still down here and no release is ever sent, so only the loss of focus can end
        // the hold.
        QTest::keyClick(m_window, Qt::Key_N, Qt::ControlModifier | Qt::ShiftModifier);
        QTRY_COMPARE(m_app->windows().size(), 2);
        QQuickWindow *second = m_app->windows().at(1);
        second->requestActivate();
        QVERIFY(QTest::qWaitForWindowActive(second));
        QTRY_VERIFY(!capture->property("ownsSpace").toBool());
        // The capture's own flag and the root's are separate; if the root's stayed set, the header
        // would go on showing the Gregorian months.
        QVERIFY(!root().isGregorianKeyboardPressed());
        QTRY_COMPARE(title(), QStringLiteral("Moon 6"));
    }

    void spaceHoldEndsWhenTheCaptureIsDisabled()
    {
        open();
        space(QEvent::KeyPress);
        QTRY_VERIFY(root().isGregorianKeyboardPressed());
        // The chooser opens with Space still down. A hold that is disabled reports no end, as the
        // key hold's own test shows, so the root's flag has to be cleared separately. No key-up is
        // sent that could do it instead.
        QTest::keyClick(m_window, Qt::Key_N, Qt::ControlModifier);
        QTRY_VERIFY(shows(QStringLiteral("newEventChoice")));
        QVERIFY(!root().isGregorianKeyboardPressed());
        QCOMPARE(title(), QStringLiteral("Moon 6"));
    }

    void gregorianCapsuleHoldsWhilePressed()
    {
        open();
        // Found once, before the press, so the release lands on the same point even if the toolbar
        // changes during the hold.
        const QPoint at = centreOf(QStringLiteral("gregorianButton"));
        QTest::mousePress(m_window, Qt::LeftButton, {}, at);
        QTRY_COMPARE(title(), QStringLiteral("May to Jun"));
        QTest::mouseRelease(m_window, Qt::LeftButton, {}, at);
        QTRY_COMPARE(title(), QStringLiteral("Moon 6"));
        QVERIFY(!root().isGregorianMousePressed());
    }

    void newEventFromTheChooser()
    {
        open();
        QTest::keyClick(m_window, Qt::Key_N, Qt::ControlModifier);
        QTRY_VERIFY(shows(QStringLiteral("newEventChoice")));
        click(QStringLiteral("newEventChoice"));
        QTRY_VERIFY(shows(QStringLiteral("eventTitleField")));
        // Making the choice must also close the chooser, or it would stay up together with the
        // event card.
        QVERIFY(!root().showingCreationChoices());
        QCOMPARE(item(QStringLiteral("eventTitleField"))->property("placeholderText").toString(), QStringLiteral("New Event"));
        QVERIFY(shows(QStringLiteral("kindSwitcher")));
        // Leaves the card without saving.
        click(QStringLiteral("dismissButton"));
        QTRY_VERIFY(!root().creation().isPresented());
    }

    // A failed access request: the "Calendar access" alert with the store's own text, no
    // Space preview while it is up, and "OK" clears it.
    void calendarAccessAlert()
    {
        open();
        // Prepares the store's answer to the next request: refused, with an error, and the status
        // then reads denied. The error supplies the text the alert is compared with below.
        m_h->store.setAccessAnswer(EntityType::event,
                                   AccessAnswer{false, CalendarStoreError{CalendarStoreErrorCode::storageFailure}},
                                   AuthorizationStatus::denied);
        runTask(root().model().requestCalendarAccess());
        QTRY_VERIFY(shows(QStringLiteral("calendarAccessOK")));
        // The helper answers with text describing what is wrong with where the keyboard starts, so
        // an empty string is the passing result.
        QTRY_COMPARE(startFault(*m_window, QStringLiteral("calendarAccessOK")), QString());
        QCOMPARE(item(QStringLiteral("calendarAccessMessage"))->property("text").toString(),
                 calendarStoreErrorMessage(CalendarStoreErrorCode::storageFailure));
        // The rule is checked twice: in the root model here, then through a real key press, which
        // must leave the title alone.
        QVERIFY(!root().canPreviewGregorianWithKeyboard());
        space(QEvent::KeyPress);
        QCOMPARE(title(), QStringLiteral("Moon 6"));
        space(QEvent::KeyRelease);
        click(QStringLiteral("calendarAccessOK"));
        QTRY_VERIFY(!root().calendarErrorShown());
        QTRY_VERIFY(!shows(QStringLiteral("calendarAccessOK")));
    }

    void appearanceButtonCycles()
    {
        open();
        click(QStringLiteral("appearanceButton"));
        QCOMPARE(root().calendarAppearance(), QStringLiteral("light"));
        click(QStringLiteral("appearanceButton"));
        QCOMPARE(root().calendarAppearance(), QStringLiteral("dark"));
        // The window's colour follows the setting through its bindings, so it is waited for, while
        // the setting itself is read straight after the click.
        QTRY_COMPARE(m_window->color(), calendarTheme::background(BrisvaneColorScheme::dark));
    }

    void settingsCommandRunsTheOpener()
    {
        open();
        QTest::keyClick(m_window, Qt::Key_Comma, Qt::ControlModifier);
        QCOMPARE(m_h->settingsWindowsMade, 1);
        QCOMPARE(m_h->settingsShows, 1);
        QTest::keyClick(m_window, Qt::Key_Comma, Qt::ControlModifier);
        // The second command shows the window already made: the count of windows stays at 1 while
        // the count of shows goes from 1 to 2.
        QCOMPARE(m_h->settingsWindowsMade, 1);
        QCOMPARE(m_h->settingsShows, 2);
    }

    void settingsPanelOverTheWindow()
    {
        open(false);
        QTest::keyClick(m_window, Qt::Key_Comma, Qt::ControlModifier);
        QQuickWindow *panel = nullptr;
        // The settings window is a top-level window of its own, so it is looked for among the
        // application's windows. The search runs again on each retry, and a null result keeps the
        // wait going.
        QTRY_VERIFY((panel = [] {
            for (QWindow *w : QGuiApplication::topLevelWindows())
                if (w->objectName() == QLatin1String("settingsWindow") && w->isVisible())
                    return qobject_cast<QQuickWindow *>(w);
            return static_cast<QQuickWindow *>(nullptr);
        }()));
        QCOMPARE(panel->title(), QStringLiteral("Brisvane Settings"));
        QVERIFY(panel->flags().testFlag(Qt::Tool));
        // Being transient for the main window, together with the tool flag, is what asks the
        // desktop to keep the panel above it.
        QCOMPARE(panel->transientParent(), m_window);
    }

    void newWindowHasItsOwnRoot()
    {
        open();
        QTest::keyClick(m_window, Qt::Key_N, Qt::ControlModifier | Qt::ShiftModifier);
        QTRY_COMPARE(m_app->windows().size(), 2);
        QQuickWindow *second = m_app->windows().at(1);
        BrisvaneRootModel *other = m_app->rootOf(second);
        // Each window has its own root and its own model, so moving about in one leaves the other
        // where it is. Only the stored settings are shared, as the next steps show.
        QVERIFY(other && other != &root());
        QVERIFY(&other->model() != &root().model());
        QCOMPARE(other->surfaceRaw(), QStringLiteral("Month"));
        // A stored setting changed in one window is seen in the other.
        root().settings().setShowGregorianButton(false);
        QVERIFY(QTest::qWaitForWindowExposed(second));
        // The capsule is hidden, not removed, so the item is still found and its visibility can be
        // asked for.
        QTRY_VERIFY(!item(QStringLiteral("gregorianButton"), second)->isVisible());
        // Closing must also take the window off the application's list. The pointers to it and to
        // its root are not used after this.
        second->close();
        QTRY_COMPARE(m_app->windows().size(), 1);
    }

    // The real application on its embedded baseline, as the README runs it, with its data,
    // settings and caches in a folder of the test's own.
    void screenshotOfTheApplication()
    {
        QTemporaryDir folder;
        const QString path = folder.filePath(QStringLiteral("window.png"));
        QProcess app;
        // Starts from the test's own environment, so the child keeps the platform settings it
        // needs to run, and replaces only the entries below.
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("XDG_CACHE_HOME"), folder.filePath(QStringLiteral("cache")));
        env.insert(QStringLiteral("XDG_DATA_HOME"), folder.filePath(QStringLiteral("data")));
        env.insert(QStringLiteral("XDG_CONFIG_HOME"), folder.filePath(QStringLiteral("config")));
        // Nothing reachable: the baseline alone must show the current lunation.
        env.insert(QStringLiteral("BRISVANE_CALENDAR_SERVICE_URL"), QStringLiteral("http://127.0.0.1:9"));
        // Its own store, never the desktop's, and no first-start question over the window.
        env.insert(QStringLiteral("BRISVANE_CALENDAR_STORE"), QStringLiteral("local"));
        app.setProcessEnvironment(env);
        app.start(QStringLiteral(BRISVANE_BUILD_DIR "/bin/brisvane"), {QStringLiteral("--screenshot"), path});
        // Waits up to a minute, since the child has to start, draw and save its picture before it
        // exits by itself.
        QVERIFY(app.waitForFinished(60000));
        QCOMPARE(app.exitCode(), 0);
        const QImage shot(path);
        QVERIFY(!shot.isNull());
        // The window's minimum size is a lower bound only, because the picture may be larger.
        QVERIFY(shot.width() >= 1120 && shot.height() >= 760);
        // A pixel near the bottom left corner stands for the background. Every seventh pixel each
        // way is compared with it: at 1120 by 760 that makes 160 by 109, or 17440 samples. More
        // than 100 must differ, so a frame of one plain colour fails.
        const QColor background = shot.pixelColor(5, shot.height() - 5);
        int different = 0;
        for (int y = 0; y < shot.height(); y += 7)
            for (int x = 0; x < shot.width(); x += 7)
                different += shot.pixelColor(x, y) != background;
        QVERIFY(different > 100);
    }
};

// These tests open real windows, so they need the main function that creates a GUI application.
QTEST_MAIN(MainWindowTest)
#include "tst_main_window.moc"
