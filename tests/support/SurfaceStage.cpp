/*
 * Opens the application on a seeded calendar, brings it to a named scene and grabs the picture.
 * show() calls open(), which builds the harness, the engine and the application and waits for a
 * settled month; bringUp() then changes state through the root model and waits until the scene's
 * named items or popups are up. m_main is the main window and m_shown the one render() grabs; they
 * differ for the settings scenes. The steps wait on conditions because layout, transitions and
 * loading go on in the event loop.
 */
#include "support/SurfaceStage.h"

#include "app/RootFixture.h"
#include "app/shell/BrisvaneApplication.h"
#include "schedule/views/ScheduleSurface.h"
#include "support/QuickItems.h"
#include "support/TaskRunner.h"
#include "support/UserCalendarFixture.h"

#include <QGuiApplication>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>

namespace brisvane::testing {

namespace {

// Waits for a condition the way QTRY_VERIFY does, without being a test function.
bool waitFor(const std::function<bool()> &condition, int milliseconds = 10000)
{
    // Events are processed between checks, so rendering and queued work go on meanwhile. Gives
    // false when the time runs out.
    return QTest::qWaitFor(condition, milliseconds);
}

// Null when nothing under the content item has the name, or when what has it is not an item.
QQuickItem *itemNamed(QQuickWindow *window, const QString &name)
{
    return qobject_cast<QQuickItem *>(firstNamed(window->contentItem(), name));
}

bool shows(QQuickWindow *window, const QString &name)
{
    // An item can be visible before layout has given it a size, hence the width test.
    QQuickItem *item = itemNamed(window, name);
    return item && item->isVisible() && item->width() > 0;
}

// A popup or dialog that has finished opening (its enter transition too).
bool opened(QQuickWindow *window, const QString &name)
{
    // Searched from the window, not its content item: a Qt Quick popup is a plain object, not an
    // item.
    QObject *popup = firstNamed(window, name);
    return popup && popup->property("opened").toBool();
}

// The settings panel is a top-level window of its own, so it is looked up through the application.
// A hidden one is passed over.
QQuickWindow *settingsWindow()
{
    for (QWindow *w : QGuiApplication::topLevelWindows())
        if (w->objectName() == QLatin1String("settingsWindow") && w->isVisible())
            return qobject_cast<QQuickWindow *>(w);
    return nullptr;
}

} // namespace

const QStringList &SurfaceStage::sceneNames()
{
    // These must match the names bringUp() compares with. A name added just here opens the window
    // and then fails at bringUp()'s last line, unless it starts with "settings", which the
    // settings branch would take.
    static const QStringList names{QStringLiteral("month"),
                                   QStringLiteral("day"),
                                   QStringLiteral("sidebar"),
                                   QStringLiteral("search"),
                                   QStringLiteral("invitations"),
                                   QStringLiteral("reminder"),
                                   QStringLiteral("access-alert"),
                                   QStringLiteral("repeat-dialog"),
                                   QStringLiteral("settings"),
                                   QStringLiteral("event-editor"),
                                   QStringLiteral("settings-year"),
                                   QStringLiteral("settings-add-year"),
                                   QStringLiteral("settings-weather"),
                                   QStringLiteral("chooser")};
    return names;
}

SurfaceStage::SurfaceStage(BrisvaneColorScheme scheme)
    : m_scheme(scheme)
{
}

SurfaceStage::~SurfaceStage()
{
    // Windows before the engine that made them, the engine before the stores.
    m_app.reset();
    m_engine.reset();
    m_harness.reset();
}

// Valid only once open() has made the application and its main window: neither pointer is checked.
BrisvaneRootModel &SurfaceStage::root() const { return *m_app->rootOf(m_main); }

bool SurfaceStage::open()
{
    // The calendar and the appearance are set before the application exists, so its window starts
    // out with both.
    m_harness = std::make_unique<RootHarness>();
    seedUserCalendar(m_harness->store);
    m_harness->appearance.setSelection(m_scheme == BrisvaneColorScheme::dark ? BrisvaneCalendarAppearance::dark
                                                                             : BrisvaneCalendarAppearance::light);
    BrisvaneRootEnvironment base = m_harness->environment();
    // The application's own settings panel, not the harness's counting stand-in.
    base.makeSettingsWindow = {};
    m_engine = std::make_unique<QQmlEngine>();
    // The application is given a reference to the engine, which therefore has to exist first and
    // outlive it.
    m_app = std::make_unique<BrisvaneApplication>(*m_engine, base);
    m_main = m_app->openWindow();
    if (!m_main || !QTest::qWaitForWindowExposed(m_main))
        return false;
    // An exposed window need not be the active one, so activation is requested and awaited
    // separately.
    m_main->requestActivate();
    if (!QTest::qWaitForWindowActive(m_main))
        return false;
    // The month laid out: today's cell has its frame.
    return waitFor([this] {
        return root().scenePhase() == ScenePhase::active && root().model().idle() &&
            shows(m_main, QStringLiteral("cell-2025-06-10"));
    });
}

bool SurfaceStage::show(const QString &scene)
{
    // The name is tested first, so an unknown one costs no window.
    if (!sceneNames().contains(scene) || !open()) {
        qWarning().noquote() << "the scene" << scene << "could not be opened";
        return false;
    }
    // The default for scenes inside the main window; the settings branch of bringUp() replaces it.
    m_shown = m_main;
    if (!bringUp(scene)) {
        qWarning().noquote() << "the scene" << scene << "did not come up";
        return false;
    }
    // Two frames: what the first laid out, the second draws.
    waitForFrame(*m_shown);
    waitForFrame(*m_shown);
    return true;
}

// Needs a successful open(). A branch changes the state, then waits for the visible result; false
// means that a wait timed out or that something the scene needs was not there.
bool SurfaceStage::bringUp(const QString &scene)
{
    BrisvaneRootModel &r = root();
    if (scene == QLatin1String("month"))
        return waitFor([this] { return shows(m_main, QStringLiteral("monthView")); });
    if (scene == QLatin1String("day")) {
        r.setSurface(DesktopSurface::day);
        return waitFor([this] { return shows(m_main, QStringLiteral("dayView")) && root().model().idle(); });
    }
    if (scene == QLatin1String("sidebar")) {
        r.setShowingCalendars(true);
        return waitFor([this] { return shows(m_main, QStringLiteral("calendarSidebar")); });
    }
    if (scene == QLatin1String("search")) {
        r.showSearch();
        if (!waitFor([this] { return shows(m_main, QStringLiteral("searchPanel")); }))
            return false;
        auto *panel = firstNamed(m_main->contentItem(), QStringLiteral("searchPanel"));
        // The search object is reached through properties by name, so its type is not needed here.
        // The wait above has already shown that the panel exists.
        QObject *search = panel->property("search").value<QObject *>();
        search->setProperty("query", QStringLiteral("e"));
        // All three are needed: a visible list alone could be caught while the search is still
        // running.
        return waitFor([search, this] {
            return !search->property("isSearching").toBool() && root().model().idle() &&
                shows(m_main, QStringLiteral("resultList"));
        });
    }
    if (scene == QLatin1String("invitations")) {
        r.setShowingInvitations(true);
        return waitFor([this] { return opened(m_main, QStringLiteral("invitationsPopover")) && root().model().idle(); });
    }
    if (scene == QLatin1String("reminder")) {
        r.chooseNewReminder();
        return waitFor([this] {
            return opened(m_main, QStringLiteral("creationPopover")) && shows(m_main, QStringLiteral("mac-reminder-title"));
        });
    }
    if (scene == QLatin1String("access-alert")) {
        // The refusal has to be in the store before access is requested, since that request is
        // what brings up the alert.
        m_harness->store.setAccessAnswer(EntityType::event,
                                         AccessAnswer{false, CalendarStoreError{CalendarStoreErrorCode::storageFailure}},
                                         AuthorizationStatus::denied);
        runTask(r.model().requestCalendarAccess());
        return waitFor([this] { return opened(m_main, QStringLiteral("calendarAccessAlert")); });
    }
    if (scene == QLatin1String("repeat-dialog")) {
        // The weekly meeting dragged an hour later on the Day surface.
        r.setSurface(DesktopSurface::day);
        if (!waitFor([this] { return shows(m_main, QStringLiteral("dayView")) && root().model().idle(); }))
            return false;
        // The item is used without a null check because the wait above saw it; the surface it
        // holds is checked below.
        auto *surface = itemNamed(m_main, QStringLiteral("dayView"))->property("surface").value<ScheduleSurface *>();
        // Kept in a local because `weekly` points into it until the drag has begun.
        const auto events = r.model().allCalendarEvents();
        // A weekly event has the same title every week, so the date picks the occurrence. It is
        // compared in local time, as the start may fall on another date in UTC.
        const auto weekly = std::find_if(events.begin(), events.end(), [&](const CalendarEvent &e) {
            return e.title == QLatin1String("Team sync") && toDateTime(e.start).toLocalTime().date() == QDate(2025, 6, 10);
        });
        if (!surface || weekly == events.end())
            return false;
        surface->timeChange().begin(*weekly);
        // One hour's height down is one hour later: with hours 40 high the offset is (0, 40). The
        // zero width means no sideways movement.
        surface->changeDrag(ScheduleLayout::EventDrag::move, QSizeF(0, surface->hourHeight()));
        // Ending the drag is what raises the question of scope, so the dialog is awaited after it.
        surface->endDrag();
        return waitFor([this] { return opened(m_main, QStringLiteral("timeChangeScopeDialog")); });
    }
    if (scene == QLatin1String("chooser")) {
        // As Ctrl+N opens it, the keyboard on its first choice.
        r.toggleCreationChoices();
        return waitFor([this] { return opened(m_main, QStringLiteral("creationChooser")); });
    }
    if (scene == QLatin1String("event-editor")) {
        // The weekly meeting opened in the card, expanded.
        if (!waitFor([&r] { return r.model().idle() && !r.model().allCalendarEvents().isEmpty(); }))
            return false;
        const auto events = r.model().allCalendarEvents();
        // Takes the first occurrence in the list, whatever its date, unlike the repeat-dialog
        // scene.
        const auto weekly = std::find_if(events.begin(), events.end(),
                                         [](const CalendarEvent &e) { return e.title == QLatin1String("Team sync"); });
        if (weekly == events.end())
            return false;
        r.creation().openEvent(*weekly);
        // The reminder scene opens the same popover, so the time section tells that the event's
        // card is the one showing.
        return waitFor(
            [this] { return opened(m_main, QStringLiteral("creationPopover")) && shows(m_main, QStringLiteral("timeSection")); });
    }
    // Takes every name with this prefix. The tab is chosen before the panel opens; plain
    // "settings" sets none and expects the Calendar tab below.
    if (scene.startsWith(QLatin1String("settings"))) {
        // The Year tab, with the sheet that adds a start point over it, or the Weather tab.
        if (scene == QLatin1String("settings-year") || scene == QLatin1String("settings-add-year"))
            r.setSettingsTab(1);
        else if (scene == QLatin1String("settings-weather"))
            r.setSettingsTab(3);
        r.openSettings();
        // The panel may not exist at the first check, so it is looked up anew each time and tested
        // for null before the wait for exposure.
        if (!waitFor([] { return settingsWindow() && QTest::qWaitForWindowExposed(settingsWindow()); }))
            return false;
        // From here on the frames show() waits for and the picture come from the panel.
        m_shown = settingsWindow();
        if (scene == QLatin1String("settings-add-year")) {
            auto *view = m_shown->property("view").value<QObject *>();
            if (!view)
                return false;
            view->setProperty("isAddingYearEra", true);
            return waitFor([this] { return opened(m_shown, QStringLiteral("addYearStartPopup")); });
        }
        // "settings-add-year" has returned by now, so the last case stands for plain "settings".
        const QString page = scene == QLatin1String("settings-year") ? QStringLiteral("yearTab")
            : scene == QLatin1String("settings-weather")             ? QStringLiteral("weatherTab")
                                                                     : QStringLiteral("calendarTab");
        return waitFor([this, page] { return shows(m_shown, page); });
    }
    return false;
}

// A null image until show() has opened a window.
QImage SurfaceStage::render() const { return m_shown ? m_shown->grabWindow() : QImage(); }

} // namespace brisvane::testing
